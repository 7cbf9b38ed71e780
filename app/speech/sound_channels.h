// The program's eight named sound channels: scene sounds on 0 to 2, the magic balls' bounce sounds
// on 3 to 7, and the greeting on 7 as well. Each named channel plays on the mixer channel of the same
// number (platform/sound.h reserves them). Every caller loads a channel right before it plays it.
// Everything here runs on the user-interface thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zv {

inline constexpr int kSoundChannelCount = 8;
inline constexpr int kGreetingChannel = 7;

// A sound decoded and ready to play; what it holds belongs to the output that opened it.
class OpenedSound {
public:
    virtual ~OpenedSound() = default;
};

// Where the channels' sounds go. The program's is the SDL mixer; tests record the calls.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // nullptr when the file is missing, unreadable or not a sound the output can play.
    virtual std::shared_ptr<OpenedSound> openSound(const std::string& path) = 0;
    // Plays the sound on `channel` from its start, cutting off whatever that channel played.
    virtual void play(int channel, const std::shared_ptr<OpenedSound>& sound) = 0;
    virtual void halt(int channel) = 0;
    // A paused channel still counts as playing: it has not reached its end.
    virtual bool isPlaying(int channel) = 0;
};

// What each channel holds and the logic of loading, playing and stopping, free of any timer.
class SoundChannels {
public:
    // startWaitTimer is called on every play; its owner then calls clearFinished until it answers false.
    SoundChannels(SoundOutput& output, std::function<void()> startWaitTimer);

    // Scene sound 1 to 3 on channel 0 to 2: "Sounds\" + the scene's sound name, which has its extension.
    void loadSceneSound(int sceneSound, std::string_view fileName);
    // The bounce sound of ball 1 to 5 on channel 3 to 7: "Sounds\MagicBall\" + name + ".wav".
    void loadBallSound(int ball, std::string_view name);
    // The greeting on channel 7 (shared with ball 5): "Sounds\" + name + ".wav".
    void loadGreetingSound(std::string_view name);
    // Stops and closes the channel, then opens its file; a file that does not open leaves it closed.
    void load(int channel, std::string_view relativePath);

    // From the start; a closed channel plays nothing but is still marked until the timer looks.
    void play(int channel);
    // A negative channel stops and closes every channel; otherwise stops that one, which stays loaded.
    void stop(int channel);
    // True when the channel is stopped, has finished, was never loaded or is closed.
    bool isSoundDone(int channel);

    // Clears the marks of channels that are done; true while any channel is still marked playing.
    bool clearFinished();

    // The full path of the file last loaded on the channel (kept after a close); empty outside 0 to 7.
    std::string file(int channel) const;
    bool isOpen(int channel) const;
    bool markedPlaying(int channel) const;

private:
    struct Channel {
        std::string file;
        std::shared_ptr<OpenedSound> sound;  // null while closed
        bool playing = false;
    };
    static bool named(int channel) { return channel >= 0 && channel < kSoundChannelCount; }
    void close(int channel);

    SoundOutput& output_;
    std::function<void()> startWaitTimer_;
    std::array<Channel, kSoundChannelCount> channels_;
};

// The program's channels, on the SDL mixer, with their 100 ms sound-wait timer.
SoundChannels& soundChannels();

// A negative channel closes every channel; 0 to 7 stops that channel.
void stopSound(int channel);

}  // namespace zv
