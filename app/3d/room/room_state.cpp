#include "3d/room/room_state.h"

#include "chat/chat_services.h"
#include "zv/text.h"

namespace zv::room {

RoomState& roomState() {
    static RoomState state;
    return state;
}

void followChatTurn(chat::RoomMoment moment) {
    RoomState& s = roomState();
    switch (moment) {
        case chat::RoomMoment::TurnBegins:
            if (s.started && s.brow.up) s.brow.lowering = true;
            break;
        case chat::RoomMoment::TurnEnds:
            if (!s.started) break;
            s.brow.counting = true;
            s.brow.waitSeconds = 0;
            s.brow.heldSeconds = 0;
            break;
        case chat::RoomMoment::ReplyStarts: s.companionTalkRequest = true; break;
        // What the box holds meanwhile is the next line, already taken out of the line sent: it
        // stays drawn.
        case chat::RoomMoment::ReplyShown: s.replyTextFade = 25; break;
    }
}

void setRoomReplyText(const std::string& text) { replaceText(roomState().replyText, text); }

void requestUserAvatarTalk() { roomState().userTalkRequest = true; }

}  // namespace zv::room
