// The chat turn in the windows: the program's one ChatTurn, the Qt side of its ChatServices and
// ChatScreen, and the controls each input window adds for it (the send timer, the response-time
// limit, the idle-talk send, the thinking and paused pictures).
#pragma once

#include <QLabel>
#include <QObject>
#include <QPixmap>

#include "chat/chat_turn.h"
#include "platform/timer.h"

class MainWindow;
class ChatWindow;

namespace zv::chat {

// The windows the program's turn works on.
ChatScreen& programChatScreen();
// Empties the chat's own tables, log and counters (tests).
void resetChatForTests();

// The main window's controls of the chat turn.
class MainChatControls : public QObject {
    Q_OBJECT
public:
    explicit MainChatControls(MainWindow& main);
    zv::Timer* sendTimer;
    zv::Timer* responseTimeTimer;  // counts the seconds of the engine's search
    zv::Timer* idleSendTimer;      // sends the character's idle-talk line
    // The skin may replace both.
    QPixmap thinkingPicture;
    QPixmap pausedPicture;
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
// The detached chat window's side is declared beside that window (chat/chat_window.h).

// What Return does in the main window's or the detached chat's input box: its whole text goes to
// the chat turn as the line, and the box is emptied for the next (unless the line may not go yet).
void enterTypedLine(InputBox box);

// The controls of a window, when it has been attached.
MainChatControls* mainChatControls();
ChatWindowControls* chatWindowControls();

}  // namespace zv::chat
