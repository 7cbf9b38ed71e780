/*
 * Shows what the current scene's file associates with the scene and lets the user change it.
 * refresh reads the file into currentScene().text and fills the controls from that text, the voice
 * list and the program's folders. Each handler passes a small edit to editSceneFile and changes
 * labels or program state only once the result is not Failed; the user has been told of a failure
 * by then. A trigger switch or a voice also takes effect in the running program at once, while a
 * personality or a skin is only written to the file.
 */
#include "scenes/scene_properties_window.h"

#include <QFont>
#include <filesystem>

#include "speech/voice_choice.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "scenes/frame_sets.h"
#include "scenes/scene_file.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_properties.h"
#include "scenes/scenes_panel.h"
#include "speech/voice_list.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {

constexpr const char* kScenePropertiesWindowName = "ScenePropertiesWindow";

// Same order as kSceneTriggerKeys and the cases of triggerFlag: one index picks the caption, the
// file key and the flag in memory, so the three must change together.
constexpr const char* kTriggerCaptions[13] = {"Love",   "Ego",    "Libido", "Idea 1", "Idea 2", "Idea 3", "Idea 4",
                                              "Idea 5", "Idea 6", "Idea 7", "Idea 8", "Idea 9", "Idea 10"};

QLabel* caption(QWidget* parent, const char* text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

QLabel* associationLabel(QWidget* parent, QRect place) {
    auto* label = new QLabel(zv::kNotAssociated, parent);
    label->setGeometry(place);
    label->setFrameShape(QFrame::Box);
    label->setFont(QFont("Sans Serif", 8, QFont::Bold));
    return label;
}

// Read anew at each call, so an edit goes to the scene that is current at that moment, not to the
// one the window was opened with.
const std::string& sceneName() { return zv::programState().currentSceneName; }

// The index runs from 0 to 12: 3 is the first idea, ideaTriggers[0], and 12 the last,
// ideaTriggers[9]. The reference lets the caller set the flag in the current scene itself.
bool& triggerFlag(std::size_t index) {
    zv::CurrentScene& scene = zv::currentScene();
    switch (index) {
        case 0: return scene.loveTrigger;
        case 1: return scene.egoTrigger;
        case 2: return scene.libidoTrigger;
        default: return scene.ideaTriggers[index - 3];
    }
}

// The name comes from the scene's text, so it is tested before it becomes part of a path. With the
// error code the file test does not throw; a path that cannot be examined counts as a missing
// skin.
bool skinFileExists(const std::string& name) {
    if (!zv::isSafeFileName(name)) return false;
    const std::string path = zv::dataPath("Skins\\" + name + ".skn");
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

ScenePropertiesWindow& scenePropertiesWindow() { return zv::form<ScenePropertiesWindow>(); }

// Only builds the controls and ties them to their handlers; the scene's own values come with
// refresh.
ScenePropertiesWindow::ScenePropertiesWindow()
    : zv::Form(kScenePropertiesWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Scene Properties");
    // 400 by 543, the area that the fixed positions below are laid out in.
    setFixedSize(6000 / 15, 8145 / 15);
    caption(this, "Personalities", {10, 8, 180, 18});
    personalityList = new QListWidget(this);
    personalityList->setGeometry(10, 28, 180, 150);
    caption(this, "Associated personality:", {200, 28, 190, 18});
    personalityLabel = associationLabel(this, {200, 48, 190, 20});
    associatePersonalityPicture = zv::raisedButton(this, "Associate", {200, 76, 92, 26});
    removePersonalityPicture = zv::raisedButton(this, "Remove", {298, 76, 92, 26});
    previewPicture = new QLabel(this);
    previewPicture->setGeometry(200, 110, 190, 68);
    previewPicture->setScaledContents(true);
    previewPicture->setFrameShape(QFrame::Box);

    caption(this, "Trigger words that may open the trigger picture", {10, 190, 380, 18});
    for (std::size_t i = 0; i < triggerChecks.size(); ++i) {
        // Love, ego and libido on the first row; ideas 1 to 5 and 6 to 10 on the next two.
        const int row = i < 3 ? 0 : 1 + static_cast<int>(i - 3) / 5;
        // Idea 7 has i = 9: row 1 + 6 / 5 = 2 and column 6 % 5 = 1, which puts its box at 86, 260.
        const int column = i < 3 ? static_cast<int>(i) : static_cast<int>(i - 3) % 5;
        triggerChecks[i] = new QCheckBox(kTriggerCaptions[i], this);
        triggerChecks[i]->setGeometry(10 + 76 * column, 212 + 24 * row, 74, 20);
        // toggled also fires when code changes a box, not only on a click; showingScene_ tells the
        // two apart in onTriggerToggled.
        connect(triggerChecks[i], &QCheckBox::toggled, this,
                zv::guardedSlot(kScenePropertiesWindowName, "onTriggerToggled", [this, i] { onTriggerToggled(static_cast<int>(i)); }));
    }

    caption(this, "Voice", {10, 294, 180, 18});
    voiceChooser = new QComboBox(this);
    voiceChooser->setGeometry(10, 314, 282, 24);
    removeVoicePicture = zv::raisedButton(this, "Remove", {298, 313, 92, 26});
    caption(this, "Associated voice:", {10, 346, 130, 18});
    voiceLabel = associationLabel(this, {140, 345, 250, 20});

    caption(this, "Skin", {10, 388, 180, 18});
    caption(this, "Associated skin:", {10, 410, 130, 18});
    skinLabel = associationLabel(this, {140, 409, 250, 20});
    associateSkinPicture = zv::raisedButton(this, "Associate the skin in use and its hue", {10, 440, 282, 26});
    removeSkinPicture = zv::raisedButton(this, "Remove", {298, 440, 92, 26});

    // activated comes only from a choice by the user, so filling or clearing the list in refresh
    // does not write a voice to the scene.
    connect(voiceChooser, &QComboBox::activated, this,
            zv::guardedSlot(kScenePropertiesWindowName, "onVoiceChosen", [this](int entry) { onVoiceChosen(entry); }));
    associatePersonalityPicture->onClicked =
        zv::guardedSlot(kScenePropertiesWindowName, "onAssociatePersonalityClicked", [this] { onAssociatePersonalityClicked(); });
    removePersonalityPicture->onClicked =
        zv::guardedSlot(kScenePropertiesWindowName, "onRemovePersonalityClicked", [this] { onRemovePersonalityClicked(); });
    removeVoicePicture->onClicked = zv::guardedSlot(kScenePropertiesWindowName, "onRemoveVoiceClicked", [this] { onRemoveVoiceClicked(); });
    associateSkinPicture->onClicked = zv::guardedSlot(kScenePropertiesWindowName, "onAssociateSkinClicked", [this] { onAssociateSkinClicked(); });
    removeSkinPicture->onClicked = zv::guardedSlot(kScenePropertiesWindowName, "onRemoveSkinClicked", [this] { onRemoveSkinClicked(); });
}

void ScenePropertiesWindow::onLoad() { refresh(); }

// The order matters: the file is read before anything is shown from it, dropMissingSkin may
// rewrite the text that the triggers and the voice label are then taken from, and the voice label
// needs the names and the mode count gathered for the chooser.
void ScenePropertiesWindow::refresh() {
    using zv::quietly;
    quietly([this] {
        personalityList->clear();
        for (const std::string& name : zv::listedNames("Personalities", ".mem")) personalityList->addItem(zv::toQt(name));
    });
    quietly([this] {
        const QImage scene = zv::programSceneBoxes().picture(zv::SceneBox::Scene);
        // Without a scene picture the preview keeps what it showed before.
        if (!scene.isNull()) previewPicture->setPixmap(QPixmap::fromImage(scene));
    });
    quietly([] {
        std::string text;
        const std::string path = zv::sceneFilePath(sceneName());
        // If the file cannot be read, the text in use stays and the window shows that.
        if (!path.empty() && zv::readTextFile(path, text)) zv::currentScene().text = text;
    });
    const std::string& text = zv::currentScene().text;
    quietly([this, &text] {
        personalityLabel->setText(zv::toQt(zv::sceneValue(text, "Associated=").value_or(zv::kNotAssociated)));
    });
    quietly([this] { dropMissingSkin(); });
    quietly([this] { showTriggers(zv::sceneTriggersOf(zv::currentScene().text)); });
    quietly([this] {
        voiceChooser->clear();
        voiceNames_.clear();
        const zv::speech::VoiceList& voices = zv::speech::programVoices();
        modeCount_ = voices.modeCount();
        std::vector<std::string> names;
        // Modes are numbered from 1 but list entries from 0, so with 3 modes entry 0 is mode 1 and
        // entry 3 the first voice. sceneVoiceLabel relies on this layout, modes first and then
        // voices.
        for (int mode = 1; mode <= voices.modeCount(); ++mode) names.push_back(voices.modeName(mode));
        for (const std::string& name : voices.voiceNames()) names.push_back(name);
        for (const std::string& name : names) voiceChooser->addItem(zv::toQt(name));
        voiceNames_ = std::move(names);
        // No entry is preselected; the scene's voice stands in voiceLabel, which can also name one
        // that this machine lacks.
        voiceChooser->setCurrentIndex(-1);
    });
    quietly([this] { voiceLabel->setText(zv::toQt(zv::sceneVoiceLabel(zv::currentScene().text, voiceNames_, modeCount_))); });
    quietly([this] {
        if (voiceChooser->count() == 0)
            zv::showMessage("No Speech Engines Found! Please install a speech voice!", zv::MessageButtons::Ok, "Error!!",
                            zv::MessageIcon::Critical);
    });
}

// A scene whose skin is not on this machine loses the association, so the scene does not keep
// asking for it.
void ScenePropertiesWindow::dropMissingSkin() {
    const auto skin = zv::sceneValue(zv::currentScene().text, "SkinAssoc=");
    if (!skin) {
        skinLabel->setText(zv::kNotAssociated);
        return;
    }
    // The name is shown before the file test, so it stays visible behind the message and also
    // afterwards if the edit fails.
    skinLabel->setText(zv::toQt(*skin));
    if (skinFileExists(*skin)) return;
    zv::showMessage("The Skin that this Scene is associated with was not found on your hard drive.");
    // The lines are removed directly, without the test for "," in removeSceneSkin, so a locked
    // association to a missing skin goes as well.
    const zv::SceneEdit edit = zv::editSceneFile(sceneName(), [](std::string& text) {
        zv::removeSceneKeyLine(text, "SkinAssoc=");
        zv::removeSceneKeyLine(text, "SkinHue=");
        return true;
    });
    if (edit != zv::SceneEdit::Failed) skinLabel->setText(zv::kNotAssociated);
}

// The boxes show exactly the scene's switches; setting them writes nothing (the file already says so).
void ScenePropertiesWindow::showTriggers(const std::array<bool, 13>& on) {
    // setChecked calls onTriggerToggled at once for each box whose state changes; with the flag up
    // that call returns before it reaches the file.
    showingScene_ = true;
    for (std::size_t i = 0; i < triggerChecks.size(); ++i) triggerChecks[i]->setChecked(on[i]);
    showingScene_ = false;
}

void ScenePropertiesWindow::onTriggerToggled(int index) {
    if (showingScene_) return;
    const bool on = triggerChecks[index]->isChecked();
    const zv::SceneEdit edit = zv::editSceneFile(
        sceneName(), [index, on](std::string& text) { return zv::setSceneTrigger(text, zv::kSceneTriggerKeys[index], on); });
    // Written means that the file now holds the new state, so the running scene follows without a
    // reload. On Unchanged the file already had the key in this state, and neither the flag nor
    // the box is touched.
    if (edit == zv::SceneEdit::Written) triggerFlag(static_cast<std::size_t>(index)) = on;
    if (edit != zv::SceneEdit::Failed) return;
    // The box goes back to what the scene file still says.
    showingScene_ = true;
    // A toggle has just flipped the box, so !on is its state before. Without the flag this call
    // would come back to onTriggerToggled and start a second edit.
    triggerChecks[index]->setChecked(!on);
    showingScene_ = false;
}

void ScenePropertiesWindow::onVoiceChosen(int entry) {
    if (entry < 0) return;
    // The entry is a position in the list that refresh filled, so it must be split with the
    // modeCount_ stored at that time; a newer count could turn a mode into a voice.
    const zv::VoiceChoice choice = zv::voiceChoice(entry, modeCount_);
    const zv::SceneEdit edit = zv::editSceneFile(sceneName(), [choice](std::string& text) {
        zv::associateSceneVoice(text, choice);
        return true;
    });
    if (edit == zv::SceneEdit::Failed) return;
    // The character speaks with it from the next reply on.
    zv::VoiceSetting& voice = zv::programState().characterVoice;
    // Version 4 sets the mode and any other version the voice position; the field not chosen keeps
    // its old value. This runs only after the file was written, so program and scene file agree.
    voice.speechInterface = choice.version;
    (choice.version == 4 ? voice.mouthShapeMode : voice.visemeVoicePosition) = choice.number;
    voiceLabel->setText(voiceChooser->itemText(entry));
}

void ScenePropertiesWindow::onAssociatePersonalityClicked() {
    const QList<QListWidgetItem*> chosen = personalityList->selectedItems();
    if (chosen.isEmpty()) {
        zv::showMessage("Please choose a Personality from the list box.");
        return;
    }
    const std::string name = zv::fromQt(chosen.front()->text());
    // associateScenePersonality puts the name in as it is; a ";" in it would end the entry early,
    // so the name is tested before the file is opened.
    if (const std::string problem = zv::sceneValueProblem(name, "personality name"); !problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    const zv::SceneEdit edit = zv::editSceneFile(sceneName(), [&name](std::string& text) {
        zv::associateScenePersonality(text, name);
        return true;
    });
    if (edit == zv::SceneEdit::Failed) return;
    personalityLabel->setText(zv::toQt(name));
    zv::showMessage("Scene '" + sceneName() + "' is now associated with '" + name +
                    "'.\r\nPlease reload the scene for changes to take effect.");
}

// The edit answers true whether or not the line was there, so the file is written in either case.
// The personality in use is not changed.
void ScenePropertiesWindow::onRemovePersonalityClicked() {
    const zv::SceneEdit edit = zv::editSceneFile(sceneName(), [](std::string& text) {
        zv::removeSceneKeyLine(text, "Associated=");
        return true;
    });
    if (edit == zv::SceneEdit::Failed) return;
    personalityLabel->setText(zv::kNotAssociated);
}

void ScenePropertiesWindow::onRemoveVoiceClicked() {
    const zv::SceneEdit edit = zv::editSceneFile(sceneName(), [](std::string& text) {
        zv::removeSceneVoice(text);
        return true;
    });
    if (edit == zv::SceneEdit::Failed) return;
    // characterVoice is left alone, so the program keeps its present voice setting until another
    // one is chosen, as the message asks.
    voiceLabel->setText(zv::kNotAssociated);
    zv::showMessage(
        "You have disassociated the voice. However, for safety, you must manually select a new voice or set the "
        "default voice in Main Options window.");
}

void ScenePropertiesWindow::onAssociateSkinClicked() {
    const std::string& skin = zv::programState().chosenSkinName;
    // A skin name typed into the panel's chooser may name no file of the Skins folder at all.
    if (const std::string problem = zv::sceneValueProblem(skin, "skin name"); !problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    // The hue comes from the slider of the scenes panel and the skin from the program state, so
    // what is stored is the choice made there, not a value of this window.
    const int hue = scenesPanel().hueSlider->value();
    const zv::SceneEdit edit = zv::editSceneFile(sceneName(), [&skin, hue](std::string& text) {
        zv::associateSceneSkin(text, skin, hue);
        return true;
    });
    if (edit == zv::SceneEdit::Failed) return;
    skinLabel->setText(zv::toQt(skin));
}

void ScenePropertiesWindow::onRemoveSkinClicked() {
    bool locked = false;
    // A locked skin makes the edit answer false, so nothing is written and the result is
    // Unchanged.
    const zv::SceneEdit edit = zv::editSceneFile(sceneName(), [&locked](std::string& text) {
        locked = !zv::removeSceneSkin(text);
        return !locked;
    });
    // Tested before `locked`: when the file could not be read the edit never ran and `locked` is
    // still false, which would otherwise pass for a successful removal.
    if (edit == zv::SceneEdit::Failed) return;
    if (locked) {
        zv::showMessage("This skin cannot be disassociated, it is locked.");
        return;
    }
    skinLabel->setText(zv::kNotAssociated);
}
