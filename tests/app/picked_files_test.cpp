// Every place where the user picks a file to load (a file dialog, or a list of the files of a
// folder) driven through a file that cannot be read: 3,000 random bytes, and a file without read
// permission. The file is told, naming it, and nothing changes: what was in use stays in use and
// in what the program saves. The places are found from the program's sources as well, so a place
// added later without its row here fails.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "3d/dream/dream_options_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/recording_engine.h"
#include "3d/head/face_editor_window.h"
#include "3d/head/face_profiles.h"
#include "3d/shared/three_d_state.h"
#include "3d/head_fixtures.h"
#include "balls/magic_ball_window.h"
#include "balls/magic_balls.h"
#include "controls/picture_button.h"
#include "personality/related_words_window.h"
#include "platform/sound.h"
#include "personality/personality_state.h"
#include "shell/main_window.h"
#include "shell/three_d_views_wiring.h"
#include "web/read_text_window.h"
#include "world/level_editor_fixture.h"
#include "support/permission_override.h"
#include "windows_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string randomBytes() {
    std::mt19937 random(86);
    std::string bytes(3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string fileBytes(const std::string& path) {
    std::string text;
    zv::readWholeFile(path, text);
    return text;
}

// One place: where its damaged file lies, what it has in use (and saves) as text, and the pick.
class PickPlace {
public:
    virtual ~PickPlace() = default;
    virtual std::string damagedFile() = 0;
    virtual std::string inUse() = 0;
    virtual void pick() = 0;
    // What the place told beside the program's messages (the level's world tells its own way).
    virtual std::vector<std::string> toldElsewhere() { return {}; }
};

// ---- the talking head's editor: Load Background, and LOAD of a profile naming such a picture

std::string pickedForTests;
std::string pickedPicture() { return pickedForTests; }

class HeadPlace : public PickPlace {
public:
    explicit HeadPlace(bool throughProfile) : throughProfile_(throughProfile) {
        rig_.start(StartingView::Head);
        rig_.engine.setMessageSink([](const std::string& m) { zv::showMessage(m); });
        target_ = zv::face::headEditorTarget([this]() -> zv::three_d::FaceAvatar& { return rig_.face; },
                                             []() -> zv::three_d::FaceSliders& { return faceEditorWindow(); });
        zv::face::setFaceEditorTargetForTests(target_.get());
        zv::face::setFacePictureChooserForTests(pickedPicture);
        pickedForTests = damagedFile();
        if (throughProfile_) {
            // A profile like the look in use, but for its background.
            std::string why;
            EXPECT_TRUE(zv::three_d::saveFaceProfile(rig_.face, faceEditorWindow(), "Sunny", why)) << why;
            std::string text = rig_.data.read("3DMedia/Data/Profiles/Sunny.3p1");
            const std::size_t at = text.find("Background=");
            text = text.substr(0, at) + "Background=" + damagedFile() + "\r\n\r\n";
            rig_.data.write("3DMedia/Data/Profiles/Sunny.3p1", text);
        }
    }
    ~HeadPlace() override {
        zv::face::setFaceEditorTargetForTests(nullptr);
        zv::face::setFacePictureChooserForTests(nullptr);
    }
    std::string damagedFile() override { return rig_.data.root() + "Pictures/sunset.jpg"; }
    // The picture behind the head, and what the next start reads of it.
    std::string inUse() override {
        std::string why;
        EXPECT_TRUE(zv::three_d::saveFaceProfile(rig_.face, faceEditorWindow(), "LastRun", why)) << why;
        return rig_.face.look().backgroundPicture + " | texture " + std::to_string(rig_.face.background()) + " | " +
               rig_.data.read("3DMedia/Data/Profiles/LastRun.3p1");
    }
    void pick() override {
        FaceEditorWindow& w = faceEditorWindow();
        if (!throughProfile_) return w.onBackgroundClicked();
        // Saved after the list was filled: listed as a save through the window lists it.
        if (w.profileList->findItems("Sunny", Qt::MatchExactly).isEmpty()) w.profileList->addItem("Sunny");
        for (int row = 0; row < w.profileList->count(); ++row)
            if (w.profileList->item(row)->text() == "Sunny") w.profileList->setCurrentRow(row);
        w.onLoadClicked();
    }

private:
    bool throughProfile_;
    zvtest::HeadRig rig_;
    std::unique_ptr<zv::face::FaceEditorTarget> target_;
};

// ---- the Dream Portal's background

class DreamDialogs : public zv::dream::DreamOptionsDialogs {
public:
    std::string picture;
    std::optional<zv::dream::FontChoice> chooseFont(const zv::DreamFontSpec&) override { return std::nullopt; }
    std::string choosePicture(const std::string&) override { return picture; }
};

class DreamPlace : public PickPlace {
public:
    explicit DreamPlace(fs::path root) : root_(std::move(root)) {
        resetThreeDStateForTests();
        zv::dream::setDreamOptionsDialogsForTests(&dialogs_);
        const std::string good = (root_ / "good.bmp").string();
        QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(good));
        dialogs_.picture = good;
        dreamOptionsWindow().onChangeBackgroundClicked();
        dialogs_.picture = damagedFile();
    }
    ~DreamPlace() override { zv::dream::setDreamOptionsDialogsForTests(nullptr); }
    std::string damagedFile() override { return (root_ / "night.jpg").string(); }
    std::string inUse() override {
        return zv::programState().dreamBackgroundPath + " | texture " + std::to_string(threeDState().dreamBackground);
    }
    void pick() override { dreamOptionsWindow().onChangeBackgroundClicked(); }

private:
    fs::path root_;
    DreamDialogs dialogs_;
};

