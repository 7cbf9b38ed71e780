// Plays utterances on the speech channel and moves the mouth with what has actually been played:
// the mixer counts the speech channel's samples as it mixes them, and a poll on the user-interface
// thread hands out each viseme whose time that count has passed. On the silent output the mixer
// still runs in real time, so visemes and the end come at the same times without a sound device.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "speech/output_format.h"
#include "speech/synthesis.h"
#include "speech/visemes.h"

namespace zv {
class Timer;
}

namespace zv::speech {

// The cues of a schedule still to come, handed out as the playback clock passes them.
class VisemeQueue {
public:
    void start(const std::vector<VisemeCue>& schedule);
    void clear() { pending_.clear(); }
    bool empty() const { return pending_.empty(); }
    // The cues at or before `playedMs`, in order; they leave the queue.
    std::vector<VisemeCue> takeDue(long long playedMs);
    std::vector<VisemeCue> takeAll();

private:
    std::deque<VisemeCue> pending_;
};

class SpeechPlayer {
public:
    using VisemeHandler = std::function<void(const VisemeCue&)>;

    // Plays on `channel`, one of the output's channels reserved for speech.
    explicit SpeechPlayer(int channel);
    ~SpeechPlayer();
    SpeechPlayer(const SpeechPlayer&) = delete;
    SpeechPlayer& operator=(const SpeechPlayer&) = delete;

    // Called on the user-interface thread for each viseme as its time comes (the closing viseme 0
    // included). It may purge or speak again; cues of the utterance it replaced are not handed out.
    void setVisemeHandler(VisemeHandler handler);

    // Stops what is speaking and starts `utterance`, heard in `format`. False when it cannot play
    // (no output, nothing to play); the player is then done.
    bool speak(const Utterance& utterance, OutputFormat format = OutputFormat::Wide);
    // The audio has finished and every viseme has been handed out.
    bool done() const;
    // Stops at once; the remaining visemes are dropped, not handed out.
    void purge();
    // Holds the audio and with it the clock that releases the visemes.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // Milliseconds of the current utterance the mixer has played.
    long long playedMs() const;
    // Milliseconds the mixer has mixed, up to one mixed buffer ahead of what has been heard.
    long long mixedMs() const;

private:
    void onVisemePoll();

    int channel_;
    std::unique_ptr<Timer> pollTimer_;
    VisemeHandler handler_;
    VisemeQueue queue_;
    // Bumped by every speak and purge, so a handler that replaces the utterance ends the hand-out.
    unsigned long serial_ = 0;
    bool paused_ = false;
    long long playedAtPauseMs_ = 0;
    long long bytesPerSecond_ = 0;
};

// The program's players: one for each speech interface, so the two can speak at once.
SpeechPlayer& voicePlayer();
SpeechPlayer& modePlayer();

}  // namespace zv::speech
