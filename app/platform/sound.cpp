/*
 * Cleans and builds WAVE images and plays them through SDL2_mixer. A sound file passes through
 * playableWaveFile, which checks it with cleanWave, then loadWave, which opens the output if
 * needed and wraps the mixer's chunk in a Clip that play puts on a channel. They share the one
 * Output behind output(): its playing list keeps a reference for each channel, and its generation
 * number ties a Clip to the opening it was loaded for. gainPostMix runs on the audio thread and
 * scales the finished mix.
 */
#include "platform/sound.h"

#include "platform/messagebox.h"
#include "platform/output_gain.h"
#include "zv/cp1252.h"
#include "zv/files.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace zv::sound {

namespace {

// Little-endian, as WAVE stores numbers. The caller must make sure that four bytes are there. Each
// byte goes through uint8_t first, as a signed char of 0x80 or more would spread its sign over the
// higher bits.
std::uint32_t readU32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t readU16(std::string_view b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

void appendU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void appendChunk(std::string& out, std::string_view id, std::string_view body) {
    out.append(id);
    appendU32(out, std::uint32_t(body.size()));
    out.append(body);
    // Chunks start at even offsets. The pad byte is not counted in the size field: a body of 5
    // bytes is stored with size 5 and takes 6.
    if (body.size() % 2 != 0) out.push_back('\0');
}

}  // namespace

std::optional<std::string> cleanWave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return {};
    std::optional<std::string_view> format;
    std::optional<std::string_view> samples;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size() && !(format && samples)) {
        const std::string_view id = bytes.substr(pos, 4);
        // Kept in 64 bits so that a claimed size near 0xFFFFFFFF cannot wrap when the next
        // position is worked out.
        const std::uint64_t claimed = readU32(bytes, pos + 4);
        const std::size_t bodyStart = pos + 8;
        const std::size_t present = std::size_t(std::min<std::uint64_t>(claimed, bytes.size() - bodyStart));
        const std::string_view body = bytes.substr(bodyStart, present);
        if (id == "fmt " && !format) format = body;
        if (id == "data" && !samples) samples = body;
        const std::uint64_t next = bodyStart + claimed + (claimed & 1);
        // A chunk that claims more than is there has no successor, but its present part was
        // already taken above, so a cut-off sample chunk still plays.
        if (next > bytes.size()) break;
        pos = std::size_t(next);
    }
    // The 16 bytes cover the fields read below, the last of which ends at byte 14.
    if (!format || !samples || format->size() < 16) return {};
    const std::uint16_t channels = readU16(*format, 2);
    const std::uint32_t rate = readU32(*format, 4);
    const std::uint16_t blockAlign = readU16(*format, 12);
    if (channels == 0 || rate == 0 || blockAlign == 0) return {};
    // With 4-byte frames, 10 bytes of samples give 2 whole frames, and 8 bytes are kept.
    const std::size_t wholeFrames = samples->size() / blockAlign;
    if (wholeFrames == 0) return {};
    const std::string_view data = samples->substr(0, wholeFrames * blockAlign);

    std::string out;
    out.reserve(12 + 8 + format->size() + 1 + 8 + data.size() + 1);
    out.append("RIFF");
    // Holds the place of the RIFF size, which is written in once the whole image is built.
    appendU32(out, 0);
    out.append("WAVE");
    appendChunk(out, "fmt ", *format);
    appendChunk(out, "data", data);
    const std::uint32_t riffSize = std::uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = char((riffSize >> (8 * i)) & 0xFF);
    return out;
}

std::string pcmWave(const std::vector<int16_t>& samples, PcmLayout layout) {
    // Any `bits` other than 8 is written as 16.
    const int bytesPerSample = layout.bits == 8 ? 1 : 2;
    std::string format;
    auto put = [&format](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) format.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put(1, 2);  // PCM
    put(std::uint32_t(layout.channels), 2);
    put(std::uint32_t(layout.sampleRate), 4);
    put(std::uint32_t(layout.sampleRate * layout.channels * bytesPerSample), 4);  // bytes a second
    put(std::uint32_t(layout.channels * bytesPerSample), 2);                     // bytes a frame
    put(std::uint32_t(bytesPerSample * 8), 2);                                   // bits a sample
    std::string data;
    data.reserve(samples.size() * bytesPerSample);
    for (int16_t sample : samples) {
        if (bytesPerSample == 1) {
            // Moves the signed high byte to the unsigned range: -32768 becomes 0, 0 becomes 128
            // and 32767 becomes 255.
            data.push_back(char((sample >> 8) + 128));
        } else {
            data.push_back(char(std::uint16_t(sample) & 0xFF));
            data.push_back(char(std::uint16_t(sample) >> 8));
        }
    }
    std::string out = "RIFF";
    appendU32(out, std::uint32_t(4 + 8 + format.size() + 8 + data.size()));
    out.append("WAVE");
    appendChunk(out, "fmt ", format);
    appendChunk(out, "data", data);
    return out;
}

