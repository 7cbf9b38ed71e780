// The intro window: its text, its switch for later starts, its shape and the continue picture
// that sets the program up once.
#include <QTest>

#include "widget_mouse.h"
#include "shell/main_window.h"
#include "platform/qttext.h"
#include "shell/intro_window.h"
#include "windows_fixture.h"

namespace {

class IntroWindowTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        write("Data/Settings.dat", "Personality=Ada\r\n38FirstOver=True\r\n");
        write("Personalities/Ada.mem", "Hi.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
        write("Personalities/Ada.dt2", "{sun|moon}");
    }
};

TEST_F(IntroWindowTest, ShowsTheIntroFileLineByLine) {
    write("Data/Intro.dat", "Welcome!\r\nSecond line \xE9.");
    IntroWindow& w = introWindow();
    EXPECT_EQ(w.introTextBox->toPlainText(), QString::fromUtf8("Welcome!\nSecond line \xC3\xA9."));
    EXPECT_EQ(w.windowTitle(), "Intro");
}

TEST_F(IntroWindowTest, WithoutTheFileTheBoxIsEmptyAndContinueStillStartsTheProgram) {
    IntroWindow& w = introWindow();
    w.show();
    EXPECT_TRUE(w.introTextBox->toPlainText().isEmpty());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    // Two quick clicks on the continue picture set the program up once.
    zvtest::clickOn(w.continuePicture);
    zvtest::clickOn(w.continuePicture);
    EXPECT_EQ(count("LoadZuvaSettings"), 1);
    EXPECT_FALSE(w.continuePicture->isEnabled());
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(zv::formIfLoaded<IntroWindow>(), &w);  // kept, hidden, until the exit
}

// An intro text that is there but cannot be read (a folder in its place) is told once, plainly,
// and the box stays empty; the folder is left as it is.
TEST_F(IntroWindowTest, AnIntroFileThatCannotBeReadIsTold) {
    write("Data/Intro.dat/kept", "x");
    IntroWindow& w = introWindow();
    EXPECT_TRUE(w.introTextBox->toPlainText().isEmpty());
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    const std::string told = zvtest::presenter().shown[0].text;
    EXPECT_EQ(told.rfind("The welcome text could not be read (", 0), 0u) << told;
    EXPECT_NE(told.find("Intro.dat: Is a directory). The Welcome window shows no text."), std::string::npos) << told;
}

TEST_F(IntroWindowTest, TheBoxDecidesTheNextStart) {
    IntroWindow& w = introWindow();
    auto& v = zv::programState();
    v.introOn = true;
    w.dontShowAgainCheck->setChecked(true);
    EXPECT_FALSE(v.introOn);
    w.dontShowAgainCheck->setChecked(false);
    EXPECT_TRUE(v.introOn);
    EXPECT_FALSE(w.dontShowAgainCheck->isChecked());  // unchecked at load
}

TEST_F(IntroWindowTest, IsCutToItsPicture) {
    IntroWindow& w = introWindow();
    const QImage& picture = w.background();
    ASSERT_EQ(picture.size(), w.size());
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, zv::kMaskColor);
    EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(w.mask().contains(QPoint(w.width() - 1, w.height() - 1)));
    EXPECT_TRUE(w.mask().contains(w.rect().center()));
    EXPECT_TRUE(w.mask().contains(w.continuePicture->geometry().center()));
}

}  // namespace
