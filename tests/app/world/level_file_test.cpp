// The level file: key lines, object lines, parsing by the loader's rules with the line of a
// problem, values the 3D view cannot draw left out on their own, reading in time proportional to
// the text, saving, and names that must stay inside the Levels folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>

#include "../../engine/growth_check.h"
#include "3d/world/level_file.h"
#include "3d/world/level_text.h"
#include "3d/world/placed_objects.h"
#include "zv/files.h"

using namespace zv::world;

namespace {

const std::string kHead =
    "//SkyTexture\r\n#skytexture=sky1.jpg\r\n"
    "//Landscape\r\n#colormap=color.jpg\r\n#heightmap=height.bmp\r\n#landscapesize=16\r\n"
    "#landscapescale=1\r\n#landscapeheight=2\r\n"
    "//Grass\r\n#grasstexture=C:\\Stuff\\Flower1.dds\r\n#grassplacetexture=place.jpg\r\n#grasscount=5000\r\n"
    "//Meshes\r\n";

LevelProblem problemOf(const std::string& text) {
    LevelParse p = parseLevel(text);
    EXPECT_FALSE(p.level);
    return p.problem;
}

}  // namespace

TEST(LevelFileLines, LastPathComponentAndBlankLines) {
    struct Case {
        const char* path;
        const char* last;
    } cases[] = {{"C:\\a\\b\\sky.jpg", "sky.jpg"}, {"C:/a/b\\sky.jpg", "b\\sky.jpg"}, {"sky.jpg", "sky.jpg"},
                 {"C:\\a\\", ""}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(lastPathComponent(c.path), c.last) << c.path;
    EXPECT_EQ(collapseBlankLines("a\r\n\r\nb"), "a\r\nb");
    EXPECT_EQ(collapseBlankLines("a\r\n\r\n\r\nb"), "a\r\n\r\nb");      // three become two
    EXPECT_EQ(collapseBlankLines("a\r\n\r\n\r\n\r\nb"), "a\r\n\r\nb");  // four become two
}

TEST(LevelFileLines, NumbersAsTheFileStoresThem) {
    EXPECT_EQ(wholeNumber("16"), 16);
    EXPECT_EQ(wholeNumber(" 2.5 "), 2);  // halves to even
    EXPECT_EQ(wholeNumber("3.5"), 4);
    EXPECT_EQ(wholeNumber("-7"), -7);
    EXPECT_EQ(wholeNumber("1E+03"), 1000);
    for (const char* bad : {"", "abc", "-", ".", "12abc", "99999999999", "1e"}) EXPECT_FALSE(wholeNumber(bad)) << bad;
    EXPECT_FLOAT_EQ(*singleNumber("-1.5E-02"), -0.015f);
    EXPECT_FALSE(singleNumber("1,5"));
    for (float v : {0.0f, 2.0f, -1024.0f, 0.1f, 1.234567e-5f, 3.0e7f, 123.4567f}) {
        std::string t = singleText(v);
        EXPECT_EQ(t.find(','), std::string::npos) << t;
        EXPECT_FLOAT_EQ(*singleNumber(t), v) << t;
    }
    EXPECT_EQ(singleText(150), "150");
    EXPECT_EQ(singleText(2.5f), "2.5");
}

TEST(LevelFileLines, KeyLineRewriteChangesOnlyThatKey) {
    std::string text = kHead;
    ASSERT_TRUE(rewriteKeyLine(text, "//Landscape", "#landscapescale=", "3"));
    EXPECT_EQ(keyValue(text, "#landscapescale="), "3");
    EXPECT_EQ(keyValue(text, "#landscapeheight="), "2");
    EXPECT_EQ(text.size(), kHead.size());
    // Missing section, key or line end: nothing changes.
    std::string before = text;
    EXPECT_FALSE(rewriteKeyLine(text, "//Nowhere", "#colormap=", "x"));
    EXPECT_FALSE(rewriteKeyLine(text, "//Landscape", "#skytexture=", "x"));  // it stands before the section
    std::string unended = "//Landscape\r\n#colormap=a.jpg";
    EXPECT_FALSE(rewriteKeyLine(unended, "//Landscape", "#colormap=", "b.jpg"));
    EXPECT_EQ(text, before);
}

TEST(LevelFile, ReadsKeysAndObjectsByTheLoadersRules) {
    std::string text = kHead +
                       "#tree1 @ [1.5,-2,3E+01] , rot=[0,90,0] , scl=[1,1,1]  alpha=[true] invisible=[false] id=12\r\n"
                       "#big rock @ [0,0,0] , rot=[0,0,0] , scl=[2,2,2] actor=[true,frames=10-40,speed=1.5] "
                       "water=[true,alpha=wa.jpg] alpha=[false] invisible=[true] specialobject=[x] id=123456\r\n"
                       "#pond @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1] water=[true] alpha=[false] invisible=[false] id=7\r\n";
    LevelParse p = parseLevel(text);
    ASSERT_TRUE(p.level) << p.problem.line << ": " << p.problem.what;
    const Level& l = *p.level;
    EXPECT_EQ(l.skyTexture, "sky1.jpg");
    EXPECT_EQ(l.landscape.colorMap, "color.jpg");
    EXPECT_EQ(l.landscape.heightMap, "height.bmp");
    EXPECT_EQ(l.landscape.size, 16);
    EXPECT_EQ(l.landscape.scale, 1);
    EXPECT_EQ(l.landscape.height, 2);
    EXPECT_TRUE(l.grass.on);
    EXPECT_EQ(lastPathComponent(l.grass.bladeFile), "Flower1.dds");
    EXPECT_EQ(l.grass.placeImage, "place.jpg");
    EXPECT_EQ(l.grass.count, 5000);
    ASSERT_EQ(l.objects.size(), 3u);
    EXPECT_EQ(l.objects[0].name, "tree1");
    EXPECT_EQ(l.objects[0].position, (zv::three_d::Vec3{1.5f, -2, 30}));
    EXPECT_EQ(l.objects[0].rotation, (zv::three_d::Vec3{0, 90, 0}));
    EXPECT_TRUE(l.objects[0].alpha);
    EXPECT_FALSE(l.objects[0].isActor);
    EXPECT_EQ(l.objects[0].id, 12);
    const PlacedObjectRecord& rock = l.objects[1];
    EXPECT_EQ(rock.name, "big rock");
    EXPECT_TRUE(rock.isActor && rock.hasAnimation);
    EXPECT_EQ(rock.frameStart, 10);
    EXPECT_EQ(rock.frameEnd, 40);
    EXPECT_FLOAT_EQ(rock.speed, 1.5f);
    EXPECT_TRUE(rock.water);
    EXPECT_EQ(rock.waterAlphaFile, "wa.jpg");
    EXPECT_FALSE(rock.alpha);
    EXPECT_TRUE(rock.invisible);
    EXPECT_EQ(rock.id, 123456);
    EXPECT_TRUE(l.objects[2].water);
    EXPECT_EQ(l.objects[2].waterAlphaFile, "");  // the alpha part's "alpha=" is outside the water brackets
}

TEST(LevelFile, EdgeRulesOfTheLoader) {
    // An actor whose frames stand only on a later line has no animation; a line without "id="
    // takes the next line's id and the lines between are not loaded.
    std::string text = kHead +
                       "#a @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1] actor=[true] alpha=[false] invisible=[false]\r\n"
                       "#b @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1] frames=1-2,speed=1] alpha=[false] invisible=[false] id=5\r\n"
                       "#c @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=5\r\n";
    LevelParse p = parseLevel(text);
    ASSERT_TRUE(p.level) << p.problem.what;
    ASSERT_EQ(p.level->objects.size(), 2u);
    EXPECT_EQ(p.level->objects[0].name, "a");
    EXPECT_TRUE(p.level->objects[0].isActor);
    EXPECT_FALSE(p.level->objects[0].hasAnimation);
    EXPECT_EQ(p.level->objects[0].id, 5);
    EXPECT_EQ(p.level->objects[1].name, "c");  // the same id twice: both loaded
    EXPECT_EQ(p.level->objects[1].id, 5);

    // Grass keys before "#grasstexture=" are not found; an empty placement names no count.
    std::string grass = "//SkyTexture\r\n//Landscape\r\n#colormap=\r\n#heightmap=\r\n#landscapesize=8\r\n"
                        "#landscapescale=1\r\n#landscapeheight=1\r\n#grasscount=12\r\n//Grass\r\n#grasstexture=g.dds\r\n"
                        "#grassplacetexture=\r\n//Meshes\r\n";
    LevelParse g = parseLevel(grass);
    ASSERT_TRUE(g.level) << g.problem.what;
    EXPECT_TRUE(g.level->grass.on);
    EXPECT_EQ(g.level->grass.placeImage, "");
    EXPECT_FALSE(g.level->grass.count);
    EXPECT_EQ(g.level->skyTexture, "");
    EXPECT_TRUE(g.level->objects.empty());
}

TEST(LevelFile, AProblemSaysWhichLine) {
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {kHead + "#tree @ [0,0,0] , rot=[0,0,0] , scl=[1,x,1]  alpha=[false] invisible=[false] id=3\r\n", 14},
        {kHead + "#ok @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=3\r\n"
                 "#tree @ [0,0,0] , rot=[0,0,0]\r\n", 15},
        {kHead + "#tree @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=zz\r\n", 14},
        {kHead + "#tree without position\r\n", 14},
        {"//Landscape\r\n#colormap=\r\n#heightmap=\r\n#landscapesize=big\r\n#landscapescale=1\r\n"
         "#landscapeheight=1\r\n//Meshes\r\n", 4},
        {"//Meshes\r\n", 0},                                         // no landscape section
        {"//Landscape\r\n#colormap=\r\n#heightmap=\r\n", 0},       // keys missing
        {"//Landscape\r\n#colormap=\r\n#heightmap=\r\n#landscapesize=8\r\n#landscapescale=1\r\n"
         "#landscapeheight=1\r\n", 0},                               // no "//Meshes"
    };
    for (const Case& c : cases) {
        LevelProblem problem = problemOf(c.text);
        EXPECT_EQ(problem.line, c.line) << c.text;
        EXPECT_FALSE(problem.what.empty());
    }
}

