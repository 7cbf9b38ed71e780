// The skin engine on the program's windows (offscreen): pictures, outlines, hue, fitting to a new
// window size, the fall-backs of a skin that does not load, and the bundled skins.
#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "shell/main_window.h"
#include "shell/main_window_size.h"
#include "platform/qttext.h"
#include "platform/guard.h"
#include "platform/imaging.h"
#include "program/settings_file.h"
#include "scenes/scene_loader.h"
#include "scenes/scenes_panel.h"
#include "skins/hue_timer.h"
#include "shell/skin_engine.h"
#include "skins/skin_file.h"
#include "skins/skin_hue.h"
#include "skins/window_shape.h"
#include "../support/stray_bytes.h"
#include "../windows_fixture.h"
#include "zv/files.h"
#include "../../common/ends_within.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace {

using zvtest::presenter;

const QRgb kBody = qRgb(40, 90, 200);
const QRgb kOtherBody = qRgb(200, 120, 30);

// A window picture: magenta outside a rectangle inset by a tenth of each side.
QImage shapedPicture(QSize size, QRgb body) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(zv::kMaskColor);
    QPainter(&image).fillRect(QRect(size.width() / 10, size.height() / 10, size.width() * 8 / 10, size.height() * 8 / 10), QColor(body));
    return image;
}

class SkinEngineTest : public zvtest::WindowsTest {
protected:
    void picture(const std::string& name, const QImage& image) {
        std::filesystem::create_directories(dataRoot / "Skins");
        ASSERT_TRUE(image.save(QString::fromStdString((dataRoot / "Skins" / name).string()), "PNG"));
    }
    // A skin with a picture for each window, in one body colour. Lines given first win over the
    // skin's own, as the first occurrence of a key counts.
    void plainSkin(const std::string& name, QRgb body, const std::string& firstLines = "") {
        picture(name + "-main.png", shapedPicture({800, 630}, body));
        picture(name + "-chat.png", shapedPicture({300, 200}, body));
        picture(name + "-panel.png", shapedPicture({198, 605}, body));
        QImage console(285, 91, QImage::Format_RGB32);  // the console has no outline of its own
        console.fill(body);
        picture(name + "-console.png", console);
        write("Skins/" + name + ".skn", firstLines + "Skin=" + name + "\r\nMainWindowImage=" + name + "-main.png\r\nChatWindowImage=" + name +
                                            "-chat.png\r\nSceneWindowImage=" + name + "-panel.png\r\nConsoleBorderImage=" + name +
                                            "-console.png\r\nChatWindowWidth=300\r\nChatWindowHeight=200\r\n");
    }
    static QRgb backgroundAt(QWidget& w, QPoint p) {
        return w.palette().brush(QPalette::Window).texture().toImage().pixel(p) & 0xFFFFFF;
    }
};

TEST_F(SkinEngineTest, TheSkinnedMainWindowShowsItsPictureInsideItsShapeOnly) {
    plainSkin("Blue", kBody);
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    main.show();
    scenesPanel().applySkin("Blue");
    QApplication::processEvents();
    ASSERT_TRUE(presenter().shown.empty());
    EXPECT_TRUE(main.windowFlags() & Qt::FramelessWindowHint);
    // The window as its shape lets it be seen: drawn through its mask over black.
    QPixmap seen(main.size());
    seen.fill(Qt::black);
    main.render(&seen, main.mask().boundingRect().topLeft(), main.mask());
    const QImage shot = seen.toImage();
    const QPoint inside(30 + 700 / 10, 528 / 2), outside(700 / 20, 528 / 20);
    EXPECT_TRUE(main.mask().contains(inside));
    EXPECT_FALSE(main.mask().contains(outside));
    EXPECT_EQ(shot.pixel(inside) & 0xFFFFFF, kBody & 0xFFFFFF);
    // Outside the shape nothing of the picture is drawn: no magenta shows anywhere.
    EXPECT_EQ(shot.pixel(outside) & 0xFFFFFF, 0u);
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4) EXPECT_NE(shot.pixel(x, y) & 0xFFFFFF, zv::kMaskColor) << x << "," << y;
    for (QWidget* w : {static_cast<QWidget*>(&chatWindow()), static_cast<QWidget*>(&scenesPanel())}) {
        EXPECT_FALSE(w->mask().isEmpty());
        EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    }
}

