// The scene loader over recorders of its neighbours: the order of its steps, what each key sets,
// what a scene without a key keeps, a missing or broken scene file, and names that would leave their
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <fstream>

#include "../support/program_reset.h"
#include "scene_fakes.h"
#include "scenes/scene_loader.h"

namespace {

using scenetest::PictureFolder;
using zv::SceneBox;
using zv::SceneFileRead;

// Runs the real loader on scene files in a temporary folder and records what it asks of its
// neighbours. The panel and neighbour doubles write to one shared CallLog, so the order of calls
// across both can be compared as a single list. The fixture owns the state that the loader
// changes, and its load() clears the log and builds a new loader each time. What one scene leaves
// for the next is therefore seen in the fixture's members, and several tests load a full scene
// first to have something to keep or lose.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0) found.push_back(c);
        return found;
    }
};

// Turns each call into a line of text in the shared log, with its argument, so a test checks order
// and values at once.
class RecordingPanel final : public zv::ScenePanelControls {
public:
    explicit RecordingPanel(CallLog& log) : log_(log) {}
    void untickAlternatePicture() override { log_.add("untick alternate"); }
    void enableAlternatePicture(bool enabled) override { log_.add(enabled ? "alternate on" : "alternate off"); }
    void applySkin(const std::string& skinName) override { log_.add("skin " + skinName); }
    void setHue(int hue) override { log_.add("hue " + std::to_string(hue)); }

private:
    CallLog& log_;
};

// Besides logging, it answers the loader's questions about personalities from the maps and names a
// test sets up.
class RecordingNeighbours final : public zv::SceneLoadNeighbours {
public:
    explicit RecordingNeighbours(CallLog& log) : log_(log) {}
    // Changed by usePersonality, so a later load in the same test sees the new name unless the
    // test sets it back.
    std::string inUse = "Ada";
    std::map<std::string, zv::MemoryFile> memories;  // any other name: no memory file
    // What the trigger section was handed.
    double sectionScale = 0;
    std::string sectionText;

    void stopSounds() override { log_.add("stop sounds"); }
    void resetSoundPlay() override { log_.add("reset sound play"); }
    void resetTriggerPicture() override { log_.add("reset trigger"); }
    void resetMiscAnimations() override { log_.add("reset misc"); }
    void resetMainAnimation() override { log_.add("reset main"); }
    void loadTriggerPicture(const zv::SceneSection& section) override {
        log_.add("trigger section");
        // Taken during the call, because the scale at this step is what shows that the backgrounds
        // were measured before the trigger section ran.
        sectionScale = section.frames.measures().scale();
        sectionText = std::string(section.text);
    }
    void loadMiscAnimations(const zv::SceneSection&) override { log_.add("misc section"); }
    void loadMainAnimation(const zv::SceneSection&) override { log_.add("main section"); }
    std::string personalityInUse() override { return inUse; }
    zv::MemoryFile personalityMemory(const std::string& name) override {
        log_.add("memory " + name);
        // Looking up an unknown name adds a default MemoryFile, which the loader reports as a
        // missing personality file.
        return memories[name];
    }
    void usePersonality(const std::string& name, const std::string& memoryText) override {
        log_.add("use " + name + ": " + memoryText);
        inUse = name;
    }
    void showMessage(const std::string& text) override { log_.add("message " + text); }
    void checkSound(const std::string& path) override { log_.add("check sound " + path); }

private:
    CallLog& log_;
};