TEST(LevelFile, NamesThatLeaveTheLevelsFolderAreRefused) {
    const std::string landscape = "//Landscape\r\n#colormap=c.jpg\r\n#heightmap=h.bmp\r\n#landscapesize=8\r\n"
                                  "#landscapescale=1\r\n#landscapeheight=1\r\n";
    const std::string objects = "//Meshes\r\n#tree @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=3\r\n";
    std::string bad[] = {
        "//SkyTexture\r\n#skytexture=..\\..\\secret.jpg\r\n" + landscape + objects,
        "//Landscape\r\n#colormap=/etc/passwd\r\n#heightmap=h.bmp\r\n#landscapesize=8\r\n#landscapescale=1\r\n"
        "#landscapeheight=1\r\n" + objects,
        "//Landscape\r\n#colormap=c.jpg\r\n#heightmap=C:\\h.bmp\r\n#landscapesize=8\r\n#landscapescale=1\r\n"
        "#landscapeheight=1\r\n" + objects,
        landscape + "//Meshes\r\n#../../x @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=3\r\n",
    };
    for (const std::string& text : bad) EXPECT_NE(problemOf(text).what.find("leads out"), std::string::npos) << text;
    EXPECT_TRUE(parseLevel(landscape + objects).level);
    EXPECT_TRUE(staysInsideFolder("models\\tree1.x"));
    EXPECT_TRUE(staysInsideFolder("a..b.x"));
}

