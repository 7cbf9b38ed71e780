#include "bundled_scenes.h"

#include <QDir>
#include <array>
#include <utility>

#include "evening_art.h"
#include "frame_sets.h"
#include "room_art.h"
#include "scene_text.h"
#include "sound_art.h"

namespace zv::sceneart {

namespace {

// Lid closures of a blink: open, closing, nearly shut, shut.
constexpr std::array<double, 4> kBlink = {0, 0.5, 0.85, 1};

// The eyebrow set: brows rising over frames 01 .. 06, then the eyes closing under raised brows.
constexpr std::array<double, 9> kBrowRaise = {0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
constexpr std::array<double, 9> kBrowLids = {0, 0, 0, 0, 0, 0, 0.5, 0.85, 1};

// The curtain's sway in each frame of the main animation: out into the room and back.
constexpr std::array<double, 6> kCurtainSway = {0, 0.35, 0.75, 1, 0.6, 0.25};

// One picture per value: the rest pose changed by apply(pose, value), painted whole.
template <typename Pose, typename Value, size_t N, typename Paint, typename Apply>
std::vector<QImage> paintEach(const std::array<Value, N>& values, Paint paint, Apply apply) {
    std::vector<QImage> pictures;
    for (const Value& v : values) {
        Pose pose;
        apply(pose, v);
        pictures.push_back(paint(pose));
    }
    return pictures;
}

template <size_t N>
constexpr std::array<int, N> firstNumbers() {
    std::array<int, N> numbers{};
    for (size_t i = 0; i < N; ++i) numbers[i] = int(i);
    return numbers;
}

// One scene's files: pictures under Images\<folder>, sounds under Sounds\<folder>, and the
// scene text that names them, Windows-style, relative to those two folders.
class SceneWriter {
public:
    // Emptied first: the program installs the whole generated tree, and a frame left over from an
    // earlier build would go with it.
    SceneWriter(QString dataFolder, QString folder) : root_(std::move(dataFolder)), folder_(std::move(folder)) {
        QDir(imageFolder()).removeRecursively();
        QDir(soundFolder()).removeRecursively();
    }

    SceneText& text() { return text_; }

    void background(const QString& file, const QImage& picture) {
        saveOrThrow(picture, imageFolder() + "/" + file, "JPEG", kJpegQuality);
        text_.add("BG", entry(file));
    }

    void maskedSet(const char* key, const QString& baseName, const QRect& box, const std::vector<QImage>& pictures) {
        text_.add(key, entry(writeMaskedFrameSet(imageFolder(), baseName, box, pictures)));
    }

    void box(const char* xKey, const char* yKey, const QRect& box) {
        text_.add(xKey, box.left());
        text_.add(yKey, box.top());
    }

    void wholeFrames(const char* key, const QString& baseName, const std::vector<QImage>& pictures) {
        text_.add(key, entry(writeJpegFrames(imageFolder(), baseName, pictures)));
    }

    void sound(const char* key, const QString& file, const Sound& sound) {
        writeWave(soundFolder() + "/" + file, sound);
        text_.add(key, entry(file));
    }

    void save(const QString& sceneName) const { text_.save(root_ + "/Scenes/" + sceneName + ".scn"); }

private:
    QString imageFolder() const { return root_ + "/Images/" + folder_; }
    QString soundFolder() const { return root_ + "/Sounds/" + folder_; }
    QString entry(const QString& file) const { return folder_ + "\\" + file; }

    QString root_;
    QString folder_;
    SceneText text_;
};

void writeRoomScene(const QString& root) {
    SceneWriter scene(root, "Zuva");
    auto room = [](const RoomMoment& m) { return paintRoom(m); };
    auto characterMouth = [](RoomMoment& m, const MouthShape& s) { m.character.mouth = s; };
    auto characterLids = [](RoomMoment& m, double closure) { m.character.lidClosure = closure; };
    auto characterBrows = [](RoomMoment& m, int frame) {
        m.character.browRaise = kBrowRaise[frame];
        m.character.lidClosure = kBrowLids[frame];
    };
    auto callerMouth = [](RoomMoment& m, const MouthShape& s) { m.user.mouth = s; };
    auto callerLids = [](RoomMoment& m, double closure) { m.user.lidClosure = closure; };
    auto flame = [](RoomMoment& m, int frame) { m.flame = frame; };
    auto curtain = [](RoomMoment& m, double sway) { m.curtainSway = sway; };

    scene.background("Room.jpg", room({}));

    const QRect mouthBox = characterMouthBox(roomCharacter());
    scene.maskedSet("ZM", "Mouth", mouthBox, paintEach<RoomMoment>(talkingMouths(), room, characterMouth));
    scene.box("ZMx", "ZMy", mouthBox);
    scene.maskedSet("ZS", "Smile", mouthBox, paintEach<RoomMoment>(smilingMouths(), room, characterMouth));

    const QRect eyesBox = characterEyesBox(roomCharacter());
    scene.maskedSet("ZB", "Blink", eyesBox, paintEach<RoomMoment>(kBlink, room, characterLids));
    scene.box("ZBx", "ZBy", eyesBox);
    scene.maskedSet("ZBr", "Brows", eyesBox, paintEach<RoomMoment>(firstNumbers<9>(), room, characterBrows));

    const QRect callerMouthArea = callerMouthBox(roomUserCard());
    scene.maskedSet("UM", "CallerMouth", callerMouthArea, paintEach<RoomMoment>(talkingMouths(), room, callerMouth));
    scene.box("UMx", "UMy", callerMouthArea);
    const QRect callerEyesArea = callerEyesBox(roomUserCard());
    scene.maskedSet("UB", "CallerBlink", callerEyesArea, paintEach<RoomMoment>(kBlink, room, callerLids));
    scene.box("UBx", "UBy", callerEyesArea);

    // The candle flickers without pause: loop mode, no rarity, no delay.
    scene.maskedSet("MP", "Candle", roomFlameBox(), paintEach<RoomMoment>(firstNumbers<kFlameFrames>(), room, flame));
    scene.box("MPx", "MPy", roomFlameBox());
    SceneText& text = scene.text();
    text.add("MR", 0);
    text.add("MD", 0);
    text.add("MPL", "Loop");
    text.add("MF", kFlameFrames);
    text.add("MS", 130);

    // The curtain sways every few seconds: one loop, then a pause on its still first frame. The
    // mouths stay shown while it plays, and speech need not wait for it.
    scene.wholeFrames("MainAnimName", "Curtain", paintEach<RoomMoment>(kCurtainSway, room, curtain));
    text.add("MainAnimF", int(kCurtainSway.size()));
    text.add("MainAnimS", 220);
    text.add("MainAnimLoop", "Loop");
    text.add("MainAnimD", 5);
    text.add("MainAnimDS", "Start");
    text.add("MainAnimR", 0);
    text.add("MainAnimRS", 0);
    text.add("MainAnimMPause", "No");

    // A breeze under everything; a bird about every 45 seconds and the wind chime about every 90
    // (the heartbeat ticks ten times a second and starts a sound of rarity R with chance 1/(3R)).
    scene.sound("Sound1", "Breeze.wav", breezeLoop());
    text.add("Sound1Loop", "True");
    text.add("Sound1LoopDelay", 0);
    text.add("Sound1R", 0);
    scene.sound("Sound2", "Birdsong.wav", birdsong());
    text.add("Sound2R", 150);
    scene.sound("Sound3", "WindChime.wav", windChime());
    text.add("Sound3R", 300);

    scene.save(kRoomSceneName);
}

void writeEveningScene(const QString& root) {
    SceneWriter scene(root, "ZuvaEvening");
    auto evening = [](const CharacterPose& pose) { return paintEvening(pose); };
    auto mouth = [](CharacterPose& pose, const MouthShape& s) { pose.mouth = s; };
    auto lids = [](CharacterPose& pose, double closure) { pose.lidClosure = closure; };

    scene.background("Evening.jpg", evening({}));
    const QRect mouthBox = characterMouthBox(eveningCharacter());
    scene.maskedSet("ZM", "Mouth", mouthBox, paintEach<CharacterPose>(talkingMouths(), evening, mouth));
    scene.box("ZMx", "ZMy", mouthBox);
    scene.maskedSet("ZS", "Smile", mouthBox, paintEach<CharacterPose>(smilingMouths(), evening, mouth));
    const QRect eyesBox = characterEyesBox(eveningCharacter());
    scene.maskedSet("ZB", "Blink", eyesBox, paintEach<CharacterPose>(kBlink, evening, lids));
    scene.box("ZBx", "ZBy", eyesBox);

    scene.sound("Sound1", "Crickets.wav", cricketsLoop());
    SceneText& text = scene.text();
    text.add("Sound1Loop", "True");
    text.add("Sound1LoopDelay", 0);
    text.add("Sound1R", 0);

    scene.save(kEveningSceneName);
}

}  // namespace

void writeBundledScenes(const QString& dataFolder) {
    // The program plays Sounds\toodoo.wav when it starts.
    writeWave(dataFolder + "/Sounds/toodoo.wav", greetingChime());
    writeRoomScene(dataFolder);
    writeEveningScene(dataFolder);
}

}  // namespace zv::sceneart
