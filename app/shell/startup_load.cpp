#include "shell/startup_load.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "awareness/awareness_profiles.h"
#include "awareness/randomizer.h"
#include "balls/magic_ball_window.h"
#include "balls/magic_balls.h"
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "chat/last_replies.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "shell/main_window.h"
#include "shell/main_window_size.h"
#include "options/options_window.h"
#include "personality/add_on_data_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "personality/trivial_words.h"
#include "personality/word_weights_window.h"
#include "platform/colors.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/imaging.h"
#include "platform/messagebox.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "program/chat_fonts.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "shell/speech_wiring.h"
#include "shell/three_d_views_wiring.h"
#include "program/settings_file.h"
#include "scenes/scene_file.h"
#include "scenes/scene_loader.h"
#include "scenes/scenes_panel.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv {
namespace {

std::string readData(std::string_view relativePath) {
    std::string text;
    zv::readTextFile(dataPath(relativePath), text);
    return text;
}

// A data file the start reads whole; one that is there but cannot be read or holds no text such a
// file holds (zv::readStoredText) is told as `what`, with why and `instead`, and reads as empty.
std::string readDataTellingUnread(std::string_view relativePath, const std::string& what, const std::string& instead) {
    std::string text, why;
    const std::string path = dataPath(relativePath);
    if (!path.empty() && zv::readStoredText(path, text, &why) == zv::FileRead::Unreadable) zv::tellUnreadFile(path, what, instead, why);
    return text;
}

bool dataFileExists(std::string_view relativePath) {
    std::string path = dataPath(relativePath);
    return !path.empty() && zv::fileExists(path);
}

// Name, size and colour of a stored font, applied to both boxes; bold and italic are stored only.
// Returns the main window's box's font, which the settings keep.
FontSpec applyStoredFont(const std::string& settings, zv::ChatFontBox stored, QPlainTextEdit* main,
                         QPlainTextEdit* chat, bool smallScreenRule) {
    const zv::FontKeys keys = zv::fontKeys(stored);
    auto name = zv::settingsValue(settings, keys.name);
    auto size = zv::settingsValue(settings, keys.size);
    auto color = zv::settingsValue(settings, keys.color);
    QFont mainFont;
    QColor mainColor;
    for (QPlainTextEdit* box : {main, chat}) {
        QFont font = box->font();
        if (name && !name->empty()) font.setFamily(zv::toQt(*name));
        if (size)
            if (auto points = zv::numberValue(*size); points && *points > 0) font.setPointSizeF(*points);
        box->setFont(font);
        if (color)
            // Negative values are system colours (top bit set).
            if (auto c = zv::int32Value(*color)) {
                QPalette p = box->palette();
                p.setColor(QPalette::Text, zv::storedColor(static_cast<uint32_t>(*c)));
                box->setPalette(p);
            }
        if (box != main) continue;
        mainFont = font;
        mainColor = box->palette().color(QPalette::Text);
    }
    if (smallScreenRule && size) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->geometry().height() < 800) {
            mainFont.setPointSizeF(9);
            main->setFont(mainFont);
        }
    }
    return chatFontSpec(mainFont, mainColor);
}

void setFontSize(QPlainTextEdit* box, double points) {
    QFont font = box->font();
    font.setPointSizeF(points);
    box->setFont(font);
}

