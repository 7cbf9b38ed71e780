/*
 * Runs one synthesis on a detached thread and passes its results to the owner through a state both
 * hold. Flite's speech publishes its start, then feeds its converted samples to the channel;
 * espeak-ng's is stored whole at the end. The owner reads the results under the same lock, and
 * cancelling only sets a flag that the synthesis looks at between pieces.
 */
#include "speech/synthesis_job.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/flite_voices.h"
#include "speech/flite_synthesis.h"

namespace zv::speech {

struct SynthesisJob::Shared {
    SpeechRequest request;
    // Atomic, so the synthesis can read it at each piece without taking the lock.
    std::atomic<bool> stopped{false};
    mutable std::mutex lock;
    std::optional<StreamStart> start;
    std::optional<Utterance> whole;
    bool finished = false;
};

namespace {

std::atomic<int> threadsRunning{0};

// flite's pieces go to the channel's feed as they come.
template <typename S>
void stream(S& s) {
    std::optional<FeedConverter> converter;
    const SpeechRequest& r = s.request;
    FliteListener listener;
    listener.begin = [&](int rate, const std::vector<PhonemeEvent>& phones, long long totalSamples) {
        if (s.stopped) return false;
        converter.emplace(rate, r.mixer, r.heard);
        if (!converter->ok()) return false;
        StreamStart start;
        // For example, 24000 samples at 16000 a second give 1500 ms.
        start.lengthMs = totalSamples * 1000 / rate;
        start.schedule = visemeSchedule(phones, start.lengthMs, PhoneNames::Cmu);
        start.mixerBytes = converter->mixerBytes(totalSamples);
        std::lock_guard<std::mutex> hold(s.lock);
        s.start = std::move(start);
        return true;
    };
    listener.samples = [&](const int16_t* samples, std::size_t count) {
        return !s.stopped && feed(r.channel, r.serial, converter->convert(samples, count));
    };
    // Only success matters here: the samples have already gone to the feed, so takeWhole gives
    // nothing for a streamed speech.
    const bool spoken = synthesiseWithFlite(r.text, r.voice, &listener).has_value();
    if (spoken && converter) feed(r.channel, r.serial, converter->finish());
}

}  // namespace

SynthesisJob::SynthesisJob(SpeechRequest request) : shared_(std::make_shared<Shared>()) {
    shared_->request = std::move(request);
    // Counted before the thread exists, so the count covers it from the start.
    ++threadsRunning;
    std::thread([s = shared_]() mutable {
        std::optional<Utterance> whole;
        if (isFliteVoice(s->request.voice)) stream(*s);
        else whole = synthesise(s->request.text, s->request.voice, [&s] { return !s->stopped; });
        {
            std::lock_guard<std::mutex> hold(s->lock);
            s->whole = std::move(whole);
            s->finished = true;
        }
        // The thread lets go of the shared state before the count drops, so a count of zero means
        // no thread still holds a request.
        s.reset();
        --threadsRunning;
    }).detach();
}

int synthesisThreadsRunning() { return threadsRunning.load(); }

SynthesisJob::~SynthesisJob() { cancel(); }

void SynthesisJob::cancel() { shared_->stopped = true; }

std::optional<StreamStart> SynthesisJob::streamStart() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->start;
}

bool SynthesisJob::finished() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->finished;
}

std::optional<Utterance> SynthesisJob::takeWhole() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return std::exchange(shared_->whole, std::nullopt);
}

}  // namespace zv::speech