// Mixes good entries with awkward ones: a loop flag in another case, a Sound2 that climbs out of
// its folder, a rarity for a Sound3 that is not named, and Idea10Trig, which begins like
// Idea1Trig.
constexpr const char* kFullScene =
    "LoveTrig=1;EgoTrig=0;Idea10Trig=1;\r\n"
    "Associated=Bea;\r\n"
    "VoiceVers=5;Voice=2;\r\n"
    "BG=park.jpg;NI=Alt\\night.bmp;\r\n"
    "NewsX=12;NewsY=-34;\r\n"
    "ZM=talk01.bmp;ZMx=400;ZMy=500;\r\n"
    "TP=t01.bmp;\r\n"
    "Sound1=rain.wav;sound1loop=TRUE;Sound1LoopDelay=3;Sound1R=9;Sound2=..\\..\\x.wav;Sound3R=4;\r\n"
    "SkinAssoc=Blue;SkinHue=40;\r\n";

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the PictureFolder, whose constructor puts its own path into the program
        // state; that path has to be the one that stays.
        zvtest::resetProgramForTests();
        folder = std::make_unique<PictureFolder>();
        // The 7 is a mark in mouthShapeMode, which lets tests see whether a load has written to
        // it.
        voice = {0, 7, 0};
        // The width of 700 sets the scales: 0.5 for the 1400 pixel park and 0.7 for the 1000 pixel
        // night picture.
        boxes[SceneBox::Scene].place = QRect(30, 40, 700, 500);
        // Has a size of its own so that a test can see NewsX and NewsY move the box without
        // resizing it.
        boxes[SceneBox::News].place = QRect(0, 0, 243, 171);
        neighbours.memories["Bea"] = {zv::FileRead::Done, "Bea speaks.", {}, {}};
        folder->writeFrames("talk", 1, 1, 7, {100, 60});
        QImage park = PictureFolder::solid({1400, 1120}, qRgb(0, 128, 0));
        park.save(QString::fromStdString(folder->root() + "/Images/park.jpg"), "JPG");
        folder->write("Alt/night.bmp", PictureFolder::solid({1000, 800}, qRgb(0, 0, 64)));
    }

    // Written as binary so that the line ends reach the loader exactly as the test gives them.
    void writeScene(const std::string& name, const std::string& text) {
        QDir().mkpath(QString::fromStdString(folder->root() + "/Scenes"));
        std::ofstream(folder->root() + "/Scenes/" + name + ".scn", std::ios::binary) << text;
    }
    // The log holds the calls of one load only, while folder->reads keeps growing over a test. As
    // the loader is new each time, anything remembered between loads must live outside it.
    SceneFileRead load(const std::string& name) {
        log.calls.clear();
        zv::SceneLoader loader({scene, sounds, voice, face, timers, boxes, panel, neighbours, folder->reader()});
        return loader.load(name);
    }

    std::unique_ptr<PictureFolder> folder;
    // Declared ahead of panel and neighbours, which take a reference to it when they are built.
    CallLog log;
    zv::CurrentScene scene;
    zv::SceneSounds sounds;
    zv::VoiceSetting voice;
    zv::speech::FaceState face;
    scenetest::RecordingTimers timers;
    scenetest::RecordingBoxes boxes;
    RecordingPanel panel{log};
    RecordingNeighbours neighbours{log};
};