TEST_F(SkinEngineTest, TheHueTurnsEveryWindowAndTurningBackRestoresTheFilesColours) {
    plainSkin("Blue", kBody);
    zv::currentScene().text = "BG=a.jpg;SkinHue=250;";
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    ScenesPanel& panel = scenesPanel();
    panel.applySkin("Blue");
    EXPECT_EQ(panel.hueSlider->value(), 100);  // the slider keeps its range
    EXPECT_EQ(zv::skinEngine().lastHue, 100);
    const QPoint mainInside(350, 264), chatInside(150, 100), panelInside(99, 300);
    EXPECT_EQ(backgroundAt(main, mainInside), kBody & 0xFFFFFF);  // a whole turn

    zv::skinEngine().changeHue(40);
    const QRgb turned = zv::huedPicture(shapedPicture({8, 8}, kBody), 40).pixel(4, 4) & 0xFFFFFF;
    ASSERT_NE(turned, kBody & 0xFFFFFF);
    EXPECT_EQ(backgroundAt(main, mainInside), turned);
    EXPECT_EQ(backgroundAt(chatWindow(), chatInside), turned);
    EXPECT_EQ(backgroundAt(panel, panelInside), turned);
    EXPECT_EQ(main.chatPanel->pixmap().toImage().pixel(140, 45) & 0xFFFFFF, turned);
    // The outline is the file's, whatever the hue.
    EXPECT_FALSE(main.mask().contains(QPoint(5, 5)));
    EXPECT_TRUE(main.mask().contains(mainInside));

    zv::skinEngine().changeHue(0);
    EXPECT_EQ(backgroundAt(main, mainInside), kBody & 0xFFFFFF);
    EXPECT_EQ(backgroundAt(panel, panelInside), kBody & 0xFFFFFF);

    // The panel's slider: a value set by code turns nothing; its release turns on the first tick.
    panel.hueSlider->setValue(40);
    EXPECT_EQ(backgroundAt(main, mainInside), kBody & 0xFFFFFF);
    panel.hueTimer->onHueSliderReleased();
    panel.hueTimer->onHueTick();
    EXPECT_EQ(zv::skinEngine().lastHue, 40);
    EXPECT_EQ(backgroundAt(main, mainInside), turned);
    panel.hueTimer->onHueTick();
    EXPECT_FALSE(panel.hueTimer->waiting());
}

TEST_F(SkinEngineTest, ANewWindowSizeKeepsTheHueAndTheOutlineFollowsTheSize) {
    plainSkin("Blue", kBody);
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    scenesPanel().applySkin("Blue");
    zv::skinEngine().changeHue(30);
    const QRgb turned = zv::huedPicture(shapedPicture({8, 8}, kBody), 30).pixel(4, 4) & 0xFFFFFF;
    main.resize(400, 302);
    scenesPanel().refitSkinToWindowSize();  // no skin chosen in the panel: the skin in use
    EXPECT_EQ(backgroundAt(main, {200, 151}), turned);
    const QImage shown = main.palette().brush(QPalette::Window).texture().toImage();
    ASSERT_EQ(shown.size(), QSize(400, 302));
    const QRegion mask = main.mask();
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3)
            if (mask.contains(QPoint(x, y))) { EXPECT_NE(shown.pixel(x, y) & 0xFFFFFF, zv::kMaskColor) << x << "," << y; }
    EXPECT_FALSE(mask.contains(QPoint(20, 20)));
    EXPECT_TRUE(mask.contains(QPoint(60, 40)));
}

// A picture file cut to its first half.
void cutInHalf(const std::filesystem::path& path) {
    std::string whole;
    ASSERT_TRUE(zv::readWholeFile(path.string(), whole));
    ASSERT_TRUE(zv::writeFileAtomic(path.string(), whole.substr(0, whole.size() / 2)));
}

