#include "speech/speech_feed.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/freed_memory.h"
#include "platform/sound.h"

namespace zv::speech {

namespace {

// Never destroyed: neither the mixer nor a synthesis thread still running at exit may reach a feed
// that is gone.
struct Feed {
    std::mutex lock;
    unsigned long serial = 0;  // 0: closed
    SystemByteQueue bytes;
};

Feed& feedOf(int channel) {
    static Feed* feeds = new Feed[sound::kReservedChannels];
    return feeds[channel];
}

bool validChannel(int channel) { return channel >= 0 && channel < sound::kReservedChannels; }

}  // namespace

FeedConverter::FeedConverter(int sampleRate, MixerFormat mixer, OutputFormat heard)
    : sampleRate_(sampleRate), mixer_(mixer), heard_(heard) {
    // The streamed voice is 16 kHz, the narrow format's own rate, so only the narrow format's
    // 8 bits need a step of their own.
    if (sampleRate <= 0 || mixer.frequency <= 0 || mixer.channels <= 0) return;
    stream_ = SDL_NewAudioStream(AUDIO_S16SYS, 1, sampleRate, mixer.format, Uint8(mixer.channels), mixer.frequency);
}

FeedConverter::~FeedConverter() {
    if (stream_ != nullptr) SDL_FreeAudioStream(stream_);
}

std::vector<uint8_t> FeedConverter::convert(const int16_t* samples, std::size_t count) {
    if (stream_ == nullptr || count == 0) return {};
    std::vector<int16_t> piece(samples, samples + count);
    // 8 bits a sample: the low byte goes, as it does in an 8-bit wave image.
    if (heard_ == OutputFormat::Narrow)
        for (int16_t& s : piece) s = int16_t(s & ~0xFF);
    if (SDL_AudioStreamPut(stream_, piece.data(), int(piece.size() * sizeof(int16_t))) != 0) return {};
    return drain();
}

std::vector<uint8_t> FeedConverter::finish() {
    if (stream_ == nullptr) return {};
    // The resampler keeps back about 30 ms that its flush does not give out: silence after the
    // speech pushes the speech itself through. What lies beyond the speech's length never plays.
    const std::vector<int16_t> silence(std::size_t(sampleRate_ / 16), 0);
    std::vector<uint8_t> out = convert(silence.data(), silence.size());
    if (SDL_AudioStreamFlush(stream_) != 0) return out;
    const std::vector<uint8_t> rest = drain();
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::vector<uint8_t> FeedConverter::drain() {
    std::vector<uint8_t> out;
    // The stream may hand out less than it says it holds; it is read until it gives nothing.
    for (int available = SDL_AudioStreamAvailable(stream_); available > 0; available = SDL_AudioStreamAvailable(stream_)) {
        const std::size_t at = out.size();
        out.resize(at + std::size_t(available));
        const int got = SDL_AudioStreamGet(stream_, out.data() + at, available);
        out.resize(at + std::size_t(std::max(0, got)));
        if (got <= 0) break;
    }
    return out;
}

std::size_t FeedConverter::mixerBytes(long long samples) const {
    if (sampleRate_ <= 0 || samples <= 0) return 0;
    const long long frames = (samples * mixer_.frequency + sampleRate_ - 1) / sampleRate_;
    return std::size_t(frames) * std::size_t(mixer_.bytesPerFrame());
}

void openFeed(int channel, unsigned long serial) {
    if (!validChannel(channel)) return;
    Feed& f = feedOf(channel);
    std::lock_guard<std::mutex> hold(f.lock);
    f.serial = serial;
    f.bytes.clear();
}

void closeFeed(int channel) { openFeed(channel, 0); }

bool feed(int channel, unsigned long serial, const std::vector<uint8_t>& bytes) {
    if (!validChannel(channel) || serial == 0) return false;
    Feed& f = feedOf(channel);
    std::lock_guard<std::mutex> hold(f.lock);
    if (f.serial != serial) return false;
    // Queued in blocks of its own: the synthesis thread makes it, and a long speech stopped gives
    // it back to the system at once.
    return f.bytes.append(bytes.data(), bytes.size());
}

std::size_t bytesQueued(int channel) {
    if (!validChannel(channel)) return 0;
    Feed& f = feedOf(channel);
    std::lock_guard<std::mutex> hold(f.lock);
    return f.bytes.size();
}

void playFeed(int channel, void* stream, int length, void*) {
    if (!validChannel(channel) || length <= 0) return;
    auto* out = static_cast<uint8_t*>(stream);
    Feed& f = feedOf(channel);
    std::lock_guard<std::mutex> hold(f.lock);
    const std::size_t taken = f.bytes.take(out, std::size_t(length));
    std::memset(out + taken, 0, std::size_t(length) - taken);
}

}  // namespace zv::speech