TEST_F(SceneLoaderTest, TheStepsRunInTheirFixedOrderAndTakeTheScenesValues) {
    writeScene("Full", kFullScene);
    // Shown beforehand, since a box that was hidden from the start would prove nothing about the
    // load hiding it.
    boxes[SceneBox::UserBlink].visible = true;
    boxes[SceneBox::Misc].visible = true;
    EXPECT_EQ(load("Full"), SceneFileRead::Read);
    // The alternate picture is switched off first and on again only once the scene is found to
    // name one, hence both calls. Sound2 was refused, so only rain.wav is checked.
    EXPECT_EQ(log.calls, (std::vector<std::string>{
                             "stop sounds", "reset sound play", "reset trigger", "reset misc", "reset main",
                             "untick alternate", "memory Bea", "use Bea: Bea speaks.", "alternate off",
                             "alternate on", "trigger section", "misc section", "main section",
                             "check sound " + folder->root() + "/Sounds/rain.wav", "skin Blue", "hue 40"}));
    EXPECT_EQ(scene.text, kFullScene);
    EXPECT_EQ(neighbours.sectionText, kFullScene);

    // The overlay boxes are hidden at every load; a set shows its own.
    EXPECT_FALSE(boxes[SceneBox::UserBlink].visible);
    EXPECT_FALSE(boxes[SceneBox::Misc].visible);
    EXPECT_TRUE(boxes[SceneBox::CharacterMouth].visible);

    // The alternate picture is measured after the background: its 1000 pixels give the scale.
    EXPECT_DOUBLE_EQ(neighbours.sectionScale, 0.7);
    // 400 and 500 times 0.7 give 280 and 350, counted from the scene box's corner at 30, 40. The
    // frame of 100 by 60 scales to 70 by 42, and the box is one less each way.
    EXPECT_EQ(boxes[SceneBox::CharacterMouth].place, QRect(30 + 280, 40 + 350, 69, 41));
    // Scaled to the box's width with its proportion kept: 1400 by 1120 becomes 700 by 560, which
    // is taller than the 500 rows of the box.
    EXPECT_EQ(scene.background.size(), QSize(700, 560));
    EXPECT_EQ(boxes[SceneBox::Scene].picture, scene.background);
    EXPECT_EQ(scene.alternate.size(), QSize(700, 560));
    EXPECT_EQ(scene.backgroundPath, folder->root() + "/Images/park.jpg");
    EXPECT_EQ(scene.altBackgroundPath, folder->root() + "/Images/Alt/night.bmp");
    EXPECT_TRUE(scene.altPictureAvailable);

    EXPECT_TRUE(scene.loveTrigger);
    EXPECT_FALSE(scene.egoTrigger);
    EXPECT_FALSE(scene.libidoTrigger);
    // Triggers count from 1 in the file and from 0 here, so Idea10 is index 9.
    EXPECT_TRUE(scene.ideaTriggers[9]);
    EXPECT_FALSE(scene.ideaTriggers[0]);  // "Idea10Trig=1" is no "Idea1Trig=1"

    EXPECT_EQ(voice.speechInterface, 5);
    // With VoiceVers=5 the Voice number goes here, and the 7 in mouthShapeMode stays untouched.
    EXPECT_EQ(voice.visemeVoicePosition, 2);
    EXPECT_EQ(voice.mouthShapeMode, 7);
    EXPECT_EQ(boxes[SceneBox::News].place, QRect(12, -34, 243, 171));  // main-window pixels, not scaled

    EXPECT_EQ(sounds.sound1, "rain.wav");
    // The flag is found although the scene spells it "sound1loop=TRUE".
    EXPECT_TRUE(sounds.sound1Loop);
    EXPECT_FALSE(sounds.sound1PauseForTalk);
    EXPECT_EQ(sounds.sound1LoopDelay, 3);
    EXPECT_EQ(sounds.sound1Rarity, 9);
    EXPECT_EQ(sounds.sound2, "");  // it would leave the Sounds folder
    // Read although the scene names no Sound3.
    EXPECT_EQ(sounds.sound3Rarity, 4);
    EXPECT_TRUE(scene.hasPersonality);
    EXPECT_TRUE(scene.hasSkin);
    EXPECT_FALSE(scene.userMouthPresent);
}

TEST_F(SceneLoaderTest, WhatASceneDoesNotNameKeepsItsValue) {
    writeScene("Full", kFullScene);
    // Nearly every entry is unusable: words where numbers belong, a hue above the limit, a key in
    // the wrong case. Only VoiceVers=4 can take effect.
    writeScene("Bare", "VoiceVers=4;Voice=two;NewsX=abc;Sound1R=x;SkinHue=101;zm=talk01.bmp;");
    load("Full");
    const QImage background = scene.background;
    // Counting the changes also catches the same picture being set again, which comparing pictures
    // would miss.
    const int scenePictures = boxes[SceneBox::Scene].pictureChanges;

    EXPECT_EQ(load("Bare"), SceneFileRead::Read);
    // No memory, skin or hue call appears, and "alternate off" has no "on" after it; the resets
    // and the three sections run for any scene that is read.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"stop sounds", "reset sound play", "reset trigger", "reset misc",
                                                   "reset main", "untick alternate", "alternate off",
                                                   "trigger section", "misc section", "main section"}));
    EXPECT_EQ(scene.background, background);
    EXPECT_EQ(boxes[SceneBox::Scene].pictureChanges, scenePictures);
    EXPECT_EQ(voice.speechInterface, 4);
    EXPECT_EQ(voice.mouthShapeMode, 7);  // "two" is no number
    EXPECT_EQ(voice.visemeVoicePosition, 2);
    EXPECT_EQ(boxes[SceneBox::News].place.topLeft(), QPoint(12, -34));
    // The sound's name, loop flag and delay are cleared at each load, unlike the rarities below.
    EXPECT_EQ(sounds.sound1, "");
    EXPECT_FALSE(sounds.sound1Loop);
    EXPECT_EQ(sounds.sound1LoopDelay, 0);
    EXPECT_EQ(sounds.sound1Rarity, 9);  // rarities stay with the scene before
    EXPECT_EQ(sounds.sound3Rarity, 4);
    EXPECT_FALSE(scene.hasPersonality);
    EXPECT_FALSE(scene.hasSkin);
    EXPECT_FALSE(scene.altPictureAvailable);
    EXPECT_FALSE(scene.loveTrigger);
    // The mouth frames of the scene before stay loaded, though their box is hidden.
    EXPECT_EQ(scene.faces.characterMouths.size(), 22);
    EXPECT_FALSE(boxes[SceneBox::CharacterMouth].visible);
}

