#include "3d/head/view_start.h"

#include <filesystem>
#include <memory>

#include "3d/shared/dream_font.h"
#include "3d/head/texture_sets.h"
#include "program/data_files.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace zv::three_d {

namespace {

constexpr PackedColor kClearColor = 0;
const Rgba kWhite{1, 1, 1, 1};

// Every view but the full-screen one looks through a narrow lens far into the scene.
constexpr float kFieldOfView = 12;
constexpr float kFarPlane = 30000;
constexpr float kNearPlane = 1;

// The order the set-up asks the windows for their drawing areas (each load runs then), and the
// order it binds their viewports.
constexpr ViewRole kWindowLoadOrder[] = {ViewRole::Face, ViewRole::News, ViewRole::Dream, ViewRole::Full, ViewRole::Room};
constexpr ViewRole kViewportOrder[] = {ViewRole::Dream, ViewRole::News, ViewRole::Face, ViewRole::Full, ViewRole::Room};

struct LightPlace {
    const char* name;
    Vec3 position;
    bool enabled;
};
constexpr LightPlace kLights[] = {
    {"light", {0, 300, -300}, true},
    {"light2", {-300, 0, -100}, false},
    {"light3", {300, 0, -100}, false},
};

constexpr float kPitchLimit = 45;
constexpr float kLookLimit = 30;
constexpr float kLookFull = 45;  // the yaw that would give a look weight of 1

int roleIndex(ViewRole role) { return static_cast<int>(role); }

void createMaterials(Engine3D& engine, ThreeDState& state) {
    state.hairMaterial = three_d::createMaterial(
        engine, "hair1", {{0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, {0.12f, 0.12f, 0.12f, 1}, {0, 0, 0, 1}, 20});
    engine.createColoredMaterial({1, 0, 0, 1}, "red");
    state.userHairMaterial = three_d::createMaterial(
        engine, "mat2", {{0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, 20});
}

void createLights(Engine3D& engine, ThreeDState& state) {
    engine.setOption("lightSetUp1", {0, 0, 0});
    engine.setOption("lightSetUp2", {1});
    for (std::size_t i = 0; i < std::size(kLights); ++i) {
        state.lights[i] = engine.createPointLight({0, 0, 0}, kWhite, 1000, kLights[i].name);
        engine.setLightPosition(state.lights[i], kLights[i].position);
        engine.enableLight(state.lights[i], kLights[i].enabled);
    }
    for (std::size_t i = 0; i < std::size(kLights); ++i)
        engine.setOption(std::string("lightOptions ") + kLights[i].name, {1, 0, 0});
}

// The start texture set's pictures; a set that cannot be used leaves the face without them, and
// says why.
std::array<std::string, kFacePartCount> startPictures(const FaceFolders& folders, std::string& why) {
    if (std::optional<TextureSet> set = readTextureSet(folders, kStartTextureSet, why)) return set->pictures;
    return {};
}

bool somethingAt(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Before any face view was closed there is no "LastRun": the head keeps its defaults quietly.
// Anything else in its place that gives no profile (a file that cannot be read, emptied, junk,
// cut short, a folder, a link to nothing) is told, and kept from the close's save: the look
// the head shows instead is this run's only. A profile that names a texture set that cannot
// be used has the rest of it applied, and is saved naming that set still.
void applyLastRun(ThreeDContext& context, std::string startSetProblem) {
    FaceAvatar& face = context.face;
    std::optional<std::string> lastRun = faceProfilePath(face.folders(), kLastRunProfile);
    keepLastRunUnread(false);
    bool lastRunApplied = false;
    if (lastRun && somethingAt(*lastRun)) {
        std::string why;
        bool notRead = false;
        lastRunApplied = loadFaceProfile(face, context.sliders, kLastRunProfile, why, UnreadBackground::KeepAsChosen, &notRead);
        if (notRead) {
            keepLastRunUnread(true);
            why += " The head shows its first look in this run. The file is kept as it is: the head's look of this run is "
                   "not saved in it.";
        }
        if (!why.empty()) context.windows.tell(why);
        // Applied, or failing on the texture set it names, the profile told of the set itself.
        if (!notRead) startSetProblem.clear();
    }
    if (!startSetProblem.empty() && !lastRunApplied) context.windows.tell(startSetProblem);
}

}  // namespace

ViewportId ensureViewport(ThreeDContext& context, ViewRole role) {
    ViewportId& viewport = context.state.viewports[roleIndex(role)];
    if (viewport != 0) return viewport;
    RenderHost* host = context.windows.viewHost(role);
    if (!host) return 0;
    viewport = context.engine.createViewport(*host, viewportName(role));
    context.engine.setAutoResize(viewport, true);
    // The full-screen view keeps the engine's own lens.
    if (role != ViewRole::Full) context.engine.setViewFrustum(viewport, kFieldOfView, kFarPlane, kNearPlane);
    return viewport;
}

OpeningStepList engineSetUpSteps(ThreeDContext& context) {
    // Each step passes over once the set-up is done: a set-up run whole meanwhile (the full screen's)
    // or queued by an earlier opening leaves nothing for these to do.
    const auto unlessReady = [&context](std::function<void()> work) {
        return [&context, work = std::move(work)] {
            if (!context.state.engineReady) work();
        };
    };
    OpeningStepList steps;
    steps.push_back({"setUpEngine", unlessReady([&context] {
                         Engine3D& engine = context.engine;
                         engine.setDebugFile(resolveDataPath(context.settings.dataFolder, "debugfile.txt"));
                         engine.setOption("setUp1", {2, 0.5f});
                         engine.setOption("setUp2", {1, 0, 0, 0});
                         engine.setOption("setUp3", {0, 0});
                         context.windows.placeFullScreenWindow();
                         for (ViewRole role : kWindowLoadOrder) context.windows.viewHost(role);
                     })});
    // Each viewport makes a GL window of its own: one a step.
    for (ViewRole role : kViewportOrder)
        steps.push_back({"setUpEngine", unlessReady([&context, role] { ensureViewport(context, role); })});
    steps.push_back({"setUpEngine", unlessReady([&context] {
                         Engine3D& engine = context.engine;
                         ThreeDState& state = context.state;
                         engine.createFont(dream::kDreamFontName, dream::dreamFontStyle(context.settings.dreamFont));
                         engine.setOption("setUp4", {1});
                         state.renderLoopOn = true;
                         createLights(engine, state);
                         createMaterials(engine, state);
                         state.engineReady = true;
                     })});
    return steps;
}

void setUpEngine(ThreeDContext& context) { runOpeningSteps(engineSetUpSteps(context)); }

OpeningStepList talkingHeadBuildSteps(ThreeDContext& context) {
    ThreeDState& state = context.state;
    FaceAvatar& face = context.face;
    FaceSliders& sliders = context.sliders;
    // Shared by the steps: the start set's problem is told only when "LastRun" does not tell it.
    auto startSetProblem = std::make_shared<std::string>();
    OpeningStepList steps;
    steps.push_back({"buildTalkingHead", [&state, &face, &sliders, startSetProblem] {
                         state.faceLipSync = true;
                         face.setHairMaterial(state.hairMaterial);
                         face.setHairModelShown([&sliders](int model) { sliders.showHairModel(model); });
                         face.loadStartTextures(startPictures(face.folders(), *startSetProblem));
                         // A head that never had a profile wears the start set, so its first "LastRun" names one.
                         face.look().textureSet = std::string(kStartTextureSet);
                     }});
    steps.push_back({"buildTalkingHead", [&context, &face] {
                         face.replaceBackground(utf8ToCp1252(context.settings.dataFolder) + "3DMedia\\Textures\\Beach1.jpg");
                     }});
    steps.push_back({"buildTalkingHead", [&face] { face.buildFace(); }});
    steps.push_back({"buildTalkingHead", [&face] { face.buildHair(); }});
    steps.push_back({"buildTalkingHead", [&context, &state, &face, &sliders, startSetProblem] {
                         applyLastRun(context, *startSetProblem);
                         state.faceBuilding = false;
                         state.faceLoaded = true;
                         context.windows.showFaceLoaded();
                         sliders.showTextureSet(face.look().textureSet);
                         sliders.showFaceLoaded();
                     }});
    return steps;
}

void buildTalkingHead(ThreeDContext& context) { runOpeningSteps(talkingHeadBuildSteps(context)); }

namespace {

void addSetPictures(PreparationList& list, const FaceFolders& folders, std::string_view setName) {
    std::string why;
    if (std::optional<TextureSet> set = readTextureSet(folders, setName, why))
        for (const std::string& picture : set->pictures) list.picture(fileIn(folders.textures, picture));
}

void addHairPictures(PreparationList& list, const FaceFolders& folders, std::string_view model, std::string_view color) {
    const HairModel* hairModel = hairModelNamed(model);
    const HairColor* hairColor = hairColorNamed(color);
    if (!hairModel || !hairColor) return;
    list.combination(fileIn(folders.textures, hairColor->picture), fileIn(folders.textures, hairModel->alphaMap));
}

// "LastRun" as the start applies it: background, hair model when it is another, hair colour,
// texture set.
void addLastRunFiles(PreparationList& list, const FaceFolders& folders) {
    const std::optional<std::string> path = faceProfilePath(folders, kLastRunProfile);
    std::string text, why;
    if (!path || readStoredText(*path, text, &why) != FileRead::Done) return;
    const std::optional<FaceProfile> profile = parseFaceProfile(text, why);
    if (!profile) return;
    if (profile->background) list.picture(picturePathOnDisk(*profile->background, folders));
    const std::string model = profile->hairModel.value_or("");
    const std::string color = profile->hairColor.value_or("blond");
    // Another model loads, then wears the colour again; the profile's colour follows either way.
    if (model != kHairModels[0].name)
        if (const HairModel* hair = hairModelNamed(model)) {
            list.model(fileIn(folders.models, hair->meshFile));
            addHairPictures(list, folders, model, color);
        }
    addHairPictures(list, folders, model, color);
    addSetPictures(list, folders, profile->textureSet.value_or(std::string(kStartTextureSet)));
}

}  // namespace

PreparationList talkingHeadFilesToPrepare(const ThreeDSettings& settings) {
    const FaceFolders folders = FaceFolders::under(settings.dataFolder);
    PreparationList list;
    addSetPictures(list, folders, kStartTextureSet);
    list.picture(picturePathOnDisk(utf8ToCp1252(settings.dataFolder) + "3DMedia\\Textures\\Beach1.jpg", folders));
    list.model(fileIn(folders.models, kFaceModelFile));
    for (const FaceMorph& morph : kFaceMorphs) list.model(fileIn(folders.models, morph.file));
    for (const FaceMorph& morph : kFaceMorphs) list.positions(fileIn(folders.models, morph.file));
    list.model(fileIn(folders.models, kHairModels[0].meshFile));
    addHairPictures(list, folders, kHairModels[0].name, "blond");
    addLastRunFiles(list, folders);
    list.picture(picturePathOnDisk(settings.dreamBackgroundPath, folders));
    return list;
}

OpeningStepList threeDViewOpeningSteps(ThreeDContext& context, std::function<void()> runLoop) {
    ThreeDState& state = context.state;
    // The view asked for now: another may be asked for before these steps run.
    const StartingView view = state.viewToStart;
    OpeningStepList steps;
    if (!state.engineReady) steps = engineSetUpSteps(context);
    if (view == StartingView::Room) {
        steps.push_back({"buildRoom", [&context] { context.windows.buildRoom(); }});
        steps.push_back({"runRenderLoop", runLoop});
        return steps;
    }
    // One build of the head, however many openings are asked for while it is under way.
    if (view != StartingView::Dream && !state.faceLoaded && !state.faceBuilding) {
        state.faceBuilding = true;
        for (OpeningStep& step : talkingHeadBuildSteps(context)) steps.push_back(std::move(step));
    }
    // Started from the moment it is asked for: what asks again meanwhile finds it under way.
    state.viewStarted = true;
    steps.push_back({"startThreeDView", [&context, view] {
                         if (view == StartingView::HeadBesideNews) context.windows.widenNewsWindow();
                         // Each start reads the dream picture afresh; the one it replaces is let go.
                         ThreeDState& s = context.state;
                         if (s.dreamBackground != 0) context.engine.deleteTexture(s.dreamBackground);
                         s.dreamBackground = context.engine.loadTexture(
                             picturePathOnDisk(context.settings.dreamBackgroundPath, context.face.folders()), "");
                     }});
    if (view != StartingView::Dream) steps.push_back({"runRenderLoop", runLoop});
    return steps;
}

void startThreeDView(ThreeDContext& context, const std::function<void()>& runLoop) {
    runOpeningSteps(threeDViewOpeningSteps(context, runLoop));
}

std::optional<HeadTurn> turnHead(const Vec3& rotation, const MouseState& mouse) {
    if (!mouse.buttons[0]) return std::nullopt;
    float pitch = static_cast<float>(double(rotation.x) + double(mouse.dy));
    float yaw = static_cast<float>(double(rotation.y) + double(mouse.dx));
    if (pitch > kPitchLimit) pitch = kPitchLimit;
    if (pitch < -kPitchLimit) pitch = -kPitchLimit;
    if (yaw > 180) yaw = -180;
    else if (yaw < -180) yaw = 180;
    HeadTurn turn{{pitch, yaw, rotation.z}, std::nullopt, std::nullopt};
    if (yaw > 0 && yaw < kLookLimit) turn.lookLeft = yaw / kLookFull;
    else if (yaw < 0 && yaw > -kLookLimit) turn.lookRight = -yaw / kLookFull;
    return turn;
}

void drawHeadFrame(ThreeDContext& context, ViewRole role) {
    Engine3D& engine = context.engine;
    FaceAvatar& face = context.face;
    const ViewportId viewport = ensureViewport(context, role);
    if (viewport == 0) return;
    engine.setActiveViewport(viewport);
    engine.clear(kClearColor);
    if (context.windows.viewHasFocus(role)) {
        if (std::optional<HeadTurn> turn = turnHead(face.rotation(), engine.mouseState())) {
            face.setRotation(turn->rotation);
            if (turn->lookLeft) face.setMorphWeight("Face1LookLeft", *turn->lookLeft);
            if (turn->lookRight) face.setMorphWeight("Face1LookRight", *turn->lookRight);
        }
    }
    const PixelSize size = engine.viewportSize(viewport);
    engine.drawPicture(face.background(), {1, 1, size.width, size.height}, TextureCorners{});
    engine.render(face.actor());
    engine.render(face.hair());
    engine.present();
}

bool passDraws(ThreeDContext& context, ViewRole role) {
    switch (role) {
        case ViewRole::Face:
        case ViewRole::News: return context.state.faceLoaded && context.windows.viewShown(role);
        case ViewRole::Dream:
        case ViewRole::Room: return context.windows.viewShown(role);
        case ViewRole::Full: return false;
    }
    return false;
}

void drawPassFrame(ThreeDContext& context, ViewRole role) {
    switch (role) {
        case ViewRole::Face:
        case ViewRole::News: drawHeadFrame(context, role); return;
        case ViewRole::Dream:
            ensureViewport(context, ViewRole::Dream);
            context.windows.drawDreamFrame();
            return;
        // The room binds and draws its own viewport.
        case ViewRole::Room: context.windows.drawRoomFrame(); return;
        case ViewRole::Full: return;
    }
}

bool renderPass(ThreeDContext& context) {
    if (!context.state.renderLoopOn) return false;
    for (ViewRole role : kPassOrder)
        if (passDraws(context, role)) drawPassFrame(context, role);
    return true;
}

bool pacedPass(ThreeDContext& context, FramePacing& pacing, int64_t nowMs) {
    if (!context.state.renderLoopOn) return false;
    for (ViewRole role : kPassOrder) {
        if (!passDraws(context, role)) {
            pacing.offScreen(role);
            continue;
        }
        if (!pacing.due(role, nowMs)) continue;
        drawPassFrame(context, role);
        pacing.drawn(role, nowMs);
    }
    return true;
}

int64_t msUntilNextPass(ThreeDContext& context, const FramePacing& pacing, int64_t nowMs) {
    int64_t soonest = -1;
    for (ViewRole role : kPassOrder) {
        if (!passDraws(context, role)) continue;
        const int64_t wait = pacing.msUntilDue(role, nowMs);
        if (wait >= 0 && (soonest < 0 || wait < soonest)) soonest = wait;
    }
    return soonest;
}

}  // namespace zv::three_d
