#include "scenes/scene_loader.h"

#include <cmath>
#include <filesystem>

#include "personality/personality_chooser.h"
#include "personality/personality_state.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/sound.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "scenes/scene_file.h"
#include "scenes/scenes_panel.h"
#include "speech/face_timers.h"
#include "speech/sound_channels.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv {

namespace {

constexpr std::array kOverlayBoxes = {SceneBox::CharacterMouth, SceneBox::UserMouth, SceneBox::CharacterBlink,
                                      SceneBox::UserBlink,      SceneBox::Misc,      SceneBox::Trigger};

// A background or alternate picture at the scene picture's width, its height in proportion
// (rounded, halves to even). Photographs, not masked frames: they are smoothed.
QImage scaledToWidth(const QImage& picture, int width) {
    if (picture.isNull() || width <= 0) return picture;
    const double height = double(width) / picture.width() * picture.height();
    const QSize size(width, static_cast<int>(std::nearbyint(height)));
    if (size.isEmpty() || size == picture.size()) return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A plain black picture the size of the scene picture, for a background that did not load.
QImage plainScenePicture(const QRect& scenePlace) {
    const int width = std::max(scenePlace.width(), 1);
    const int height = scenePlace.height() > 0 ? scenePlace.height() : width * 3 / 4;
    QImage picture(width, std::max(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// A background step: the file's picture is measured (its width becomes the background width) and
// scaled to the scene picture's width. A file that gives none is never replaced by another scene's
// picture: a plain one stands in, at the scene picture's size (the frames then keep theirs).
int takeScenePicture(QImage& kept, const QImage& loaded, FrameSetLoad& frames) {
    kept = loaded.isNull() ? plainScenePicture(frames.measures().scenePlace) : loaded;
    const int width = kept.width();
    kept = scaledToWidth(kept, frames.measures().scenePlace.width());
    if (!kept.isNull()) frames.hold(kept);
    return width;
}

}  // namespace

CurrentScene& currentScene() {
    static CurrentScene scene;
    return scene;
}

SceneLoader::SceneLoader(SceneLoaderParts parts) : p_(std::move(parts)) {}

SceneFileRead SceneLoader::load(const std::string& sceneName) {
    const SceneFileRead read = readSceneFile(sceneName);
    if (read == SceneFileRead::Broken) return read;
    p_.neighbours.stopSounds();
    resetForNewScene();
    takeTriggerFlags();
    takePersonality();
    takeVoice();
    // The scene picture's place as the skin and the window size left it; no background measured yet.
    FrameSetLoad frames(p_.readPicture, SceneMeasures{p_.boxes.place(SceneBox::Scene), 0});
    takeBackground(frames);
    takeAlternatePicture(frames);
    placeNewsPicture();
    loadFrameSets(frames);
    takeSounds();
    takeSkinAndHue();
    tellUnreadPictures(sceneName, frames.unreadFiles());
    return read;
}

SceneFileRead SceneLoader::readSceneFile(const std::string& sceneName) {
    const std::string path = isSafeFileName(sceneName) ? dataPath("Scenes\\" + sceneName + ".scn") : std::string();
    std::string text;
    const FileRead outcome = path.empty() ? FileRead::Missing : readWholeFileChecked(path, text);
    // No file: the scene text in use is loaded again (nothing at all at the first start).
    if (outcome == FileRead::Missing) return SceneFileRead::Missing;
    if (outcome == FileRead::Unreadable) {
        const std::string why = fileReadProblem(path);
        p_.neighbours.showMessage("The scene file of " + sceneName + " could not be read (" + utf8ToCp1252(path) +
                                  (why.empty() ? std::string() : ": " + why) + "). The scene stays as it is.");
        return SceneFileRead::Broken;
    }
    if (!looksLikeScene(text)) {
        const std::string why = fileReadProblemOrEmpty(path);  // zero bytes alone are named as such, and no bytes
        p_.neighbours.showMessage("The file of the scene " + sceneName + " holds no scene (" + utf8ToCp1252(path) +
                                  (why.empty() ? std::string() : ": " + why) + "). The scene stays as it is.");
        return SceneFileRead::Broken;
    }
    // Dropped only now: a picture is known by its runs of NUL bytes; a stray NUL in a scene is no end.
    dropNulBytes(text);
    p_.scene.text = std::move(text);
    return SceneFileRead::Read;
}

void SceneLoader::resetForNewScene() {
    SceneSounds& sounds = p_.sounds;
    p_.neighbours.resetSoundPlay();
    sounds.sound1.clear();
    sounds.sound2.clear();
    sounds.sound3.clear();
    sounds.sound1LoopDelay = 0;
    sounds.sound1Loop = false;
    p_.neighbours.resetTriggerPicture();
    p_.neighbours.resetMiscAnimations();
    p_.neighbours.resetMainAnimation();
    // After the trigger picture's reset: unticking the switch may ask the new scene's picture to close.
    p_.panel.untickAlternatePicture();
    p_.scene.altPictureAvailable = false;
    for (SceneBox box : kOverlayBoxes) p_.boxes.setVisible(box, false);
}

void SceneLoader::takeTriggerFlags() {
    const std::string& text = p_.scene.text;
    for (int idea = 1; idea <= 10; ++idea)
        p_.scene.ideaTriggers[idea - 1] = sceneHas(text, "Idea" + std::to_string(idea) + "Trig=1");
    p_.scene.libidoTrigger = sceneHas(text, "LibidoTrig=1");
    p_.scene.loveTrigger = sceneHas(text, "LoveTrig=1");
    p_.scene.egoTrigger = sceneHas(text, "EgoTrig=1");
}

void SceneLoader::takePersonality() {
    const std::optional<std::string> name = sceneValue(p_.scene.text, "Associated=");
    p_.scene.hasPersonality = name.has_value();
    // The personality in use is not read again: that would drop what it learnt since its last save
    // each time its scene is loaded again (a new window size reloads the scene).
    if (!name || p_.neighbours.personalityInUse() == *name) return;
    const MemoryFile memory = p_.neighbours.personalityMemory(*name);
    // Without its memory the personality in use stays, so nothing is ever saved under the new name.
    switch (memory.outcome) {
        case FileRead::Done: p_.neighbours.usePersonality(*name, memory.text); break;
        case FileRead::Missing: p_.neighbours.showMessage("Personality file is missing!"); break;
        case FileRead::Unreadable: break;
    }
}

void SceneLoader::takeVoice() {
    VoiceSetting& voice = p_.characterVoice;
    if (std::optional<int16_t> version = sceneWhole16Of(p_.scene.text, "VoiceVers=")) voice.speechInterface = *version;
    const std::optional<int16_t> number = sceneWhole16Of(p_.scene.text, "Voice=");
    if (!number) return;
    if (voice.speechInterface == speech::kMouthShapeInterface) voice.mouthShapeMode = *number;
    if (voice.speechInterface == speech::kVisemeInterface) voice.visemeVoicePosition = *number;
}

void SceneLoader::takeBackground(FrameSetLoad& frames) {
    std::optional<std::string> value = sceneValue(p_.scene.text, "BG=");
    if (!value) return;
    // Always a JPEG named with ".jpg": the extension is taken off wherever it stands and put back.
    replaceExact(*value, ".jpg", "");
    p_.scene.backgroundPath = sceneMediaPath("Images", *value + ".jpg");
    const QImage loaded = readScenePicture(p_.scene.backgroundPath, frames);
    // A name that would leave the folder names no picture at all: nothing is drawn.
    if (p_.scene.backgroundPath.empty()) {
        p_.scene.background = QImage();
        p_.boxes.setPicture(SceneBox::Scene, p_.scene.background);
        return;
    }
    const int width = takeScenePicture(p_.scene.background, loaded, frames);
    frames.measures().backgroundWidth = width;
    p_.boxes.setPicture(SceneBox::Scene, p_.scene.background);
}

void SceneLoader::takeAlternatePicture(FrameSetLoad& frames) {
    p_.panel.enableAlternatePicture(false);
    const std::optional<std::string> value = sceneValue(p_.scene.text, "NI=");
    if (!value) return;
    p_.scene.altBackgroundPath = sceneMediaPath("Images", *value);
    const QImage loaded = readScenePicture(p_.scene.altBackgroundPath, frames);
    p_.scene.altPictureAvailable = true;
    p_.panel.enableAlternatePicture(true);
    // Measured after the background, the alternate picture's width is the one the frames scale by;
    // one that did not load is nothing, and measures nothing.
    if (loaded.isNull()) {
        p_.scene.alternate = QImage();
        return;
    }
    const int width = takeScenePicture(p_.scene.alternate, loaded, frames);
    if (width > 0) frames.measures().backgroundWidth = width;
}

QImage SceneLoader::readScenePicture(const std::string& path, FrameSetLoad& frames) {
    QImage picture = path.empty() ? QImage() : p_.readPicture(path);
    if (picture.isNull() && !path.empty()) frames.noteUnread(path);
    return picture;
}

void SceneLoader::tellUnreadPictures(const std::string& sceneName, const std::vector<std::string>& unread) {
    std::string told;
    for (const std::string& path : unread) {
        // Each file once a run: a scene loaded again (a new window size) does not tell it again.
        if (!p_.scene.toldUnreadPictures.insert(path).second) continue;
        // A folder or a link in a picture's place is named as what it is, not as nothing.
        std::error_code ec;
        std::string why = std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ? fileReadProblemOrEmpty(path)
                                                                                              : "there is no such file";
        if (why.empty()) why = "it is not a picture, or it is damaged";
        told += "\r\n" + utf8ToCp1252(path) + " (" + why + ")";
    }
    if (told.empty()) return;
    p_.neighbours.showMessage("These pictures of the scene " + sceneName +
                              " could not be read; the scene is shown without them:" + told);
}

void SceneLoader::placeNewsPicture() {
    // Main-window pixels: the scene scale does not apply.
    QRect place = p_.boxes.place(SceneBox::News);
    if (std::optional<int16_t> x = sceneWhole16Of(p_.scene.text, "NewsX=")) {
        p_.scene.newsX = *x;
        place.moveLeft(*x);
    }
    if (std::optional<int16_t> y = sceneWhole16Of(p_.scene.text, "NewsY=")) {
        p_.scene.newsY = *y;
        place.moveTop(*y);
    }
    p_.boxes.setPlace(SceneBox::News, place);
}

void SceneLoader::loadFrameSets(FrameSetLoad& frames) {
    ImageList scratch;
    const FaceSetLoad face{p_.scene.text, frames, p_.boxes, scratch, p_.scene.faces, p_.face, p_.faceTimers};
    loadCharacterMouths(face);
    loadCharacterBlinks(face);
    p_.scene.userMouthPresent = loadUserSets(face);
    const SceneSection section{p_.scene.text, frames, p_.boxes, p_.scene, p_.panel};
    p_.neighbours.loadTriggerPicture(section);
    p_.neighbours.loadMiscAnimations(section);
    p_.neighbours.loadMainAnimation(section);
}

void SceneLoader::takeSounds() {
    const std::string& text = p_.scene.text;
    SceneSounds& sounds = p_.sounds;
    // A name that would leave the Sounds folder names no sound.
    auto name = [&text](std::string_view key, std::string& target) {
        if (std::optional<std::string> value = sceneValue(text, key); value && staysInFolder(*value)) target = *value;
    };
    auto whole = [&text](std::string_view key, int16_t& target) {
        if (std::optional<int16_t> value = sceneWhole16Of(text, key)) target = *value;
    };
    name("Sound1=", sounds.sound1);
    sounds.sound1Loop = sceneHasNoCase(text, "Sound1Loop=True");
    sounds.sound1PauseForTalk = sceneHasNoCase(text, "Sound1PauseForTalk=True");
    whole("Sound1LoopDelay=", sounds.sound1LoopDelay);
    whole("Sound1R=", sounds.sound1Rarity);
    name("Sound2=", sounds.sound2);
    whole("Sound2R=", sounds.sound2Rarity);
    name("Sound3=", sounds.sound3);
    whole("Sound3R=", sounds.sound3Rarity);
    for (const std::string* sound : {&sounds.sound1, &sounds.sound2, &sounds.sound3})
        if (!sound->empty()) p_.neighbours.checkSound(sceneMediaPath("Sounds", *sound));
}

void SceneLoader::takeSkinAndHue() {
    const std::optional<std::string> skin = sceneValue(p_.scene.text, "SkinAssoc=");
    p_.scene.hasSkin = skin.has_value();
    // A skin name is a plain file name in the Skins folder; any other loads no skin.
    if (skin && isSafeFileName(*skin)) p_.panel.applySkin(*skin);
    const std::optional<int16_t> hue = sceneWhole16Of(p_.scene.text, "SkinHue=");
    if (hue && *hue <= 100) p_.panel.setHue(*hue);
}

// ---------------------------------------------------------------------------------------------
// The program's loader

namespace {

class ProgramScenePanel final : public ScenePanelControls {
public:
    void untickAlternatePicture() override { scenesPanel().alternatePictureCheck->setChecked(false); }
    void enableAlternatePicture(bool enabled) override { scenesPanel().alternatePictureCheck->setEnabled(enabled); }
    void applySkin(const std::string& skinName) override { scenesPanel().applySkin(skinName); }
    void setHue(int hue) override { scenesPanel().hueSlider->setValue(hue); }
};

class ProgramSceneNeighbours final : public SceneLoadNeighbours {
public:
    void stopSounds() override {
        stopSound(-1);
        stopBackgroundLoop();
    }
    void resetSoundPlay() override { resetSoundPlayForNewScene(); }
    void resetTriggerPicture() override { resetTriggerPictureForNewScene(); }
    void resetMiscAnimations() override { resetMiscAnimationsForNewScene(); }
    void resetMainAnimation() override { resetMainAnimationForNewScene(); }
    void loadTriggerPicture(const SceneSection& section) override { loadTriggerPictureSection(section); }
    void loadMiscAnimations(const SceneSection& section) override { loadMiscAnimationSections(section); }
    void loadMainAnimation(const SceneSection& section) override { loadMainAnimationSection(section); }

    MemoryFile personalityMemory(const std::string& name) override {
        MemoryFile memory = readMemoryFile(name);
        if (memory.outcome == FileRead::Missing) return memory;
        // Read once more by the step that reports a file it cannot read and lifts an earlier mark.
        if (std::optional<std::string> text = readMemoryToLoad(name)) return {FileRead::Done, std::move(*text), memory.path, {}};
        return {FileRead::Unreadable, {}, memory.path, memory.why};
    }
    std::string personalityInUse() override { return programState().personalityName; }
    void usePersonality(const std::string& name, const std::string& memoryText) override {
        PersonalityTexts& texts = personalityTexts();
        // What the personality in use learnt is kept before the scene's takes its place.
        savePersonalityBeforeSwitch();
        programState().personalityName = name;
        texts.memoryFileText = memoryText;
        texts.memoryText = memoryText;
        loadPersonality(texts.memoryText);
        if (auto* chooser = formIfLoaded<PersonalityChooser>()) chooser->showLoadedPersonality();
    }
    void showMessage(const std::string& text) override { zv::showMessage(text); }
    void checkSound(const std::string& path) override { sound::playableWaveFile(path); }
};

}  // namespace

SceneFileRead loadScene() {
    static ProgramScenePanel panel;
    static ProgramSceneNeighbours neighbours;
    SceneLoader loader({currentScene(), sceneSounds(), programState().characterVoice, speech::speechState().face,
                        speech::faceTimers(), programSceneBoxes(), panel, neighbours, readPictureFile});
    return loader.load(programState().currentSceneName);
}

}  // namespace zv
