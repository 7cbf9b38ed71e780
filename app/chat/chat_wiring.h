// The chat turn in the windows: the program's one ChatTurn, working on Module1's values, and the
// controls each input window adds for it (the send timer, the response-time limit, the idle-talk
// send, the thinking and paused pictures).
#pragma once

#include <QObject>
#include <QPixmap>

#include "chat/chat_turn.h"
#include "platform/timer.h"

class MainWindow;
class ChatWindow;

namespace zv::chat {

// The program's chat turn.
ChatTurn& chatTurn();
// Empties the chat's own tables, log and counters (tests).
void resetChatForTests();

// The main window's controls of the chat turn, with the names the turn knows them by.
class MainChatControls : public QObject {
    Q_OBJECT
public:
    explicit MainChatControls(MainWindow& main);
    zv::Timer* sendTimer;            // the send step, 1 ms
    zv::Timer* responseTimeTimer;  // the response-time limit, 1000 ms
    zv::Timer* idleSendTimer;            // the idle-talk send, 1 ms
    QPixmap thinkingPicture;              // the thinking picture
    QPixmap pausedPicture;              // the paused picture
};

// The detached chat window's send timer.
class ChatWindowControls : public QObject {
    Q_OBJECT
public:
    explicit ChatWindowControls(ChatWindow& chat);
    zv::Timer* sendTimer;
};

// Hooks the main window's input box, chat-panel pictures and timers to the turn; called once from
// the window's constructor.
void attachToMainWindow(MainWindow& main);
// The same for the detached chat window's input box.
void attachToChatWindow(ChatWindow& chat);

// The controls of a window, when it has been attached.
MainChatControls* mainChatControls();
ChatWindowControls* chatWindowControls();

}  // namespace zv::chat
