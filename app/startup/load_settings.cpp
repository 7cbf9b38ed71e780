// The start-up load: from the initial state to a ready main window. Every step runs even when an
// earlier one failed; a failing step is skipped without a report.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cmath>
#include <optional>

#include "balls/ball_props.h"
#include "chat/isay.h"
#include "personality/personality_files.h"
#include "personality/tuning_windows.h"
#include "platform/colors.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "scenes/scene_loader.h"
#include "skins/chat_window.h"
#include "skins/scene_manager.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/options.h"
#include "startup/settings_file.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace Module1 {
namespace {

using zv::quietly;

// The read's result is dropped, so a caller cannot tell a failed read from an empty file.
std::string readData(std::string_view relativePath) {
    std::string text;
    zv::readWholeFile(dataPath(relativePath), text);
    return text;
}

// An empty path from dataPath counts as a missing file.
bool dataFileExists(std::string_view relativePath) {
    std::string path = dataPath(relativePath);
    return !path.empty() && zv::fileExists(path);
}

// Name, size and colour of a stored font, applied to both boxes; bold and italic are stored only.
void applyStoredFont(const std::string& settings, const std::string& prefix, QPlainTextEdit* main,
                     QPlainTextEdit* chat, bool smallScreenRule) {
    // The prefix builds three keys: "UserFont" reads "UserFont=", "UserFontSize=" and
    // "UserFontColor=". Each is optional, and an absent one leaves that property of the boxes
    // alone.
    auto name = zv::settingsValue(settings, prefix + "=");
    auto size = zv::settingsValue(settings, prefix + "Size=");
    auto color = zv::settingsValue(settings, prefix + "Color=");
    for (QPlainTextEdit* box : {main, chat}) {
        QFont font = box->font();
        if (name && !name->empty()) font.setFamily(zv::toQt(*name));
        // Qt takes point sizes above zero only, so a size that is zero, negative or no number is
        // passed over.
        if (size)
            if (auto points = zv::numberValue(*size); points && *points > 0) font.setPointSizeF(*points);
        box->setFont(font);
        if (color)
            // Negative values are system colours (top bit set).
            if (auto c = zv::int32Value(*color)) {
                QPalette p = box->palette();
                // The cast keeps the bit pattern: a stored -2147483640 becomes 0x80000008.
                p.setColor(QPalette::Text, zv::storedColor(static_cast<uint32_t>(*c)));
                box->setPalette(p);
            }
    }
    // Runs after the loop so that it overrides the stored size, and for the main box alone: a
    // stored 14 on a screen 768 high gives 9 in the main window and 14 in the chat window. Without
    // a stored size nothing is forced.
    if (smallScreenRule && size) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->geometry().height() < 800) {
            QFont font = main->font();
            font.setPointSizeF(9);
            main->setFont(font);
        }
    }
}

void setFontSize(QPlainTextEdit* box, double points) {
    QFont font = box->font();
    font.setPointSizeF(points);
    box->setFont(font);
}

}  // namespace

