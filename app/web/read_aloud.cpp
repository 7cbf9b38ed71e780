#include "web/read_aloud.h"

#include "shell/chat_wiring.h"
#include "platform/guard.h"
#include "shell/speech_wiring.h"
#include "speech/synthesised_speech.h"

namespace zv::web {

namespace {

ReadAloudRoad programRoad() {
    ReadAloudRoad road;
    road.speak = [](const std::string& text) {
        zv::chat::chatTurn().conversation().currentReply = text;
        zv::speech::programSpeaking().speakReply();
    };
    road.cutOff = [] {
        auto& speech = zv::speech::programSpeech();
        zv::quietly([&] { speech.purge(); });
        zv::quietly([&] { speech.resetModes(); });
    };
    road.pause = [] {
        auto& speech = zv::speech::programSpeech();
        zv::quietly([&] { speech.pause(); });
        zv::quietly([&] { speech.pauseModes(); });
    };
    road.resume = [] {
        auto& speech = zv::speech::programSpeech();
        zv::quietly([&] { speech.resume(); });
        zv::quietly([&] { speech.resumeModes(); });
    };
    return road;
}

}  // namespace

ReadAloudRoad& readAloudRoad() {
    static ReadAloudRoad road = programRoad();
    return road;
}

void readAloud(const std::string& text) { readAloudRoad().speak(text); }

void cutReadingOff() {
    zv::chat::chatTurn().conversation().userInterrupted = true;
    readAloudRoad().cutOff();
}

}  // namespace zv::web
