// The 2D face that speech and the face animation move: the mouth and blink overlays of the
// character and of the user figure, laid over the scene picture. The scene layer implements it with
// the frame sets it loaded; showing a frame the set does not hold leaves the picture as it is.
#pragma once

namespace zv::speech {

enum class Face { Character, User };

class FacePictures {
public:
    virtual ~FacePictures() = default;
    // Mouth frames: 1 to 22 the visemes, 23 to 44 the visemes smiling, 45 to 52 the smile.
    virtual bool mouthVisible(Face face) = 0;
    virtual void setMouthVisible(Face face, bool visible) = 0;
    virtual void showMouthFrame(Face face, int frame) = 0;
    // Blink frames: 1 to 5 the blink, 6 to 11 the eyebrows, 11 to 15 the blink with the brows up.
    virtual bool blinkVisible(Face face) = 0;
    virtual void showBlinkFrame(Face face, int frame) = 0;
};

// What the speaking steps need of the scene's main animation and of its first sound.
class TalkingScene {
public:
    virtual ~TalkingScene() = default;
    enum class TalkPosition { Anywhere, Start, End };
    // Where the main animation must stand before speaking ("Start" or "End" in the scene file).
    virtual TalkPosition talkPosition() = 0;
    // False when the scene says the main animation does not pause for talk.
    virtual bool pausesForTalk() = 0;
    virtual int animationFrame() = 0;
    virtual int animationFrameCount() = 0;
    // The main animation's player is stepping (its timer runs).
    virtual bool animationStepping() = 0;
    virtual void setAnimationRunning(bool running) = 0;
    virtual void stopAnimationPause() = 0;
    virtual bool userMouthPresent() = 0;
    // The scene's first sound loops and pauses while the character talks.
    virtual bool soundPausesForTalk() = 0;
    // Stops the looping first sound and its repeat timer.
    virtual void pauseSoundForTalk() = 0;
    // Starts the repeat timer from a count of 0, so the first sound plays again.
    virtual void resumeSoundAfterTalk() = 0;
};

}  // namespace zv::speech
