// What happens in one part of the program that other parts act on. A part raises the event and
// never writes another part's state or windows itself; the shell decides who listens
// (shell/program_events_wiring.h). Signals are sent directly, so a listener has acted by the time
// the raising call returns, as the direct write it replaces had.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

#include "program/window_list.h"

namespace zv {

class ProgramEvents final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The user broke in on what the character was saying or doing (true), or that mark is lifted
    // (false): the chat turn and the speech stop at their next look.
    void userInterruptedChanged(bool interrupted);
    // A personality is being loaded; memoryLength is its tidied memory's length in characters, of
    // which the Options window shows the thousands.
    void personalityLoaded(qsizetype memoryLength);
    // The loaded personality's texts were read whole (its related words among them): what shows them
    // shows them afresh.
    void personalityTextsReplaced();
    // Talking on its own was switched on or off (the programState's talkativeOn and selfTalkOn are
    // already set): the idle talk's timer and whose voice has the next line follow.
    void talkativeChanged(bool talkative);
    // Whose voice says the next line: the user's (true) or the character's.
    void nextSpeakerChosen(bool user);
    // A window that took the focus gives it back to the chat's input box.
    void chatInputFocusWanted();
    // A window is to be shown, as the menu shows it.
    void windowWanted(MenuWindow window);
    // The 3D views are to start the view the 3D state names (the menu's 3D scene load).
    void threeDSceneWanted();
    // An awareness profile was saved under a new name or deleted: what lists them lists them afresh.
    void awarenessProfilesChanged();
    // The user chose a chat font (the user's when userFont, else the character's): the chat boxes
    // take it and the settings keep it.
    void chatFontChosen(bool userFont, const QFont& font, const QColor& color);
    // The idle talk's timer is to run or stop.
    void idleTalkSwitched(bool on);
    // The scene's main animation is to follow a sensor board's hits (true) or not.
    void sensorBoardSwitched(bool on);
};

// The program's one events object. Raising an event nobody listens to does nothing.
ProgramEvents& programEvents();

}  // namespace zv
