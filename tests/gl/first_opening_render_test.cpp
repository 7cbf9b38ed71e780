// The talking head's first opening with its files read ahead shows the very picture it shows when
// the opening reads them itself: read ahead and waited for, and opened while the reading still runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <memory>
#include <string>

#include "3d/engine/prepared_files.h"
#include "3d/head/face_profiles.h"
#include "3d/head/view_start.h"
#include "render_fixture.h"
#include "wait_until.h"

using namespace zv::three_d;

namespace {

constexpr int kOpeningWidth = 256, kOpeningHeight = 192;

class OpeningWithoutWindows final : public ThreeDWindows {
public:
    RenderHost* viewHost(ViewRole) override { return nullptr; }
    bool viewShown(ViewRole) override { return false; }
    bool viewHasFocus(ViewRole) override { return false; }
    void placeFullScreenWindow() override {}
    void widenNewsWindow() override {}
    void showFaceLoaded() override {}
    void buildRoom() override {}
    void drawRoomFrame() override {}
    void drawDreamFrame() override {}
    void tell(const std::string& message) override { ADD_FAILURE() << message; }
};

enum class FilesReadBy { Itself, Ahead, StillRunning };

class FirstOpeningRender : public ::testing::Test {
protected:
    void TearDown() override {
        if (engine) engine->readFilesThrough(preparedFiles());
    }

    // The head built as its first opening builds it, from the generated files the program installs,
    // drawn as the face view draws it.
    QImage headAsShown(FilesReadBy reading) {
        const std::string data = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/";
        PreparedFiles files;
        engine->readFilesThrough(files);
        OpeningWithoutWindows windows;
        ThreeDState state;
        state.hairMaterial = createMaterial(*engine, "hair1",
                                            {{0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, {0.12f, 0.12f, 0.12f, 1}, {0, 0, 0, 1}, 20});
        FaceAvatar face(*engine, FaceFolders::under(data));
        HeldFaceSliders sliders(face);
        ThreeDContext context{*engine, windows, state, face, sliders, {data, {}, ""}};
        if (reading != FilesReadBy::Itself) files.prepare(talkingHeadFilesToPrepare(context.settings));
        const int takenAhead = engine->texturesTakenAhead();
        const int uploadedAtLoads = engine->picturesUploadedAtLoads();
        if (reading == FilesReadBy::Ahead) {
            // As the program idles after its start: the files read, then their textures made.
            engine->makeTexturesAhead(files);
            QElapsedTimer waited;
            waited.start();
            while ((files.reading() || engine->makingTexturesAhead()) && waited.elapsed() < 60000)
                zvtest::nextEvents();
            EXPECT_FALSE(engine->makingTexturesAhead());
        }
        buildTalkingHead(context);
        files.waitUntilPrepared();
        if (reading == FilesReadBy::Ahead) {
            EXPECT_EQ(files.counts().readHereAll(), 0);
            // The seven face parts', the hair's and the background's among them.
            EXPECT_GE(engine->texturesTakenAhead() - takenAhead, 9);
            // "LastRun" puts the start's texture set on again and wears the start's hair model:
            // each picture the opening loads was made a texture once, ahead.
            EXPECT_EQ(engine->picturesUploadedAtLoads() - uploadedAtLoads, 0);
        }
        if (reading == FilesReadBy::Itself) {
            EXPECT_EQ(files.counts().taken, 0);
        }

        const ViewportId view = engine->createPictureViewport(kOpeningWidth, kOpeningHeight, "Zuva3D");
        engine->setViewFrustum(view, 12, 30000, 1);
        const LightId light = engine->createPointLight({0, 300, -300}, {1, 1, 1, 1}, 1000, "light");
        engine->setActiveViewport(view);
        engine->clear(0);
        engine->drawPicture(face.background(), {1, 1, kOpeningWidth, kOpeningHeight}, TextureCorners{});
        engine->render(face.actor());
        engine->render(face.hair());
        engine->present();
        QImage shown = engine->readPicture(view);
        engine->destroyViewport(view);
        engine->enableLight(light, false);
        engine->destroy(face.hair());
        engine->destroy(face.actor());
        return shown;
    }

    OgreEngine3D* engine = zvgl::stillEngineOrFail();
};

}  // namespace

TEST_F(FirstOpeningRender, TheHeadLooksTheSameWhateverReadItsFiles) {
    if (!engine) return;
    const QImage itself = headAsShown(FilesReadBy::Itself);
    ASSERT_FALSE(itself.isNull());
    // The head is in the picture, not only its background.
    EXPECT_NE(itself.pixel(kOpeningWidth / 2, kOpeningHeight / 2), itself.pixel(2, 2));
    EXPECT_TRUE(headAsShown(FilesReadBy::Ahead) == itself);
    EXPECT_TRUE(headAsShown(FilesReadBy::StillRunning) == itself);
}

// Each texture made ahead stops the windows for a moment: while the user types or clicks none is
// made, and once the user pauses every picture read ahead is.
TEST_F(FirstOpeningRender, TexturesAreMadeAheadOnlyWhileTheUserPauses) {
    if (!engine) return;
    const std::string data = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/";
    PreparationList pictures;
    for (const FileToPrepare& file : talkingHeadFilesToPrepare({data, {}, ""}).files)
        if (file.use == FileUse::Picture && pictures.files.size() < 3) pictures.files.push_back(file);
    ASSERT_EQ(pictures.files.size(), 3u);
    PreparedFiles files;
    files.prepare(pictures);
    files.waitUntilPrepared();
    bool typing = true;
    const int made = engine->texturesMadeAhead();
    const int waited = engine->turnsWaitedForAPause();
    engine->makeTexturesAhead(files, [&typing] { return typing ? int64_t{400} : int64_t{0}; });
    QElapsedTimer clock;
    clock.start();
    while (engine->turnsWaitedForAPause() - waited < 5 && clock.elapsed() < 60000)
        zvtest::nextEvents();
    EXPECT_GE(engine->turnsWaitedForAPause() - waited, 5);
    EXPECT_EQ(engine->texturesMadeAhead(), made);
    typing = false;
    while (engine->makingTexturesAhead() && clock.elapsed() < 120000)
        zvtest::nextEvents();
    EXPECT_EQ(engine->texturesMadeAhead() - made, 3);
}