TEST_F(SceneLoaderTest, TheHueTakesWholeNumbersUpToAHundred) {
    struct Case {
        const char* hue;
        std::vector<std::string> calls;
    };
    // 40.5 rounds to the even 40. 101 and "pink" lead to no call at all, while -5 is passed on, so
    // only the upper end is limited here.
    const Case cases[] = {{"100", {"hue 100"}}, {"101", {}}, {"-5", {"hue -5"}}, {"40.5", {"hue 40"}}, {"pink", {}}};
    for (const Case& c : cases) {
        writeScene("Hue", std::string("SkinHue=") + c.hue + ";");
        load("Hue");
        EXPECT_EQ(log.starting("hue"), c.calls) << c.hue;
    }
}

TEST_F(SceneLoaderTest, ThePersonalityFollowsItsMemoryFile) {
    neighbours.memories["Cal"] = {zv::FileRead::Unreadable, {}, {}, {}};
    struct Case {
        const char* name;
        std::vector<std::string> calls;
        std::string inUseAfter;
    };
    const Case cases[] = {
        {"Bea", {"memory Bea", "use Bea: Bea speaks."}, "Bea"},
        {"Cal", {"memory Cal"}, "Ada"},  // its reader told the user
        {"Nobody", {"memory Nobody", "message Personality file is missing!"}, "Ada"},
        {"Ada", {}, "Ada"},  // the personality in use is not read again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case, because the first one makes Bea the personality in use.
        neighbours.inUse = "Ada";
        writeScene("P", std::string("Associated=") + c.name + ";");
        load("P");
        std::vector<std::string> calls;
        // Keeps only the calls about personalities, so the case table need not repeat the fixed
        // steps of every load.
        for (const std::string& call : log.calls)
            if (call.rfind("memory", 0) == 0 || call.rfind("use", 0) == 0 || call.rfind("message", 0) == 0)
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(neighbours.inUse, c.inUseAfter);
        // Tells that the scene names a personality, not that it could be used: it is true for the
        // missing and unreadable ones too.
        EXPECT_TRUE(scene.hasPersonality);
    }
}

TEST_F(SceneLoaderTest, AMissingSceneFileLoadsTheSceneInUseAgain) {
    // At the first start there is nothing to load again: an empty scene.
    EXPECT_EQ(load("Nowhere"), SceneFileRead::Missing);
    EXPECT_EQ(scene.text, "");
    // With no scene text, the loader does not even try to open a picture.
    EXPECT_TRUE(folder->reads.empty());
    EXPECT_FALSE(boxes[SceneBox::CharacterMouth].visible);
    EXPECT_EQ(log.calls.front(), "stop sounds");

    writeScene("Full", kFullScene);
    writeScene("Sub/Other", "BG=other;");
    load("Full");
    // The name with "..\\" leads back to a file that is there, yet it counts as missing like the
    // others.
    for (const char* name : {"Gone", "Sub/Other", "..\\Scenes\\Full", ""}) {
        SCOPED_TRACE(name);
        // Hidden by hand, so that finding it visible afterwards proves the scene in use was loaded
        // again and not just left alone.
        boxes[SceneBox::CharacterMouth].visible = false;
        EXPECT_EQ(load(name), SceneFileRead::Missing);
        EXPECT_EQ(scene.text, kFullScene);
        EXPECT_TRUE(boxes[SceneBox::CharacterMouth].visible);
        // The hue is the last step of the full scene, so the reload ran to its end.
        EXPECT_EQ(log.calls.back(), "hue 40");
        EXPECT_EQ(sounds.sound1, "rain.wav");
    }
}