// A skin one of whose pictures does not load (missing, not a picture, cut short in any format, or
// named outside the Skins folder) changes no window: the default skin stands in, the user is told
// once which and why, and the panel names the stand-in, the skin on show; the settings keep the
// skin the user chose, so it shows again once it can be used.
TEST_F(SkinEngineTest, ASkinWithAPictureThatDoesNotLoadGivesWayToTheDefaultSkinAndSaysWhy) {
    plainSkin("Blue", kBody);
    plainSkin(zv::kDefaultSkinName, kOtherBody);
    write("Skins/junk.png", "not a picture");
    for (const char* format : {"BMP", "PNG", "JPEG"}) {
        const auto path = dataRoot / "Skins" / (std::string("cut.") + format);
        ASSERT_TRUE(shapedPicture({800, 630}, kBody).save(QString::fromStdString(path.string()), format)) << format;
        ASSERT_FALSE(zv::wholePicture(path.string()).isNull()) << format;
        cutInHalf(path);
    }
    std::filesystem::create_directories(dataRoot / "Data");
    picture("../Data/real.png", shapedPicture({800, 630}, kBody));
    const struct {
        const char* line;
        const char* why;
    } brokenLines[] = {
        {"MainWindowImage=missing.png", "its picture \"missing.png\" is not in the Skins folder"},
        {"ChatWindowImage=junk.png", "its picture \"junk.png\" is damaged or cut short"},
        {"MainWindowImage=cut.BMP", "its picture \"cut.BMP\" is damaged or cut short"},
        {"MainWindowImage=cut.PNG", "its picture \"cut.PNG\" is damaged or cut short"},
        {"ChatWindowImage=cut.JPEG", "its picture \"cut.JPEG\" is damaged or cut short"},
        {"SceneWindowImage=..\\Data\\real.png", "its picture \"..\\Data\\real.png\" lies outside the Skins folder"},
        {"ConsoleBorderImage=missing.png", "its picture \"missing.png\" is not in the Skins folder"},
        {"Console!ButtonActiveImage=cut.BMP", "its picture \"cut.BMP\" is damaged or cut short"},
        {"ConsolePauseButtonActiveImage=missing.png", "its picture \"missing.png\" is not in the Skins folder"},
        {"SceneWindowSliderRailImage=junk.png", "its picture \"junk.png\" is damaged or cut short"},
        {"SceneWindowSliderThumbImage=..\\Data\\real.png", "its picture \"..\\Data\\real.png\" lies outside the Skins folder"},
    };
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    ScenesPanel& panel = scenesPanel();
    auto& v = zv::programState();
    int skins = 0;
    for (const auto& broken : brokenLines) {
        SCOPED_TRACE(broken.line);
        const std::string name = "Orange" + std::to_string(++skins);
        plainSkin(name, kBody, std::string(broken.line) + "\r\nChatWindowZuvaTextX=77\r\n");
        v.currentSkinName = name;
        chatWindow().repliesBox->move(5, 5);
        presenter().shown.clear();
        panel.applySkin(name);
        ASSERT_EQ(presenter().shown.size(), 1u);
        EXPECT_EQ(presenter().shown[0].text,
                  "The skin \"" + name + "\" cannot be used: " + broken.why + ". The skin \"Zuva\" is shown in its place.");
        EXPECT_EQ(backgroundAt(main, {350, 264}), kOtherBody & 0xFFFFFF);
        EXPECT_EQ(backgroundAt(panel, {99, 300}), kOtherBody & 0xFFFFFF);
        EXPECT_EQ(backgroundAt(chatWindow(), {150, 100}), kOtherBody & 0xFFFFFF);
        EXPECT_EQ(chatWindow().repliesBox->x(), 5);  // nothing of the broken skin was applied
        EXPECT_EQ(v.currentSkinName, name);
        EXPECT_EQ(v.chosenSkinName, zv::kDefaultSkinName);
        EXPECT_FALSE(main.mask().contains(QPoint(5, 5)));
        // Asked for again, it gives way again, without a second word.
        panel.applySkin(name);
        EXPECT_EQ(presenter().shown.size(), 1u);
    }
    // Once mended, the skin applies and its name is the one kept.
    presenter().shown.clear();
    plainSkin("Orange", kBody, "ChatWindowZuvaTextX=77\r\n");
    panel.applySkin("Orange");
    EXPECT_EQ(backgroundAt(main, {350, 264}), kBody & 0xFFFFFF);
    EXPECT_EQ(chatWindow().repliesBox->x(), 77);
    EXPECT_EQ(v.currentSkinName, "Orange");
    EXPECT_TRUE(presenter().shown.empty());
}

