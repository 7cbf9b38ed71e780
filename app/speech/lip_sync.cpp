#include "speech/lip_sync.h"

#include <array>
#include <functional>
#include <optional>

#include "platform/guard.h"
#include "speech/visemes.h"

namespace zv::speech {

namespace {

struct MouthWeights {
    float open = 0;    // the jaw
    float pucker = 0;  // the lips
};

// One pair per viseme, the same for every avatar. Every row sets both weights, so a new viseme
// always replaces the whole mouth of the one before.
constexpr std::array<MouthWeights, kVisemeCount> kVisemeWeights = {{
    {0, 0},     // 0 silence
    {1, 0},     // 1
    {1, 0},     // 2
    {0.75, 0},  // 3
    {0.75, 0},  // 4
    {0.5, 0},   // 5
    {0.5, 0},   // 6
    {0, 1},     // 7
    {0, 1},     // 8
    {1, 0},     // 9
    {0, 1},     // 10
    {0.75, 0},  // 11
    {0.75, 0},  // 12
    {0, 1},     // 13
    {0, 0.5},   // 14
    {0.25, 0},  // 15
    {0, 1},     // 16
    {0.5, 0},   // 17
    {0.25, 0},  // 18
    {0.25, 0},  // 19
    {0.5, 0},   // 20
    {0, 0},     // 21
}};

std::optional<MouthWeights> visemeWeights(int visemeId) {
    if (visemeId < 0 || visemeId >= kVisemeCount) return std::nullopt;
    return kVisemeWeights[std::size_t(visemeId)];
}

// The character's smiling mouth frames follow the 22 plain ones.
constexpr int kSmilingFrameOffset = 22;

// The mouths at rest after a speech: the closed mouth, plain or smiling, and the user's closed lips.
constexpr int kCharacterRestFrame = 1;
constexpr int kUserRestFrame = 22;

// A mouth shape reduces to the first of these rows whose value lies above its threshold. Lip
// tension is looked at before the jaw, so tensed lips win over any jaw opening. The frames are
// those of visemes 14, 9, 11, 5, 19 and 21 in the plain set.
enum class Measure { LipTension, Jaw };

struct MouthLevelRow {
    Measure measure;
    int above;
    int frame;
    int level;
    MouthWeights weights;
};

constexpr std::array<MouthLevelRow, 6> kMouthLevels = {{
    {Measure::LipTension, 100, 15, 6, {0, 0.5}},
    {Measure::Jaw, 229, 10, 5, {1, 0}},
    {Measure::Jaw, 175, 12, 4, {0.75, 0}},
    {Measure::Jaw, 117, 6, 3, {0.5, 0}},
    {Measure::Jaw, 58, 20, 2, {0.25, 0}},
    {Measure::Jaw, -1, 22, 1, {0, 0}},  // 0 to 58; a negative jaw matches no row
}};

std::optional<MouthLevelRow> mouthLevelRow(int jawOpening, int lipTension) {
    for (const MouthLevelRow& row : kMouthLevels) {
        const int value = row.measure == Measure::LipTension ? lipTension : jawOpening;
        if (value > row.above) return row;
    }
    return std::nullopt;
}

Face faceOf(Speaker speaker) { return speaker == Speaker::User ? Face::User : Face::Character; }

// A question whose answer cannot be had counts as "no".
bool holds(const std::function<bool()>& question) {
    bool answer = false;
    quietly([&] { answer = question(); });
    return answer;
}

}  // namespace

LipSync::LipSync(SpeechState& state, FacePictures& pictures, ThreeDViews& views)
    : state_(state), pictures_(pictures), views_(views) {}

void LipSync::onViseme(int visemeId, Speaker speaker) {
    const int frame = visemeId + 1;
    state_.currentVisemeFrame = frame;
    if (speaker == Speaker::Nobody) return;

    // A hidden mouth keeps its picture; the user's mouth has no smiling set.
    const Face face = faceOf(speaker);
    const int shownFrame = speaker == Speaker::Character && state_.face.smileOn ? frame + kSmilingFrameOffset : frame;
    if (holds([&] { return pictures_.mouthVisible(face); }))
        quietly([&] { pictures_.showMouthFrame(face, shownFrame); });

    const std::optional<MouthWeights> weights = visemeWeights(visemeId);
    const auto setAvatarWeights = [&](MorphTarget open, MorphTarget pucker) {
        if (weights) setWeights(open, pucker, weights->open, weights->pucker);
    };

    // The user's avatar follows the user's speech, but no view is redrawn for it.
    if (speaker == Speaker::User) {
        if (holds([&] { return views_.renderLoopOn(); }) && holds([&] { return views_.roomStarted(); }))
            setAvatarWeights(MorphTarget::UserOpen, MorphTarget::UserPucker);
        return;
    }

    if (!holds([&] { return views_.renderLoopOn(); })) return;
    if (holds([&] { return views_.faceLipSyncOn(); })) setAvatarWeights(MorphTarget::FaceOpen, MorphTarget::FacePucker);
    if (holds([&] { return views_.roomStarted(); }))
        setAvatarWeights(MorphTarget::CompanionOpen, MorphTarget::CompanionPucker);
    for (View3D view : {View3D::Face, View3D::News, View3D::Dream, View3D::Room}) redrawIfVisible(view);
}

void LipSync::onMouthShape(int jawOpening, int lipTension, Speaker speaker, bool publishesLevel) {
    const std::optional<MouthLevelRow> row = mouthLevelRow(jawOpening, lipTension);
    if (row && speaker != Speaker::Nobody) {
        // Shown whether or not the mouth is visible, and always from the plain set.
        quietly([&] { pictures_.showMouthFrame(faceOf(speaker), row->frame); });
        if (publishesLevel) state_.mouthLevel = row->level;
        // The user's speech moves no avatar and redraws no view, not even the dream view.
        if (speaker == Speaker::User) return;
        // A face avatar that no view shows keeps its weights.
        setFaceWeightsAndRedraw(View3D::Face, row->weights.open, row->weights.pucker);
        setFaceWeightsAndRedraw(View3D::News, row->weights.open, row->weights.pucker);
    }
    redrawIfVisible(View3D::Dream);
}

void LipSync::onSpeakingDone() {
    quietly([&] {
        pictures_.showMouthFrame(Face::Character,
                                 state_.face.smileOn ? kCharacterRestFrame + kSmilingFrameOffset : kCharacterRestFrame);
    });
    quietly([&] { pictures_.showMouthFrame(Face::User, kUserRestFrame); });
    setFaceWeightsAndRedraw(View3D::Face, 0, 0);
    setFaceWeightsAndRedraw(View3D::News, 0, 0);
    redrawIfVisible(View3D::Dream);
}

void LipSync::onAudioStopped() { state_.speakingNow = false; }

bool LipSync::visible(View3D view) {
    return holds([&] { return views_.viewVisible(view); });
}

void LipSync::setWeights(MorphTarget open, MorphTarget pucker, float openWeight, float puckerWeight) {
    quietly([&] { views_.setMorphWeight(open, openWeight); });
    quietly([&] { views_.setMorphWeight(pucker, puckerWeight); });
}

void LipSync::redrawIfVisible(View3D view) {
    if (visible(view)) quietly([&] { views_.redraw(view); });
}

// The face window and the news panel show the same face avatar, so each sets its weights before
// its own frame.
void LipSync::setFaceWeightsAndRedraw(View3D view, float openWeight, float puckerWeight) {
    if (!visible(view)) return;
    setWeights(MorphTarget::FaceOpen, MorphTarget::FacePucker, openWeight, puckerWeight);
    quietly([&] { views_.redraw(view); });
}

}  // namespace zv::speech