// ---- the room's level editor: maps, sky, grass pictures and models of the Levels folder

class LevelPlace : public PickPlace {
public:
    LevelPlace(std::string file, std::function<void(zv::world::LevelEditor&)> act, bool withoutGrass = false)
        : file_(std::move(file)), act_(std::move(act)) {
        zvtest::world::writeLevelsFolder(folder_.path(), withoutGrass ? levelWithoutGrass() : zvtest::world::levelText());
        loaded_ = std::make_unique<zvtest::world::LoadedEditor>(engine_, folder_.path(), worldMessages_);
        // The engine tells what it refuses in a message, as the program's does.
        engine_.setMessageSink([](const std::string& m) { zv::showMessage(m); });
        loaded_->editor->populate();
    }
    std::string damagedFile() override { return folder_.file(file_); }
    std::string inUse() override {
        zv::world::LevelWorld& w = loaded_->world;
        std::string use = fileBytes(folder_.file("Sanctuary.lvl"));
        for (std::string_view work : {zv::world::kHeightMapWorkFile, zv::world::kColorMapWorkFile,
                                      zv::world::kGrassPlaceWorkFile})
            use += " | " + std::to_string(std::hash<std::string>{}(fileBytes(folder_.file(std::string(work)))));
        return use + " | " + w.grassBladeFile + " " + w.grassPlaceImage + " " + std::to_string(w.grassCount) +
               " | objects " + std::to_string(w.placedObjectList().size()) + " | grass " +
               std::to_string(engine_.textureByName("grass")) + " " + std::to_string(w.grassPlaceTexture()) +
               " | sky " + std::to_string(w.skyTexture()) + " | grass on " + std::to_string(w.grassOn());
    }
    void pick() override {
        worldMessages_.clear();
        loaded_->view.chooserAnswers = {damagedFile()};
        act_(*loaded_->editor);
    }
    std::vector<std::string> toldElsewhere() override { return worldMessages_; }

private:
    static std::string levelWithoutGrass() {
        std::string text = zvtest::world::levelText();
        const std::size_t from = text.find("#grasstexture=");
        const std::size_t to = text.find("//Meshes");
        return text.substr(0, from) + text.substr(to);
    }
    zvtest::TempFolder folder_;
    zv::three_d::RecordingEngine3D engine_;
    std::vector<std::string> worldMessages_;
    std::unique_ptr<zvtest::world::LoadedEditor> loaded_;
    std::string file_;
    std::function<void(zv::world::LevelEditor&)> act_;
};

// ---- the magic balls' pictures and sounds, chosen from the lists of their folders