TEST(PlacedObjects, LinesHaveTheFileFormExactly) {
    PlacedObjectRecord mesh;
    mesh.name = "tree1";
    mesh.position = {1.5f, 0, -2};
    mesh.scale = {1, 1, 1};
    mesh.id = 42;
    EXPECT_EQ(objectLine(mesh),
              "#tree1 @ [1.5,0,-2] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=42\r\n");
    PlacedObjectRecord actor = mesh;
    actor.isActor = actor.hasAnimation = true;
    actor.frameStart = 10;
    actor.frameEnd = 40;
    actor.speed = 0.5f;
    actor.water = true;
    actor.waterAlphaFile = "wa.jpg";
    actor.alpha = actor.invisible = true;
    EXPECT_EQ(objectLine(actor), "#tree1 @ [1.5,0,-2] , rot=[0,0,0] , scl=[1,1,1] actor=[true,frames=10-40,speed=0.5] "
                                 "water=[true,alpha=wa.jpg] alpha=[true] invisible=[true] id=42\r\n");
    actor.hasAnimation = false;
    actor.frameStart = actor.frameEnd = 0;
    actor.speed = 0;
    actor.waterAlphaFile.clear();
    EXPECT_EQ(objectLine(actor), "#tree1 @ [1.5,0,-2] , rot=[0,0,0] , scl=[1,1,1] actor=[true] water=[true] "
                                 "alpha=[true] invisible=[true] id=42\r\n");
    // Every form written reads back the same.
    for (const PlacedObjectRecord& o : {mesh, actor}) {
        LevelParse p = parseLevel(kHead + objectLine(o));
        ASSERT_TRUE(p.level) << p.problem.what;
        ASSERT_EQ(p.level->objects.size(), 1u);
        EXPECT_EQ(p.level->objects[0], o);
    }
}

