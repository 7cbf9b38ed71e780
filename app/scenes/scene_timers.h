// The scene's animation timers: the trigger picture's player, the misc animation's player and its
// pause, the main animation's player and its pause, and the repeat of the scene's first sound. The
// program's are Qt timers (scene_animation_wiring.h); tests record what they are asked. An interval
// of 0 never ticks, whether the timer is enabled or not.
#pragma once

namespace zv {

enum class SceneTimer { TriggerPlayer, MiscPlayer, MiscPause, MainPlayer, MainPause, SoundRepeat };

class SceneTimers {
public:
    virtual ~SceneTimers() = default;
    virtual bool enabled(SceneTimer timer) = 0;
    virtual void setEnabled(SceneTimer timer, bool on) = 0;
    virtual int interval(SceneTimer timer) = 0;
    virtual void setInterval(SceneTimer timer, int ms) = 0;
};

}  // namespace zv
