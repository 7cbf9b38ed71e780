// Files read ahead for the 3D views' first openings: what the reading thread prepared is what a
// load gets, once per time it was queued; a file that changed on disk since, or was never queued,
// is read when asked; and the talking head's first opening takes every file it reads from what the
// program prepared, building the same head as without, also when it opens before the reading ends.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "3d/engine/model_import.h"
#include "3d/engine/pictures.h"
#include "3d/engine/prepared_files.h"
#include "head_fixtures.h"
#include "model_fixtures.h"
#include "zv/files.h"

using namespace zv::three_d;

namespace {

void writePicture(const std::string& path, QColor color, int side = 8) {
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG")) << path;
}

zvtest::GridModel grid(int cells, std::string texture = {}, std::function<zv::xfile::Vec3(zv::xfile::Vec3)> displace = {}) {
    zvtest::GridModel model;
    model.cells = cells;
    model.texture = std::move(texture);
    model.displace = std::move(displace);
    return model;
}

size_t vertexCount(const ImportedModel& model) {
    size_t count = 0;
    for (const ImportedGroup& group : model.groups) count += group.vertices.size();
    return count;
}

}  // namespace

TEST(PreparedFiles, HandsOutWhatWasReadAheadOncePerQueuingThenReadsAgain) {
    zvtest::TempFolder folder;
    const std::string model = zvtest::writeGrid(folder.path(), "face.x", grid(3));
    const std::string target = zvtest::writeGrid(folder.path(), "smile.x", grid(3, {}, [](zv::xfile::Vec3 p) {
                                                     return zv::xfile::Vec3{p.x, p.y + 1, p.z};
                                                 }));
    const std::string picture = folder.file("skin.png");
    writePicture(picture, QColor(200, 120, 90));
    PreparedFiles files;
    files.prepare({{FileUse::Model, model}, {FileUse::Model, model}, {FileUse::Positions, target}, {FileUse::Picture, picture}});
    files.waitUntilPrepared();
    EXPECT_EQ(files.counts().prepared, 3);  // the model once, for two loads

    std::string error, direct;
    const std::optional<ImportedModel> read = importModel(model, direct);
    ASSERT_TRUE(read) << direct;
    for (int load = 0; load < 3; ++load) {
        const std::shared_ptr<const ImportedModel> got = files.model(model, error);
        ASSERT_TRUE(got) << error;
        EXPECT_EQ(vertexCount(*got), vertexCount(*read)) << "load " << load;
        EXPECT_EQ(got->groups.front().indices, read->groups.front().indices) << "load " << load;
    }
    const std::optional<FilePositions> positions = files.positions(target, error);
    ASSERT_TRUE(positions) << error;
    EXPECT_FLOAT_EQ(positions->groups.front().front().y, importPositions(target, direct)->groups.front().front().y);
    const std::optional<QImage> pixels = files.picture(picture);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->pixelColor(3, 3), QColor(200, 120, 90));

    const PreparedFiles::Counts counts = files.counts();
    EXPECT_EQ(counts.taken, 4);
    // The third load of the model: queued twice, it was read a third time.
    EXPECT_EQ(counts.readHereOf(FileUse::Model), 1);
    EXPECT_EQ(counts.readHereAll(), 1);
}

TEST(PreparedFiles, AFileChangedOnDiskSinceItWasReadAheadIsReadAnew) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"written over in place", [](const std::string& path) { writePicture(path, QColor(20, 40, 220)); }},
        {"replaced by another file", [](const std::string& path) {
             const std::string other = path + ".new";
             writePicture(other, QColor(20, 40, 220));
             std::rename(other.c_str(), path.c_str());
         }},
        {"grown", [](const std::string& path) { writePicture(path, QColor(20, 40, 220), 16); }},
    };
    // Read ahead, or kept as the program wrote it.
    for (const bool kept : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kept ? ", kept as written" : ", read ahead"));
            zvtest::TempFolder folder;
            const std::string path = folder.file("sky.png");
            writePicture(path, QColor(250, 250, 10));
            PreparedFiles files;
            if (kept) {
                files.keepWritten(path, *readPicture(path));
            } else {
                files.prepare({{FileUse::Picture, path}});
                files.waitUntilPrepared();
            }
            c.change(path);
            const std::optional<QImage> got = files.picture(path);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->pixelColor(0, 0), QColor(20, 40, 220));
            EXPECT_EQ(files.counts().taken, 0);
            EXPECT_EQ(files.counts().readHereAll(), 1);
        }
}

