// Animation ranges of one actor: named stretches of its model's animation, one playing at a time
// (with a blend from the one before), with speed and looping. Frames count the model's key ticks,
// which run at the model's ticks per second. The end of a range is reported reliably: a looping
// range shows its last frame for the step that would wrap past it, and starts again on the step
// after, so a test for "near the end" always sees it however large the steps are.
#pragma once

#include <string>
#include <vector>

namespace zv::three_d {

struct AnimationRange {
    std::string name;
    float first = 0;
    float last = 0;
};

class AnimationPlayer {
public:
    // Ticks per second of the model's keys; frames advance at this rate times the speed.
    void setTicksPerSecond(float ticks) { ticksPerSecond_ = ticks > 0 ? ticks : 1; }
    float ticksPerSecond() const { return ticksPerSecond_; }
    // The whole animation's last frame; ranges are kept within it. Negative: unknown (no clamp).
    void setModelLength(float lastFrame) { modelLastFrame_ = lastFrame; }

    // A range whose ends are swapped is turned round; ends beyond the model are pulled in.
    int addRange(float first, float last, const std::string& name);
    int rangeByName(const std::string& name) const;  // -1 when there is none; case matters
    const std::vector<AnimationRange>& ranges() const { return ranges_; }

    void play(int range);  // from its first frame; an unknown range changes nothing
    void blendTo(int range, float seconds);
    void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    float speed() const { return speed_; }
    void setLooping(bool looping) { looping_ = looping; }
    bool looping() const { return looping_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    void advance(float seconds);

    int current() const { return current_; }
    std::string currentName() const;
    // Frames from the current range's first frame, and the range's length in frames.
    float frame() const { return position_; }
    float length() const;
    // Absolute frame in the model's animation.
    float modelFrame() const;
    // A blend under way: the range faded out, its absolute frame, and the new range's weight 0..1.
    int blendingFrom() const { return blendFrom_; }
    float blendingFromModelFrame() const;
    float blendWeight() const;

private:
    float rangeLength(int range) const;
    float stepPosition(float position, float frames, float length, bool& heldAtEnd) const;

    std::vector<AnimationRange> ranges_;
    float ticksPerSecond_ = 30;
    float modelLastFrame_ = -1;
    float speed_ = 1;
    bool looping_ = true;
    bool enabled_ = true;
    int current_ = -1;
    float position_ = 0;
    bool heldAtEnd_ = false;
    int blendFrom_ = -1;
    float blendFromPosition_ = 0;
    bool blendFromHeld_ = false;
    float blendSeconds_ = 0;
    float blendElapsed_ = 0;
};

}  // namespace zv::three_d