// A skin file, or its main picture, that holds nothing to read (nothing at all, junk, zero bytes
// alone, a folder, a named pipe, a link to nothing) gives way to the default skin for this run: the
// user is told once which file and why, the start never waits on a pipe, and the settings keep the
// skin the user chose.
TEST_F(SkinEngineTest, ASkinFileWithNothingToReadIsToldAndTheChoiceIsKept) {
    namespace fs = std::filesystem;
    plainSkin(zv::kDefaultSkinName, kOtherBody);
    const auto folderInItsPlace = [](const fs::path& f) {
        fs::remove(f);
        fs::create_directories(f);
    };
    const auto pipeInItsPlace = [](const fs::path& f) {
        fs::remove(f);
        ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
    };
    const struct {
        const char* file;
        std::function<void(const fs::path&)> damage;
        const char* why;
    } cases[] = {
        {"Blue.skn", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, "its file Blue.skn is empty"},
        {"Blue.skn", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "\x01\x02\xff junk\r\n\x7f"; },
         "its file Blue.skn holds no skin (no line of a key and its value)"},
        {"Blue.skn", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, '\0'); },
         "its file Blue.skn cannot be read (Holds only zero bytes)"},
        {"Blue.skn", folderInItsPlace, "its file Blue.skn cannot be read (Is a directory)"},
        {"Blue.skn", pipeInItsPlace, "its file Blue.skn cannot be read (Is a named pipe, not a file)"},
        {"Blue.skn",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_symlink(f.parent_path() / "gone.skn", f);
         },
         "its file Blue.skn cannot be read (Is a link to "},
        {"Blue.skn",
         [](const fs::path& f) {
             std::string junk(3000, '\0');
             unsigned state = 94;
             for (char& c : junk) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
             std::ofstream(f, std::ios::binary) << junk;
         },
         "its file Blue.skn holds bytes that are no text"},
        {"Blue.skn",
         [](const fs::path& f) {
             std::string whole;
             zv::readWholeFile(f.string(), whole);
             std::ofstream(f, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2 + 1);
         },
         "its file Blue.skn ends in the middle of a line: it may have been cut short"},
        {"Blue-main.png", pipeInItsPlace, "its picture \"Blue-main.png\" cannot be read (Is a named pipe, not a file)"},
        {"Blue-main.png", folderInItsPlace, "its picture \"Blue-main.png\" cannot be read (Is a directory)"},
    };
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    auto& v = zv::programState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(dataRoot / "Skins" / "Blue.skn");
        fs::remove_all(dataRoot / "Skins" / "Blue-main.png");
        plainSkin("Blue", kBody);
        c.damage(dataRoot / "Skins" / c.file);
        v.currentSkinName = "Blue";
        v.chosenSkinName = "Blue";
        presenter().shown.clear();
        zvtest::MustEndWithin watch(std::chrono::seconds(120), c.why);
        scenesPanel().applySkin("Blue");
        ASSERT_EQ(presenter().shown.size(), 1u);
        EXPECT_EQ(presenter().shown[0].text.rfind(std::string("The skin \"Blue\" cannot be used: ") + c.why, 0), 0u)
            << presenter().shown[0].text;
        EXPECT_NE(presenter().shown[0].text.find("The skin \"Zuva\" is shown in its place."), std::string::npos);
        EXPECT_EQ(backgroundAt(main, {350, 264}), kOtherBody & 0xFFFFFF);
        EXPECT_EQ(v.currentSkinName, "Blue");
        EXPECT_EQ(zv::settingsValue(zv::buildSettingsText(v, zv::SettingsWindowValues{}), "Skin="), "Blue");
    }
}

// The top rows of a BMP are stored last: one cut short half decodes, its top black. The skin
// engine takes none of it.
TEST_F(SkinEngineTest, ACutShortBitmapIsNoPicture) {
    const auto path = dataRoot / "Skins" / "main.bmp";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(shapedPicture({800, 630}, kBody).save(QString::fromStdString(path.string()), "BMP"));
    EXPECT_EQ(zv::wholePicture(path.string()).size(), QSize(800, 630));
    cutInHalf(path);
    EXPECT_FALSE(QImage(QString::fromStdString(path.string())).isNull());  // what a plain load would show
    EXPECT_TRUE(zv::wholePicture(path.string()).isNull());
    EXPECT_TRUE(zv::wholePicture((dataRoot / "Skins" / "none.bmp").string()).isNull());
}