// The order of the sections matters. Rest values come first so that stored settings can replace
// them; the whole files follow because later steps parse their text; the engine is set up from the
// variables those steps filled; voices, skin and scene come last. The steps share their results
// through vars(), and a return inside a step leaves just that step.
void LoadSettings() {
    auto& v = vars();
    MainInterface& main = mainInterface();

    // A. Rest values.
    quietly([&] { v.BlinkFrame = 1; });
    quietly([&] {
        if (dataFileExists("Images\\MagicBall\\BeanyRed.bmp")) {
            const QImage ball(QString::fromStdString(dataPath("Images\\MagicBall\\BeanyRed.bmp")));
            // A file that exists but does not decode gives a null image, and the buttons then keep
            // the pictures they have.
            if (!ball.isNull())
                for (int i = 1; i <= 5; ++i) main.EasyButton[i]->setPicture(ball);
        }
        if (dataFileExists("Sounds\\MagicBall\\twang1.wav"))
            for (int i = 1; i <= 5; ++i) v.BallSoundName[i] = "twang1";
        BallProps& balls = ballProps();
        balls.Check2->setChecked(true);
        balls.Check7->setChecked(true);
        v.BallSoundsOn = true;
        v.BallCount = 1;
        balls.Option[1]->setChecked(true);
    });
    quietly([&] {
        zv::setOutputGain(0xFFFF, 0xFFFF);
        sceneManager().ucSlider4->setValue(100);
    });
    quietly([&] {
        POptions& options = pOptions();
        options.ucSlider4->setValue(10);
        options.ucSlider4_Change();  // the window's load may already have placed it at 10
    });
    quietly([&] {
        v.CurrentSpeaker = "User";
        v.BlinkState = v.UserBlinkState = v.MiscAnimState = v.MainAnimState = "Open";
        v.MiscAnimFrame = 0;
        v.MainAnimFrame = 0;
        v.Recursion = 1;
    });

    // B. Whole files.
    quietly([&] { v.MobyText = readData("Data\\Mobypos.txt"); });
    quietly([&] {
        // No value means the file could not be read. The flag records that, and the later steps
        // then search an empty text.
        std::optional<std::string> text = zv::readSettingsFileChecked(dataPath("Data\\Settings.dat"));
        v.SettingsFileUnreadable = !text;
        v.SettingsFileText = text.value_or(std::string());
    });
    quietly([&] { iSay().ListISays(); });
    quietly([&] { spellchecker().ListSpellCheker(); });
    // A reference, not a copy: anything that changes SettingsFileText during the load changes what
    // the later steps read.
    const std::string& settings = v.SettingsFileText;

    // C. Settings. The variables are read first; the windows then show them, each control's
    // handler running as it is set.
    quietly([&] { zv::readSettingsInto(settings, v, v.DataRoot); });
    quietly([&] { sceneManager().Check3->setChecked(v.SoundOn); });
    quietly([&] {
        v.CurrentSceneText.clear();
        // The name comes from the settings and becomes part of a path, so one that fails the check
        // is not used. The scene text then stays empty and SceneHasPersonality comes out false.
        if (zv::isSafeFileName(v.CurrentSceneName))
            v.CurrentSceneText = readData("Scenes\\" + v.CurrentSceneName + ".scn");
        // A scene with this key anywhere in its text makes the load skip the stored personality
        // name here, and the memory file and its loading in section F.
        v.SceneHasPersonality = v.CurrentSceneText.find("Associated=") != std::string::npos;
    });
    quietly([&] {
        if (!v.SceneHasPersonality)
            if (auto name = zv::settingsValue(settings, "Personality=")) v.PersonalityName = *name;
    });
    POptions& options = pOptions();
    // The learning box follows the stored value, so a stored 0 keeps learning off; it is ticked
    // exactly when the engine will be told to learn.
    quietly([&] {
        // A value that is no number compares unequal to 1.0 and unticks the box; without the key
        // the box is left as it is.
        if (zv::settingsValue(settings, "Learning="))
            options.Check4->setChecked(zv::numberValue(v.LearningSetting) == 1.0);
    });
    quietly([&] {
        if (v.TeachingOn) options.Check9->setChecked(true);
    });
    quietly([&] {
        // Copied before the first box is set, so each box gets its stored value whatever the
        // handlers do to the variables in between.
        std::string user = v.UserName, bot = v.BotName, secs = v.SecsBetweenComments;
        options.Text2->setText(zv::toQt(user));
        options.Text1->setText(zv::toQt(bot));
        options.Text3->setText(zv::toQt(secs));
    });
    quietly([&] { sceneManager().Check1->setChecked(v.AutoTrig); });
    quietly([&] {
        // Any value other than "2" or "R", an empty one included, selects Option1.
        if (v.ReplyMode == "2") options.Option2->setChecked(true);
        else if (v.ReplyMode == "R") options.Option5->setChecked(true);
        else options.Option1->setChecked(true);
    });
    quietly([&] {
        if (v.ChatWithUserVoice) options.Check1->setChecked(true);
    });
    quietly([&] {
        if (!zv::settingsHasLine(settings, "Talkative=True")) return;
        v.AutoTalkMode = true;
        v.CurrentSpeaker = "User";
        main.Timer3->setEnabled(true);
        options.Check5->setChecked(true);
    });
    quietly([&] {
        // A value above 99 or one that is no 16-bit number is skipped, and the slider stays where
        // it was. No lower limit is tested here.
        if (auto q = zv::int16Value(v.QuestFreq); q && *q <= 99) options.ucSlider4->setValue(*q);
    });
    quietly([&] {
        applyStoredFont(settings, "ZuvaFont", main.Text1, chatWindow().Text1, true);
    });
    quietly([&] {
        applyStoredFont(settings, "UserFont", main.Text2, chatWindow().Text2, false);
    });
    quietly([&] {
        if (v.Suggestible) options.Check8->setChecked(true);
    });
    quietly([&] {
        if (v.MemoryPriority == "Long") options.Option4->setChecked(true);
        else options.Option3->setChecked(true);
    });
    quietly([&] {
        // Zero and negative values are not shown, so the slider keeps its position.
        if (v.ECValue > 0) viriradEviv().ucSlider4->setValue(v.ECValue);
    });
    quietly([&] { loadPersonality().Text2->setText(QString::number(v.SavePersonalityValue)); });
    quietly([&] {
        zv::engine().SetWW3MultiplierB(&v.WordWeightValue);
        QSignalBlocker quiet(wordWeights().ucSlider1);  // the engine has just been told
        // The blocker lasts to the end of this step, so the slider moves without its change
        // handler running.
        wordWeights().ucSlider1->setValue(v.WordWeightValue);
    });

    // D. Trivial words and engine set-up.
    quietly([&] {
        v.TrivialWordsText1 = readData("Data\\TrivialWords.dat");
        ParseTriv(v.TrivialWordsText1, 1);
    });
    quietly([&] {
        v.TrivialWordsText2 = readData("Data\\TrivialWords2.dat");
        ParseTriv(v.TrivialWordsText2, 2);
    });
    quietly([&] {
        v.TrivialWordsText3 = readData("Data\\TrivialWords3.dat");
        ParseTriv(v.TrivialWordsText3, 3);
    });
    v.UseCPPEngine = true;
    // The engine calls come after section C because the names, multiplier and learning value they
    // pass are read there. Each is a step of its own, so one that fails does not cost the engine
    // the rest.
    quietly([&] { zv::engine().LoadZuvaSettings(settings.c_str()); });
    quietly([&] { zv::engine().SetTrivs1(v.TrivialWordsText1.c_str()); });
    quietly([&] { zv::engine().SetTrivs2(v.TrivialWordsText2.c_str()); });
    quietly([&] { zv::engine().SetTrivs3(v.TrivialWordsText3.c_str()); });
    quietly([&] { zv::engine().SetUsersName(v.UserName.c_str()); });
    quietly([&] { zv::engine().SetBotsName(v.BotName.c_str()); });
    quietly([&] { zv::engine().LoadDictionary(v.MobyText.c_str()); });
    quietly([&] { zv::engine().SetWW3Multiplier(&v.ECValue); });
    quietly([&] {
        // Unlike the learning box, this runs whether or not the key is stored, and a value that is
        // no number turns learning off.
        if (zv::numberValue(v.LearningSetting).value_or(0) == 1) zv::engine().LearningEnable();
        else zv::engine().LearningDisable();
    });
    quietly([&] {
        v.ReplyBuffer.assign(800, ' ');
        v.ReplyBuffer2.assign(800, ' ');
    });

    // E. First run.
    if (zv::isFirstRun(settings)) {
        // The first-run values go to the engine after LoadZuvaSettings, so they are the last word
        // on what it was given there.
        quietly([&] { mindEd().LoadMindProfile("Default-3.8"); });
        quietly([&] {
            // The same 5, 3 and 1 are stored as text in TrivCat1 to TrivCat3 below; change both
            // together, or the engine and the variables disagree.
            int16_t t1 = 5, t2 = 3, t3 = 1;
            zv::engine().ChangeTrivial1Value(&t1);
            zv::engine().ChangeTrivial2Value(&t2);
            zv::engine().ChangeTrivial3Value(&t3);
        });
        quietly([&] {
            // A stored scope that is no 16-bit number is neither sent nor changed.
            std::optional<int16_t> number = zv::int16Value(v.Scope);
            if (!number) return;
            int16_t scope = *number;
            zv::engine().ChangeScopeValue(&scope);
            // Written back from the parsed number, so the variable and the engine hold the same
            // value.
            v.Scope = std::to_string(scope);
        });
        quietly([&] {
            v.TrivCat1 = "5";
            v.TrivCat2 = "3";
            v.TrivCat3 = "1";
        });
    }

    // F. Personality and add-on word data.
    quietly([&] {
        if (v.SceneHasPersonality) return;
        MemoryFile memory = readMemoryFile(v.PersonalityName);
        // A file that is there but unreadable goes on under its name with the rest of the
        // personality; only its memory file is kept from every save.
        v.PersonalityMemoryUnreadable = memory.outcome == zv::FileRead::Unreadable;
        // Only Done replaces PersonalityFileText. After the other two outcomes it keeps what it
        // held, and that is what MemoryText receives below.
        switch (memory.outcome) {
            case zv::FileRead::Done: v.PersonalityFileText = memory.text; break;
            case zv::FileRead::Missing: zv::msgBox("Personality file is missing!"); break;
            case zv::FileRead::Unreadable:
                zv::msgBox("The memory file of " + v.PersonalityName + " could not be read. It is kept as it "
                           "is: nothing learnt in this run will be saved into it.");
                break;
        }
        v.MemoryText = v.PersonalityFileText;
    });
    quietly([&] {
        // Zero is sent first and replaced by 1 only after the word data has been loaded, so the
        // relation type stays 0 when the add-on is switched off.
        int16_t none = 0;
        zv::engine().SetFractalRelType(&none);
    });
    quietly([&] {
        if (!v.ViriradEvivOn) return;
        std::string data;
        if (!zv::readWholeFile(dataPath("Data\\tdat1.dt4"), data)) {
            zv::msgBox("The ViriradEviv is missing! Please redownload it. Go to Menu>ViriradEviv ");
            int16_t none = 0;
            zv::engine().SetFractalRelType(&none);
            return;
        }
        // Drops the last two characters: "abcd" becomes "ab". The size test matters because size()
        // is unsigned: for one character, size() - 2 would wrap round and substr would keep the
        // whole text.
        v.ViriradEvivText = data.size() >= 2 ? data.substr(0, data.size() - 2) : std::string();
        zv::engine().LoadWW3(v.ViriradEvivText.c_str());
        int16_t related = 1;
        zv::engine().SetFractalRelType(&related);
        viriradEviv().Check1->setChecked(true);
    });
    quietly([&] {
        // Also runs after a missing or unreadable memory file, with whatever text
        // PersonalityFileText then holds.
        if (!v.SceneHasPersonality) LoadPersonalitySub(v.PersonalityFileText);
    });

    // G. Voices, skin, window and first scene.
    quietly([&] { main.SpeakLoad(); });
    quietly([&] {
        if (!v.SceneHasSkin) sceneManager().ChooseSkin(v.CurrentSkinName);
    });
    // SceneSize is the width, and the height is cut to a whole pixel: 900 gives 679.
    quietly([&] { main.resize(v.SceneSize, static_cast<int>(v.SceneSize / 1.325)); });
    quietly([&] { sceneManager().ResetSkinForResize(); });
    quietly([&] {
        // Positions are rounded, not cut. In a window 900 by 679 with no frame inside, the picture
        // goes to x 60 and y 57 and measures 780 by 557. This has to follow the resize, since it
        // reads the window's current size.
        auto nearest = [](double pixels) { return static_cast<int>(std::lround(pixels)); };
        const double width = main.width(), height = main.height(), inner = main.contentsRect().width();
        const int picWidth = nearest(inner - 2 * (inner / 15));
        main.MainPic->setGeometry(nearest(width / 15), nearest(height / 12), picWidth, nearest(picWidth / 1.4));
    });
    quietly([&] { LoadScene(); });
    quietly([&] { sceneManager().ucSlider3->setValue(v.SceneSize); });
    // Cleared after the scene and the size slider are in place and before the scene manager is
    // shown, so handlers set off by the steps above still see the flag as it stood.
    v.StartingUp = false;
    quietly([&] { sceneManager().show(); });
    quietly([&] {
        // Replaces whatever speaker the earlier steps left: "User" in automatic talk mode,
        // otherwise "Zuva".
        v.CurrentSpeaker = "User";
        if (!v.AutoTalkMode) v.CurrentSpeaker = "Zuva";
    });
    quietly([&] {
        // Tests the size as it stands after skin and scene, not just the stored one. Only the main
        // box is measured, but both user boxes are reset.
        if (main.Text2->font().pointSizeF() >= 35) {
            setFontSize(main.Text2, 9.75);
            setFontSize(chatWindow().Text2, 9.75);
        }
    });

    // H. Last replies, scene list and autosave.
    quietly([&] {
        std::string path = dataPath("Data\\LastRawOutMsgs.dat");
        std::string text;
        if (!path.empty() && zv::fileExists(path) && zv::readWholeFile(path, text))
            zv::engine().LoadLastRawOutMessage(text.c_str());
    });
    quietly([&] {
        QListWidget* list = sceneManager().List1;
        // The loop does not stop at a match, so the last item of that name wins; with no match the
        // index keeps its earlier value.
        for (int i = 0; i < list->count(); ++i)
            if (zv::fromQt(list->item(i)->text()) == v.CurrentSceneName) v.SelectedSceneIndex = i;
    });
    // Enabled as the last step, after the personality it serves has been loaded.
    quietly([&] { loadPersonality().SavePersonalityTimer->setEnabled(true); });
}

}  // namespace Module1
