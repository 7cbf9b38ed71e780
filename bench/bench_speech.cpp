// Speed figures of the program's speech and of the idle program, measured against the clock on SDL's
// silent driver (which mixes in real time), run by hand:
//   - a reply's first audible sample: from the reply being ready (the program's speak: synthesis,
//     then the player's start) until the mixer has mixed the first sounding sample of it;
//   - how late each viseme reaches the mouth compared with its time in the audio;
//   - the processor time of the real program sitting idle at its main window.
// Each figure is printed with the runs it comes from; bench/README.md records them.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/host_services.h"
#include "platform/sound.h"
#include "speech/output_format.h"
#include "speech/speech_player.h"
#include "speech/synthesis.h"
#include "speech/synthesised_speech.h"
#include "speech/voice_list.h"
#include "bench_args.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A reply of twenty words, as the engine or a reply rule might give it.
constexpr const char* kReply =
    "Long walks by the river are my favourite thing, the water sounds calm and the birds keep singing all "
    "afternoon.";

// A mixed sample louder than this is heard (about -40 dB below full scale; the mixer writes zeros
// while nothing plays).
constexpr int kAudibleLevel = 300;

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

std::string shown(const Spread& s) {
    char text[96];
    std::snprintf(text, sizeof text, "median %6.1f  min %6.1f  max %6.1f", s.median, s.low, s.high);
    return text;
}

// ---- What the mixer mixes, seen after every channel has been mixed ----

// Written on the audio thread, read on the main thread once a run is over.
struct MixWatch {
    std::atomic<bool> waitingForSound{false};
    std::atomic<long long> soundMixedAtNs{0};
    // Every mix pass of a run: when it ran and how much of the speech had been mixed by then.
    static constexpr std::size_t kMaxPasses = 4096;
    std::array<long long, kMaxPasses> passAtNs{};
    std::array<long long, kMaxPasses> playedMsAfter{};
    std::array<bool, kMaxPasses> speechPlaying{};
    std::atomic<std::size_t> passes{0};
    std::atomic<bool> logging{false};
};

MixWatch& watch() {
    static MixWatch w;
    return w;
}

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}
Clock::time_point fromNs(long long ns) { return Clock::time_point(std::chrono::nanoseconds(ns)); }

// Runs after all channels are mixed (and after the speech channel's own byte count), before the
// output gain.
void watchMixed(int, void* stream, int length, void*) {
    MixWatch& w = watch();
    const long long at = nowNs();
    if (w.logging.load()) {
        const std::size_t n = w.passes.load();
        if (n < MixWatch::kMaxPasses) {
            w.passAtNs[n] = at;
            w.playedMsAfter[n] = zv::speech::voicePlayer().mixedMs();
            // Before the new speech starts, the count still holds the previous speech's total.
            w.speechPlaying[n] = Mix_Playing(zv::sound::kSpeechChannel) != 0;
            w.passes.store(n + 1);
        }
    }
    if (!w.waitingForSound.load()) return;
    const auto* samples = static_cast<const int16_t*>(stream);
    for (int i = 0; i < length / 2; ++i) {
        if (std::abs(int(samples[i])) <= kAudibleLevel) continue;
        w.soundMixedAtNs.store(at);
        w.waitingForSound.store(false);
        return;
    }
}

bool prepareOutput() {
    if (!zv::sound::open()) return false;
    return Mix_RegisterEffect(MIX_CHANNEL_POST, watchMixed, nullptr, nullptr) != 0;
}

// The voice measured: the character's on a first start (flite's slt), then espeak-ng's default
// English voice beside it.
std::string measuredVoice;

int characterVoicePosition() {
    const zv::speech::VoiceList& voices = zv::speech::programVoices();
    for (int i = 0; i < voices.voiceCount(); ++i)
        if (voices.voiceIdentifier(i) == measuredVoice) return i;
    return voices.defaultVoicePosition().value_or(0);
}
std::string characterVoice() { return zv::speech::programVoices().voiceIdentifier(characterVoicePosition()); }

// The program's speech with the character's voice, heard narrow as the character is.
zv::speech::SynthesisedSpeech& characterSpeech() {
    zv::speech::SynthesisedSpeech& speech = zv::speech::programSpeech();
    speech.selectVoice(characterVoicePosition());
    speech.setOutputFormat(zv::speech::OutputFormat::Narrow);
    return speech;
}

