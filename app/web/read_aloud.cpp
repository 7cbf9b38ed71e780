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

// Pause, and what of a reading waits for Resume: the rest of its text and the reading it is.
struct Hold {
    bool paused = false;
    std::optional<std::string> rest;
    unsigned reading = 0;
};
Hold& hold() {
    static Hold held;
    return held;
}

// Speaks the reading numbered `mine` from `text` on, going on after each cut by her answer.
void readOn(unsigned mine, std::string text) {
    ReadAloudOutput& output = readAloudOutput();
    while (true) {
        output.speak(text);
        if (readingNumber() != mine || !output.cutShortAt) return;
        const std::optional<std::size_t> at = output.cutShortAt();
        if (!at || *at >= text.size() || !zv::speech::sayable(std::string_view(text).substr(*at))) return;
        // The chunk it had reached may start with the blank after a sentence, which the reply box
        // and the views would show.
        text.erase(0, text.find_first_not_of(" \t\r\n", *at));
        if (hold().paused) {
            // Her answer sounded, but the reading stays where Pause left it.
            hold().rest = std::move(text);
            hold().reading = mine;
            return;
        }
    }
}

}  // namespace

ReadAloudOutput& readAloudOutput() {
    static ReadAloudOutput output;
    return output;
}

void readAloud(const std::string& text) {
    const unsigned mine = ++readingNumber();
    if (hold().paused) {
        // Paused, a new reading waits for Resume as the speech it follows does.
        hold().rest = text;
        hold().reading = mine;
        return;
    }
    readOn(mine, text);
}

void cutReadingOff() {
    ++readingNumber();
    zv::programEvents().userInterruptedChanged(true);
    readAloudOutput().cutOff();
}

unsigned readingCount() { return readingNumber(); }

void pauseReading() {
    hold().paused = true;
    readAloudOutput().pause();
}

void resumeReading() {
    Hold& held = hold();
    held.paused = false;
    std::optional<std::string> rest = std::move(held.rest);
    held.rest.reset();
    // A reading held after her answer goes on, unless Stop or a newer reading has come since.
    if (rest && held.reading == readingNumber()) return readOn(held.reading, std::move(*rest));
    readAloudOutput().resume();
}

bool readingPaused() { return hold().paused; }

void endPause() {
    if (!hold().paused) return;
    hold() = {};
    cutReadingOff();
    readAloudOutput().resume();
}

void resetReadAloudForTests() { hold() = {}; }

}  // namespace zv::web
