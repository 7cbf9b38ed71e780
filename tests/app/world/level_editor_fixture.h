// The level editor's tests share this: a Levels folder with a small level (sky, landscape maps,
// grass, two placed objects) and its pictures and models, the world loaded from it on the
// recording back-end, controls that record what the editor shows, and a message recorder.
#pragma once

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "3d/engine/recording_engine.h"
#include "../3d/model_fixtures.h"
#include "3d/room/room_state.h"
#include "3d/world/level_editor_panel.h"
#include "3d/world/level_world.h"
#include "platform/messagebox.h"
#include "zv/files.h"

namespace zvtest::world {

// The names match the tree1.x and rock.x models that writeLevelsFolder writes. The two lines
// differ in water, alpha, visibility and id length, so both forms of each get parsed.
inline const std::string kTwoObjects =
    "#tree1 @ [10,0,20] , rot=[0,45,0] , scl=[2,2,2]  alpha=[false] invisible=[false] id=12\r\n"
    "#rock @ [-5,1,-6] , rot=[0,0,0] , scl=[1,1,1] water=[true,alpha=wave.bmp] alpha=[true] invisible=[true] id=123456\r\n";

// Tests compare the saved file with this text exactly and cut or replace whole lines of it, so a
// changed key, value or line end here must be changed in them too.
inline std::string levelText(const std::string& meshes = kTwoObjects) {
    return "//SkyTexture\r\n#skytexture=sky1.bmp\r\n"
           "//Landscape\r\n#colormap=color1.bmp\r\n#heightmap=height1.bmp\r\n#landscapesize=2\r\n"
           "#landscapescale=4\r\n#landscapeheight=3\r\n"
           "//Grass\r\n#grasstexture=blade1.png\r\n#grassplacetexture=place1.bmp\r\n#grasscount=300\r\n"
           "//Meshes\r\n" +
           meshes;
}

// The editor's controls, recording what the rules show; text boxes and boxes run the editor's
// handlers as the window's controls do.
class RecordingView final : public zv::world::LevelEditorView {
public:
    // While this is null the setters only record. LoadedEditor sets it before loading, so texts
    // filled in by the load also run the editor's handlers.
    zv::world::LevelEditor* editor = nullptr;
    std::string scaleText, heightText, grassCountText;
    bool grassTicked = false;
    std::vector<std::string> modelRows, objectRows;
    // -1 means that no row is chosen.
    int chosenRow = -1;
    std::string currentObject, currentId, currentActor;
    std::vector<zv::world::TransformLabels> transformLabels;
    bool alphaTicked = false;
    bool positionAndAxesChosen = false;
    std::vector<std::optional<std::string>> chooserAnswers;  // one per dialog, in order
    std::vector<std::string> filtersAsked;

