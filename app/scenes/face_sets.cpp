/*
 * Fills the face's picture lists from a scene's text and puts the face animation back to rest.
 * Talking mouth, blink, user mouth and user blink go through loadBoxedSet, which also sets up
 * their overlay boxes. Smiling and eyebrows follow into the list of the set before them, at the
 * size that set returned. The sets share one scratch list, so they must load one after another.
 */
#include "scenes/face_sets.h"

#include "scenes/scene_file.h"

namespace zv {

namespace {

using speech::FaceTimer;

// A set that follows another into the same list (smiling after talking, eyebrows after the blink):
// frames 1 to frameCount at the leader's scaled size, composed into positions firstPosition on. A
// scene without the leader gives the follower's own frame 01 size: its pictures are then at least of
// one size among themselves.
void loadFollowerSet(const FaceSetLoad& load, std::string_view key, const char* listKey, int frameCount,
                     std::span<const int> table, int firstPosition, std::optional<QSize> leaderSize,
                     ImageList& target) {
    const std::optional<std::string> value = sceneValue(load.text, key);
    if (!value) return;
    const FrameSetName set = load.frames.nameOf(*value);
    // The scratch list may still hold the leader's frames under the same key; emptied, it lets the
    // composing find this set's own frame 01.
    load.scratch.clear();
    QSize size;
    if (leaderSize) {
        size = *leaderSize;
    } else {
        load.frames.loadFrame(set, 1);
        size = scaledFrameSize(load.frames.measureHeld(), load.frames.measures());
    }
    loadScratchFrames(load.frames, set, 1, frameCount, size, listKey, load.scratch);
    // The blank first key leaves listKey to position 1, which belongs to the leader.
    composeFrames(load.scratch, listKey, table, firstPosition, {}, target);
}

void smileAtRest(speech::FaceState& face) {
    face.smileFading = false;
    // Position 44 is the last smiling viseme, one below 45, where the growing smile begins: table
    // entry 44 - 23 = 21 is frame 8, entry 22 is frame 1.
    face.smileFrame = 44;
    face.smileOn = false;
}

}  // namespace

void loadCharacterMouths(const FaceSetLoad& load) {
    const BoxedSetRule talking{"ZM=", "ZMx=", "ZMy=", SceneBox::CharacterMouth, kCharacterMouthKey, 7,
                               kTalkingMouthFrames};
    // The talking set must come first: loading it clears the list, which would wipe smiling
    // positions already composed.
    const std::optional<QSize> size =
        loadBoxedSet(load.text, talking, load.frames, load.boxes, load.lists.characterMouths, load.scratch);

    speech::FaceState& face = load.face;
    face.smileSetLoaded = false;
    load.timers.setEnabled(FaceTimer::SmileMove, false);
    load.timers.setEnabled(FaceTimer::SmileChance, false);
    smileAtRest(face);
    if (!sceneHas(load.text, "ZS=")) return;
    loadFollowerSet(load, "ZS=", kCharacterMouthKey, 14, kSmilingMouthFrames, kFirstSmilingPosition, size,
                    load.lists.characterMouths);
    face.smileSetLoaded = true;
    load.timers.setEnabled(FaceTimer::SmileChance, true);
    smileAtRest(face);
}

void loadCharacterBlinks(const FaceSetLoad& load) {
    speech::FaceState& face = load.face;
    face.browSetLoaded = sceneHas(load.text, "ZBr=");
    // One below kFirstEyebrowPosition, so the eyebrow positions 6 to 15 all lie above the resting
    // value.
    face.browFrame = 5;
    load.timers.setEnabled(FaceTimer::BrowMove, false);
    load.timers.setEnabled(FaceTimer::BrowChance, false);
    face.browLowering = false;
    face.browRaised = false;

    const BoxedSetRule blink{"ZB=", "ZBx=", "ZBy=", SceneBox::CharacterBlink, kCharacterBlinkKey, 4, kBlinkFrames};
    const std::optional<QSize> size =
        loadBoxedSet(load.text, blink, load.frames, load.boxes, load.lists.characterBlinks, load.scratch);

    if (!face.browSetLoaded) return;
    loadFollowerSet(load, "ZBr=", kCharacterBlinkKey, 9, kEyebrowFrames, kFirstEyebrowPosition, size,
                    load.lists.characterBlinks);
    face.browFrame = 5;
    load.timers.setEnabled(FaceTimer::BrowChance, true);
}

bool loadUserSets(const FaceSetLoad& load) {
    const bool mouthPresent = sceneHas(load.text, "UM=");
    const BoxedSetRule mouth{"UM=", "UMx=", "UMy=", SceneBox::UserMouth, kUserMouthKey, 7, kTalkingMouthFrames};
    loadBoxedSet(load.text, mouth, load.frames, load.boxes, load.lists.userMouths, load.scratch);
    const BoxedSetRule blink{"UB=", "UBx=", "UBy=", SceneBox::UserBlink, kUserBlinkKey, 4, kBlinkFrames};
    loadBoxedSet(load.text, blink, load.frames, load.boxes, load.lists.userBlinks, load.scratch);
    // Tells whether the key is there, not whether its pictures loaded: a set without its frame 01
    // still gives true, with the box hidden.
    return mouthPresent;
}

}  // namespace zv