TEST(PlacedObjects, RecordingAndDeletingFindTheLineByItsWholeId) {
    std::string text = kHead + "#a @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=123456\r\n"
                               "#b @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=12\r\n";
    PlacedObjectRecord b;
    b.name = "b";
    b.position = {5, 6, 7};
    b.id = 12;
    auto never = [] { return 0.0; };
    recordObject(text, b, {123456, 12}, never);
    EXPECT_NE(text.find("#b @ [5,6,7]"), std::string::npos);
    EXPECT_NE(text.find("#a @ [0,0,0]"), std::string::npos);
    ASSERT_TRUE(removeObject(text, 12));
    EXPECT_EQ(text.find("#b @"), std::string::npos);
    EXPECT_NE(text.find("id=123456\r\n"), std::string::npos);
    EXPECT_FALSE(removeObject(text, 99));
    // Deleting the last object leaves "//Meshes" last.
    ASSERT_TRUE(removeObject(text, 123456));
    EXPECT_TRUE(text.ends_with("//Meshes\r\n"));
}

TEST(PlacedObjects, ANewObjectDrawsAnIdNoListedObjectHas) {
    std::string text = kHead;
    text.resize(text.size() - 2);  // "//Meshes" without its line end
    // The draws give 17 (taken), 17 again, then 18.
    std::vector<double> draws{17 / 999999.0 - 1e-9, 17 / 999999.0 - 1e-9, 18 / 999999.0 - 1e-9};
    size_t next = 0;
    PlacedObjectRecord fresh;
    fresh.name = "tree1";
    recordObject(text, fresh, {17, 400}, [&] { return draws[next++]; });
    EXPECT_EQ(fresh.id, 18);
    EXPECT_EQ(next, 3u);
    EXPECT_TRUE(text.ends_with("//Meshes\r\n#tree1 @ [0,0,0] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] "
                               "invisible=[false] id=18\r\n"));
    EXPECT_EQ(randomInRange(5, 5, 0.99), 5);
    EXPECT_EQ(randomInRange(1, 999999, 0), 1);
    EXPECT_EQ(randomInRange(1, 999999, 0.9999999999), 999999);
}