// Stops the speech and lets the mixer run silent for a while. The while varies by up to a mix
// pass, so that the next speech does not start at the same place of the mixer's cycle every time.
void waitUntilSilent() {
    static std::mt19937 draw(1);
    zv::speech::programSpeech().purge();
    std::this_thread::sleep_for(std::chrono::microseconds(100000 + draw() % 24000));
}

// ---- From a reply ready to its first audible sample ----
// speak() hands the text to the synthesis thread and returns; the player starts the speech from its
// poll once the first samples (flite) or the whole speech (espeak-ng) are there.

struct FirstSound {
    double speakReturnedMs = 0;  // synthesis, conversion and the player's start
    double heardMs = 0;          // until the first sounding sample was mixed
};

std::optional<FirstSound> timeFirstSound() {
    zv::speech::SynthesisedSpeech& speech = characterSpeech();
    MixWatch& w = watch();
    w.soundMixedAtNs = 0;
    w.waitingForSound = true;
    const Clock::time_point ready = Clock::now();
    speech.speak(kReply);
    const Clock::time_point started = Clock::now();
    while (w.waitingForSound.load() && msBetween(ready, Clock::now()) < 3000)
        zv::waitForEvents(1);  // the player starts the speech from its poll
    w.waitingForSound = false;
    const long long mixedAt = w.soundMixedAtNs.load();
    waitUntilSilent();
    if (mixedAt == 0) return std::nullopt;
    return FirstSound{msBetween(ready, started), msBetween(ready, fromNs(mixedAt))};
}

void measureFirstSound(int runs) {
    const std::string voice = characterVoice();
    std::printf("\nFrom a reply ready to its first audible sample (20 words, narrow character voice %s)\n",
                voice.c_str());
    const std::optional<zv::speech::Utterance> alone = zv::speech::synthesise(kReply, voice);
    if (!alone) {
        std::printf("  synthesis failed\n");
        return;
    }
    long long firstSounding = 0;
    const std::vector<int16_t>& samples = alone->samples;
    while (firstSounding < (long long)samples.size() && std::abs(int(samples[firstSounding])) <= kAudibleLevel)
        ++firstSounding;
    std::printf("  speech %lld ms long; its first sounding sample lies %.1f ms into it\n", alone->lengthMs,
                firstSounding * 1000.0 / alone->sampleRate);

    // The steps of the speak, one by one.
    std::vector<double> synthesisMs;
    std::vector<double> imageMs;
    std::vector<double> loadMs;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point from = Clock::now();
        const std::optional<zv::speech::Utterance> utterance = zv::speech::synthesise(kReply, voice);
        const Clock::time_point synthesised = Clock::now();
        if (!utterance) continue;
        const std::string image =
            zv::speech::waveInFormat(utterance->samples, utterance->sampleRate, zv::speech::OutputFormat::Narrow);
        const Clock::time_point imaged = Clock::now();
        const zv::sound::ClipPtr clip = zv::sound::loadWave(image);
        const Clock::time_point loaded = Clock::now();
        synthesisMs.push_back(msBetween(from, synthesised));
        imageMs.push_back(msBetween(synthesised, imaged));
        loadMs.push_back(msBetween(imaged, loaded));
    }
    std::vector<double> started;
    std::vector<double> heard;
    for (int i = 0; i < runs; ++i) {
        const std::optional<FirstSound> run = timeFirstSound();
        if (!run) {
            std::printf("  run %d: nothing was heard within 3 s\n", i + 1);
            continue;
        }
        started.push_back(run->speakReturnedMs);
        heard.push_back(run->heardMs);
    }
    std::printf("  synthesis alone (ms):              %s\n", shown(spreadOf(synthesisMs)).c_str());
    std::printf("  narrow wave image (ms):            %s\n", shown(spreadOf(imageMs)).c_str());
    std::printf("  mixer load, to output format (ms): %s\n", shown(spreadOf(loadMs)).c_str());
    std::printf("  speak returned, playing (ms):      %s\n", shown(spreadOf(started)).c_str());
    std::printf("  first audible sample mixed (ms):   %s   (%zu runs)\n", shown(spreadOf(heard)).c_str(), heard.size());
}