// A picture the program wrote serves the next load of its file only; one kept again replaces it,
// and a file queued for reading keeps what its reading gives.
TEST(PreparedFiles, APictureKeptAsWrittenServesOneLoad) {
    zvtest::TempFolder folder;
    const std::string work = folder.file("work.bmp");
    writePicture(work, QColor(10, 200, 30));
    const std::string queued = folder.file("queued.png");
    writePicture(queued, QColor(90, 90, 250));
    QImage other(8, 8, QImage::Format_RGB32);
    other.fill(QColor(1, 2, 3));
    PreparedFiles files;
    files.prepare({{FileUse::Picture, queued}});
    files.waitUntilPrepared();
    files.keepWritten(work, other);
    files.keepWritten(work, *readPicture(work));
    files.keepWritten(queued, other);

    EXPECT_EQ(files.picture(work)->pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(files.picture(queued)->pixelColor(0, 0), QColor(90, 90, 250));
    EXPECT_EQ(files.counts().taken, 2);
    EXPECT_EQ(files.picture(work)->pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(files.counts().readHereAll(), 1);
    // Nothing kept as written waits for the renderer to make its texture ahead.
    files.keepWritten(work, *readPicture(work));
    EXPECT_TRUE(files.picturesReadAhead().empty());
}

TEST(PreparedFiles, AFileThatDoesNotReadIsToldAlikePreparedOrNot) {
    zvtest::TempFolder folder;
    const std::string junk = folder.file("junk.x");
    ASSERT_TRUE(zv::writeFileAtomic(junk, "xof 0303txt 0032\r\nnot a mesh at all {"));
    const std::string missing = folder.file("missing.x");
    for (const std::string& model : {junk, missing}) {
        std::string direct;
        EXPECT_FALSE(importModel(model, direct));
        PreparedFiles files;
        files.prepare({{FileUse::Model, model}, {FileUse::Picture, model}});
        files.waitUntilPrepared();
        std::string error;
        EXPECT_EQ(files.model(model, error), nullptr) << model;
        EXPECT_EQ(error, direct) << model;
        EXPECT_FALSE(files.picture(model)) << model;
    }
}

TEST(PreparedFiles, ThePicturesAModelWearsAreReadAheadWithIt) {
    zvtest::TempFolder folder;
    const std::string model = zvtest::writeGrid(folder.path(), "tree.x", grid(4, "Bark.PNG"));
    writePicture(folder.file("bark.png"), QColor(90, 60, 30));
    PreparedFiles files;
    files.prepare({{FileUse::Model, model}});
    files.waitUntilPrepared();
    std::string error;
    ASSERT_TRUE(files.model(model, error)) << error;
    // Found as the renderer finds it: beside the model, its name in any letter case.
    const std::optional<QImage> bark = files.picture(modelPictureFile(model, "Bark.PNG"));
    ASSERT_TRUE(bark);
    EXPECT_EQ(bark->pixelColor(0, 0), QColor(90, 60, 30));
    EXPECT_EQ(files.counts().taken, 2);
    EXPECT_EQ(files.counts().readHereAll(), 0);
}

TEST(PreparedFiles, LoadsAskedWhileTheReadingRunsGetWhatTheFilesHold) {
    zvtest::TempFolder folder;
    std::vector<FileToPrepare> queued;
    std::vector<std::string> models;
    for (int i = 0; i < 12; ++i) {
        models.push_back(zvtest::writeGrid(folder.path(), "m" + std::to_string(i) + ".x", grid(2 + i)));
        queued.push_back({FileUse::Model, models.back()});
    }
    PreparedFiles files;
    files.prepare(queued);
    // Last first: the loads meet files still queued, being read and read.
    for (int i = 11; i >= 0; --i) {
        std::string error;
        const std::shared_ptr<const ImportedModel> got = files.model(models[i], error);
        ASSERT_TRUE(got) << error;
        EXPECT_EQ(vertexCount(*got), static_cast<size_t>((3 + i) * (3 + i))) << models[i];
    }
    files.waitUntilPrepared();
    const PreparedFiles::Counts counts = files.counts();
    EXPECT_EQ(counts.taken + counts.readHereAll(), 12);
}

TEST(PreparedFiles, NothingIsHandedOutAfterTheReadingWasStopped) {
    zvtest::TempFolder folder;
    const std::string model = zvtest::writeGrid(folder.path(), "face.x", grid(4));
    PreparedFiles files;
    files.prepare({{FileUse::Model, model}});
    files.waitUntilPrepared();
    files.stopAndForget();
    std::string error;
    EXPECT_TRUE(files.model(model, error)) << error;
    EXPECT_EQ(files.counts().taken, 0);
    EXPECT_EQ(files.counts().readHereOf(FileUse::Model), 1);
}

// ---- the talking head's first opening

namespace {

// Everything of the built head a picture of it shows: its models' shapes and targets, the pictures
// on its parts, hair and background, its weights.
std::string headAsBuilt(zvtest::HeadRig& rig) {
    std::ostringstream out;
    RecordingEngine3D& engine = rig.engine;
    auto object = [&](ObjectId id) {
        const ObjectState* o = engine.object(id);
        if (!o || !o->model) return std::string("none");
        std::ostringstream shape;
        shape << vertexCount(*o->model) << " vertices, " << o->targets.size() << " targets:";
        for (const MorphTargetState& t : o->targets) {
            shape << " " << t.name << "=" << t.weight;
            for (const auto& group : t.offsets)
                for (const Vec3& by : group) shape << "," << by.x << "/" << by.y;
        }
        for (const GroupLook& look : o->groups) shape << " group texture " << look.texture;
        return shape.str();
    };
    auto picture = [&](TextureId id) {
        const TextureState* t = engine.texture(id);
        if (!t) return std::string("none");
        std::ostringstream p;
        p << t->picture.width() << "x" << t->picture.height() << " " << t->picture.pixel(1, 1);
        return p.str();
    };
    out << "face " << object(rig.face.actor()) << "\nhair " << object(rig.face.hair());
    for (int part = 0; part < kFacePartCount; ++part) out << "\npart " << picture(rig.face.partTexture(FacePart(part)));
    out << "\nbackground " << picture(rig.face.background());
    out << "\nhair picture " << picture(engine.textureByName(std::string(kHairTextureName)));
    out << "\ndream " << picture(rig.state.dreamBackground);
    out << "\nlook " << rig.face.look().textureSet << " " << rig.face.look().hairModel << " " << rig.face.look().hairColor;
    return out.str();
}

// A "LastRun" that changes what the start put on: another set, hair model and colour, a background.
void writeLastRun(zvtest::HeadRig& rig) {
    rig.data.write("3DMedia/Data/Profiles/LastRun.3p1",
                   "TextureSet=Other\r\nHairColor=red\r\nHairModel=curly\r\nHappy=40\r\nBackground=" + rig.data.root() +
                       "3DMedia/Textures/ZuvaLand/DreamBackground7.jpg\r\n\r\n");
}

}  // namespace

TEST(FirstOpeningReadAhead, TheHeadTakesEveryFileItsFirstOpeningReadsFromWhatWasPrepared) {
    zvtest::HeadRig plain;
    writeLastRun(plain);
    PreparedFiles none;
    plain.engine.readFilesThrough(none);
    plain.start(StartingView::Head);

    zvtest::HeadRig rig;
    writeLastRun(rig);
    PreparedFiles files;
    rig.engine.readFilesThrough(files);
    const PreparationList list = talkingHeadFilesToPrepare(rig.context.settings);
    files.prepare(list);
    files.waitUntilPrepared();
    rig.start(StartingView::Head);

    EXPECT_EQ(files.counts().readHereAll(), 0);
    // Nothing was read ahead that the opening did not take.
    EXPECT_EQ(files.counts().taken, static_cast<int>(list.files.size()));
    EXPECT_EQ(none.counts().readHereAll(), static_cast<int>(list.files.size()));
    EXPECT_EQ(headAsBuilt(rig), headAsBuilt(plain));
}

TEST(FirstOpeningReadAhead, AHeadOpenedWhileItsFilesAreReadOrChangedIsTheHeadOnDisk) {
    zvtest::HeadRig plain;
    zvtest::HeadRig early;
    zvtest::HeadRig changed;
    PreparedFiles none, earlyFiles, changedFiles;
    for (auto [rig, files] : {std::pair{&plain, &none}, {&early, &earlyFiles}, {&changed, &changedFiles}}) {
        writeLastRun(*rig);
        rig->engine.readFilesThrough(*files);
    }
    // Opened at once: before the reading is through.
    earlyFiles.prepare(talkingHeadFilesToPrepare(early.context.settings));
    early.start(StartingView::Head);
    earlyFiles.waitUntilPrepared();
    // The skin picture of the set in use replaced after it was read ahead, in both heads compared.
    changedFiles.prepare(talkingHeadFilesToPrepare(changed.context.settings));
    changedFiles.waitUntilPrepared();
    for (zvtest::HeadRig* rig : {&plain, &changed}) {
        QImage skin(8, 8, QImage::Format_ARGB32);
        skin.fill(QColor(250, 10, 10));
        ASSERT_TRUE(skin.save(QString::fromStdString(rig->data.file("3DMedia/Textures/OSkin.jpg")), "PNG"));
    }
    changed.start(StartingView::Head);
    plain.start(StartingView::Head);

    EXPECT_EQ(headAsBuilt(changed), headAsBuilt(plain));
    EXPECT_EQ(changedFiles.counts().readHereOf(FileUse::Picture), 1);
    ASSERT_NE(changed.engine.texture(changed.face.partTexture(FacePart::Skin)), nullptr);
    EXPECT_EQ(changed.engine.texture(changed.face.partTexture(FacePart::Skin))->picture.pixelColor(0, 0), QColor(250, 10, 10));

    zvtest::HeadRig again;  // the early head against one built plainly from the same files
    writeLastRun(again);
    PreparedFiles againFiles;
    again.engine.readFilesThrough(againFiles);
    again.start(StartingView::Head);
    EXPECT_EQ(headAsBuilt(early), headAsBuilt(again));
}

// A colour picture and its alpha map queued as a combination are combined by the reading thread:
// the loads that take the two pictures then take that combination, the very pixels the engine's
// own combining gives, and only for those pictures; one changed on disk since is combined afresh.
TEST(PreparedFiles, ACombinationMadeAheadServesTheLoadsOfItsOwnPictures) {
    enum class Ahead { Combination, PicturesOnly, ColourChangedOnDisk };
    struct Case {
        const char* what;
        Ahead ahead;
        QColor shown;
        int combinedHere;
    };
    const Case cases[] = {
        {"combined ahead", Ahead::Combination, QColor(200, 120, 90, 128), 0},
        {"only the pictures read ahead", Ahead::PicturesOnly, QColor(200, 120, 90, 128), 1},
        {"the colour picture changed since", Ahead::ColourChangedOnDisk, QColor(20, 40, 220, 128), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempFolder folder;
        const std::string colour = folder.file("hair.png"), alpha = folder.file("hairA.png");
        writePicture(colour, QColor(200, 120, 90));
        writePicture(alpha, QColor(128, 128, 128));
        PreparationList list;
        if (c.ahead == Ahead::PicturesOnly) {
            list.picture(colour);
            list.picture(alpha);
        } else {
            list.combination(colour, alpha);
        }
        PreparedFiles files;
        files.prepare(list);
        files.waitUntilPrepared();
        // Waiting for the renderer to make its texture, beside the two pictures.
        EXPECT_EQ(files.picturesReadAhead().size(), c.ahead == Ahead::PicturesOnly ? 2u : 3u);
        if (c.ahead == Ahead::ColourChangedOnDisk) {
            writePicture(colour, QColor(20, 40, 220), 16);
        }
        const std::optional<QImage> colourLoaded = files.picture(colour);
        const std::optional<QImage> alphaLoaded = files.picture(alpha);
        ASSERT_TRUE(colourLoaded && alphaLoaded);

        const QImage combined = files.combination(*colourLoaded, *alphaLoaded);
        EXPECT_EQ(combined, combineColorAndAlpha(*colourLoaded, *alphaLoaded));
        EXPECT_EQ(combined.pixelColor(3, 3), c.shown);
        EXPECT_EQ(files.counts().readHereOf(FileUse::Combination), c.combinedHere);
        EXPECT_TRUE(files.picturesReadAhead().empty());
    }
}