// The stored settings' last line when it has no line end (a hand-edited file's), else "".
std::string_view unendedLastLine(std::string_view text) {
    const std::size_t lastEnd = text.rfind('\n');
    return text.substr(lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
}

// The stored settings with the bundled value of every key they lack, so that she answers and
// nothing is written back blank. A file that lacks keys is told once, saying which; a last line
// without its line end is told as such, its value not taken; a file that is not there at all is a
// new start's (its first save writes it whole).
std::string completedSettingsText(const std::string& path, const std::string& stored) {
    zv::CompletedSettings completed = zv::completeFromBundled(stored, zv::bundledSettingsText());
    if (completed.keysTaken.empty()) return std::move(completed.text);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::move(completed.text);
    const std::string_view unended = unendedLastLine(stored);
    std::vector<std::string> lacked;
    std::optional<std::string> unendedKey;
    for (const std::string& key : completed.keysTaken) {
        const std::string keyed = key + "=";
        if (!unendedKey && unended.size() >= keyed.size() && zv::equalsNoCase(unended.substr(0, keyed.size()), keyed))
            unendedKey = key;
        else
            lacked.push_back(key);
    }
    std::string told = "The settings file " + zv::utf8ToCp1252(path);
    if (unendedKey) {
        const std::optional<std::string> bundled = zv::settingsValue(zv::bundledSettingsText(), *unendedKey + "=");
        told += " ends in the middle of a line: its last line, \"" + std::string(unended) +
                "\", has no line end, so its value is not taken. The program takes the value it came with, " + *unendedKey +
                "=" + bundled.value_or("") + ", which is saved in the file at exit.";
    }
    if (!lacked.empty()) {
        std::vector<std::string> named(lacked.begin(), lacked.begin() + std::min<std::size_t>(lacked.size(), 5));
        if (lacked.size() > named.size()) named.push_back(std::to_string(lacked.size() - named.size()) + " more");
        told += std::string(unendedKey ? " It" : "") + " lacks " + (lacked.size() == 1 ? "the setting " : "the settings ") +
                zv::listedInWords(named) +
                ". The program takes the settings it came with for those; they are saved in the file at exit.";
    }
    zv::showMessage(told, zv::MessageButtons::Ok, zv::kProgramTitle, zv::MessageIcon::Exclamation);
    return std::move(completed.text);
}

// A start-up step: a failure skips it without a word to the user, leaving a line with the step's
// name and the error in the program's trace.
bool startupStep(const std::string& name, const std::function<void()>& step) {
    return quietly("start-up: " + name, step);
}

}  // namespace