class BallPlace : public PickPlace {
public:
    BallPlace(fs::path root, bool sound) : root_(std::move(root)), sound_(sound) {
        mainWindow();
        fs::create_directories(fs::path(damagedFile()).parent_path());
        // Both files are there when the window lists its folders; the first reads.
        for (const char* name : {"Bell", "Drum"}) {
            const fs::path file = root_ / (sound_ ? "Sounds/MagicBall" : "Images/MagicBall") / (std::string(name) + (sound_ ? ".wav" : ".bmp"));
            if (sound_) {
                std::ofstream(file, std::ios::binary) << zv::sound::monoWave(std::vector<int16_t>(64, 0), 22050);
            } else {
                QImage bell(30, 20, QImage::Format_RGB32);
                bell.fill(Qt::darkBlue);
                bell.save(QString::fromStdString(file.string()), "BMP");
            }
        }
        MagicBallWindow& w = magicBallWindow();
        choose("Bell");
        sound_ ? w.onSetSoundClicked(1) : w.onSetPictureClicked(1);
    }
    std::string damagedFile() override {
        return (root_ / (sound_ ? "Sounds/MagicBall/Drum.wav" : "Images/MagicBall/Drum.bmp")).string();
    }
    std::string inUse() override {
        const QImage& picture = mainWindow().ballButtons[0]->picture();
        return zv::magicBalls().soundNames[0] + " | " + std::to_string(picture.width()) + "x" +
               std::to_string(picture.height()) + " " + std::to_string(picture.isNull() ? 0 : picture.pixel(0, 0));
    }
    void pick() override {
        choose("Drum");
        MagicBallWindow& w = magicBallWindow();
        sound_ ? w.onSetSoundClicked(1) : w.onSetPictureClicked(1);
    }

private:
    void choose(const QString& name) {
        MagicBallWindow& w = magicBallWindow();
        QListWidget* list = sound_ ? w.soundList : w.pictureList;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == name) list->setCurrentRow(row);
        ASSERT_EQ(list->currentItem() ? list->currentItem()->text() : QString(), name);
    }
    fs::path root_;
    bool sound_;
};

// ---- text files: Read Text File's Add, and the related words' Load Excel

class TextPlace : public PickPlace {
public:
    TextPlace(fs::path root, bool relatedWords) : root_(std::move(root)), relatedWords_(relatedWords) {
        if (relatedWords_) {
            saved_ = RelatedWordsWindow::openFileChooser();
            RelatedWordsWindow::openFileChooser() = [this] { return damagedFile(); };
        } else {
            savedText_ = ReadTextWindow::textFileChooser();
            ReadTextWindow::textFileChooser() = [this] { return QString::fromStdString(damagedFile()); };
        }
    }
    ~TextPlace() override {
        if (relatedWords_) RelatedWordsWindow::openFileChooser() = saved_;
        else ReadTextWindow::textFileChooser() = savedText_;
    }
    std::string damagedFile() override { return (root_ / (relatedWords_ ? "words.csv" : "story.txt")).string(); }
    std::string inUse() override {
        if (relatedWords_) return relatedWords() + " | " + fileBytes((root_ / "Data").string());
        std::string rows;
        for (int row = 0; row < readTextWindow().fileList->count(); ++row)
            rows += readTextWindow().fileList->item(row)->text().toStdString() + ";";
        return rows + " | " + std::to_string(fs::exists(root_ / "TextFiles/story.txt"));
    }
    void pick() override {
        if (relatedWords_) relatedWordsWindow().onImportClicked();
        else readTextWindow().onAddClicked();
    }

private:
    static std::string& relatedWords() { return zv::personalityTexts().relatedWordsText; }
    fs::path root_;
    bool relatedWords_;
    std::function<std::string()> saved_;
    std::function<QString()> savedText_;
};

enum class Damage { RandomBytes, NoReadPermission };

struct PlaceRow {
    const char* name;    // as the user finds it
    const char* source;  // where the program asks for the file, under app/
    bool textFile;       // a text file: only one that cannot be read at all is refused
    std::function<std::unique_ptr<PickPlace>(const fs::path& dataRoot)> make;
};

using zv::world::LevelEditor;

