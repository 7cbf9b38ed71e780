#include "web/read_aloud.h"

#include "program/program_events.h"
#include "speech/speech_chunks.h"

namespace zv::web {

namespace {

// Bumped by every reading and every Stop: a reading goes on after a cut only while it is the
// latest.
unsigned& readingNumber() {
    static unsigned number = 0;
    return number;
}

}  // namespace

ReadAloudOutput& readAloudOutput() {
    static ReadAloudOutput output;
    return output;
}

void readAloud(const std::string& text) {
    const unsigned mine = ++readingNumber();
    ReadAloudOutput& output = readAloudOutput();
    std::string speaking = text;
    while (true) {
        output.speak(speaking);
        if (readingNumber() != mine || !output.cutShortAt) return;
        const std::optional<std::size_t> at = output.cutShortAt();
        if (!at || *at >= speaking.size() || !zv::speech::sayable(std::string_view(speaking).substr(*at))) return;
        // The chunk it had reached may start with the blank after a sentence, which the reply box
        // and the views would show.
        speaking.erase(0, speaking.find_first_not_of(" \t\r\n", *at));
    }
}

void cutReadingOff() {
    ++readingNumber();
    zv::programEvents().userInterruptedChanged(true);
    readAloudOutput().cutOff();
}

}  // namespace zv::web
