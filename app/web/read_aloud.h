// Reading a text aloud through the program's one speaking path, cutting a reading off, and holding
// it with Pause: what the Read Text window and the news reader share. Tests replace the output
// with a recorder.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zv::web {

struct ReadAloudOutput {
    // Shows and speaks the text as the character's line; returns when the speech has ended or
    // was cut off.
    std::function<void(const std::string& text)> speak;
    // After speak has returned: how much of its text had been heard whole when another speech
    // took its place (her answer to a line typed meanwhile); nothing when it ended, was stopped,
    // or when unset.
    std::function<std::optional<std::size_t>()> cutShortAt;
    // Discards the speech in progress and everything queued behind it, on both interfaces.
    std::function<void()> cutOff;
    // Holds or goes on with whatever is being said.
    std::function<void()> pause;
    std::function<void()> resume;
};

// The program's output (the speaking steps over the synthesised speech), which the shell sets at
// start, unless tests set another.
ReadAloudOutput& readAloudOutput();
// Reads the text aloud, or holds it for Resume while paused. A reading that her answer to a typed
// line cut short goes on after that answer, from the chunk it had reached, unless it is held
// (pauseReading); Stop, or another reading, ends it for good.
void readAloud(const std::string& text);
// Marks the user's interruption (a wait for a line in the user's voice ends) and cuts off.
void cutReadingOff();
// Counts every reading begun and every cut-off: work started for a reading (an article still
// being fetched) is left unread once the count has moved on.
unsigned readingCount();

// Pause: holds whatever is being said, until Resume. Her answer to a typed line is still heard; a
// reading it cuts short stays held after it, where it was, and a reading begun while paused waits
// too. Stop drops what is held but not the pause.
void pauseReading();
// Goes on with what is held: the reading her answer cut short, from where it was, or else the
// speech that was paused.
void resumeReading();
bool readingPaused();
// The pause goes with the window that showed it: what it held ends unheard, the speech it held is
// cut off, and the voices go on (with nothing left to say). Nothing when not paused.
void endPause();
// What a window that asks for a reading tells the user when the reading waits for Resume.
inline constexpr std::string_view kReadingPausedMessage =
    "Reading is paused in the News window. Press Pause/Resume there and this text is read.";
// Not held, nothing waiting (tests).
void resetReadAloudForTests();

}  // namespace zv::web