// ---- How late each viseme reaches the mouth ----

struct HandedOut {
    Clock::time_point at;
    zv::speech::VisemeCue cue;
    long long playedMs;  // the player's count when it handed the cue out
};

struct VisemeLateness {
    // Handed out minus the moment the audio reached the cue's time, each mixed buffer taken to play
    // out evenly until the next mix pass, as a device plays it: the lateness the mouth shows.
    std::vector<double> againstAudio;
    // (handed out - speech start) - cue.ms, the speech starting with the first mix pass that took
    // some of it: the above plus the silent driver's drift from the wall clock.
    std::vector<double> againstStart;
    // The player's count when it handed the cue out, minus cue.ms.
    std::vector<double> againstCount;
    std::vector<double> mixClockRates;  // ms of speech mixed per wall-clock ms, one per run
};

// What one run's mix passes tell: when each ran and how far the speech had been mixed after it.
struct MixPass {
    Clock::time_point at;
    long long playedMs;
};

// The moment the audio reached `ms`: inside the buffer that holds it, in proportion between the
// pass that mixed that buffer and the next pass.
Clock::time_point audioReached(const std::vector<MixPass>& passes, long long ms) {
    long long before = 0;
    for (std::size_t k = 0; k < passes.size(); ++k) {
        const long long after = passes[k].playedMs;
        if (ms < after && after > before) {
            const double bufferMs = double(after - before);
            const double wallMs = k + 1 < passes.size() ? msBetween(passes[k].at, passes[k + 1].at) : bufferMs;
            const std::chrono::duration<double, std::milli> into(double(ms - before) / bufferMs * wallMs);
            return passes[k].at + std::chrono::duration_cast<Clock::duration>(into);
        }
        before = after;
    }
    // The closing cue at the very end: reached once the last buffer has played.
    const MixPass& last = passes.back();
    const long long lastBufferMs = passes.size() > 1 ? last.playedMs - passes[passes.size() - 2].playedMs : 0;
    return last.at + std::chrono::milliseconds(lastBufferMs);
}

bool timeVisemes(VisemeLateness& into) {
    zv::speech::SynthesisedSpeech& speech = characterSpeech();
    std::vector<HandedOut> handed;
    handed.reserve(512);
    zv::speech::voicePlayer().setVisemeHandler([&handed](const zv::speech::VisemeCue& cue) {
        handed.push_back({Clock::now(), cue, zv::speech::voicePlayer().playedMs()});
    });
    MixWatch& w = watch();
    w.passes = 0;
    w.logging = true;
    speech.speak(kReply);
    // The speaking steps wait for the end of speech like this, letting events run between passes.
    const Clock::time_point from = Clock::now();
    while (!speech.done() && msBetween(from, Clock::now()) < 30000) zv::waitForEvents(10);
    w.logging = false;
    zv::speech::voicePlayer().setVisemeHandler({});

    // The speech's passes: from the first that mixed some of it to the last that mixed more.
    std::vector<MixPass> passes;
    for (std::size_t k = 0; k < w.passes.load(); ++k) {
        const bool speechPass = w.speechPlaying[k] && w.playedMsAfter[k] > 0;
        if (!speechPass && passes.empty()) continue;
        if (!passes.empty() && w.playedMsAfter[k] == passes.back().playedMs) break;
        passes.push_back({fromNs(w.passAtNs[k]), w.playedMsAfter[k]});
    }
    if (passes.size() < 2 || handed.empty()) return false;
    into.mixClockRates.push_back(double(passes.back().playedMs - passes.front().playedMs) /
                                 msBetween(passes.front().at, passes.back().at));

    const Clock::time_point start = passes.front().at;
    for (const HandedOut& h : handed) {
        into.againstAudio.push_back(msBetween(audioReached(passes, h.cue.ms), h.at));
        into.againstStart.push_back(msBetween(start, h.at) - double(h.cue.ms));
        into.againstCount.push_back(double(h.playedMs - h.cue.ms));
    }
    return true;
}

