#include "speech/speech_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/sound.h"
#include "platform/timer.h"
#include "speech/synthesis_job.h"

namespace zv::speech {

namespace {

// How far each speech channel has been mixed, written on the audio thread: the bytes before and
// after the latest mixed buffer and when it was mixed. A buffer is heard over the time it lasts,
// not all at once when it is mixed, so the played position runs evenly from the first count to the
// second. Plain globals, so they outlive every player and the mixer can never count into freed
// memory.
struct MixCount {
    std::mutex lock;
    long long before = 0;
    long long after = 0;
    std::chrono::steady_clock::time_point mixedAt;
};
MixCount mixCounts[sound::kReservedChannels];

void countMixedBytes(int channel, void*, int length, void*) {
    MixCount& count = mixCounts[channel];
    std::lock_guard<std::mutex> hold(count.lock);
    count.before = count.after;
    count.after += length;
    count.mixedAt = std::chrono::steady_clock::now();
}

void resetMixCount(int channel) {
    MixCount& count = mixCounts[channel];
    std::lock_guard<std::mutex> hold(count.lock);
    count.before = 0;
    count.after = 0;
    count.mixedAt = {};
}

long long bytesMixed(int channel) {
    MixCount& count = mixCounts[channel];
    std::lock_guard<std::mutex> hold(count.lock);
    return count.after;
}

// The bytes heard by now, between the two counts of the latest buffer.
long long bytesHeard(int channel, long long bytesPerSecond) {
    MixCount& count = mixCounts[channel];
    std::lock_guard<std::mutex> hold(count.lock);
    if (count.after == 0) return 0;
    const auto since = std::chrono::steady_clock::now() - count.mixedAt;
    const long long sinceUs = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    return std::min(count.after, count.before + sinceUs * bytesPerSecond / 1000000);
}

constexpr int kPollMs = 10;
// While a synthesis is under way the player looks for its first samples this often.
constexpr int kStartPollMs = 1;

}  // namespace

void VisemeQueue::start(const std::vector<VisemeCue>& schedule) {
    pending_.assign(schedule.begin(), schedule.end());
}

std::vector<VisemeCue> VisemeQueue::takeDue(long long playedMs) {
    std::vector<VisemeCue> due;
    while (!pending_.empty() && pending_.front().ms <= playedMs) {
        due.push_back(pending_.front());
        pending_.pop_front();
    }
    return due;
}

std::vector<VisemeCue> VisemeQueue::takeAll() {
    std::vector<VisemeCue> all(pending_.begin(), pending_.end());
    pending_.clear();
    return all;
}

SpeechPlayer::SpeechPlayer(int channel)
    : channel_(channel),
      pollTimer_(std::make_unique<Timer>(nullptr, "SpeechPlayer", "onVisemePoll", kPollMs, false)) {
    pollTimer_->setTickHandler([this] { onVisemePoll(); });
}

SpeechPlayer::~SpeechPlayer() { purge(); }

void SpeechPlayer::setVisemeHandler(VisemeHandler handler) { handler_ = std::move(handler); }

bool SpeechPlayer::speak(const Utterance& utterance, OutputFormat format) {
    purge();
    if (utterance.samples.empty()) return false;
    const sound::ClipPtr clip = sound::loadWave(waveInFormat(utterance.samples, utterance.sampleRate, format));
    return clip && startPlaying(clip, utterance.schedule, false);
}

void SpeechPlayer::speakText(std::string text, std::string voice, OutputFormat format) {
    purge();
    if (!sound::open()) return;
    if (Mix_QuerySpec(&mixer_.frequency, &mixer_.format, &mixer_.channels) == 0) return;
    textLength_ = text.size();
    chunks_ = ChunkQueue(std::move(text), chunkChars);
    voice_ = std::move(voice);
    jobFormat_ = format;
    startNextChunk();
}

bool SpeechPlayer::startNextChunk() {
    stopChunk();
    std::string chunk = chunks_.takeNext();
    if (chunk.empty()) {
        chunks_.clear();
        return false;
    }
    spokenChars_ = chunks_.startOfLastTaken();
    chunkChars_ = chunk.size();
    // A chunk of its own in the feed: what a chunk before it still sends is dropped.
    ++serial_;
    openFeed(channel_, serial_);
    job_ = std::make_unique<SynthesisJob>(SpeechRequest{std::move(chunk), voice_, jobFormat_, mixer_, channel_, serial_});
    waiting_ = true;
    pollTimer_->setInterval(kStartPollMs);
    pollTimer_->setEnabled(true);
    return true;
}

void SpeechPlayer::skipChunk() {
    stopChunk();
    if (!startNextChunk()) pollTimer_->setEnabled(false);
}

bool SpeechPlayer::startSynthesised() {
    if (std::optional<StreamStart> start = job_->streamStart()) {
        // Its first samples are queued before the start is told, unless the synthesis failed.
        if (bytesQueued(channel_) == 0 && !job_->finished()) return false;
        waiting_ = false;
        pollTimer_->setInterval(kPollMs);
        const sound::ClipPtr clip = sound::silentClip(start->mixerBytes);
        if (!clip || !startPlaying(clip, start->schedule, true)) skipChunk();
        return true;
    }
    if (!job_->finished()) return false;
    std::optional<Utterance> whole = job_->takeWhole();
    waiting_ = false;
    pollTimer_->setInterval(kPollMs);
    if (!whole || whole->samples.empty()) {
        skipChunk();
        return true;
    }
    const std::vector<VisemeCue> schedule = std::move(whole->schedule);
    const sound::ClipPtr clip = sound::loadWave(waveInFormat(whole->samples, whole->sampleRate, jobFormat_));
    // The samples are in the clip now; the chunk's own copy goes.
    whole.reset();
    if (!clip || !startPlaying(clip, schedule, false)) skipChunk();
    return true;
}

bool SpeechPlayer::startPlaying(const sound::ClipPtr& clip, const std::vector<VisemeCue>& schedule, bool fed) {
    int frequency = 0;
    int channels = 0;
    Uint16 mixerFormat = 0;
    if (Mix_QuerySpec(&frequency, &mixerFormat, &channels) == 0) return false;
    bytesPerSecond_ = (long long)frequency * channels * (SDL_AUDIO_BITSIZE(mixerFormat) / 8);
    if (bytesPerSecond_ <= 0) return false;

    resetMixCount(channel_);
    // The mixer drops a channel's effects when its sound ends, so the count is set up for each
    // utterance; the channel is idle here, so none of this one is mixed uncounted. The feed goes
    // in first, so the count sees what is heard.
    if (fed && Mix_RegisterEffect(channel_, playFeed, nullptr, nullptr) == 0) return false;
    if (Mix_RegisterEffect(channel_, countMixedBytes, nullptr, nullptr) == 0 || sound::play(clip, channel_) < 0) {
        Mix_UnregisterAllEffects(channel_);
        return false;
    }
    queue_.start(schedule);
    closingCue_ = schedule.empty() ? std::nullopt : std::optional<VisemeCue>(schedule.back());
    pollTimer_->setEnabled(true);
    return true;
}

bool SpeechPlayer::done() const {
    return !waiting_ && queue_.empty() && chunks_.empty() && !sound::isPlaying(channel_);
}

void SpeechPlayer::stopChunk() {
    queue_.clear();
    closingCue_.reset();
    // The synthesis stops at its next chunk of samples; what it had queued is dropped.
    job_.reset();
    waiting_ = false;
    chunkChars_ = 0;
    closeFeed(channel_);
    if (sound::channelCount() == 0) return;  // the output is closed, and with it every channel
    sound::halt(channel_);
    // Halting an idle channel keeps its effects; none may count into the next utterance.
    Mix_UnregisterAllEffects(channel_);
}

void SpeechPlayer::purge() {
    ++serial_;
    pollTimer_->setEnabled(false);
    pollTimer_->setInterval(kPollMs);
    paused_ = false;
    chunks_.clear();
    textLength_ = 0;
    spokenChars_ = 0;
    stopChunk();
}

void SpeechPlayer::pause() {
    if (paused_ || done()) return;
    // The position stands still while paused, though the last buffer's time runs on.
    playedAtPauseMs_ = playedMs();
    paused_ = true;
    sound::pause(channel_);
    pollTimer_->setEnabled(false);
}

void SpeechPlayer::resume() {
    if (!paused_) return;
    paused_ = false;
    sound::resume(channel_);
    pollTimer_->setEnabled(true);
}

long long SpeechPlayer::mixedMs() const {
    if (waiting_ || bytesPerSecond_ <= 0) return 0;
    return bytesMixed(channel_) * 1000 / bytesPerSecond_;
}

long long SpeechPlayer::playedMs() const {
    if (paused_) return playedAtPauseMs_;
    if (waiting_) return 0;
    if (bytesPerSecond_ <= 0) return 0;
    return bytesHeard(channel_, bytesPerSecond_) * 1000 / bytesPerSecond_;
}

void SpeechPlayer::onVisemePoll() {
    if (waiting_ && !startSynthesised()) return;
    // A chunk that could not play gave way to the next, which is still being made.
    if (waiting_ || !pollTimer_->enabled()) return;
    // When the audio has ended every cue is due, even if rounding left the count a little short.
    const bool audioEnded = !sound::isPlaying(channel_);
    const std::vector<VisemeCue> due = audioEnded ? queue_.takeAll() : queue_.takeDue(playedMs());
    const unsigned long serial = serial_;
    for (const VisemeCue& cue : due) {
        if (serial_ != serial) return;
        if (handler_) handler_(cue);
    }
    if (serial_ != serial || !audioEnded || !queue_.empty()) return;
    // The chunk has been heard: the next one, or the end.
    if (startNextChunk()) return;
    spokenChars_ = textLength_;
    pollTimer_->setEnabled(false);
}

// Never destroyed: their timers must not outlive the application object at exit.
SpeechPlayer& voicePlayer() {
    static SpeechPlayer* player = new SpeechPlayer(sound::kSpeechChannel);
    return *player;
}

SpeechPlayer& modePlayer() {
    static SpeechPlayer* player = new SpeechPlayer(sound::kModeSpeechChannel);
    return *player;
}

}  // namespace zv::speech
