#include "web/read_aloud.h"

#include "program/program_events.h"

namespace zv::web {

ReadAloudOutput& readAloudOutput() {
    static ReadAloudOutput output;
    return output;
}

void readAloud(const std::string& text) { readAloudOutput().speak(text); }

void cutReadingOff() {
    zv::programEvents().userInterruptedChanged(true);
    readAloudOutput().cutOff();
}

}  // namespace zv::web