TEST_F(SceneLoaderTest, ABrokenSceneFileLeavesTheSceneInPlace) {
    writeScene("Full", kFullScene);
    // The length is given because the bytes hold zeros. They include " BG=", so a picture that
    // happens to contain a key must still be refused.
    writeScene("Photo", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR BG=", 21));
    writeScene("Notes", "Shopping: bread; milk = 2;");
    QDir().mkpath(QString::fromStdString(folder->root() + "/Scenes/Folder.scn"));  // there, but unreadable
    load("Full");
    // A load that got under way would hide this box, so its staying visible shows that nothing was
    // begun.
    boxes[SceneBox::Misc].visible = true;
    for (const char* name : {"Photo", "Notes", "Folder"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(load(name), SceneFileRead::Broken);
        // The message is the only call: a broken file is turned down before the sounds are
        // stopped, whereas a missing one goes through the whole load.
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].rfind("message ", 0), 0u);
        EXPECT_NE(log.calls[0].find(name), std::string::npos);
        EXPECT_EQ(scene.text, kFullScene);
        EXPECT_TRUE(boxes[SceneBox::Misc].visible);
        EXPECT_EQ(sounds.sound1, "rain.wav");
    }
}

TEST_F(SceneLoaderTest, NamesThatWouldLeaveTheirFolderLoadNothing) {
    // Puts a real picture just outside Images, so that ZM= fails because its name is refused and
    // not because the file is absent.
    folder->write("../Secret01.bmp", PictureFolder::solid({4, 4}, 0));
    writeScene("Sly",
               "BG=..\\Personalities\\Bea;NI=/etc/x.bmp;ZM=..\\Secret01.bmp;ZMx=0;ZMy=0;ZB=C:\\b01.bmp;"
               "Sound1=..\\..\\x.wav;Sound3=C:\\x.wav;SkinAssoc=..\\Skins\\Blue;");
    load("Sly");
    // The reader notes every name it is asked for, so an empty list means that no file was even
    // tried.
    EXPECT_TRUE(folder->reads.empty());
    EXPECT_EQ(scene.backgroundPath, "");
    EXPECT_EQ(scene.altBackgroundPath, "");
    EXPECT_TRUE(scene.background.isNull());
    EXPECT_EQ(sounds.sound1, "");
    EXPECT_EQ(sounds.sound3, "");
    EXPECT_TRUE(log.starting("check sound").empty());
    EXPECT_TRUE(log.starting("skin").empty());
    // Follows the presence of the key, though the skin's name was refused and no skin applied.
    EXPECT_TRUE(scene.hasSkin);
}

TEST_F(SceneLoaderTest, BackgroundNamesAlwaysEndInJpgAndNoBackgroundScalesNothing) {
    struct Case {
        const char* value;
        const char* file;
    };
    // Only the exact ".jpg" is removed, so "park.JPG" keeps its ending and gains another.
    const Case cases[] = {{"park", "park.jpg"}, {"park.jpg", "park.jpg"}, {"park.JPG", "park.JPG.jpg"},
                          {"a.jpg.b.jpg", "a.b.jpg"}};
    for (const Case& c : cases) {
        writeScene("B", std::string("BG=") + c.value + ";");
        load("B");
        // The path is set whether or not the file exists; of these names only park.jpg is in the
        // folder.
        EXPECT_EQ(scene.backgroundPath, folder->root() + "/Images/" + c.file) << c.value;
    }

    // No background measured at all: the box keeps its place, the frames their file size.
    zv::CurrentScene fresh;
    // The loads above have left a measured background in scene, and an unused one is needed to
    // have no scale.
    std::swap(scene, fresh);
    boxes[SceneBox::CharacterMouth].place = QRect(5, 6, 7, 8);
    writeScene("Plain", "ZM=talk01.bmp;ZMx=400;ZMy=500;");
    load("Plain");
    EXPECT_EQ(boxes[SceneBox::CharacterMouth].place, QRect(5, 6, 7, 8));
    EXPECT_EQ(scene.faces.characterMouths.at(2)->size(), QSize(100, 60));
}

}  // namespace