TEST(LevelFile, SavingWritesTheTextAndOneLineEndWhole) {
    QTemporaryDir dir;
    std::string path = dir.filePath("Sanctuary.lvl").toStdString();
    ASSERT_TRUE(saveLevelFile(path, kHead));
    std::string back;
    ASSERT_TRUE(readLevelFile(path, back));
    EXPECT_EQ(back, kHead + "\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
    EXPECT_FALSE(saveLevelFile(dir.filePath("missing/Sanctuary.lvl").toStdString(), kHead));
}

namespace {

// A level whose landscape and grass keys are given, with one object after them.
std::string levelWith(const std::string& size, const std::string& scale, const std::string& height,
                      const std::string& grass) {
    return "//SkyTexture\r\n#skytexture=sky1.jpg\r\n"
           "//Landscape\r\n#colormap=color.jpg\r\n#heightmap=height.bmp\r\n#landscapesize=" + size +
           "\r\n#landscapescale=" + scale + "\r\n#landscapeheight=" + height + "\r\n//Grass\r\n" + grass +
           "//Meshes\r\n#tree1 @ [1,2,3] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=12\r\n";
}

const std::string kGrassOf5000 = "#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n#grasscount=5000\r\n";

}  // namespace

// A value beyond what the 3D view draws leaves only its own line out: the message names the key
// line and its line number, a value that draws takes its place, and everything else loads.
TEST(LevelFile, ValuesTheViewCannotDrawAreLeftOutAndTheRestLoads) {
    struct Case {
        const char* name;
        std::string text;
        int32_t size, scale, height, grassCount;
        int line;             // of the line left out; -1: none
        const char* keyLine;  // the line's text as the message quotes it
    } cases[] = {
        {"size", levelWith("100000", "4", "2", kGrassOf5000), 16, 4, 2, 5000, 6, "#landscapesize=100000"},
        {"no chunks", levelWith("0", "4", "2", kGrassOf5000), 16, 4, 2, 5000, 6, "#landscapesize=0"},
        {"scale", levelWith("16", "100000", "2", kGrassOf5000), 16, 4, 2, 5000, 7, "#landscapescale=100000"},
        {"scale 0", levelWith("16", "0", "2", kGrassOf5000), 16, 4, 2, 5000, 7, "#landscapescale=0"},
        // The scale is judged with the chunks a side: 2048 chunks draw at scale 1 only.
        {"scale for the size", levelWith("2048", "4", "2", kGrassOf5000), 2048, 1, 2, 5000, 7, "#landscapescale=4"},
        {"height", levelWith("16", "4", "100000", kGrassOf5000), 16, 4, 2, 5000, 8, "#landscapeheight=100000"},
        {"grass", levelWith("16", "4", "2", "#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n#grasscount=1000000000\r\n"),
         16, 4, 2, 5000, 12, "#grasscount=1000000000"},
        {"grass below 0", levelWith("16", "4", "2", "#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n#grasscount=-1\r\n"),
         16, 4, 2, 5000, 12, "#grasscount=-1"},
        {"grass no number", levelWith("16", "4", "2", "#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n#grasscount=lots\r\n"),
         16, 4, 2, 5000, 12, "#grasscount=lots"},
        // The largest values drawn load as they are.
        {"largest", levelWith("2048", "1", "-1028", "#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n#grasscount=100000\r\n"),
         2048, 1, -1028, 100000, -1, ""},
        {"largest scale", levelWith("16", "128", "1028", "#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n#grasscount=0\r\n"),
         16, 128, 1028, 0, -1, ""},
        {"one past", levelWith("16", "129", "2", kGrassOf5000), 16, 4, 2, 5000, 7, "#landscapescale=129"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelParse p = parseLevel(c.text);
        ASSERT_TRUE(p.level) << p.problem.what;
        const Level& l = *p.level;
        EXPECT_EQ(l.landscape.size, c.size);
        EXPECT_EQ(l.landscape.scale, c.scale);
        EXPECT_EQ(l.landscape.height, c.height);
        EXPECT_EQ(l.grass.count, c.grassCount);
        EXPECT_EQ(l.grass.countText, std::to_string(c.grassCount));
        EXPECT_EQ(l.skyTexture, "sky1.jpg");
        EXPECT_EQ(l.grass.placeImage, "place.jpg");
        ASSERT_EQ(l.objects.size(), 1u);
        EXPECT_EQ(l.objects[0].id, 12);
        if (c.line < 0) {
            EXPECT_TRUE(l.leftOut.empty()) << l.leftOut.front().what;
            continue;
        }
        ASSERT_EQ(l.leftOut.size(), 1u);
        EXPECT_EQ(l.leftOut[0].line, c.line);
        EXPECT_NE(l.leftOut[0].what.find("\"" + std::string(c.keyLine) + "\""), std::string::npos) << l.leftOut[0].what;
    }
}

// The grass keys are read after "#grasstexture=", as the loader reads them; one standing before it
// is left out with its line named, and the level loads with whatever order its keys stand in.
TEST(LevelFile, GrassKeysInAnyOrderKeepTheLevel) {
    const std::string landscape = "//SkyTexture\r\n#skytexture=sky1.jpg\r\n//Landscape\r\n";
    const std::string landKeys[] = {"#colormap=c.jpg\r\n", "#heightmap=h.bmp\r\n", "#landscapesize=8\r\n",
                                    "#landscapescale=3\r\n", "#landscapeheight=5\r\n"};
    const std::string objects = "//Meshes\r\n#tree1 @ [1,2,3] , rot=[0,0,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=12\r\n";
    // The landscape's keys backwards: each is found after its section wherever it stands.
    std::string backwards = landscape;
    for (int i = 4; i >= 0; --i) backwards += landKeys[i];
    backwards += "//Grass\r\n#grasscount=700\r\n#grassplacetexture=place.jpg\r\n#grasstexture=g.dds\r\n" + objects;
    LevelParse p = parseLevel(backwards);
    ASSERT_TRUE(p.level) << p.problem.line << ": " << p.problem.what;
    EXPECT_EQ(p.level->landscape.size, 8);
    EXPECT_EQ(p.level->landscape.scale, 3);
    EXPECT_EQ(p.level->landscape.height, 5);
    EXPECT_EQ(p.level->landscape.colorMap, "c.jpg");
    EXPECT_TRUE(p.level->grass.on);
    EXPECT_EQ(p.level->grass.placeImage, "");  // stands before "#grasstexture=": no placement
    EXPECT_FALSE(p.level->grass.count);
    ASSERT_EQ(p.level->objects.size(), 1u);
    ASSERT_EQ(p.level->leftOut.size(), 1u);
    EXPECT_EQ(p.level->leftOut[0].line, 11);
    EXPECT_NE(p.level->leftOut[0].what.find("\"#grassplacetexture=place.jpg\""), std::string::npos);

    std::string head = landscape;
    for (const std::string& key : landKeys) head += key;
    struct Case {
        const char* name;
        std::string grass;
        int32_t count;
        int line;  // of the message; 0: about the whole text
        const char* quoted;
    } cases[] = {
        {"count first", "#grasscount=700\r\n#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n", 5000, 10,
         "\"#grasscount=700\""},
        {"no count", "#grasstexture=g.dds\r\n#grassplacetexture=place.jpg\r\n", 5000, 0,
         "\"#grasscount=\""},
        {"placement then count", "#grasstexture=g.dds\r\n#grasscount=700\r\n#grassplacetexture=place.jpg\r\n", 700, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelParse g = parseLevel(head + "//Grass\r\n" + c.grass + objects);
        ASSERT_TRUE(g.level) << g.problem.line << ": " << g.problem.what;
        EXPECT_EQ(g.level->grass.placeImage, "place.jpg");
        EXPECT_EQ(g.level->grass.count, c.count);
        EXPECT_EQ(g.level->objects.size(), 1u);
        if (c.line < 0) {
            EXPECT_TRUE(g.level->leftOut.empty());
            continue;
        }
        ASSERT_EQ(g.level->leftOut.size(), 1u);
        EXPECT_EQ(g.level->leftOut[0].line, c.line);
        EXPECT_NE(g.level->leftOut[0].what.find(c.quoted), std::string::npos) << g.level->leftOut[0].what;
    }
}

namespace {

// A level of about `bytes` bytes: object lines with none of the optional parts, the lines whose
// reading looks farthest for what is not there.
std::string levelOfBytes(size_t bytes) {
    std::string text = kHead;
    for (int id = 1; text.size() < bytes; ++id)
        text += "#tree1 @ [1.5,-2,30] , rot=[0,90,0] , scl=[1,1,1]  alpha=[false] invisible=[false] id=" +
                std::to_string(id) + "\r\n";
    return text;
}

// Run in a child process (growth_check.h); the test reads both texts whole before it times them.
growthcheck::Duration readingTime(const std::string& text) {
    const auto started = growthcheck::threadTimeNow();
    static_cast<void>(parseLevel(text));
    return growthcheck::threadTimeNow() - started;
}

}  // namespace

// Sixteen times the text takes about sixteen times as long to read, and never as much as work that
// grows with the square of the text (256 times): at most 96 times, with a fraction of a millisecond
// for the clock. The two are read in turns, each in a process of its own and each figure the best
// of its runs, so neither a busy machine nor the heap the runs before left fails it.
TEST(LevelFile, ReadingTakesTimeInProportionToTheText) {
    const std::string whole = levelOfBytes(1 << 17);
    const std::string part = levelOfBytes((1 << 17) / growthcheck::kSizeFactor);
    ASSERT_LT(whole.size(), kMostLevelBytes);
    ASSERT_TRUE(parseLevel(part).level);
    ASSERT_TRUE(parseLevel(whole).level);
    const auto times = growthcheck::smallAndLarge<std::function<growthcheck::Duration()>>(
        [&] { return readingTime(part); }, [&] { return readingTime(whole); });
    ASSERT_TRUE(times) << "a reading did not finish in its own process";
    const auto [partTime, wholeTime] = *times;
    using std::chrono::duration_cast, std::chrono::microseconds;
    EXPECT_TRUE(growthcheck::grewInProportion(partTime, wholeTime))
        << duration_cast<microseconds>(wholeTime).count() << " us for " << whole.size() << " bytes, "
        << duration_cast<microseconds>(partTime).count() << " us for " << part.size();
}