// An unknown name (a stored skin that is gone) shows the default skin, not the folder's first, and
// says so; a resize fits the skin on show. Without a usable default skin the other skins of the
// folder stand in, in name order.
TEST_F(SkinEngineTest, AnUnknownSkinShowsTheDefaultSkinAndSaysSo) {
    plainSkin("Amber", kBody);
    plainSkin(zv::kDefaultSkinName, kOtherBody);
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    ScenesPanel& panel = scenesPanel();
    auto& v = zv::programState();
    v.currentSkinName = "Gone";
    v.chosenSkinName = "Gone";
    panel.applySkin("Gone");
    EXPECT_EQ(backgroundAt(main, {350, 264}), kOtherBody & 0xFFFFFF);
    EXPECT_EQ(v.currentSkinName, "Gone");  // the stand-in is for this run: the settings keep the choice
    EXPECT_EQ(v.chosenSkinName, zv::kDefaultSkinName);
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].text,
              "The skin \"Gone\" cannot be used: there is no file Gone.skn in the Skins folder. The skin \"Zuva\" is shown "
              "in its place.");
    main.resize(400, 302);
    panel.refitSkinToWindowSize();
    EXPECT_EQ(main.palette().brush(QPalette::Window).texture().size(), QSize(400, 302));
    EXPECT_EQ(backgroundAt(main, {200, 151}), kOtherBody & 0xFFFFFF);
    EXPECT_FALSE(main.mask().contains(QPoint(10, 10)));

    std::filesystem::remove(dataRoot / "Skins" / (std::string(zv::kDefaultSkinName) + "-panel.png"));
    plainSkin("Cobalt", kOtherBody);
    main.resize(700, 528);
    presenter().shown.clear();
    panel.applySkin("Gone");
    EXPECT_EQ(backgroundAt(main, {350, 264}), kBody & 0xFFFFFF);  // Amber, the first by name
    EXPECT_EQ(v.chosenSkinName, "Amber");
    EXPECT_EQ(v.currentSkinName, "Gone");
    EXPECT_EQ(presenter().shown.size(), 0u);  // the user has heard of "Gone" already
}

TEST_F(SkinEngineTest, ABadSizeLeavesTheChatWindowsSizeAndAStrayIndexDoesNothing) {
    write("Skins/Odd.skn", "Skin=Odd\r\nChatWindowWidth=wide\r\nChatWindowHeight=40000\r\nChatWindowZuvaTextX=30\r\n");
    ChatWindow& chat = chatWindow();
    chat.resize(333, 222);
    ScenesPanel& panel = scenesPanel();
    panel.applySkin("Odd");
    EXPECT_EQ(chat.size(), QSize(333, 222));
    EXPECT_EQ(chat.repliesBox->x(), 30);
    EXPECT_EQ(presenter().shown.size(), 2u);

    presenter().shown.clear();
    auto& v = zv::programState();
    v.currentSkinName = "Before";
    ASSERT_EQ(panel.skinNames, std::vector<std::string>{"Odd"});
    panel.skinSlider->setValue(2);
    panel.onSkinSliderReleased();  // no second skin
    EXPECT_EQ(v.currentSkinName, "Before");
    EXPECT_TRUE(presenter().shown.empty());
    panel.skinSlider->setValue(1);
    panel.onSkinSliderReleased();
    EXPECT_EQ(v.currentSkinName, "Odd");
}

// A skin is only read: stray bytes in it keep every value after them, and the NUL inside a value
// or a number is no end of it.
TEST_F(SkinEngineTest, StrayBytesInASkinKeepEveryValueAfterThem) {
    const std::string nul(1, '\0');
    write("Skins/Odd.skn", "Skin=O" + nul + "dd\x01\r\n" + zvtest::kStrayBytes + "\r\nChatWindowZuvaTextX=3" + nul +
                               "0\r\nChatWindowWidth=310\r\nChatWindowHeight=200\r\n");
    ChatWindow& chat = chatWindow();
    chat.resize(333, 222);
    scenesPanel().applySkin("Odd");
    EXPECT_EQ(zv::programState().currentSkinName, "Odd\x01");
    EXPECT_EQ(chat.repliesBox->x(), 30);
    EXPECT_EQ(chat.size(), QSize(310, 200));
    EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
}

TEST_F(SkinEngineTest, ASkinnedWindowIsDraggedByItsPicture) {
    plainSkin("Blue", kBody);
    ScenesPanel& panel = scenesPanel();
    panel.applySkin("Blue");
    panel.move(100, 100);
    panel.show();
    QApplication::processEvents();
    const QPoint start = panel.pos();
    const QPoint grab(99, 490);  // on the picture, clear of the panel's controls
    auto send = [&panel](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, local, panel.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(&panel, &e);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(30, 12), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grab + QPoint(30, 12), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panel.pos(), start + QPoint(30, 12));
    send(QEvent::MouseMove, grab + QPoint(60, 60), Qt::NoButton, Qt::NoButton);  // released: no drag
    EXPECT_EQ(panel.pos(), start + QPoint(30, 12));
}

