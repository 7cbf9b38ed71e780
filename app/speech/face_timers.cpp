/*
 * Builds the animation's timers from one table and passes each tick to the matching member
 * function. The animation is built with a reference to the timer set, while the set keeps only a
 * function that finds the animation when a tick arrives. Either can therefore be asked for first,
 * and both are made on first use.
 */
#include "speech/face_timers.h"

#include <QRandomGenerator>
#include <iterator>
#include <utility>

#include "speech/program_face.h"

namespace zv::speech {

namespace {

struct TimerSetup {
    FaceTimer timer;
    const char* handlerName;
    int intervalMs;
    void (FaceAnimation::*handler)();
};

// While on, both chance timers average one hit in ten seconds: one in 10 at 1000 ms, one in 40 at
// 250 ms.
constexpr TimerSetup kSetups[] = {
    {FaceTimer::CharacterBlink, "onCharacterBlinkTick", 80, &FaceAnimation::onCharacterBlinkTick},
    {FaceTimer::UserBlink, "onUserBlinkTick", 80, &FaceAnimation::onUserBlinkTick},
    {FaceTimer::BrowChance, "onBrowChanceTick", 1000, &FaceAnimation::onBrowChanceTick},
    {FaceTimer::BrowMove, "onBrowMoveTick", 80, &FaceAnimation::onBrowMoveTick},
    {FaceTimer::SmileChance, "onSmileChanceTick", 250, &FaceAnimation::onSmileChanceTick},
    {FaceTimer::SmileMove, "onSmileMoveTick", 50, &FaceAnimation::onSmileMoveTick},
};

std::size_t indexOf(FaceTimer timer) { return static_cast<std::size_t>(timer); }

}  // namespace

FaceTimerSet::FaceTimerSet(std::function<FaceAnimation&()> target) {
    // This checks only the number of rows; each timer also needs a row of its own, or its slot
    // stays null.
    static_assert(std::size(kSetups) == kTimerCount);
    for (const TimerSetup& setup : kSetups) {
        auto timer = std::make_unique<Timer>(nullptr, "FaceAnimation", setup.handlerName, setup.intervalMs, false);
        timer->setTickHandler([target, handler = setup.handler] { (target().*handler)(); });
        timers_[indexOf(setup.timer)] = std::move(timer);
    }
}

FaceTimerSet::~FaceTimerSet() = default;

bool FaceTimerSet::enabled(FaceTimer timer) { return timers_[indexOf(timer)]->enabled(); }

void FaceTimerSet::setEnabled(FaceTimer timer, bool on) { timers_[indexOf(timer)]->setEnabled(on); }

Timer& FaceTimerSet::timer(FaceTimer timer) { return *timers_[indexOf(timer)]; }

// Neither is ever destroyed: their timers must not outlive the application object at exit.
FaceTimerSet& faceTimers() {
    // The function is passed, not called: a call here would come back into faceTimers while its
    // static is still being set up.
    static FaceTimerSet* timers = new FaceTimerSet(faceAnimation);
    return *timers;
}

FaceAnimation& faceAnimation() {
    static FaceAnimation* animation =
        new FaceAnimation(speechState(), programFacePictures(), programThreeDViews(), faceTimers(),
                          [] { return QRandomGenerator::global()->generateDouble(); }, [] { return programMouthShapeSpeaking(); });
    return *animation;
}

}  // namespace zv::speech
