/*
 * Steps a position through named frame ranges, and a second one through the range being blended
 * out. play and blendTo pick the current range, advance turns seconds into frames and moves both
 * positions through stepPosition, and the queries read the result. Positions count from their
 * range's first frame. Ranges are only appended, so an index stays valid; -1 means none.
 */
#include "3d/engine/animation_player.h"

#include <algorithm>
#include <cmath>

namespace zv::three_d {

int AnimationPlayer::addRange(float first, float last, const std::string& name) {
    if (last < first) std::swap(first, last);
    first = std::max(first, 0.0f);
    last = std::max(last, 0.0f);
    if (modelLastFrame_ >= 0) {
        // With a last frame of 100, a request for 120 to 80 is stored as 80 to 100. Ranges already
        // stored are not clamped again when the model length changes.
        first = std::min(first, modelLastFrame_);
        last = std::min(last, modelLastFrame_);
    }
    ranges_.push_back({name, first, last});
    return static_cast<int>(ranges_.size()) - 1;
}

int AnimationPlayer::rangeByName(const std::string& name) const {
    for (size_t i = 0; i < ranges_.size(); ++i)
        if (ranges_[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimationPlayer::play(int range) {
    if (range < 0 || range >= static_cast<int>(ranges_.size())) return;
    current_ = range;
    position_ = 0;
    heldAtEnd_ = false;
    blendFrom_ = -1;
}

void AnimationPlayer::blendTo(int range, float seconds) {
    if (range < 0 || range >= static_cast<int>(ranges_.size())) return;
    // Past this test there is a range to fade from, and blendSeconds_ is above zero, as the
    // division in blendWeight needs.
    if (current_ < 0 || seconds <= 0) {
        play(range);
        return;
    }
    blendFrom_ = current_;
    blendFromPosition_ = position_;
    blendFromHeld_ = heldAtEnd_;
    blendSeconds_ = seconds;
    blendElapsed_ = 0;
    current_ = range;
    position_ = 0;
    heldAtEnd_ = false;
}

float AnimationPlayer::rangeLength(int range) const {
    if (range < 0 || range >= static_cast<int>(ranges_.size())) return 0;
    return ranges_[range].last - ranges_[range].first;
}

float AnimationPlayer::length() const { return rangeLength(current_); }

std::string AnimationPlayer::currentName() const { return current_ < 0 ? std::string() : ranges_[current_].name; }

float AnimationPlayer::modelFrame() const { return current_ < 0 ? 0 : ranges_[current_].first + position_; }

float AnimationPlayer::blendingFromModelFrame() const {
    return blendFrom_ < 0 ? 0 : ranges_[blendFrom_].first + blendFromPosition_;
}

float AnimationPlayer::blendWeight() const {
    if (blendFrom_ < 0) return 1;
    return std::clamp(blendElapsed_ / blendSeconds_, 0.0f, 1.0f);
}

// One step of a range's position. A looping range that would pass its end stops on its last
// frame for this step (heldAtEnd) and goes on from its start, by the step's frames, at the next.
float AnimationPlayer::stepPosition(float position, float frames, float length, bool& heldAtEnd) const {
    if (length <= 0) return 0;
    if (heldAtEnd) {
        if (!looping_) return length;
        heldAtEnd = false;
        // With length 10, position 8 and steps of 5 frames, the first step shows 10 and the next
        // 5; the 3 frames of overshoot are dropped.
        return std::fmod(frames, length);
    }
    float next = position + frames;
    if (next < length) return next;
    heldAtEnd = true;
    return length;
}

void AnimationPlayer::advance(float seconds) {
    if (!enabled_ || current_ < 0 || seconds <= 0) return;
    float frames = seconds * ticksPerSecond_ * speed_;
    if (frames <= 0) return;
    position_ = stepPosition(position_, frames, length(), heldAtEnd_);
    if (blendFrom_ >= 0) {
        blendFromPosition_ = stepPosition(blendFromPosition_, frames, rangeLength(blendFrom_), blendFromHeld_);
        // The fade counts seconds, so a speed above 0 does not alter its duration; at 0 it stands
        // still.
        blendElapsed_ += seconds;
        if (blendElapsed_ >= blendSeconds_) blendFrom_ = -1;
    }
}

}  // namespace zv::three_d