void measureVisemes(int runs) {
    std::printf("\nHow late each viseme reaches the mouth (%d runs of the same reply)\n", runs);
    VisemeLateness lateness;
    for (int i = 0; i < runs; ++i) {
        if (!timeVisemes(lateness)) std::printf("  run %d: no speech was mixed\n", i + 1);
        waitUntilSilent();
    }
    const Spread rates = spreadOf(lateness.mixClockRates);
    std::printf("  visemes: %zu\n", lateness.againstAudio.size());
    std::printf("  handed out - audio reaching the cue (ms):   %s\n", shown(spreadOf(lateness.againstAudio)).c_str());
    std::printf("  handed out - speech start - cue (ms):       %s\n", shown(spreadOf(lateness.againstStart)).c_str());
    std::printf("  played count at hand-out - cue (ms):        %s\n", shown(spreadOf(lateness.againstCount)).c_str());
    std::printf("  speech mixed per wall-clock ms:             median %.4f  min %.4f  max %.4f\n", rates.median,
                rates.low, rates.high);
}

// ---- The idle program ----

long long cpuTicks(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in brackets may hold blanks; the fields counted here come after it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) utime = std::atoll(field.c_str());
        if (n == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime + stime;
}

std::string threadName(const std::string& taskDir) {
    std::ifstream in(taskDir + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::map<std::string, long long> threadTicks(long long pid) {
    std::map<std::string, long long> ticks;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            const std::string task = tasks + "/" + entry->d_name;
            ticks[threadName(task) + " (" + entry->d_name + ")"] += cpuTicks(task + "/stat");
        }
        closedir(dir);
    }
    return ticks;
}

bool waitForLine(QProcess& program, const QByteArray& line, int timeoutMs, QByteArray& seen) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (program.waitForReadyRead(200)) seen += program.readAllStandardError();
        if (seen.contains(line)) return true;
        if (program.state() != QProcess::Running) return false;
    }
    return false;
}

// balls: "" for the idle program, "bounce" or "swarm" with the five magic balls moving in that mode.
void measureIdle(int settleSeconds, int seconds, bool countTimers, const char* balls = "") {
    const bool withBalls = balls[0] != 0;
    if (withBalls)
        std::printf("\nThe program with five magic balls moving (%s): %s on a fresh home folder, offscreen, silent "
                    "sound output\n", balls, ZV_ZUVA4_EXE);
    else std::printf("\nThe idle program: %s on a fresh home folder, offscreen, silent sound output\n", ZV_ZUVA4_EXE);
    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath("Documents")) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("LD_PRELOAD", ZV_PRESS_START_LIBRARY);
    if (withBalls) env.insert("ZV_BENCH_BALLS", balls);
    // The count, when asked for, covers the measured seconds.
    if (countTimers) {
        env.insert("ZV_BENCH_COUNT_TIMERS", QString::number(seconds));
        env.insert("ZV_BENCH_COUNT_TIMERS_AFTER", QString::number(settleSeconds));
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setReadChannel(QProcess::StandardError);
    program.start(ZV_ZUVA4_EXE, {});
    QByteArray seen;
    if (!program.waitForStarted(10000) || !waitForLine(program, "[bench] main window shown", 30000, seen)) {
        std::printf("  the main window never showed:\n%s\n", seen.constData());
        program.kill();
        program.waitForFinished(5000);
        return;
    }
    const long long pid = program.processId();
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    const double tick = double(sysconf(_SC_CLK_TCK));

    // The greeting is spoken a few seconds after the main window shows; each second is shown so the
    // settling can be seen.
    std::printf("  after the main window showed, %% of one core per second:");
    long long before = cpuTicks(stat);
    for (int s = 0; s < settleSeconds; ++s) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long long now = cpuTicks(stat);
        std::printf(" %.0f", double(now - before) / tick * 100.0);
        before = now;
    }
    std::printf("\n");

    const std::map<std::string, long long> threadsFrom = threadTicks(pid);
    const long long from = cpuTicks(stat);
    const Clock::time_point fromAt = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long long to = cpuTicks(stat);
    const double wallSeconds = msBetween(fromAt, Clock::now()) / 1000.0;
    const std::map<std::string, long long> threadsTo = threadTicks(pid);
    if (countTimers) waitForLine(program, "[bench] timer events", 5000, seen);
    program.kill();
    program.waitForFinished(5000);
    seen += program.readAllStandardError();

    const double busySeconds = double(to - from) / tick;
    if (withBalls && !seen.contains("[bench] balls on")) std::printf("  the balls were never switched on:\n%s\n", seen.constData());
    std::printf("  %s for %.1f s: %.2f s of processor time, %.2f %% of one core\n", withBalls ? "balls moving" : "idle",
                wallSeconds, busySeconds,
                busySeconds / wallSeconds * 100.0);
    for (const auto& [thread, ticks] : threadsTo) {
        const auto was = threadsFrom.find(thread);
        const long long used = ticks - (was == threadsFrom.end() ? 0 : was->second);
        if (used > 0) std::printf("    %-28s %.2f %%\n", thread.c_str(), double(used) / tick / wallSeconds * 100.0);
    }
    if (countTimers) {
        const int at = seen.indexOf("[bench] timer events");
        if (at >= 0) std::printf("%s", seen.mid(at).constData());
    }
}

