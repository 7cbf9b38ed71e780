// The intro window: its text, its switch for later starts, its shape and the continue picture
// that sets the program up once.
#include <QTest>

#include "platform/qttext.h"
#include "startup/intro.h"
#include "startup/main_interface.h"
#include "windows_fixture.h"

namespace {

class IntroWindow : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        write("Data/Settings.dat", "Personality=Ada\r\n38FirstOver=True\r\n");
        write("Personalities/Ada.mem", "Hi.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
        write("Personalities/Ada.dt2", "{sun|moon}");
    }
};

TEST_F(IntroWindow, ShowsTheIntroFileLineByLine) {
    write("Data/Intro.dat", "Welcome!\r\nSecond line \xE9.");
    Intro& w = intro();
    EXPECT_EQ(w.Text1->toPlainText(), QString::fromUtf8("Welcome!\nSecond line \xC3\xA9."));
    EXPECT_EQ(w.windowTitle(), "Intro");
}

TEST_F(IntroWindow, WithoutTheFileTheBoxIsEmptyAndContinueStillStartsTheProgram) {
    Intro& w = intro();
    w.show();
    EXPECT_TRUE(w.Text1->toPlainText().isEmpty());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    // Two quick clicks on the continue picture set the program up once.
    QTest::mouseClick(w.Image1, Qt::LeftButton);
    QTest::mouseClick(w.Image1, Qt::LeftButton);
    EXPECT_EQ(count("LoadZuvaSettings"), 1);
    EXPECT_FALSE(w.Image1->isEnabled());
    EXPECT_TRUE(mainInterface().isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(zv::formIfLoaded<Intro>(), &w);  // kept, hidden, until the exit
}

TEST_F(IntroWindow, TheBoxDecidesTheNextStart) {
    Intro& w = intro();
    auto& v = Module1::vars();
    v.IntroOn = true;
    w.Check1->setChecked(true);
    EXPECT_FALSE(v.IntroOn);
    w.Check1->setChecked(false);
    EXPECT_TRUE(v.IntroOn);
    EXPECT_FALSE(w.Check1->isChecked());  // unchecked at load
}

TEST_F(IntroWindow, IsCutToItsPicture) {
    Intro& w = intro();
    const QImage& picture = w.background();
    ASSERT_EQ(picture.size(), w.size());
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, zv::kMaskColor);
    EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(w.mask().contains(QPoint(w.width() - 1, w.height() - 1)));
    EXPECT_TRUE(w.mask().contains(w.rect().center()));
    EXPECT_TRUE(w.mask().contains(w.Image1->geometry().center()));
}

}  // namespace