void loadAtStartup() {
    auto& v = programState();
    PersonalityTexts& personality = personalityTexts();
    CurrentScene& scene = currentScene();
    chat::ChatState& chatState = chat::chatTurn().state();
    MainWindow& main = mainWindow();

    // A. Rest values.
    startupStep("magic balls", [&] {
        const std::string ballPath = dataPath("Images\\MagicBall\\BeanyRed.bmp");
        std::error_code ec;
        if (!ballPath.empty() && std::filesystem::exists(std::filesystem::symlink_status(ballPath, ec))) {
            const QImage ball = zv::pictureFile(ballPath);
            if (!ball.isNull())
                for (zv::PictureButton* button : main.ballButtons) button->setPicture(ball);
            else
                zv::tellUnreadFile(ballPath, "The magic balls' picture",
                                   "The balls keep the picture they have. The file is kept as it is.");
        }
        if (dataFileExists("Sounds\\MagicBall\\twang1.wav")) magicBalls().soundNames.fill("twang1");
        MagicBallWindow& balls = magicBallWindow();
        balls.bounceCheck->setChecked(true);
        balls.ballSoundsCheck->setChecked(true);
        magicBalls().soundsOn = true;
        magicBalls().count = 1;
        balls.ballCountOptions[1]->setChecked(true);
    });
    startupStep("master volume", [&] {
        zv::setOutputGain(0xFFFF, 0xFFFF);
        scenesPanel().volumeSlider->setValue(100);
    });
    startupStep("question frequency at 10", [&] {
        OptionsWindow& options = optionsWindow();
        options.questionFrequencySlider->setValue(10);
        options.onQuestionFrequencyChanged();  // the window's load may already have placed it at 10
    });
    startupStep("rest values", [&] {
        chatState.conversation.currentSpeaker = Speaker::User;
        v.recursionLevel = 1;
    });

    // B. Whole files.
    startupStep("read Data\\Mobypos.txt", [&] {
        chatState.dictionaryText = readDataTellingUnread("Data\\Mobypos.txt", "The dictionary",
                                                         "The program runs without it: words are not told apart by their kind. The file is kept as it is.");
    });
    startupStep("read Data\\Settings.dat", [&] {
        const std::string path = dataPath("Data\\Settings.dat");
        std::string text, why;
        zv::FileRead read = path.empty() ? zv::FileRead::Missing : zv::readStoredText(path, text, &why);
        // Text that holds none of the settings (a file written over by something else) is no
        // settings file of the program's: kept as it is, like one that cannot be read.
        if (read == zv::FileRead::Done && !text.empty() && zv::completeFromBundled(text, {}).nothingUsable) {
            read = zv::FileRead::Unreadable;
            why = "Holds none of the program's settings";
        }
        v.settingsFileUnreadable = read == zv::FileRead::Unreadable;
        if (!v.settingsFileUnreadable) {
            v.settingsText = completedSettingsText(path, text);
            return;
        }
        // Every key missing would leave her without a voice, a name or default replies: a run on
        // nothing. The settings she came with are what a new user starts on.
        v.settingsText = zv::bundledSettingsText();
        zv::tellUnreadFile(path, "The settings file",
                           "The program runs on the settings it came with. The file is kept as it is: the settings of "
                           "this run (your name and the run count among them) are not saved in it.",
                           why);
    });
    startupStep("reply rules", [&] { replyRulesWindow().reloadRules(); });
    startupStep("awareness kept by a killed Schitzo mode", [&] {
        const std::string path = dataPath(zv::awareness::kProfileFile);
        if (zv::awareness::dropLeftTemporaryProfile(path) == zv::records::FileOutcome::Unreadable)
            zv::tellUnreadFile(path, "The awareness profiles file",
                               "Its profiles cannot be loaded until it can be read. The file is kept as it is.");
    });
    startupStep("spelling corrections", [&] { spellingCorrectionsWindow().reloadCorrections(); });
    const std::string& settings = v.settingsText;

    // C. Settings. The values are read first; the windows then show them, each control's
    // handler running as it is set.
    startupStep("settings values", [&] { zv::readSettingsInto(settings, v, v.dataFolder); });
    startupStep("scene sounds box", [&] { scenesPanel().sceneSoundsCheck->setChecked(v.sceneSoundsOn); });
    startupStep("read the scene file", [&] {
        scene.text.clear();
        if (zv::isSafeFileName(v.currentSceneName)) scene.text = readData("Scenes\\" + v.currentSceneName + ".scn");
        scene.hasPersonality = sceneHas(scene.text, "Associated=");
    });
    // The scene's personality is taken when the scene is loaded, but only one whose memory can be
    // read: a scene naming one the user does not have starts on the stored personality instead, as
    // loading that scene later does, so the run has a personality to learn into and to save.
    bool sceneBringsPersonality = false;
    startupStep("the scene's personality", [&] {
        const std::optional<std::string> named = sceneValue(scene.text, "Associated=");
        sceneBringsPersonality = named && readMemoryFile(*named).outcome == zv::FileRead::Done;
    });
    startupStep("personality name", [&] {
        if (!sceneBringsPersonality) v.personalityName = zv::storedOrBundledPersonality(settings);
    });
    OptionsWindow& options = optionsWindow();
    // The learning box follows the stored value, so a stored 0 keeps learning off; it is ticked
    // exactly when the engine will be told to learn.
    startupStep("learning box", [&] {
        if (zv::settingsValue(settings, zv::kLearningKey))
            options.learningCheck->setChecked(zv::numberValue(v.learningSetting) == 1.0);
    });
    startupStep("teaching box", [&] {
        if (v.askAboutUnknownWordsOn) options.teachingCheck->setChecked(true);
    });
    startupStep("names and idle seconds", [&] {
        std::string user = v.userName, bot = v.characterName, secs = v.secondsBetweenComments;
        options.userNameBox->setText(zv::toQt(user));
        options.characterNameBox->setText(zv::toQt(bot));
        options.secondsBetweenCommentsBox->setText(zv::toQt(secs));
    });
    // The chat window was made before the name was read; its taskbar entry follows the name from here on.
    startupStep("chat window title", [&] {
        ChatWindow& chat = chatWindow();
        chat.showCharacterNameAsTitle();
        QObject::connect(options.characterNameBox, &QLineEdit::textChanged, &chat, [&chat] { chat.showCharacterNameAsTitle(); });
    });
    startupStep("trigger words box", [&] { scenesPanel().triggerWordsCheck->setChecked(v.triggerWordsOn); });
    startupStep("reply mode", [&] {
        if (v.replyMode == ReplyMode::Two) options.twoRepliesOption->setChecked(true);
        else if (v.replyMode == ReplyMode::Random) options.randomRepliesOption->setChecked(true);
        else options.oneReplyOption->setChecked(true);
    });
    startupStep("user's voice box", [&] {
        if (v.userVoiceOn) options.chatWithUserVoiceCheck->setChecked(true);
    });
    startupStep("talkative", [&] {
        if (!zv::settingsSwitchOn(settings, zv::kTalkativeKey)) return;
        v.talkativeOn = true;
        chatState.conversation.currentSpeaker = Speaker::User;
        main.idleTalkTimer->setEnabled(true);
        options.talkativeCheck->setChecked(true);
    });
    startupStep("question frequency slider", [&] {
        if (auto q = zv::int16Value(v.questionFrequency); q && *q <= 99) options.questionFrequencySlider->setValue(*q);
    });
    startupStep("character's font", [&] {
        v.characterFont = applyStoredFont(settings, zv::ChatFontBox::Character, main.repliesBox, chatWindow().repliesBox, true);
    });
    startupStep("user's font", [&] {
        v.userFont = applyStoredFont(settings, zv::ChatFontBox::User, main.inputBox, chatWindow().inputBox, false);
    });
    startupStep("suggestible box", [&] {
        if (v.suggestibleOn) options.suggestibleCheck->setChecked(true);
    });
    startupStep("memory priority", [&] {
        if (v.memoryPriority == "Long") options.longMemoryOption->setChecked(true);
        else options.shortMemoryOption->setChecked(true);
    });
    startupStep("add-on weight slider", [&] {
        if (v.addOnWordDataWeight > 0) addOnDataWindow().addOnWeightSlider->setValue(v.addOnWordDataWeight);
    });
    startupStep("autosave minutes box", [&] { personalityChooser().autosaveMinutesBox->setText(QString::number(v.autosaveMinutes)); });
    startupStep("word weight multiplier", [&] {
        zv::engine().SetWW3MultiplierB(&v.wordWeightMultiplier);
        QSignalBlocker quiet(wordWeightsWindow().weightValueSlider);  // the engine has just been told
        wordWeightsWindow().weightValueSlider->setValue(v.wordWeightMultiplier);
    });

    // D. Trivial words and engine set-up. The engine keeps its own copies of the texts.
    // The program keeps the lists' texts and entries too, for the trivial-words window.
    auto& trivialWords = zv::trivialWordLists().texts;
    for (int list = 1; list <= 3; ++list) {
        startupStep("read trivial words list " + std::to_string(list), [&] {
            trivialWords[list - 1] = readDataTellingUnread(zv::trivialWordsFile(list), "The trivial words list " + std::to_string(list),
                                                           "The program runs without that list. The file is kept as it is.");
        });
        zv::trivialWordLists().entries[list - 1] = zv::trivialWordEntries(trivialWords[list - 1]);
    }
    v.engineInUse = true;
    startupStep("engine LoadZuvaSettings", [&] { zv::engine().LoadZuvaSettings(settings.c_str()); });
    startupStep("engine SetTrivs1", [&] { zv::engine().SetTrivs1(trivialWords[0].c_str()); });
    startupStep("engine SetTrivs2", [&] { zv::engine().SetTrivs2(trivialWords[1].c_str()); });
    startupStep("engine SetTrivs3", [&] { zv::engine().SetTrivs3(trivialWords[2].c_str()); });
    startupStep("engine SetUsersName", [&] { zv::engine().SetUsersName(v.userName.c_str()); });
    startupStep("engine SetBotsName", [&] { zv::engine().SetBotsName(v.characterName.c_str()); });
    startupStep("engine LoadDictionary", [&] { zv::engine().LoadDictionary(chatState.dictionaryText.c_str()); });
    startupStep("engine SetWW3Multiplier", [&] { zv::engine().SetWW3Multiplier(&v.addOnWordDataWeight); });
    startupStep("engine learning switch", [&] {
        if (zv::numberValue(v.learningSetting).value_or(0) == 1) zv::engine().LearningEnable();
        else zv::engine().LearningDisable();
    });

    // E. First run.
    if (zv::isFirstRun(settings)) {
        startupStep("first-run mind profile", [&] { mindTuningWindow().loadMindProfile("Default-3.8"); });
        startupStep("first-run trivial values", [&] {
            int16_t t1 = 5, t2 = 3, t3 = 1;
            zv::engine().ChangeTrivial1Value(&t1);
            zv::engine().ChangeTrivial2Value(&t2);
            zv::engine().ChangeTrivial3Value(&t3);
        });
        startupStep("first-run scope", [&] {
            // A stored scope that is no 16-bit number is neither sent nor changed.
            std::optional<int16_t> number = zv::int16Value(v.searchScope);
            if (!number) return;
            int16_t scope = *number;
            zv::engine().ChangeScopeValue(&scope);
            v.searchScope = std::to_string(scope);
        });
        startupStep("first-run trivial categories", [&] {
            v.trivialCategoryWeights[0] = "5";
            v.trivialCategoryWeights[1] = "3";
            v.trivialCategoryWeights[2] = "1";
        });
    }

    // F. Personality and add-on word data.
    startupStep("read the memory file", [&] {
        if (sceneBringsPersonality) return;
        MemoryFile memory = readMemoryFile(v.personalityName);
        // A file that is there but unreadable goes on under its name with the rest of the
        // personality; only its memory file is kept from every save.
        personality.memoryFileUnreadable = memory.outcome == zv::FileRead::Unreadable;
        switch (memory.outcome) {
            case zv::FileRead::Done: personality.memoryFileText = memory.text; break;
            case zv::FileRead::Missing: zv::showMessage("Personality file is missing!"); break;
            case zv::FileRead::Unreadable:
                zv::tellUnreadFile(memory.path, "The memory file of " + v.personalityName,
                                   v.personalityName + " starts with an empty memory. The file is kept as it is: nothing "
                                   "learnt in this run is saved in it.",
                                   memory.why);
                break;
        }
        personality.memoryText = personality.memoryFileText;
    });
    startupStep("engine SetFractalRelType 0", [&] {
        int16_t none = 0;
        zv::engine().SetFractalRelType(&none);
    });
    startupStep("add-on word data", [&] {
        if (!v.addOnWordDataOn) return;
        std::string data;
        const std::string path = dataPath("Data\\tdat1.dt4");
        const zv::FileRead read = zv::readWholeFileChecked(path, data);
        if (read != zv::FileRead::Done) {
            if (read == zv::FileRead::Missing)
                zv::showMessage("The ViriradEviv is missing! Please redownload it. Go to Menu>ViriradEviv ");
            else
                zv::tellUnreadFile(path, "The add-on data", "The program runs without it. The file is kept as it is.");
            int16_t none = 0;
            zv::engine().SetFractalRelType(&none);
            return;
        }
        const std::string words = data.size() >= 2 ? data.substr(0, data.size() - 2) : std::string();
        zv::engine().LoadWW3(words.c_str());
        int16_t related = 1;
        zv::engine().SetFractalRelType(&related);
        // The engine has just been given the data: the box's own handler would read it all again.
        QSignalBlocker quiet(addOnDataWindow().addOnDataCheck);
        addOnDataWindow().addOnDataCheck->setChecked(true);
    });
    startupStep("load the personality", [&] {
        if (!sceneBringsPersonality) loadPersonality(personality.memoryFileText);
    });

    // G. Voices, skin, window and first scene.
    startupStep("prepare the voices", [] { zv::speech::prepareProgramVoices(); });
    startupStep("apply the skin", [&] {
        if (!scene.hasSkin) scenesPanel().applySkin(v.currentSkinName);
    });
    // The window starts whole on the screen, its controls within reach, whatever size was stored.
    startupStep("main window size", [&] { sizeMainWindowOnScreen(v.mainWindowWidth); });
    startupStep("refit the skin", [&] { scenesPanel().refitSkinToWindowSize(); });
    startupStep("scene picture place", [&] {
        auto nearest = [](double pixels) { return static_cast<int>(std::lround(pixels)); };
        const double width = main.width(), height = main.height(), inner = main.contentsRect().width();
        const int picWidth = nearest(inner - 2 * (inner / 15));
        main.scenePicture->setGeometry(nearest(width / 15), nearest(height / 12), picWidth, nearest(picWidth / 1.4));
    });
    startupStep("load the first scene", [&] { loadScene(); });
    startupStep("trigger words box follows the scene", [&] { scenesPanel().enableTriggerWords(); });
    startupStep("window size slider", [&] { scenesPanel().windowSizeSlider->setValue(v.mainWindowWidth); });
    v.startingUp = false;
    v.startupLoaded = true;
    startupStep("show the scenes panel", [&] { scenesPanel().show(); });
    startupStep("current speaker", [&] {
        chatState.conversation.currentSpeaker = Speaker::User;
        if (!v.talkativeOn) chatState.conversation.currentSpeaker = Speaker::Character;
    });
    startupStep("user's text size", [&] {
        if (v.userFont && v.userFont->size >= 35) {
            setFontSize(main.inputBox, 9.75);
            setFontSize(chatWindow().inputBox, 9.75);
            v.userFont->size = 9.75;
        }
    });

    // H. Last replies, scene list and autosave.
    startupStep("last replies", [&] { chat::loadLastEngineReplies(); });
    startupStep("scene list position", [&] {
        ScenesPanel& panel = scenesPanel();
        QListWidget* list = panel.sceneList;
        for (int i = 0; i < list->count(); ++i)
            if (zv::fromQt(list->item(i)->text()) == v.currentSceneName) panel.selectedSceneRow = i;
    });
    startupStep("personality autosave", [&] { personalityChooser().autosaveTimer->setEnabled(true); });
    // I. The 3D views' first openings, prepared while the program idles.
    startupStep("3D views read ahead", [] { three_d::prepareThreeDViewsAhead(); });
}

}  // namespace zv