// A pick in the skin chooser applies that skin, sizes the main window from the window-size slider
// and fits the picked skin to it; after a scene applied its own skin, the chooser names that one and
// later refits keep to it: what the chooser names is what shows.
TEST_F(SkinEngineTest, TheSkinOnShowIsTheOneTheChooserNamesAndARefitReads) {
    plainSkin("Blue", kBody);
    plainSkin("Orange", kOtherBody);
    MainWindow& main = mainWindow();
    ScenesPanel& panel = scenesPanel();
    ASSERT_EQ(panel.skinChooser->count(), 2);
    panel.windowSizeSlider->setValue(530);
    panel.skinChooser->setCurrentIndex(1);
    panel.onSkinChosen();
    auto& v = zv::programState();
    EXPECT_EQ(v.chosenSkinName, "Orange");
    EXPECT_EQ(v.currentSkinName, "Orange");
    EXPECT_EQ(main.size(), QSize(530, 400));
    EXPECT_EQ(backgroundAt(main, {265, 200}), kOtherBody & 0xFFFFFF);
    EXPECT_EQ(main.palette().brush(QPalette::Window).texture().size(), QSize(530, 400));

    panel.applySkin("Blue");  // as a scene naming its own skin would
    EXPECT_EQ(v.currentSkinName, "Blue");
    // The chooser names the skin on show, and a refit keeps to it.
    EXPECT_EQ(v.chosenSkinName, "Blue");
    EXPECT_EQ(panel.skinChooser->currentText().toStdString(), "Blue");
    main.resize(600, 453);
    panel.refitSkinToWindowSize();
    EXPECT_EQ(backgroundAt(main, {300, 226}), kBody & 0xFFFFFF);
    EXPECT_FALSE(main.mask().contains(QPoint(10, 10)));
    EXPECT_TRUE(main.mask().contains(QPoint(300, 226)));
}

// What is typed into the skin chooser and confirmed (Enter, or the box left) is applied only when it
// names an offered skin; anything else is refused in words that quote it, and the box shows the
// skin in use again, never a text that is not what is in use.
TEST_F(SkinEngineTest, ATypedSkinNameIsChosenOnlyWhenTheListOffersItAndAnyOtherTextIsRefusedQuotingIt) {
    plainSkin("Blue", kBody);
    plainSkin("Orange", kOtherBody);
    ScenesPanel& panel = scenesPanel();
    panel.show();
    panel.skinChooser->setCurrentIndex(panel.skinChooser->findText("Blue"));
    panel.onSkinChosen();
    auto& v = zv::programState();
    ASSERT_EQ(v.chosenSkinName, "Blue");
    QLineEdit* box = panel.skinChooser->lineEdit();
    const auto typeAndConfirm = [&](const QString& typed, bool byEnter) {
        presenter().shown.clear();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        if (byEnter) QTest::keyClick(box, Qt::Key_Return);
        else box->clearFocus();
        QApplication::processEvents();
    };
    for (const bool byEnter : {true, false}) {
        for (const char* typed : {"../x", "Purple", "Skins/Blue"}) {
            SCOPED_TRACE(std::string(typed) + (byEnter ? " and Enter" : " and left"));
            typeAndConfirm(typed, byEnter);
            EXPECT_EQ(v.chosenSkinName, "Blue");
            EXPECT_EQ(v.currentSkinName, "Blue");
            EXPECT_EQ(panel.skinChooser->currentText(), "Blue");
            ASSERT_EQ(presenter().shown.size(), 1u);
            EXPECT_EQ(presenter().shown[0].text,
                      "There is no skin \"" + std::string(typed) +
                          "\" to choose: a skin is one of the names the list offers, the skin files in the Skins "
                          "folder. The skin in use stays Blue.");
        }
    }
    typeAndConfirm("orange", false);
    EXPECT_EQ(v.chosenSkinName, "Orange");
    EXPECT_EQ(v.currentSkinName, "Orange");
    EXPECT_EQ(panel.skinChooser->currentText(), "Orange");
    EXPECT_TRUE(presenter().shown.empty());
    typeAndConfirm("Blue", true);
    EXPECT_EQ(v.chosenSkinName, "Blue");
    EXPECT_EQ(panel.skinChooser->currentText(), "Blue");
    EXPECT_TRUE(presenter().shown.empty());
}

