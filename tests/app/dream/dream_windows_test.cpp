// The dream view and its options window on the offscreen platform, over the program's engine
// (the recording back-end there): closing only hides, the render flag rules, the About text, the
// font and picture choices.
#include <gtest/gtest.h>

#include <QImage>

#include "3d/dream/dream_frame.h"
#include "3d/dream/dream_options_window.h"
#include "3d/dream/dream_view_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/recording_engine.h"
#include "3d/shared/three_d_state.h"
#include "shell/dream_view_wiring.h"
#include "shell/three_d_views_wiring.h"
#include "../windows_fixture.h"

namespace {

// Drives the dream view and its options window as a user would, calling their click and menu
// handlers and then reading program settings, 3D state and the recording engine. This class
// replaces the font and picture dialogs: it returns a prepared answer, where an empty one means
// cancelled, and remembers what it was offered. The fixture installs it for each test and takes it
// out afterwards. Windows, settings and 3D state are shared by the whole program, so each test
// sets the values it depends on before it acts.
class ScriptedDialogs : public zv::dream::DreamOptionsDialogs {
public:
    std::optional<zv::dream::FontChoice> font;
    std::string picture;
    std::optional<zv::DreamFontSpec> presetSeen;
    std::string folderSeen;

    std::optional<zv::dream::FontChoice> chooseFont(const zv::DreamFontSpec& preset) override {
        presetSeen = preset;
        return font;
    }
    std::string choosePicture(const std::string& initialFolder) override {
        folderSeen = initialFolder;
        return picture;
    }
};

class DreamWindows : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        zvtest::WindowsTest::SetUp();
        resetThreeDStateForTests();
        // This flag belongs to the news state and decides whether frames go on after the view
        // closes. One test leaves it on, so it is cleared here for the next.
        zv::web::newsState().avatarPanelOpen = false;
        zv::dream::setDreamOptionsDialogsForTests(&dialogs);
    }
    void TearDown() override {
        // The dialogs object is a member of the fixture and dies with it, so the program must let
        // go of the pointer first.
        zv::dream::setDreamOptionsDialogsForTests(nullptr);
        zvtest::WindowsTest::TearDown();
    }
    // Gives the program's own engine under its recording type, so tests can look up fonts,
    // textures and presented frames that the windows made.
    zv::three_d::RecordingEngine3D& engine3d() {
        auto* recording = dynamic_cast<zv::three_d::RecordingEngine3D*>(&zv::three_d::engine3D());
        EXPECT_NE(recording, nullptr);
        return *recording;
    }
    ScriptedDialogs dialogs;
};

TEST_F(DreamWindows, ClosingHidesTheSameWindowAndEndsTheFramesWhenNoOtherViewNeedsThem) {
    DreamViewWindow& view = dreamViewWindow();
    EXPECT_EQ(view.windowTitle(), "Zuvaland");
    view.sentenceBox->setText("kept");
    view.show();
    threeDState().renderLoopOn = true;
    view.close();
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(threeDState().renderLoopOn);
    // Asking again must give the same window, with the text typed into it still there; a window
    // destroyed on closing would lose both.
    EXPECT_EQ(&dreamViewWindow(), &view);
    EXPECT_EQ(view.sentenceBox->text(), "kept");

    // With the news avatar panel open the frames go on.
    view.show();
    // The first close switched the loop off, so it is set again; otherwise the check below could
    // not show that the panel keeps it on.
    threeDState().renderLoopOn = true;
    zv::web::newsState().avatarPanelOpen = true;
    view.close();
    EXPECT_TRUE(threeDState().renderLoopOn);
    EXPECT_FALSE(dreamViewWindowVisible());
}

TEST_F(DreamWindows, AboutTellsWhatTheDreamViewIs) {
    dreamViewWindow().onAboutChosen();
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    const std::string& text = zvtest::presenter().shown[0].text;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(text.rfind("ZuvaLand v0.9\r\n\r\nThis is the beginning of Zuva's dream Ai.", 0), 0u);
    EXPECT_NE(text.find("Watch for her \"ghost\" and see if your Zuva has one. ;-)"), std::string::npos);
    EXPECT_EQ(zvtest::presenter().shown[0].caption, "Zuva 4");
}

TEST_F(DreamWindows, OpeningTheOptionsMarksTheDreamerType) {
    // Starts from another value, so that the "P" below must come from opening the options.
    zv::programState().dreamerType = "O";
    dreamViewWindow().onOptionsChosen();
    EXPECT_TRUE(dreamOptionsWindow().isVisible());
    EXPECT_EQ(dreamOptionsWindow().windowTitle(), "Dream Options");
    EXPECT_EQ(zv::programState().dreamerType, "P");
}

