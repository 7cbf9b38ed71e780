#include "web/read_aloud.h"

#include "shell/chat_wiring.h"
#include "platform/guard.h"
#include "shell/speech_wiring.h"
#include "speech/synthesised_speech.h"

namespace zv::web {

namespace {

ReadAloudOutput programOutput() {
    ReadAloudOutput output;
    output.speak = [](const std::string& text) {
        zv::chat::chatTurn().conversation().currentReply = text;
        zv::speech::programSpeaking().speakReply();
    };
    output.cutOff = [] {
        auto& speech = zv::speech::programSpeech();
        zv::quietly([&] { speech.purge(); });
        zv::quietly([&] { speech.resetModes(); });
    };
    output.pause = [] {
        auto& speech = zv::speech::programSpeech();
        zv::quietly([&] { speech.pause(); });
        zv::quietly([&] { speech.pauseModes(); });
    };
    output.resume = [] {
        auto& speech = zv::speech::programSpeech();
        zv::quietly([&] { speech.resume(); });
        zv::quietly([&] { speech.resumeModes(); });
    };
    return output;
}

}  // namespace

ReadAloudOutput& readAloudOutput() {
    static ReadAloudOutput output = programOutput();
    return output;
}

void readAloud(const std::string& text) { readAloudOutput().speak(text); }

void cutReadingOff() {
    zv::chat::chatTurn().conversation().userInterrupted = true;
    readAloudOutput().cutOff();
}

}  // namespace zv::web