// A skin names its scene picture's size for one window size only: whatever the window's size, a
// skin applied by a choice or by a scene leaves the scene picture filling the place the window's
// size gives it, so the scene built there fits. A choice that resizes the window builds the scene
// again at the new place, and the skin chosen is the one left on show, over the scene's own.
TEST_F(SkinEngineTest, AChosenSkinLeavesTheScenePictureFillingTheWindowAtAnySize) {
    const std::string pictureSize = "MainPicWidth=607\r\nMainPicHeight=434\r\n";
    plainSkin("Blue", kBody, pictureSize);
    plainSkin("Orange", kOtherBody, pictureSize);
    QImage background(400, 286, QImage::Format_RGB32);
    background.fill(Qt::darkGreen);
    std::filesystem::create_directories(dataRoot / "Images");
    ASSERT_TRUE(background.save(QString::fromStdString((dataRoot / "Images" / "room.jpg").string()), "JPG"));
    write("Scenes/Own.scn", "BG=room;SkinAssoc=Blue;");
    auto& v = zv::programState();
    v.currentSceneName = "Own";
    v.startupDone = true;
    MainWindow& main = mainWindow();
    ScenesPanel& panel = scenesPanel();
    auto filling = [&main] { return zv::scenePicturePlace(main.width(), main.height(), main.contentsRect().width()); };

    panel.windowSizeSlider->setValue(640);
    panel.onWindowSizeReleased();  // the scene, with its own skin, built at the new size
    ASSERT_EQ(main.width(), 640);
    EXPECT_EQ(v.currentSkinName, "Blue");
    EXPECT_EQ(main.scenePicture->geometry(), filling());
    EXPECT_EQ(zv::currentScene().background.width(), main.scenePicture->width());

    panel.skinChooser->setCurrentIndex(panel.skinChooser->findText("Orange"));
    panel.onSkinChosen();
    EXPECT_EQ(v.currentSkinName, "Orange");
    EXPECT_EQ(main.scenePicture->geometry(), filling());
    EXPECT_EQ(zv::currentScene().background.width(), main.scenePicture->width());

    // The window no longer at the slider's size (as when it was cut to the screen): the choice
    // sizes it again, and the scene picture and the scene follow it.
    main.resize(700, 528);
    zv::placeScenePicture();
    zv::loadScene();
    ASSERT_EQ(v.currentSkinName, "Blue");
    EXPECT_EQ(panel.skinChooser->currentText(), "Blue");
    panel.skinChooser->setCurrentIndex(panel.skinChooser->findText("Orange"));
    panel.onSkinChosen();
    EXPECT_EQ(main.width(), 640);
    EXPECT_EQ(v.currentSkinName, "Orange");
    EXPECT_EQ(main.scenePicture->geometry(), filling());
    EXPECT_EQ(zv::currentScene().background.width(), main.scenePicture->width());
    EXPECT_EQ(panel.skinChooser->currentText(), "Orange");
}

// One release, one turn: the first tick turns the hue and locks the slider, the second frees it;
// touching the slider while the wait runs locks it and starts nothing.
TEST_F(SkinEngineTest, TheHueTimerTurnsOncePerRelease) {
    zv::Slider slider;
    int turns = 0;
    zv::HueTimer timer(&slider, [&turns] { ++turns; });
    timer.onHueSliderTouched();
    EXPECT_TRUE(slider.enabled());  // idle: touching changes nothing
    timer.onHueSliderReleased();
    EXPECT_TRUE(timer.waiting());
    timer.onHueSliderTouched();
    EXPECT_FALSE(slider.enabled());
    timer.onHueSliderReleased();  // no restart
    timer.onHueTick();
    EXPECT_EQ(turns, 1);
    EXPECT_FALSE(slider.enabled());
    EXPECT_TRUE(timer.waiting());
    timer.onHueTick();
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(slider.enabled());
    EXPECT_FALSE(timer.waiting());
}

// The bundled skins: every picture loads, each window picture lies in magenta, every click area a
// skin file lays on a window lands inside that window's shape, and the bundled settings start on
// the default skin.
TEST(BundledSkins, PicturesShapesAndPlaces) {
    const std::string skins = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/Skins/";
    for (const char* name : {"Zuva", "Ember"}) {
        SCOPED_TRACE(name);
        std::string skin;
        ASSERT_TRUE(zv::readWholeFile(skins + name + ".skn", skin));
        EXPECT_EQ(zv::skinValue(skin, "Skin="), name);
        auto load = [&](const char* key) {
            auto file = zv::skinValue(skin, key);
            EXPECT_TRUE(file) << key;
            QImage image(QString::fromStdString(skins + file.value_or("")));
            EXPECT_FALSE(image.isNull()) << key;
            return image;
        };
        struct Area {
            const char* picture;
            const char* prefix;
        };
        const Area areas[] = {
            {"MainWindowImage=", "MainWindowMenu"}, {"MainWindowImage=", "MainWindowMinimizeButton"},
            {"MainWindowImage=", "MainWindowExitButton"}, {"ChatWindowImage=", "ChatWindowMinimizeButton"},
            {"ChatWindowImage=", "ChatWindowExitButton"}, {"ChatWindowImage=", "ChatWindowZuvaText"},
            {"ChatWindowImage=", "ChatWindowUserText"}, {"SceneWindowImage=", "SceneWindowListBox"},
            {"SceneWindowImage=", "SceneWindowPropertiesButton"}, {"SceneWindowImage=", "SceneWindowExitButton"},
        };
        for (const Area& a : areas) {
            SCOPED_TRACE(a.prefix);
            const QImage image = load(a.picture);
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, zv::kMaskColor);
            const std::string p = a.prefix;
            const QRect r(int(zv::skinNumber(*zv::skinValue(skin, p + "X="))), int(zv::skinNumber(*zv::skinValue(skin, p + "Y="))),
                          int(zv::skinNumber(*zv::skinValue(skin, p + "Width="))), int(zv::skinNumber(*zv::skinValue(skin, p + "Height="))));
            for (QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
                ASSERT_TRUE(image.rect().contains(corner));
                EXPECT_NE(image.pixel(corner) & 0xFFFFFF, zv::kMaskColor);
            }
        }
        for (const char* key : {"ConsoleBorderImage=", "Console!ButtonActiveImage=", "ConsolePauseButtonActiveImage=",
                                "SceneWindowSliderRailImage=", "SceneWindowSliderThumbImage="})
            load(key);
    }
    std::string settings;
    ASSERT_TRUE(zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/Data/Settings.dat", settings));
    EXPECT_EQ(zv::settingsValue(settings, "Skin="), "Zuva");
}

}  // namespace