int intOption(int argc, char** argv, const char* name, int fallback, int least = 1) {
    return static_cast<int>(zvbench::numberOption(argc, argv, name, fallback, least));
}

bool hasFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

const char* textOption(int argc, char** argv, const char* name, const char* fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return fallback;
}

const char* const kUsage =
    "Usage: bench_speech [--only latency|visemes|idle|balls] [--runs N] [--viseme-runs N]\n"
    "                    [--settle SECONDS] [--idle-seconds SECONDS] [--count-timers]\n"
    "Speed of the program's speech and of the idle program, against the clock on SDL's silent driver\n"
    "(which mixes in real time), on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise;\n"
    "about 80 s for all parts. Each part speaks a 20-word reply in her default voice and in espeak-ng's\n"
    "gmw/en:\n"
    "  latency  from the reply being ready to the first audible sample mixed (--runs N, 15)\n"
    "  visemes  how late each viseme reaches the mouth against its time in the audio (--viseme-runs N, 5)\n"
    "  idle     the processor time of the real program (started on a fresh home) sitting idle at its\n"
    "           main window once the greeting is over: --settle SECONDS before (12), --idle-seconds\n"
    "           SECONDS measured (30), --count-timers also counts timer events by receiver\n"
    "  balls    the idle measurement with five magic balls bouncing, then swarming (not in the default\n"
    "           run)\n"
    "Without --only: latency, visemes and idle.\n";

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    const std::string only = textOption(argc, argv, "--only", "");
    if (!only.empty() && only != "latency" && only != "visemes" && only != "idle" && only != "balls") {
        std::fprintf(stderr, "\"%s\" is not a part of the bench (latency, visemes, idle, balls)\n", only.c_str());
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const int runs = intOption(argc, argv, "--runs", 15);

    std::printf("bench_speech: %ld processors\n", sysconf(_SC_NPROCESSORS_ONLN));
    if ((only.empty() || only == "latency" || only == "visemes") && !prepareOutput()) {
        std::printf("no sound output\n");
        return 1;
    }
    const std::string herVoice =
        zv::speech::programVoices().voiceIdentifier(zv::speech::programVoices().defaultVoicePosition().value_or(0));
    for (const std::string& voice : {herVoice, std::string("gmw/en")}) {
        if (!only.empty() && only != "latency" && only != "visemes") break;
        measuredVoice = voice;
        std::printf("\n== voice %s\n", voice.c_str());
        // The first speech starts the synthesiser; the program has spoken its greeting before any reply.
        const std::optional<FirstSound> cold = timeFirstSound();
        if (cold) std::printf("first speech of the process (synthesiser starting): heard after %.1f ms\n",
                              cold->heardMs);
        if (only.empty() || only == "latency") measureFirstSound(runs);
        if (only.empty() || only == "visemes") measureVisemes(intOption(argc, argv, "--viseme-runs", 5));
    }
    if (only.empty() || only == "idle")
        measureIdle(intOption(argc, argv, "--settle", 12, 0), intOption(argc, argv, "--idle-seconds", 30),
                    hasFlag(argc, argv, "--count-timers"));
    if (only == "balls")
        for (const char* mode : {"bounce", "swarm"})
            measureIdle(intOption(argc, argv, "--settle", 12, 0), intOption(argc, argv, "--idle-seconds", 30),
                        hasFlag(argc, argv, "--count-timers"), mode);
    std::fflush(stdout);
    return 0;
}
