// A long text read aloud, against the clock on SDL's silent driver (which mixes in real time), run
// by hand: a 200 KB plain English text handed to the program's speech as one reply, as the Read
// Text window hands a file over. Figures:
//   - from the speak to the first audible sample mixed;
//   - the process's peak resident memory, against what it held before the text came, while the
//     first chunks are heard;
//   - the resident memory after Stop.
// Options: see kUsage.
#include <QApplication>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/host_services.h"
#include "platform/sound.h"
#include "speech/output_format.h"
#include "speech/speech_player.h"
#include "speech/synthesised_speech.h"
#include "speech/voice_list.h"
#include "bench_args.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// "VmHWM" (the peak) or "VmRSS" (now) of this process, in KB.
long long memoryKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size());
    return -1;
}

// Resets the peak to what the process holds now (Linux 4.0 and later).
void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// Plain English sentences of varied length, with paragraphs, as a book's text file holds them.
std::string longText(std::size_t bytes) {
    static const char* const words[] = {
        "the", "river", "ran", "along", "a", "quiet", "valley", "and", "every", "morning", "birds", "sang",
        "over", "green", "fields", "while", "old", "farmers", "walked", "slowly", "to", "their", "work",
        "near", "small", "houses", "with", "red", "roofs", "under", "tall", "trees", "in", "summer", "light"};
    constexpr std::size_t kWords = sizeof words / sizeof words[0];
    std::string text;
    text.reserve(bytes + 200);
    unsigned seed = 7;
    int sentence = 0;
    while (text.size() < bytes) {
        const int length = 6 + int(seed % 18);
        for (int w = 0; w < length; ++w) {
            seed = seed * 1103515245u + 12345u;
            std::string word = words[(seed >> 8) % kWords];
            if (w == 0) word[0] = char(word[0] - 'a' + 'A');
            text += word;
            text += w + 1 == length ? "." : (w % 7 == 6 ? ", " : " ");
        }
        text += ++sentence % 6 == 0 ? ", \r\n" : " ";
    }
    return text;
}

constexpr int kAudibleLevel = 300;
std::atomic<bool> waitingForSound{false};
std::atomic<long long> soundAtNs{0};

void watchMixed(int, void* stream, int length, void*) {
    if (!waitingForSound.load()) return;
    const auto* samples = static_cast<const int16_t*>(stream);
    for (int i = 0; i < length / 2; ++i) {
        if (std::abs(int(samples[i])) <= kAudibleLevel) continue;
        soundAtNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
        waitingForSound.store(false);
        return;
    }
}

void readAloud(const std::string& voice, const std::string& text, int seconds) {
    using namespace zv::speech;
    SynthesisedSpeech& speech = programSpeech();
    const VoiceList& voices = programVoices();
    int position = -1;
    for (int i = 0; i < voices.voiceCount(); ++i)
        if (voices.voiceIdentifier(i) == voice) position = i;
    if (position < 0) {
        std::printf("\n== voice %s: not on this machine\n", voice.c_str());
        return;
    }
    speech.selectVoice(position);
    speech.setOutputFormat(OutputFormat::Narrow);
    // The synthesiser has started once before, as the greeting starts it in the program.
    speech.speak("Hello.");
    while (!speech.done()) zv::waitForEvents(10);

    const long long before = memoryKb("VmRSS");
    resetPeak();
    soundAtNs = 0;
    waitingForSound = true;
    const Clock::time_point start = Clock::now();
    speech.speak(text);
    const double speakMs = msSince(start);
    while (waitingForSound.load() && msSince(start) < 120000) zv::waitForEvents(1);
    waitingForSound = false;
    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    const double firstSoundMs = soundAtNs.load() ? double(soundAtNs.load() - startNs) / 1e6 : -1;
    // The reading goes on for a while, over several chunks.
    while (msSince(start) < seconds * 1000.0 && !speech.done()) zv::waitForEvents(10);
    const std::size_t reached = voicePlayer().spokenChars();
    const long long peak = memoryKb("VmHWM");
    speech.purge();
    zv::waitForEvents(200);
    const long long afterStop = memoryKb("VmRSS");

    std::printf("\n== voice %s, a text of %zu bytes\n", voice.c_str(), text.size());
    std::printf("  speak returned after:            %8.1f ms\n", speakMs);
    if (firstSoundMs < 0) std::printf("  first audible sample:            none within 120 s\n");
    else std::printf("  first audible sample mixed after: %8.1f ms\n", firstSoundMs);
    std::printf("  heard for %d s: %zu characters of the text lay behind the chunk sounding\n", seconds, reached);
    std::printf("  resident before the text:         %8.1f MB\n", before / 1024.0);
    std::printf("  peak while reading:               %8.1f MB (+%.1f MB)\n", peak / 1024.0, (peak - before) / 1024.0);
    std::printf("  resident after Stop:              %8.1f MB (%+.1f MB)\n", afterStop / 1024.0,
                (afterStop - before) / 1024.0);
}

const char* const kUsage =
    "Usage: bench_read_aloud [--seconds N] [--kb N]\n"
    "A long plain English text read aloud by the program's speech as one reply, as the Read Text\n"
    "window hands a file over, against the clock on SDL's silent driver (which mixes in real time), in\n"
    "her default voice and in espeak-ng's gmw/en. Prints the time from the speak to the first audible\n"
    "sample mixed, the process's resident memory before the text, its peak while the first chunks are\n"
    "heard, and the resident memory after Stop.\n"
    "  --seconds N  how long the reading is heard (20)\n"
    "  --kb N       the text's size in kilobytes (200)\n";

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    const int seconds = static_cast<int>(zvbench::numberOption(argc, argv, "--seconds", 20));
    const auto kilobytes = static_cast<std::size_t>(zvbench::numberOption(argc, argv, "--kb", 200));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const std::string text = longText(kilobytes * 1024);
    std::printf("bench_read_aloud: %ld processors\n", sysconf(_SC_NPROCESSORS_ONLN));
    if (!zv::sound::open() || Mix_RegisterEffect(MIX_CHANNEL_POST, watchMixed, nullptr, nullptr) == 0) {
        std::printf("no sound output\n");
        return 1;
    }
    const zv::speech::VoiceList& voices = zv::speech::programVoices();
    const std::string herVoice = voices.voiceIdentifier(voices.defaultVoicePosition().value_or(0));
    for (const std::string& voice : {herVoice, std::string("gmw/en")}) readAloud(voice, text, seconds);
    return 0;
}