    // The text is stored before the handler runs, so a handler that looks at the box finds the new
    // text. The height and grass amount boxes keep the same order.
    void setLandscapeScaleText(const std::string& t) override {
        scaleText = t;
        if (editor) editor->landscape().scaleBoxChanged(t);
    }
    void setLandscapeHeightText(const std::string& t) override {
        heightText = t;
        if (editor) editor->landscape().heightBoxChanged(t);
    }
    void setGrassCountText(const std::string& t) override {
        grassCountText = t;
        if (editor) editor->landscape().grassCountBoxChanged(t);
    }
    // Like a real tick box, it calls the handler only when the state changes. Storing the state
    // first also means that a handler setting the same state again does not call itself.
    void setGrassBoxTicked(bool ticked) override {
        const bool changed = ticked != grassTicked;
        grassTicked = ticked;
        if (changed && editor) editor->landscape().grassBoxChanged(ticked);
    }
    void setModelRows(const std::vector<std::string>& rows) override { modelRows = rows; }
    void clearParticleRows() override {}
    void addObjectRow(const std::string& row) override { objectRows.push_back(row); }
    // The row must be a valid index. The choice is cleared whichever row goes, since the rows
    // after it move up by one.
    void removeObjectRow(int row) override {
        objectRows.erase(objectRows.begin() + row);
        chosenRow = -1;
    }
    int chosenObjectRow() override { return chosenRow; }
    void chooseObjectRow(int row) override { chosenRow = row; }
    void showCurrentObject(const std::string& t) override { currentObject = t; }
    void showCurrentId(const std::string& t) override { currentId = t; }
    void showCurrentActor(const std::string& t) override { currentActor = t; }
    void showTransformLabels(const zv::world::TransformLabels& l) override { transformLabels.push_back(l); }
    bool alphaFlagTicked() override { return alphaTicked; }
    void setAlphaFlagTicked(bool ticked) override {
        const bool changed = ticked != alphaTicked;
        alphaTicked = ticked;
        if (changed && editor) editor->objects().alphaFlagChanged(ticked);
    }
    void choosePositionAndAllAxes() override { positionAndAxesChosen = true; }
    // The filter is recorded even when the dialog is cancelled. A queued nullopt and an empty
    // queue both count as a cancel: {nullopt, path} cancels the first dialog and answers the
    // second with the path.
    std::optional<std::string> chooseFile(const char* filter) override {
        filtersAsked.emplace_back(filter);
        if (chooserAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = chooserAnswers.front();
        chooserAnswers.erase(chooserAnswers.begin());
        return answer;
    }
};

class MessageRecorder final : public zv::MessagePresenter {
public:
    std::vector<std::string> texts;
    // Answers at once with Ok, so a test never waits for a person to close a box.
    zv::MessageResult present(const zv::MessageRequest& request) override {
        texts.push_back(request.text);
        return zv::MessageResult::Ok;
    }
};

// A new QImage has uninitialised pixels, so the fill is what makes the picture predictable.
inline QImage filled(int width, int height, QRgb color) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// Writes the Levels folder's files: models, pictures and the level.
inline void writeLevelsFolder(const std::string& folder, const std::string& text) {
    zvtest::GridModel grid;
    zvtest::writeGrid(folder, "skysphere1.X", grid);
    zvtest::writeGrid(folder, "grass1.x", grid);
    zvtest::writeGrid(folder, "tree1.x", grid);
    zvtest::writeGrid(folder, "rock.x", grid);
    // A ramp that rises along x from 0 to 16 * 15 = 240, within a byte, and is equal in every row.
    // height2.bmp is flat at 200, which lets a test see the ground change when it is loaded.
    QImage height(17, 17, QImage::Format_RGB32);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) height.setPixel(x, y, qRgb(x * 15, x * 15, x * 15));
    height.save(QString::fromStdString(folder + "/height1.bmp"));
    filled(64, 64, qRgb(200, 200, 200)).save(QString::fromStdString(folder + "/height2.bmp"));
    // The second colour and sky pictures differ in size from the first ones, so tests can tell by
    // the texture's size which picture was applied.
    filled(8, 8, qRgb(90, 140, 60)).save(QString::fromStdString(folder + "/color1.bmp"));
    filled(64, 32, qRgb(140, 90, 60)).save(QString::fromStdString(folder + "/color2.jpg"));
    filled(8, 8, qRgb(80, 130, 220)).save(QString::fromStdString(folder + "/sky1.bmp"));
    filled(128, 64, qRgb(250, 120, 40)).save(QString::fromStdString(folder + "/sky2.jpg"));
    // White gives the brightest level at every point, so no part of the landscape is closed to
    // grass.
    filled(256, 256, qRgb(255, 255, 255)).save(QString::fromStdString(folder + "/place1.bmp"));
    filled(4, 4, qRgb(40, 160, 40)).save(QString::fromStdString(folder + "/blade1.png"));
    zv::writeFileAtomic(folder + "/Sanctuary.lvl", text);
}

// A world loaded from a Levels folder, with its editor, as the room's build-up makes them.
struct LoadedEditor {
    // The callbacks capture this and the caller's worldMessages, so the object must stay where it
    // was built and the list must outlive it.
    LoadedEditor(zv::three_d::RecordingEngine3D& engine, const std::string& folder, std::vector<std::string>& worldMessages)
        : world(engine, folder + "/", [&worldMessages](const std::string& m) { worldMessages.push_back(m); }) {
        viewport = engine.createViewport(host, "Zuva3DB");
        // The viewport and startupDone are read through callbacks at the time of use, so a test
        // can change startupDone after loading. The two counters record how often the editor asks
        // for each action.
        editor = std::make_unique<zv::world::LevelEditor>(zv::world::LevelEditor::Parts{
            world, engine, room, view, [this] { return viewport; }, [this] { ++reaims; },
            [this] { ++standings; }, [this] { return startupDone; },
            [](const std::string& path, int& w, int& h, std::string& why) {
                QImage picture(QString::fromStdString(path));
                if (picture.isNull()) {
                    why = "unreadable";
                    return false;
                }
                w = picture.width();
                h = picture.height();
                return true;
            },
            [n = 0u]() mutable { return ((n++ * 2654435761u) % 1000003u) / 1000003.0; }});
        view.editor = editor.get();
        world.setEditorPanel(editor.get());
        // A repeatable source in the range from 0 up to but not including 1. The product wraps at
        // 32 bits, which is defined for unsigned numbers: n = 0 gives 0, and n = 1 gives 427799 /
        // 1000003, about 0.428.
        world.setUniformSource([n = 0u]() mutable { return ((n++ * 2654435761u) % 1000003u) / 1000003.0; });
        // The flag covers the whole load, up to and including the filling of the controls, and
        // drops only afterwards, so later edits by a test run as ordinary ones.
        room.loading = true;
        world.loadMaterials();
        world.loadLevel();
        world.loadLandscape();
        // A level without the grass keys leaves the grass off, and then nothing is placed.
        if (world.grassOn()) world.placeGrass();
        world.populateEditor();
        room.loading = false;
    }

    // Stands in for a window: there is no native handle, and the size is fixed.
    struct Host final : zv::three_d::RenderHost {
        uint64_t nativeWindow() override { return 0; }
        zv::three_d::PixelSize pixelSize() override { return {800, 600}; }
    } host;
    // Members are destroyed in reverse order, so the editor goes before the view, room and world
    // it was given. Keep it declared after them.
    zv::world::LevelWorld world;
    zv::room::RoomState room;
    RecordingView view;
    zv::three_d::ViewportId viewport = 0;
    std::unique_ptr<zv::world::LevelEditor> editor;
    int reaims = 0;
    int standings = 0;
    bool startupDone = true;
};

// A temporary Levels folder with the level, messages recorded.
class LevelEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeLevelsFolder(folder.path(), levelText());
        zv::setMessagePresenter(&messages);
    }
    // The presenter is global and points at a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { zv::setMessagePresenter(nullptr); }

    // Reads the level from disk, so a test that needs another text must write the file first. A
    // second call destroys the earlier LoadedEditor, and references to it end there.
    LoadedEditor& load() {
        loaded = std::make_unique<LoadedEditor>(engine, folder.path(), worldMessages);
        return *loaded;
    }
    std::string fileText() const {
        std::string text;
        zv::readWholeFile(folder.file("Sanctuary.lvl"), text);
        return text;
    }

    zvtest::TempFolder folder;
    zv::three_d::RecordingEngine3D engine;
    MessageRecorder messages;
    std::vector<std::string> worldMessages;
    // Declared last so that it is destroyed first, while the engine and the message list it refers
    // to still exist.
    std::unique_ptr<LoadedEditor> loaded;
};

}  // namespace zvtest::world