TEST_F(SkinEngineTest, ResumingIdleTalkLeavesASkinnedPauseButtonWithoutACaption) {
    plainSkin("Blue", kBody);
    MainWindow& main = mainWindow();
    main.show();
    zv::chat::ChatTurn& turn = zv::chat::chatTurn();
    turn.onIdleTalkPauseClicked();
    turn.onIdleTalkPauseClicked();
    EXPECT_EQ(main.idleTalkPausePicture->text().toStdString(), kPauseCaption) << "unskinned, the caption returns";

    scenesPanel().applySkin("Blue");
    ASSERT_TRUE(main.idleTalkPausePicture->text().isEmpty());
    turn.onIdleTalkPauseClicked();
    turn.onIdleTalkPauseClicked();
    EXPECT_TRUE(main.idleTalkPausePicture->text().isEmpty());
    EXPECT_FALSE(turn.conversation().idleTalkPaused);
}

// A skin whose panel picture is missing moves none of the panel's controls onto the captions of its
// own layout: no two controls the panel shows overlap. A skin on show whose files went away keeps
// fitting its picture and outline to the window's size.
TEST_F(SkinEngineTest, AnUnusableSkinLeavesNoControlOverAnotherAndTheSkinOnShowKeepsFitting) {
    write("Skins/Broken.skn",
          "Skin=Broken\r\nSceneWindowImage=missing.png\r\nSceneWindowHueSliderX=40\r\nSceneWindowHueSliderY=262\r\n"
          "SceneWindowSoundCheckX=16\r\nSceneWindowSoundCheckY=340\r\nSceneWindowAltCheckX=16\r\nSceneWindowAltCheckY=364\r\n"
          "SceneWindowTrigCheckX=16\r\nSceneWindowTrigCheckY=388\r\nSceneWindowPropertiesButtonX=14\r\n"
          "SceneWindowPropertiesButtonY=418\r\nSceneWindowPropertiesButtonWidth=170\r\n");
    ScenesPanel& panel = scenesPanel();
    panel.applySkin("Broken");
    std::vector<QWidget*> shown;
    for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&panel)) shown.push_back(child);
    ASSERT_GT(shown.size(), 10u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->metaObject()->className() << " " << zv::fromQt(shown[i]->property("text").toString()) << " and "
                << shown[j]->metaObject()->className() << " " << zv::fromQt(shown[j]->property("text").toString());

    plainSkin("Blue", kBody);
    MainWindow& main = mainWindow();
    main.resize(700, 528);
    panel.applySkin("Blue");
    std::filesystem::remove_all(dataRoot / "Skins");
    main.resize(500, 377);
    presenter().shown.clear();
    panel.refitSkinToWindowSize();
    EXPECT_TRUE(presenter().shown.empty());
    EXPECT_EQ(main.palette().brush(QPalette::Window).texture().size(), QSize(500, 377));
    EXPECT_TRUE(main.mask().contains(QPoint(60, 45)));    // inside the new outline only
    EXPECT_FALSE(main.mask().contains(QPoint(480, 360)));  // inside the old outline only
    EXPECT_EQ(backgroundAt(main, {250, 188}), kBody & 0xFFFFFF);
}
