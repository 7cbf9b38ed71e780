// Message boxes, modal or not. Every box the program shows goes through one presenter, which tests
// replace with a recorder so that no test ever waits on a modal window.
#pragma once

#include <string>

class QWidget;

namespace zv {

// TryAgainGoOn ("Try Again", "Go On Without It") answers Retry or Cancel: a save that failed, which
// the user may try again or do without. TryAgainGoOnCancel adds "Cancel" to give up what the save
// was made for; there "Go On Without It" answers Ignore. Closing either box answers Cancel.
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel, TryAgainGoOn, TryAgainGoOnCancel };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageResult { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// Texts are Windows-1252 bytes, as every program text; lines are separated by CR LF.
struct MessageRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // False for a notice: an OK box that nobody waits for, so every window goes on working (and a
    // click on another window's close box is not lost) while it is up.
    bool waits = true;
    // A notice in front of this window, as its dialog, beside it, that never takes the keyboard.
    QWidget* over = nullptr;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the message and returns the button chosen. Closing the box without a choice answers
    // Cancel where there is one, else the first button's answer.
    virtual MessageResult present(const MessageRequest& request) = 0;
};

// The caption boxes get when none is given (the program's title, as the main window shows it).
inline constexpr const char* kProgramTitle = "Zuva 4";

// The presenter in use: the one set with setMessagePresenter, else the Qt dialog presenter.
MessagePresenter& messagePresenter();
// nullptr restores the Qt dialog presenter. The caller keeps ownership.
void setMessagePresenter(MessagePresenter* presenter);

// Shows a box through the presenter in use (from any thread: other threads wait for the UI
// thread to answer).
MessageResult showMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                          const std::string& caption = kProgramTitle,
                          MessageIcon icon = MessageIcon::None);
// Shows an OK box without waiting for it (on the UI thread): for what the user should know but
// need not answer while the program goes on.
void showNotice(const std::string& text, const std::string& caption = kProgramTitle);
// The same notice in front of `window`, which never takes the keyboard (it goes with a click), so
// what the user types meanwhile goes on into the box that has it; it stands beside the window, off
// it where the screen has room. Words already shown over that window are raised, not shown twice.
void showNoticeOver(const std::string& text, QWidget* window);
// What a window's close refuses, told as that window goes: the user may be typing in another window
// already. The notice stands in front of the window that has the keyboard; when the closing one has
// it (its close button clicked), in front of the window the keyboard was in before, which gets the
// keyboard back before the closing window goes.
void showNoticeAsWindowCloses(const std::string& text, const QWidget* closing);

}  // namespace zv