TEST_F(DreamWindows, AFontChoiceReplacesFontAndColourAndRemakesTheEngineFont) {
    auto& settings = zv::programState();
    settings.dreamViewFont = {"DejaVu Sans", 20, false, false, false, 1, 1, 1};
    zv::dream::recreateDreamFont(engine3d(), settings.dreamViewFont);
    // Remembered to show that the choice makes a new engine font instead of altering the one in
    // place.
    const zv::three_d::FontId before = engine3d().fontByName(zv::dream::kDreamFontName);

    dialogs.font = zv::dream::FontChoice{"DejaVu Serif", 10.5, true, false, true, 0xFF8000};
    dreamOptionsWindow().onChangeFontClicked();
    ASSERT_TRUE(dialogs.presetSeen);
    // The dialog must open on the font in use before the choice.
    EXPECT_EQ(dialogs.presetSeen->name, "DejaVu Sans");
    const zv::DreamFontSpec& font = settings.dreamViewFont;
    EXPECT_EQ(font.name, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(font.size, 10.5);  // kept as chosen, saved so
    EXPECT_TRUE(font.bold);
    EXPECT_TRUE(font.underline);
    // The chosen colour holds red in its lowest byte, then green, then blue. 0xFF8000 therefore
    // splits into red 0x00, green 0x80 and blue 0xFF, stored as 0, 128 / 255 and 1.
    EXPECT_NEAR(font.colorR, 0, 1e-6);
    EXPECT_NEAR(font.colorG, 128 / 255.0, 1e-6);
    EXPECT_NEAR(font.colorB, 1, 1e-6);
    const zv::three_d::FontId after = engine3d().fontByName(zv::dream::kDreamFontName);
    EXPECT_NE(after, before);
    ASSERT_NE(engine3d().font(after), nullptr);
    EXPECT_EQ(engine3d().font(after)->style.pointSize, 10);  // made at the nearest, halves to even
    EXPECT_EQ(engine3d().font(after)->style.typeface, "DejaVu Serif");
}

TEST_F(DreamWindows, ACancelledFontChoiceChangesNothing) {
    auto& settings = zv::programState();
    settings.dreamViewFont = {"DejaVu Sans", 20, false, false, false, 0.5, 0.5, 0.5};
    zv::dream::recreateDreamFont(engine3d(), settings.dreamViewFont);
    const zv::three_d::FontId before = engine3d().fontByName(zv::dream::kDreamFontName);
    // No answer stands for a cancelled dialog.
    dialogs.font.reset();
    dreamOptionsWindow().onChangeFontClicked();
    EXPECT_EQ(settings.dreamViewFont.name, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(settings.dreamViewFont.colorR, 0.5);
    // The same id shows that the engine font was not even remade with equal values.
    EXPECT_EQ(engine3d().fontByName(zv::dream::kDreamFontName), before);
}

TEST_F(DreamWindows, ABackgroundChoiceReplacesThePictureAndAnUnreadableOneKeepsIt) {
    std::filesystem::create_directories(dataRoot / "3DMedia" / "Textures" / "ZuvaLand");
    const std::string picture = (dataRoot / "elsewhere.bmp").string();
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(picture));
    auto& settings = zv::programState();
    // An old path that differs from the choice, so the check below sees it replaced.
    settings.dreamBackgroundPath = "old.jpg";

    dialogs.picture = picture;
    dreamOptionsWindow().onChangeBackgroundClicked();
    EXPECT_NE(dialogs.folderSeen.find("ZuvaLand"), std::string::npos);
    EXPECT_EQ(settings.dreamBackgroundPath, picture);  // any folder, full path kept
    const zv::three_d::TextureId chosen = threeDState().dreamBackground;
    // An id of 0 means no background, so the picture must have been loaded as well as its path
    // stored.
    ASSERT_NE(chosen, 0);
    EXPECT_NE(engine3d().texture(chosen), nullptr);

    dialogs.picture = "";  // cancelled
    dreamOptionsWindow().onChangeBackgroundClicked();
    EXPECT_EQ(threeDState().dreamBackground, chosen);

    // This time a path is chosen but no file is there. Texture and stored path must both stay,
    // since a path saved without its picture would no longer match what is shown, and the user is
    // told.
    dialogs.picture = (dataRoot / "missing.jpg").string();
    dreamOptionsWindow().onChangeBackgroundClicked();
    EXPECT_EQ(threeDState().dreamBackground, chosen);
    EXPECT_EQ(settings.dreamBackgroundPath, picture);
    EXPECT_TRUE(shownText("could not be read"));
}

// The text is set before the window exists. The first draw must neither fail nor create the
// window; the same call draws once the view is shown.
TEST_F(DreamWindows, TheProgramFrameDrawsOnlyWhileTheViewIsShown) {
    zv::dream::dreamTextState().dreamText = "Hello Ann.";
    zv::dream::drawProgramDreamFrame();
    EXPECT_EQ(zv::formIfLoaded<DreamViewWindow>(), nullptr);  // asking never loads it
    dreamViewWindow().show();
    zv::dream::drawProgramDreamFrame();
    bool drawn = false;
    // The view's picture is found by its viewport name. A viewport that has presented nothing yet,
    // or has no text, is passed over before its first text is read.
    for (const auto& [id, view] : engine3d().viewports())
        if (view.name == "Zuvaland3D" && view.lastPresented && !view.lastPresented->texts.empty())
            drawn = view.lastPresented->texts[0].text == "Hello Ann.";
    EXPECT_TRUE(drawn);
}

}  // namespace
