#include "shell/program_events_wiring.h"

#include <QString>
#include <string>

#include "options/options_window.h"
#include "personality/personality_analyzer_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "shell/chat_wiring.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/speech_wiring.h"
#include "speech/speech_state.h"
#include "speech/synthesised_speech.h"
#include "web/read_aloud.h"

namespace zv {
namespace {

Speaker& nextSpeaker() { return chat::chatTurn().conversation().currentSpeaker; }

void chooseNextSpeaker(bool user) {
    nextSpeaker() = user ? Speaker::User : Speaker::Character;
}

// Talking alone hands the next line to the other side each time it is switched on; plain idle
// talk starts with the user's voice, and no idle talk leaves the lines to the character.
void followTalkative(bool talkative) {
    if (auto* main = formIfLoaded<MainWindow>()) main->idleTalkTimer->setEnabled(talkative);
    const Speaker speaker = nextSpeaker();
    if (!talkative) chooseNextSpeaker(false);
    else if (!programState().selfTalkOn) chooseNextSpeaker(true);
    else if (speaker == Speaker::User) chooseNextSpeaker(false);
    else if (speaker == Speaker::Character) chooseNextSpeaker(true);
}

// A window that is not open shows the memory's size when it is made.
void showMemorySize(qsizetype memoryLength) {
    if (auto* options = formIfLoaded<OptionsWindow>()) options->memorySizeLabel->setText(QString::number(memoryLength / 1000));
}

web::ReadAloudOutput programReadAloudOutput() {
    web::ReadAloudOutput output;
    output.speak = [](const std::string& text) {
        chat::chatTurn().conversation().currentReply = text;
        speech::programSpeaking().speakReply();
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
    static bool connected = false;
    if (connected) return;
    connected = true;
    ProgramEvents& events = programEvents();
    QObject::connect(&events, &ProgramEvents::userInterruptedChanged, &events,
                     [](bool interrupted) { chat::chatTurn().conversation().userInterrupted = interrupted; });
    QObject::connect(&events, &ProgramEvents::personalityLoaded, &events, showMemorySize);
    QObject::connect(&events, &ProgramEvents::talkativeChanged, &events, followTalkative);
    QObject::connect(&events, &ProgramEvents::nextSpeakerChosen, &events, chooseNextSpeaker);
    QObject::connect(&events, &ProgramEvents::chatInputFocusWanted, &events, [] { chat::programChatScreen().focusInputBox(); });
    QObject::connect(&events, &ProgramEvents::windowWanted, &events, [](MenuWindow window) { MainMenu::services().show(window); });
    QObject::connect(&events, &ProgramEvents::threeDSceneWanted, &events, [] { programMenuServices().load3DScene(); });
    PersonalityAnalyzerWindow::wordList() = [] { return chat::chatTurn().state().dictionaryText; };
    web::readAloudOutput() = programReadAloudOutput();
}

}  // namespace zv
