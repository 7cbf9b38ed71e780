/*
 * Joins the program's events to the windows, the chat and the speech that act on them.
 * connectProgramEvents makes the connections once and hands the read-aloud and the word analyser
 * functions that fetch the chat or speech objects when they are called. The handlers for talking
 * alone work on the speaker kept in the chat turn's conversation, so what they set is what the
 * next line goes by. The read-aloud steps share one stored result: speaking writes it, and the
 * question of where the speech was cut short reads it afterwards.
 */
#include "shell/program_events_wiring.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QString>
#include <string>

#include "chat/chat_window.h"
#include "options/options_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/related_words_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "program/chat_fonts.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "sequencer/sequencer_window.h"
#include "shell/chat_wiring.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/scene_animation_wiring.h"
#include "shell/speech_wiring.h"
#include "speech/speech_state.h"
#include "speech/synthesised_speech.h"
#include "web/read_aloud.h"
#include "zv/text.h"

namespace zv {
namespace {

// Returned by reference: an assignment through it changes the conversation itself.
Speaker& nextSpeaker() { return chat::chatTurn().conversation().currentSpeaker; }

void chooseNextSpeaker(bool user) {
    nextSpeaker() = user ? Speaker::User : Speaker::Character;
}

void switchIdleTalk(bool on) { mainWindow().idleTalkTimer->setEnabled(on); }

// Talking alone hands the next line to the other side each time it is switched on; plain idle
// talk starts with the user's voice, and no idle talk leaves the lines to the character.
void followTalkative(bool talkative) {
    // The timer follows the switch in both directions, whichever side gets the next line below.
    switchIdleTalk(talkative);
    const Speaker speaker = nextSpeaker();
    // With self talk on, a speaker of Character becomes User, and a second call with true makes it
    // Character again. A call with false in between puts Character back, so the following one
    // gives User. A speaker that is neither of the two is left alone while self talk is on.
    if (!talkative) chooseNextSpeaker(false);
    else if (!programState().selfTalkOn) chooseNextSpeaker(true);
    else if (speaker == Speaker::User) chooseNextSpeaker(false);
    else if (speaker == Speaker::Character) chooseNextSpeaker(true);
}

// Both chat boxes of the kind, the main window's and the detached chat window's, take the chosen
// font over their own, and the settings keep it.
void applyChatFont(bool userFont, const QFont& chosen, const QColor& color) {
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    // Kept apart from the loop's list so that the loop can tell which of its two boxes is the main
    // window's.
    QPlainTextEdit* mainBox = userFont ? main.inputBox : main.repliesBox;
    for (QPlainTextEdit* target : {mainBox, userFont ? chat.inputBox : chat.repliesBox}) {
        // Starts from the box's own font, so that what is not copied from the chosen one below,
        // such as letter spacing, stays as the box had it.
        QFont font = target->font();
        font.setFamily(chosen.family());
        // The chosen font needs a size in points: one sized in pixels reports -1 here, which Qt
        // turns down with a warning, leaving the box's size as it was.
        font.setPointSizeF(chosen.pointSizeF());
        font.setBold(chosen.bold());
        font.setItalic(chosen.italic());
        font.setUnderline(chosen.underline());
        font.setStrikeOut(chosen.strikeOut());
        target->setFont(font);
        QPalette palette = target->palette();
        palette.setColor(QPalette::Text, color);
        target->setPalette(palette);
        // The setting is written once, from the main window's box. The chat window's box may
        // differ in what the loop does not copy, and it must not overwrite what was kept.
        if (target == mainBox) (userFont ? programState().userFont : programState().characterFont) = chatFontSpec(font, color);
    }
}

// A window that is not open shows the memory's size when it is made.
void showMemorySize(qsizetype memoryLength) {
    // Whole thousands, rounded down: a length of 12999 shows 12, and one below 1000 shows 0.
    if (auto* options = formIfLoaded<OptionsWindow>()) options->memorySizeLabel->setText(QString::number(memoryLength / 1000));
}

// How the last reading's speech ended.
speech::SpokenReply& lastReading() {
    // One object for the whole run, so the speak and cutShortAt steps, which are separate lambdas,
    // see the same result.
    static speech::SpokenReply spoken;
    return spoken;
}

// Each step fetches the program's speech when it runs, so putting the steps together here does not
// touch the speech.
web::ReadAloudOutput programReadAloudOutput() {
    web::ReadAloudOutput output;
    output.speak = [](const std::string& text) {
        // speakReply takes no text, so what is to be read goes into the conversation's current
        // reply first and takes the place of what stood there.
        replaceText(chat::chatTurn().conversation().currentReply, text);
        // Cleared before speaking: while speakReply runs, or if it throws, cutShortAt must not
        // answer with the cut of the reading before.
        lastReading() = {};
        lastReading() = speech::programSpeaking().speakReply();
    };
    output.cutShortAt = []() -> std::optional<std::size_t> {
        // Nothing means the reading was not cut short. A count of 0 is a different answer: it was
        // cut short before a character was spoken.
        if (!lastReading().cutShort) return std::nullopt;
        return lastReading().spokenChars;
    };
    output.cutOff = [] {
        auto& speech = speech::programSpeech();
        quietly([&] { speech.purge(); });
        quietly([&] { speech.resetModes(); });
    };
    output.pause = [] {
        auto& speech = speech::programSpeech();
        quietly([&] { speech.pause(); });
        quietly([&] { speech.pauseModes(); });
    };
    output.resume = [] {
        auto& speech = speech::programSpeech();
        quietly([&] { speech.resume(); });
        quietly([&] { speech.resumeModes(); });
    };
    return output;
}

}  // namespace

void connectProgramEvents() {
    // Connecting twice would run the handlers twice for one event. With self talk on,
    // followTalkative would then hand the line to the other side and straight back.
    static bool connected = false;
    if (connected) return;
    connected = true;
    ProgramEvents& events = programEvents();
    // The events object is the context as well as the sender, so the connections last as long as
    // it does.
    QObject::connect(&events, &ProgramEvents::userInterruptedChanged, &events,
                     [](bool interrupted) { chat::chatTurn().conversation().userInterrupted = interrupted; });
    QObject::connect(&events, &ProgramEvents::personalityLoaded, &events, showMemorySize);
    QObject::connect(&events, &ProgramEvents::personalityTextsReplaced, &events, [] {
        if (auto* related = formIfLoaded<RelatedWordsWindow>()) related->showTableAfresh();
        if (auto* analyzer = formIfLoaded<PersonalityAnalyzerWindow>()) analyzer->showPersonalityAfresh();
    });
    QObject::connect(&events, &ProgramEvents::talkativeChanged, &events, followTalkative);
    QObject::connect(&events, &ProgramEvents::nextSpeakerChosen, &events, chooseNextSpeaker);
    QObject::connect(&events, &ProgramEvents::chatInputFocusWanted, &events, [] { chat::programChatScreen().focusInputBox(); });
    // The menu's services are asked for when the event comes, not while connecting, which happens
    // before any window is made.
    QObject::connect(&events, &ProgramEvents::windowWanted, &events, [](MenuWindow window) { MainMenu::services().show(window); });
    QObject::connect(&events, &ProgramEvents::threeDSceneWanted, &events, [] { programMenuServices().load3DScene(); });
    QObject::connect(&events, &ProgramEvents::chatFontChosen, &events, applyChatFont);
    QObject::connect(&events, &ProgramEvents::idleTalkSwitched, &events, switchIdleTalk);
    QObject::connect(&events, &ProgramEvents::sensorBoardSwitched, &events, setSensorBoardOn);
    QObject::connect(&events, &ProgramEvents::awarenessProfilesChanged, &events, [] {
        if (auto* sequencer = formIfLoaded<SequencerWindow>()) sequencer->listProfilesAfresh();
    });
    // Hands over a function, not the text: the dictionary is read from the chat's state at the
    // time the analyser asks.
    PersonalityAnalyzerWindow::wordList() = [] { return chat::chatTurn().state().dictionaryText; };
    web::readAloudOutput() = programReadAloudOutput();
}

}  // namespace zv
