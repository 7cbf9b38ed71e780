/*
 * Keeps one clip and one playing mark for each named channel and passes the actual playback to a
 * SoundOutput. Loading fills a channel, playing marks it and starts the wait timer, and each timer
 * tick clears the marks of finished channels until none is left and the timer stops. The second
 * half ties this logic to the mixer and a Qt timer in one program-wide object.
 */
#include "speech/sound_channels.h"

#include <QTimer>
#include <utility>

#include "platform/sound.h"
#include "program/data_files.h"

namespace zv {

static_assert(kSoundChannelCount == sound::kNamedChannels, "each named channel has its own mixer channel");

SoundChannels::SoundChannels(SoundOutput& output, std::function<void()> startWaitTimer)
    : output_(output), startWaitTimer_(std::move(startWaitTimer)) {}

void SoundChannels::loadSceneSound(int sceneSound, std::string_view fileName) {
    if (sceneSound < 1 || sceneSound > 3) return;
    load(sceneSound - 1, "Sounds\\" + std::string(fileName));
}

void SoundChannels::loadBallSound(int ball, std::string_view name) {
    if (ball < 1 || ball > 5) return;
    // Ball 1 lands on channel 3, just after the scene sounds; ball 5 lands on 7, so loading it
    // closes a greeting there, and the other way round.
    load(ball + 2, "Sounds\\MagicBall\\" + std::string(name) + ".wav");
}

void SoundChannels::loadGreetingSound(std::string_view name) {
    load(kGreetingChannel, "Sounds\\" + std::string(name) + ".wav");
}

void SoundChannels::load(int channel, std::string_view relativePath) {
    if (!named(channel)) return;
    // Closing comes first, so a file that fails to open cannot leave the previous clip ready to
    // play under the new name.
    close(channel);
    Channel& c = channels_[channel];
    c.file = dataPath(relativePath);
    // No data folder, or a path that would leave it: nothing to open, and the channel stays closed.
    if (!c.file.empty()) c.sound = output_.openSound(c.file);
    c.playing = false;
}

void SoundChannels::play(int channel) {
    if (!named(channel)) return;
    Channel& c = channels_[channel];
    if (c.sound) output_.play(channel, c.sound);
    // Marked even when nothing opened: the timer finds it done on its next look and clears it.
    c.playing = true;
    if (startWaitTimer_) startWaitTimer_();
}

void SoundChannels::stop(int channel) {
    if (channel < 0) {
        for (int n = 0; n < kSoundChannelCount; ++n) close(n);
        return;
    }
    if (!named(channel)) return;
    Channel& c = channels_[channel];
    if (c.sound) output_.halt(channel);
    c.playing = false;
}

bool SoundChannels::isSoundDone(int channel) {
    if (!named(channel)) return true;
    // A closed channel never plays, whatever the mixer's channel of that number is doing.
    return !channels_[channel].sound || !output_.isPlaying(channel);
}

bool SoundChannels::clearFinished() {
    bool anyPlaying = false;
    for (int n = 0; n < kSoundChannelCount; ++n) {
        Channel& c = channels_[n];
        if (c.playing && isSoundDone(n)) c.playing = false;
        // The loop runs through all channels even once one is found playing, because later ones
        // may still have marks to clear.
        anyPlaying = anyPlaying || c.playing;
    }
    return anyPlaying;
}

std::string SoundChannels::file(int channel) const { return named(channel) ? channels_[channel].file : std::string(); }
bool SoundChannels::isOpen(int channel) const { return named(channel) && channels_[channel].sound != nullptr; }
bool SoundChannels::markedPlaying(int channel) const { return named(channel) && channels_[channel].playing; }

void SoundChannels::close(int channel) {
    Channel& c = channels_[channel];
    // Playback is halted before the clip is let go, while this channel still holds it.
    if (c.sound) output_.halt(channel);
    c.sound.reset();
    c.playing = false;
}

namespace {

class MixerSound final : public OpenedSound {
public:
    explicit MixerSound(sound::ClipPtr clip) : clip(std::move(clip)) {}
    sound::ClipPtr clip;
};

class MixerOutput final : public SoundOutput {
public:
    std::shared_ptr<OpenedSound> openSound(const std::string& path) override {
        sound::ClipPtr clip = sound::loadWaveFile(path);
        return clip ? std::make_shared<MixerSound>(std::move(clip)) : nullptr;
    }
    void play(int channel, const std::shared_ptr<OpenedSound>& opened) override {
        // Playing on a busy mixer channel replaces its sound, which is the rewind-and-play wanted here.
        if (auto* mixer = dynamic_cast<MixerSound*>(opened.get())) sound::play(mixer->clip, channel);
    }
    void halt(int channel) override { sound::halt(channel); }
    bool isPlaying(int channel) override { return sound::isPlaying(channel); }
};

struct ProgramSoundChannels {
    MixerOutput output;
    QTimer waitTimer;
    // Starting an active QTimer restarts its interval, so without the check plays less than 100 ms
    // apart would keep putting off the tick. The members above come first because this one is
    // built with a reference to the output and a callback that uses the timer.
    SoundChannels channels{output, [this] {
                               if (!waitTimer.isActive()) waitTimer.start();
                           }};
    ProgramSoundChannels() {
        waitTimer.setInterval(100);
        QObject::connect(&waitTimer, &QTimer::timeout, [this] {
            if (!channels.clearFinished()) waitTimer.stop();
        });
    }
};

}  // namespace

// The first call builds the QTimer, which belongs to the calling thread and ticks only while that
// thread runs an event loop.
SoundChannels& soundChannels() {
    // Never destroyed: clips must not outlive the mixer, nor the timer the application.
    static ProgramSoundChannels& program = *new ProgramSoundChannels;
    return program.channels;
}

void stopSound(int channel) { soundChannels().stop(channel); }

}  // namespace zv
