// Sound output over SDL2_mixer: WAVE images played asynchronously from memory or from a file.
// The output opens on first use; when no audio device can be opened it runs on SDL's dummy driver,
// which keeps real-time playback (so "is it still playing" and end timing hold) without sound.
// Everything here is called on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::sound {

// No WAVE file larger than this is read; a bigger one is treated as unreadable.
inline constexpr std::size_t kMaxWaveFileBytes = 32u * 1024u * 1024u;

// A WAVE image rebuilt from the "fmt " and "data" chunks of `bytes`, every chunk read strictly
// within the buffer: sizes in headers that claim more than is there are not trusted, a sample chunk
// that runs past the end is cut to the whole sample frames present, and the RIFF size of the result
// is its true size. Empty when there is no RIFF/WAVE header, no format or sample chunk, no whole
// sample frame, or a format no player could take (0 channels, 0 rate, 0 block size).
std::optional<std::string> cleanWave(std::string_view bytes);

// The layout of PCM samples: interleaved frames of `channels` samples, `bits` 16 (signed) or 8
// (stored unsigned, as WAVE keeps them; given here as 16-bit values and cut to their high byte).
struct PcmLayout {
    int sampleRate = 22050;
    int channels = 1;
    int bits = 16;
};

// A PCM WAVE image of the interleaved samples in `layout`.
std::string pcmWave(const std::vector<int16_t>& samples, PcmLayout layout);
// A 16-bit mono PCM WAVE image of the samples at `sampleRate` samples a second.
std::string monoWave(const std::vector<int16_t>& samples, int sampleRate);

// Reads a WAVE file whole, as bytes, refusing files over kMaxWaveFileBytes. False when it cannot.
bool readWaveFile(const std::string& path, std::string& out);

// Everything the output mixes is scaled by the program's output gain (platform/output_gain.h) as
// it leaves the mixer, so a gain change is heard at once, in sounds and speech alike.
// scaleByGain is that step: interleaved 16-bit samples, even channels left, odd ones right, a
// single channel by the mean of both.
void scaleByGain(int16_t* samples, std::size_t count, int channels, uint16_t left, uint16_t right);

// Opens the output once (true when it is open, on a real device or the dummy driver).
bool open();
// True while the output runs on the dummy driver.
bool silentOutput();
// Stops everything and closes the output; open() may open it again.
void close();

// A sound decoded into the output's format, ready to play any number of times.
class Clip;
using ClipPtr = std::shared_ptr<Clip>;

// nullptr when the image is not a WAVE the player can take (see cleanWave) or no output opens.
ClipPtr loadWave(std::string_view bytes);
ClipPtr loadWaveFile(const std::string& path);
// The bytes of a sound file the program can play. One that is there but cannot be played (no
// plain file, unreadable, too large, no sound in it) is told once a run, naming it; a file that is
// not there is left to the caller. Opens no output.
std::optional<std::string> playableWaveFile(const std::string& path);
// Silence of `bytes` bytes in the output's own format (cut to whole frames), for a sound that a
// channel effect puts in its place as it plays; nullptr when no output opens or it is empty.
ClipPtr silentClip(std::size_t bytes);
// Length of the clip in milliseconds at the output's rate.
long long clipMilliseconds(const ClipPtr& clip);

// Plays the clip on `channel` (-1: the first free channel), `loops` extra times (-1: for ever).
// The channel keeps the clip alive while it may still read it, so the caller may drop its
// reference at once. Returns the channel used, or -1 when nothing plays.
int play(const ClipPtr& clip, int channel = -1, int loops = 0);
void halt(int channel);
bool isPlaying(int channel);
// A paused channel keeps its place in the sound and counts as playing.
void pause(int channel);
void resume(int channel);
// Number of channels the output mixes.
int channelCount();

// Channels 0 to 7 are the named sound channels, 8 and 9 carry the two speech interfaces. A play on
// "the first free channel" never takes one of them, so their owners stop, pause and count only
// their own sounds.
inline constexpr int kNamedChannels = 8;
inline constexpr int kSpeechChannel = 8;
inline constexpr int kModeSpeechChannel = 9;
inline constexpr int kReservedChannels = 10;

// Fire and forget: plays a WAVE image (copied first) on a free channel and returns at once. False
// when the image is invalid, no output opens or every channel is busy.
bool playWave(std::string_view bytes);
bool playWaveFile(const std::string& path);

}  // namespace zv::sound
