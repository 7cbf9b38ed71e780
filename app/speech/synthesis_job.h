// One text synthesised on a thread of its own, so the user-interface thread never waits for a
// synthesiser. flite's speech streams: its phones and length are known before the first samples,
// which go to the speech channel's feed as they are made, so it may start to play at once.
// espeak-ng's comes whole, and plays when it is done.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "speech/output_format.h"
#include "speech/speech_feed.h"
#include "speech/synthesis.h"

namespace zv::speech {

struct SpeechRequest {
    std::string text;
    std::string voice;  // identifier, as synthesise takes it
    OutputFormat heard = OutputFormat::Wide;
    MixerFormat mixer;
    int channel = 0;
    unsigned long serial = 0;  // the channel's feed this speech fills (openFeed)
};

// A streamed speech's start: its mouth schedule and the bytes the whole of it takes in the mixer.
struct StreamStart {
    std::vector<VisemeCue> schedule;
    long long lengthMs = 0;
    std::size_t mixerBytes = 0;
};

class SynthesisJob {
public:
    // Starts at once on a thread that is never waited for: dropping the job cancels it.
    explicit SynthesisJob(SpeechRequest request);
    ~SynthesisJob();
    // Asks the synthesis to stop: it stops at its next piece of samples, without an utterance, and
    // is then finished.
    void cancel();
    SynthesisJob(const SynthesisJob&) = delete;
    SynthesisJob& operator=(const SynthesisJob&) = delete;

    // Set once a streamed speech knows its phones and length (its first samples are then queued).
    std::optional<StreamStart> streamStart() const;
    // The synthesis has ended, well or not.
    bool finished() const;
    // A speech that did not stream, once finished; nothing when synthesis failed.
    std::optional<Utterance> takeWhole();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// The synthesis threads that have not ended yet, with what they hold: a stopped one ends at its
// next piece of samples.
int synthesisThreadsRunning();

}  // namespace zv::speech