namespace {

// A picture the scene names that is missing or no picture is told once, naming its file, and
// drawn as nothing or as a plain picture: never as the scene before's background, nor as a copy
// of the scene where the mouth should be.
TEST_F(SceneLoaderTest, APictureOfTheSceneThatCannotBeReadIsToldOnceAndDrawnAsNothing) {
    // The park is green (a JPEG: near enough); the plain stand-in is black.
    auto isPark = [](QRgb c) { return qGreen(c) > 100 && qRed(c) < 30 && qBlue(c) < 30; };
    struct Case {
        const char* name;
        const char* scene;
        const char* file;  // under Images
        const char* why;
        bool backgroundGone;
        QSize mouth;  // the mouth box's picture; empty: the box is hidden, the set none
    };
    // Without a background there is no scale, so the mouth keeps its file size of 100 by 60, even
    // though the scene before was shown at 0.5. With park in place and only the alternate missing,
    // the scale is 700 / 1400 = 0.5 and the mouth is 50 by 30.
    const Case cases[] = {
        {"background missing", "BG=gone;ZM=talk01.bmp;ZMx=400;ZMy=500;", "gone.jpg", "there is no such file", true,
         {100, 60}},
        {"background no picture", "BG=junk;ZM=talk01.bmp;ZMx=400;ZMy=500;", "junk.jpg", "it is not a picture", true,
         {100, 60}},
        {"mouth missing", "BG=park;ZM=lost01.bmp;ZMx=400;ZMy=500;", "lost01.bmp", "there is no such file", false, {}},
        {"mouth no picture", "BG=park;ZM=junk01.bmp;ZMx=400;ZMy=500;", "junk01.bmp", "it is not a picture", false, {}},
        {"alternate missing", "BG=park;NI=Alt\\gone.bmp;ZM=talk01.bmp;ZMx=400;ZMy=500;", "Alt/gone.bmp",
         "there is no such file", false, {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand to give each case a new folder and program state. SetUp does not renew
        // members such as scene, so loading "Before" brings them to a known state.
        TearDown();
        SetUp();
        // A file that exists but cannot be decoded must give a different reason from one that is
        // not there.
        std::ofstream(folder->root() + "/Images/junk.jpg", std::ios::binary) << std::string(3000, '\x5a');
        std::ofstream(folder->root() + "/Images/junk01.bmp", std::ios::binary) << std::string(3000, '\x5a');
        writeScene("Before", "BG=park;ZM=talk01.bmp;ZMx=400;ZMy=500;");
        writeScene("After", c.scene);
        load("Before");
        ASSERT_TRUE(isPark(boxes[SceneBox::Scene].picture.pixel(5, 5)));
        // Shows that the good scene causes no message, so the one counted below belongs to
        // "After".
        ASSERT_TRUE(log.starting("message").empty());

        load("After");
        const std::vector<std::string> told = log.starting("message");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(folder->root() + "/Images/" + c.file + " (" + c.why), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("After"), std::string::npos) << told[0];
        // Never the scene before's background: a plain picture of the scene picture's size.
        const QImage shown = boxes[SceneBox::Scene].picture;
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(isPark(shown.pixel(5, 5)), !c.backgroundGone);
        if (c.backgroundGone) {
            // The pixel must be plain black, not merely something other than the park.
            EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0u);
        }
        if (c.backgroundGone) {
            EXPECT_EQ(shown.size(), QSize(700, 500));
        }
        // Never the background, nor any other picture, in the mouth's box.
        const scenetest::RecordingBoxes::Box& mouth = boxes[SceneBox::CharacterMouth];
        EXPECT_EQ(mouth.visible, !c.mouth.isEmpty());
        if (c.mouth.isEmpty()) {
            // A set that is named but cannot be read is emptied, whereas a scene that does not
            // name it leaves the old frames loaded.
            EXPECT_EQ(scene.faces.characterMouths.size(), 0);
        } else {
            EXPECT_EQ(mouth.picture.size(), c.mouth);
        }
        if (std::string(c.file).starts_with("Alt")) {
            EXPECT_TRUE(scene.alternate.isNull());
        }

        // Loaded again (a new window size), the same file is not told again.
        load("After");
        // The second load uses a new loader, so the note of what was told must outlive the loader
        // object.
        EXPECT_TRUE(log.starting("message").empty());
    }
}

}  // namespace