std::vector<PlaceRow> placeRows() {
    auto level = [](std::string file, std::function<void(LevelEditor&)> act, bool withoutGrass = false) {
        return [=](const fs::path&) -> std::unique_ptr<PickPlace> {
            return std::make_unique<LevelPlace>(file, act, withoutGrass);
        };
    };
    return {
        {"Avatar Room: Load Background", "3d/head/face_editor_window.cpp", false,
         [](const fs::path&) { return std::make_unique<HeadPlace>(false); }},
        {"Avatar Room: LOAD a profile whose background is that file", "3d/head/face_editor_window.cpp", false,
         [](const fs::path&) { return std::make_unique<HeadPlace>(true); }},
        {"Dream Portal: Change Background", "3d/dream/dream_options_window.cpp", false,
         [](const fs::path& root) { return std::make_unique<DreamPlace>(root); }},
        {"Level editor: Load HeightMap", "3d/world/level_editor_pages.cpp", false,
         level("junk.bmp", [](LevelEditor& e) { e.landscape().loadHeightMap(); })},
        {"Level editor: Load ColorMap", "3d/world/level_editor_pages.cpp", false,
         level("junk.jpg", [](LevelEditor& e) { e.landscape().loadColorMap(); })},
        {"Level editor: Load Sky Texture", "3d/world/level_editor_pages.cpp", false,
         level("junk.jpg", [](LevelEditor& e) { e.landscape().loadSkyTexture(); })},
        {"Level editor: Load Grass Placement Texture", "3d/world/level_editor_pages.cpp", false,
         level("junk.bmp", [](LevelEditor& e) { e.landscape().loadGrassPlacement(); })},
        {"Level editor: Load Grass Blade Texture", "3d/world/level_editor_pages.cpp", false,
         level("junk.dds", [](LevelEditor& e) { e.landscape().loadGrassBlade(); })},
        {"Level editor: Populate Grass Automatically", "3d/world/level_editor_pages.cpp", false,
         level("junk.bmp", [](LevelEditor& e) { e.landscape().grassBoxChanged(true); }, true)},
        {"Level editor: Load Object As Mesh", "3d/world/object_panel.cpp", false,
         level("junk.x", [](LevelEditor& e) { e.objects().loadAsMesh("junk.x"); })},
        {"Magic Ball: a ball's picture", "balls/magic_ball_window.cpp", false,
         [](const fs::path& root) { return std::make_unique<BallPlace>(root, false); }},
        {"Magic Ball: a ball's sound", "balls/magic_ball_window.cpp", false,
         [](const fs::path& root) { return std::make_unique<BallPlace>(root, true); }},
        {"Read Text File: Add", "web/read_text_window.cpp", true,
         [](const fs::path& root) { return std::make_unique<TextPlace>(root, false); }},
        {"Related words: Load Excel", "personality/related_words_window.cpp", true,
         [](const fs::path& root) { return std::make_unique<TextPlace>(root, true); }},
    };
}

class PickedFilesTest : public zvtest::WindowsTest {
protected:
    void TearDown() override {
        zvtest::WindowsTest::TearDown();
        resetThreeDStateForTests();
    }
};

TEST_F(PickedFilesTest, AFileThePlaceCannotReadIsToldAndChangesNothing) {
    const std::string junk = randomBytes();
    for (const PlaceRow& row : placeRows()) {
        for (Damage damage : {Damage::RandomBytes, Damage::NoReadPermission}) {
            if (row.textFile && damage == Damage::RandomBytes) continue;  // random bytes are a text too
            SCOPED_TRACE(std::string(row.name) + (damage == Damage::RandomBytes ? ", random bytes" : ", no read permission"));
            TearDown();
            SetUp();
            std::unique_ptr<PickPlace> place = row.make(dataRoot);
            const std::string before = place->inUse();
            const std::string file = place->damagedFile();
            fs::create_directories(fs::path(file).parent_path());
            std::ofstream(file, std::ios::binary) << (damage == Damage::RandomBytes ? junk : "words=sayings\r\n");
            if (damage == Damage::NoReadPermission) ::chmod(file.c_str(), 0);
            presenter().shown.clear();
            {
                zvtest::WithoutPermissionOverride asAUser;
                place->pick();
            }
            const std::string name = fs::path(file).filename().string();
            std::vector<std::string> told = place->toldElsewhere();
            for (const auto& m : presenter().shown) told.push_back(m.text);
            int naming = 0;
            for (const std::string& text : told) naming += text.find(name) != std::string::npos;
            EXPECT_GE(naming, 1) << (told.empty() ? std::string("nothing told") : told[0]);
            EXPECT_EQ(place->inUse(), before);
            ::chmod(file.c_str(), 0644);
        }
    }
}

// The places of the table are those the program has: every source that opens a file dialog to
// load, or lists a folder's pictures or sounds for the user to pick, has a row.
TEST(PickedFilesPlaces, EveryPlaceThatAsksForAFileToLoadHasARow) {
    std::set<std::string> rows;
    for (const PlaceRow& row : placeRows()) rows.insert(row.source);
    const fs::path app = fs::path(QT_TESTCASE_SOURCEDIR) / ".." / ".." / "app";
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(app)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = fileBytes(entry.path().string());
        bool asks = text.find("getOpenFileName") != std::string::npos || text.find("AcceptOpen") != std::string::npos;
        // A list of a folder's pictures or sounds.
        std::istringstream lines(text);
        for (std::string line; !asks && std::getline(lines, line);) {
            if (line.find("listedNames(\"") == std::string::npos) continue;
            for (const char* kind : {"\".bmp\"", "\".jpg\"", "\".png\"", "\".wav\""})
                asks = asks || line.find(kind) != std::string::npos;
        }
        if (asks) found.insert(fs::relative(entry.path(), app).string());
    }
    EXPECT_FALSE(found.empty());
    for (const std::string& source : found) EXPECT_TRUE(rows.count(source)) << source << " asks for a file and has no row";
}

}  // namespace
