// Plays speech on the speech channel and moves the mouth with what has actually been played:
// the mixer counts the speech channel's samples as it mixes them, and a poll on the user-interface
// thread hands out each viseme whose time that count has passed. On the silent output the mixer
// still runs in real time, so visemes and the end come at the same times without a sound device.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "speech/output_format.h"
#include "speech/speech_feed.h"
#include "speech/speech_chunks.h"
#include "speech/synthesis.h"
#include "speech/visemes.h"

namespace zv {
class Timer;
}

namespace zv::sound {
class Clip;
}

namespace zv::speech {

class SynthesisJob;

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
    // Stops what is speaking and synthesises `text` with the voice of that identifier on a thread
    // of its own, chunk by chunk (speech_chunks.h): a chunk starts as soon as its first samples are
    // there (flite's streamed speech) or it is whole (espeak-ng's), and the next is synthesised
    // when it has been heard. Not done until the last chunk has been heard; done at once when it
    // cannot play.
    void speakText(std::string text, std::string voice, OutputFormat format = OutputFormat::Wide);
    // The audio has finished and every viseme has been handed out.
    bool done() const;
    // Stops at once; the remaining visemes and chunks are dropped, not handed out.
    void purge();
    // Holds the audio and with it the clock that releases the visemes.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // The speech waits for its synthesis to give its first samples (or the whole of it).
    bool synthesising() const { return waiting_; }
    // The last cue of the speech playing (viseme 0 at its end), once its last chunk plays; nothing
    // before.
    std::optional<VisemeCue> closingCue() const { return chunks_.empty() ? closingCue_ : std::nullopt; }
    // The characters of the text given to speakText before the chunk now sounding; all of them once
    // the speech has been heard to its end.
    std::size_t spokenChars() const { return spokenChars_; }
    // The characters of the chunk being synthesised or played (0 when none): never more than
    // kMaxChunkChars, however long the text.
    std::size_t charsInSynthesis() const { return chunkChars_; }
    // Milliseconds of the current utterance the mixer has played (0 while it is synthesised).
    long long playedMs() const;
    // Milliseconds the mixer has mixed, up to one mixed buffer ahead of what has been heard.
    long long mixedMs() const;

    // The most characters of a text one synthesis takes (tests make it small).
    std::size_t chunkChars = kMaxChunkChars;

private:
    void onVisemePoll();
    // Starts the speech of the synthesis under way once it can play; false while it cannot yet.
    bool startSynthesised();
    // Hands the next chunk to a synthesis; false when no chunk is left.
    bool startNextChunk();
    // A chunk that cannot be played gives way to the next one.
    void skipChunk();
    // Stops the chunk under way: its synthesis, its feed, its sound and its visemes.
    void stopChunk();
    // Plays the clip with its schedule; with `fed`, the channel's feed sounds in place of the clip.
    bool startPlaying(const std::shared_ptr<sound::Clip>& clip, const std::vector<VisemeCue>& schedule, bool fed);

    int channel_;
    std::unique_ptr<Timer> pollTimer_;
    VisemeHandler handler_;
    VisemeQueue queue_;
    // The synthesis of the current speech (kept while it streams) and whether its speech has yet
    // to start.
    std::unique_ptr<SynthesisJob> job_;
    bool waiting_ = false;
    OutputFormat jobFormat_ = OutputFormat::Wide;
    // The speech's chunks still to come, its voice and the mixer's format they are fed in.
    ChunkQueue chunks_;
    std::string voice_;
    MixerFormat mixer_;
    std::size_t textLength_ = 0;
    std::size_t spokenChars_ = 0;
    std::size_t chunkChars_ = 0;
    std::optional<VisemeCue> closingCue_;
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