std::string monoWave(const std::vector<int16_t>& samples, int sampleRate) {
    return pcmWave(samples, PcmLayout{sampleRate, 1, 16});
}

bool readWaveFile(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxWaveFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes(std::size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // A file that shrank after its size was taken reads short and is refused; `out` then stays
    // empty, as it is filled only on success.
    if (in.gcount() != std::streamsize(bytes.size())) return false;
    out = std::move(bytes);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The output

namespace {

struct Output {
    bool open = false;
    bool dummy = false;
    // Bumped by every close, so clips loaded for an earlier output never touch the current one.
    int generation = 0;
    int frequency = 0;
    std::uint16_t format = 0;
    int channels = 0;
    // What each mixer channel plays now, held so its samples outlive every other reference.
    std::vector<ClipPtr> playing;
};

Output& output() {
    static Output o;
    return o;
}

constexpr int kMixerChannels = 16;

// The output's channel count as the audio thread sees it.
std::atomic<int> outputChannels{2};

// Called by the mixer on the audio thread, so it reads the channel count from the atomic and not
// from Output, which belongs to the user-interface thread. At full gain on both sides the stream
// is left untouched.
void gainPostMix(void*, Uint8* stream, int length) {
    const uint16_t left = outputGainLeft();
    const uint16_t right = outputGainRight();
    if (left == 0xFFFF && right == 0xFFFF) return;
    scaleByGain(reinterpret_cast<int16_t*>(stream), std::size_t(length) / sizeof(int16_t),
                outputChannels.load(), left, right);
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    // Balances the init above, so a failed try leaves the audio subsystem as it was and open() can
    // try again with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

// Owns one mixer chunk for the opening of the output it was loaded in. Once that output closes the
// clip is no longer current, and play and clipMilliseconds refuse it even if the output has opened
// again.
class Clip {
public:
    Clip(Mix_Chunk* chunk, int generation) : chunk_(chunk), generation_(generation) {}
    ~Clip() {
        if (output().open && output().generation == generation_) Mix_FreeChunk(chunk_);
    }
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    Mix_Chunk* chunk() const { return chunk_; }
    bool current() const { return output().open && output().generation == generation_; }

private:
    Mix_Chunk* chunk_;
    int generation_;
};

void scaleByGain(int16_t* samples, std::size_t count, int channels, uint16_t left, uint16_t right) {
    if (channels <= 0) return;
    const int32_t mono = (int32_t(left) + int32_t(right)) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // The position within the frame picks the side: in a 4-channel frame, samples 0 and 2 take
        // the left gain, 1 and 3 the right.
        const int32_t gain = channels == 1 ? mono : ((i % std::size_t(channels)) % 2 == 0 ? left : right);
        // The product fits 32 bits even at its extreme, -32768 * 65535. Dividing by 0xFFFF leaves
        // a sample unchanged at full gain; at gain 0x8000 a sample of 1000 becomes 500.
        samples[i] = int16_t(int32_t(samples[i]) * gain / 0xFFFF);
    }
}

bool open() {
    Output& o = output();
    if (o.open) return true;
    // Qt owns the process's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool ok = openMixer();
    o.dummy = false;
    if (!ok) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = openMixer();
        o.dummy = ok;
    } else if (const char* driver = SDL_GetCurrentAudioDriver()) {
        // SDL may settle on the dummy driver without the fallback above, for instance when the
        // environment names it.
        o.dummy = std::string_view(driver) == "dummy";
    }
    if (!ok) {
        std::fprintf(stderr, "Sound output unavailable: %s\n", SDL_GetError());
        return false;
    }
    Mix_AllocateChannels(kMixerChannels);
    // Keeps the first channels out of reach of a play on channel -1, which leaves 16 - 10 = 6
    // channels for such sounds.
    Mix_ReserveChannels(kReservedChannels);
    Mix_QuerySpec(&o.frequency, &o.format, &o.channels);
    outputChannels = o.channels;
    // The gain step reads the stream as native signed 16-bit samples, so with another format it
    // stays off and the mix is not scaled.
    if (o.format == AUDIO_S16SYS) Mix_SetPostMix(gainPostMix, nullptr);
    o.playing.assign(std::size_t(kMixerChannels), nullptr);
    o.open = true;
    return true;
}

bool silentOutput() { return output().open && output().dummy; }

void close() {
    Output& o = output();
    if (!o.open) return;
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    // Dropped after the channels stop and while the output still counts as open, so a clip whose
    // last reference is here can free its chunk.
    o.playing.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    o.open = false;
    ++o.generation;
}

ClipPtr loadWave(std::string_view bytes) {
    const std::optional<std::string> clean = cleanWave(bytes);
    if (!clean || !open()) return nullptr;
    // The mixer decodes into a buffer of its own, so the cleaned copy may go when this returns.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clean->data(), int(clean->size())), 1);
    if (chunk == nullptr) return nullptr;
    return std::make_shared<Clip>(chunk, output().generation);
}

ClipPtr silentClip(std::size_t bytes) {
    if (!open()) return nullptr;
    const Output& o = output();
    // For 16-bit stereo a frame is 2 * 2 = 4 bytes, so a request for 10 bytes gives 8, and one for
    // 3 gives nullptr.
    const std::size_t frame = std::size_t(o.channels) * (SDL_AUDIO_BITSIZE(o.format) / 8);
    if (frame == 0 || bytes / frame == 0 || bytes > std::size_t(INT32_MAX)) return nullptr;
    bytes -= bytes % frame;
    // Allocated with SDL's own allocator because the mixer frees it with the chunk; until the
    // chunk exists it must be freed here.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    if (buffer == nullptr) return nullptr;
    // Unsigned formats are silent at their middle value.
    SDL_memset(buffer, SDL_AUDIO_ISSIGNED(o.format) ? 0 : 0x80, bytes);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, Uint32(bytes));
    if (chunk == nullptr) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;  // freed with the chunk
    return std::make_shared<Clip>(chunk, o.generation);
}

namespace {

// A sound file that is there but cannot be played is the file's fault, not the sound output's:
// the user hears of it once a run for each file, in plain words, and the file is kept.
void tellUnplayable(const std::string& path, const std::string& why) {
    static std::set<std::string> told;
    if (!told.insert(path).second) return;
    showMessage("The sound " + utf8ToCp1252(path) + " cannot be played (" + why +
                    "). It is left out; the file is kept as it is.",
                MessageButtons::Ok, kProgramTitle, MessageIcon::Exclamation);
}

}  // namespace

std::optional<std::string> playableWaveFile(const std::string& path) {
    std::string bytes;
    if (!readWaveFile(path, bytes)) {
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone counts as there
        // and is told to the user.
        if (!path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            const std::string why = fileReadProblem(path);
            tellUnplayable(path, why.empty() ? "it is larger than any sound the program plays" : why);
        }
        return std::nullopt;
    }
    if (!cleanWave(bytes)) {
        const std::string why = fileReadProblemOrEmpty(path);
        tellUnplayable(path, why.empty() ? "it holds no sound the program can play" : why);
        return std::nullopt;
    }
    // Returns the file's bytes as read, not the cleaned image; loadWave cleans them again.
    return bytes;
}

ClipPtr loadWaveFile(const std::string& path) {
    const std::optional<std::string> bytes = playableWaveFile(path);
    return bytes ? loadWave(*bytes) : nullptr;
}

long long clipMilliseconds(const ClipPtr& clip) {
    const Output& o = output();
    if (!clip || !clip->current() || o.frequency <= 0 || o.channels <= 0) return 0;
    const int bytesPerSample = SDL_AUDIO_BITSIZE(o.format) / 8;
    // At 44100 Hz in 16-bit stereo, 176400 bytes are 44100 frames, or 1000 ms.
    const long long frames = clip->chunk()->alen / (bytesPerSample * o.channels);
    return frames * 1000 / o.frequency;
}

int play(const ClipPtr& clip, int channel, int loops) {
    Output& o = output();
    if (!clip || !clip->current()) return -1;
    if (channel >= int(o.playing.size())) return -1;
    const int used = Mix_PlayChannel(channel, clip->chunk(), loops);
    if (used < 0 || used >= int(o.playing.size())) return -1;
    // Replaces the channel's former clip only after the mixer has switched to the new one. A clip
    // that has finished stays held until the channel is reused or halted, or the output closes.
    o.playing[std::size_t(used)] = clip;
    return used;
}

void halt(int channel) {
    Output& o = output();
    if (!o.open || channel < 0 || channel >= int(o.playing.size())) return;
    // The channel must stop before its reference goes, as that may be the last one and free the
    // samples. A channel of -1 is refused above, so this never halts them all.
    Mix_HaltChannel(channel);
    o.playing[std::size_t(channel)].reset();
}

bool isPlaying(int channel) {
    const Output& o = output();
    if (!o.open || channel < 0 || channel >= int(o.playing.size())) return false;
    return Mix_Playing(channel) != 0;
}

void pause(int channel) {
    if (output().open && channel >= 0 && channel < int(output().playing.size())) Mix_Pause(channel);
}

void resume(int channel) {
    if (output().open && channel >= 0 && channel < int(output().playing.size())) Mix_Resume(channel);
}

int channelCount() { return output().open ? int(output().playing.size()) : 0; }

// A failed load gives a null clip, which play answers with -1, so failures to load and to play
// both end as false.
bool playWave(std::string_view bytes) { return play(loadWave(bytes)) >= 0; }

bool playWaveFile(const std::string& path) { return play(loadWaveFile(path)) >= 0; }

}  // namespace zv::sound
