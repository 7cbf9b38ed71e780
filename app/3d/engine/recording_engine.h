// The recording back-end: draws nothing, keeps the logical state of every object the 3D views
// make (positions, rotations, morph weights, animation ranges, textures, materials, lights,
// fonts, the frames presented) and, when asked, a line for every call with its values. Logic
// tests run on it without GL, the program uses it where no display opens, and the OGRE back-end
// keeps its state in one.
#pragma once

#include <QImage>
#include <chrono>
#include <map>
#include <memory>
#include <variant>

#include "3d/engine/animation_player.h"
#include "3d/engine/engine3d.h"
#include "3d/engine/height_field.h"
#include "3d/engine/model_import.h"
#include "3d/engine/prepared_files.h"

namespace zv::three_d {

enum class ObjectKind { Mesh, Actor, Landscape, MiniMesh };

struct GroupLook {
    TextureId texture = 0;
    MaterialId material = 0;
    bool alphaTest = false;
    int alphaReference = 0;
    bool testedPixelsWriteDepth = true;
    bool alphaBlending = false;
};

struct MorphTargetState {
    std::string name;
    ObjectId mesh = 0;
    float weight = 0;
    // Offsets per group and merged vertex; empty when the target's file did not fit its base.
    std::vector<std::vector<Vec3>> offsets;
};

struct MiniMeshSlot {
    bool on = false;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    Vec3 rotation;
};

struct ObjectState {
    ObjectKind kind = ObjectKind::Mesh;
    std::string name;
    std::string file;  // the model file as found on disk
    std::shared_ptr<const ImportedModel> model;
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    std::vector<GroupLook> groups;  // one per model group
    // Morph targets as added; the reference mesh is kept apart.
    std::vector<MorphTargetState> targets;
    ObjectId morphReference = 0;
    bool collectingTargets = false;
    std::vector<std::pair<std::string, ObjectId>> pendingTargets;
    ObjectId skeletonOwner = 0;  // the actor whose skeleton this one follows
    std::map<int, Vec3> manualBones;
    AnimationPlayer animation;
    // The engine's pose-move count when the animation last moved this actor's pose (0: never).
    uint64_t poseMoved = 0;
    // Landscapes: the ground (shared, never changed once made) and its chunks a side.
    std::shared_ptr<const HeightField> ground;
    int chunks = 0;
    // Mini-meshes: the mesh copied, the slots, and a count of edits so a renderer knows when to
    // build its copies again.
    ObjectId miniMeshModel = 0;
    std::vector<MiniMeshSlot> instances;
    int64_t slotEdits = 0;
};

struct PictureItem {
    TextureId texture = 0;
    PixelRect rect;
    TextureCorners corners;
    bool overObjects = false;  // drawn after an object of the frame
    bool operator==(const PictureItem&) const = default;
};
struct TextItem {
    std::string text;
    float x = 0;
    float y = 0;
    PackedColor color = 0;
    FontId font = 0;
    bool operator==(const TextItem&) const = default;
};

struct LineItem {
    Vec3 from;
    Vec3 to;
    PackedColor fromColor = 0;
    PackedColor toColor = 0;
    bool operator==(const LineItem&) const = default;
};

struct FrameState {
    ViewportId viewport = 0;
    PackedColor clearColor = 0;
    std::vector<PictureItem> pictures;
    std::vector<ObjectId> objects;
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
    bool operator==(const FrameState&) const = default;
};

struct CameraState {
    Vec3 position;
    Vec3 rotation;
    float fieldOfView = 60;
    float farPlane = 1000;
    float nearPlane = 1;
};

struct ViewportState {
    std::string name;
    RenderHost* host = nullptr;
    bool autoResize = false;
    CameraState camera;
    std::optional<FrameState> lastPresented;
    // What the picture on screen was drawn from, beside the frame: the scene's edit count, the
    // pose-move count, the window's size and its exposures then.
    uint64_t sceneEditsShown = 0;
    uint64_t poseMovesShown = 0;
    PixelSize sizeShown;
    uint64_t exposuresShown = 0;
    // Presents, and those that drew a new picture (the others showed the same one again).
    int64_t presents = 0;
    int64_t framesDrawn = 0;
};

struct TextureState {
    std::string name;
    QImage picture;  // empty for a DDS file this back-end cannot decode
    PixelSize size;
    int mipLevels = -1;  // how many halved copies it is drawn from; -1 for all
};

struct MaterialState {
    std::string name;
    Rgba ambient{0.2f, 0.2f, 0.2f, 1};
    Rgba diffuse{1, 1, 1, 1};
    Rgba specular{0, 0, 0, 1};
    Rgba emissive{0, 0, 0, 1};
    float power = 0;
    float opacity = 1;
};

struct LightState {
    std::string name;
    Vec3 position;
    Rgba color;
    float range = 0;
    bool enabled = true;
};

struct FontState {
    std::string name;
    FontStyle style;
};

class RecordingEngine3D : public Engine3D {
public:
    std::string_view backendName() const override { return "recording"; }

    // ---- what tests and the OGRE back-end read
    void keepCallLog(bool on) { keepCalls_ = on; }
    // Where the engine reads its model and picture files: the program's prepared files unless
    // told otherwise (a test's own).
    void readFilesThrough(PreparedFiles& files) { files_ = &files; }
    PreparedFiles& filesReadThrough() const { return *files_; }
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const ObjectState* object(ObjectId id) const;
    const ViewportState* viewport(ViewportId id) const;
    const TextureState* texture(TextureId id) const;
    const MaterialState* material(MaterialId id) const;
    const LightState* light(LightId id) const;
    const FontState* font(FontId id) const;
    ViewportId activeViewport() const { return active_; }
    // The frame between the active viewport's clear and its present.
    const FrameState& frameInProgress() const { return frame_; }
    const std::map<ObjectId, ObjectState>& objects() const { return objects_; }
    const std::map<TextureId, TextureState>& textures() const { return textures_; }
    const std::map<MaterialId, MaterialState>& materials() const { return materials_; }
    const std::map<LightId, LightState>& lights() const { return lights_; }
    const std::map<ViewportId, ViewportState>& viewports() const { return viewports_; }
    Rgba ambientLight() const { return ambient_; }
    // Stands a picture in for a texture the back-end decoded itself (a DDS file).
    void replacePicture(TextureId texture, const QImage& picture);
    // Changes to the scene so far: every call that may change what a frame shows counts one
    // (building a frame does not).
    uint64_t sceneEdits() const { return sceneEdits_; }

    // ---- Engine3D
    void setDebugFile(const std::string& path) override;
    void setOption(std::string_view option, const std::vector<float>& values) override;
    ViewportId createViewport(RenderHost& host, const std::string& name) override;
    void destroyViewport(ViewportId viewport) override;
    void setAutoResize(ViewportId viewport, bool on) override;
    PixelSize viewportSize(ViewportId viewport) override;
    void setActiveViewport(ViewportId viewport) override;
    void clear(PackedColor color) override;
    void present() override;
    float lastFrameMilliseconds() override { return lastFrameMs_; }
    void shutDown() override;

    void setCameraPosition(ViewportId viewport, const Vec3& position) override;
    Vec3 cameraPosition(ViewportId viewport) override;
    void setCameraLookAt(ViewportId viewport, const Vec3& target) override;
    void setCameraRotation(ViewportId viewport, const Vec3& degrees) override;
    Vec3 cameraRotation(ViewportId viewport) override;
    void setViewFrustum(ViewportId viewport, float fieldOfView, float farPlane, float nearPlane) override;
    void moveCameraRelative(ViewportId viewport, float forward, float up, float right) override;

    ObjectId createMesh(const std::string& name) override;
    ObjectId createActor(const std::string& name) override;
    void destroy(ObjectId object) override;
    std::string objectName(ObjectId object) override;
    bool loadModel(ObjectId object, const std::string& file) override;
    void setPosition(ObjectId object, const Vec3& position) override;
    Vec3 position(ObjectId object) override;
    void setRotation(ObjectId object, const Vec3& degrees) override;
    Vec3 rotation(ObjectId object) override;
    void setScale(ObjectId object, const Vec3& scale) override;
    Vec3 scale(ObjectId object) override;
    void lookAt(ObjectId object, const Vec3& target) override;
    Box boundingBox(ObjectId object) override;
    int groupCount(ObjectId object) override;
    void setTexture(ObjectId object, TextureId texture, int group) override;
    void setMaterial(ObjectId object, MaterialId material, int group) override;
    void setAlphaTest(ObjectId object, bool on, int reference, int group, bool testedPixelsWriteDepth = true) override;
    void setAlphaBlending(ObjectId object, bool on, int group) override;
    void render(ObjectId object) override;

    void beginMorphTargets(ObjectId actor) override;
    void addMorphTarget(ObjectId actor, const std::string& name, ObjectId mesh, bool isReference) override;
    void endMorphTargets(ObjectId actor) override;
    int morphTargetCount(ObjectId actor) override;
    void setMorphWeight(ObjectId actor, const std::string& target, float weight) override;
    void setMorphWeight(ObjectId actor, int targetIndex, float weight) override;
    float morphWeight(ObjectId actor, const std::string& target) override;

    void bindToSkeleton(ObjectId actor, ObjectId skeletonActor) override;
    int boneCount(ObjectId actor) override;
    int boneIndex(ObjectId actor, const std::string& bone) override;
    Vec3 bonePosition(ObjectId actor, int bone) override;
    Vec3 boneRotation(ObjectId actor, int bone) override;
    void setBoneRotation(ObjectId actor, int bone, const Vec3& degrees) override;
    void releaseBone(ObjectId actor, int bone) override;

    AnimationRangeId addAnimationRange(ObjectId actor, float firstFrame, float lastFrame, const std::string& name) override;
    AnimationRangeId animationRangeByName(ObjectId actor, const std::string& name) override;
    void playAnimationRange(ObjectId actor, AnimationRangeId range) override;
    void blendToAnimationRange(ObjectId actor, AnimationRangeId range, float seconds) override;
    void setAnimationSpeed(ObjectId actor, float speed) override;
    void setAnimationLooping(ObjectId actor, bool looping) override;
    void setAnimationEnabled(ObjectId actor, bool on) override;
    AnimationRangeId currentAnimationRange(ObjectId actor) override;
    std::string currentAnimationName(ObjectId actor) override;
    float animationFrame(ObjectId actor) override;
    float animationLength(ObjectId actor) override;
    bool hasAnimation(ObjectId actor) override;
    void advanceAnimations(float seconds) override;

    ObjectId createLandscape(const std::string& name) override;
    bool generateLandscape(ObjectId landscape, const std::string& heightMap, int chunks) override;
    float landscapeHeight(ObjectId landscape, float x, float z) override;
    ObjectId createMiniMesh(int slotCount, const std::string& name) override;
    void setMiniMeshModel(ObjectId miniMesh, ObjectId mesh) override;
    int miniMeshSlotCount(ObjectId miniMesh) override;
    void enableMiniMeshSlot(ObjectId miniMesh, int slot, bool on) override;
    void setMiniMeshPosition(ObjectId miniMesh, int slot, const Vec3& position) override;
    void setMiniMeshScale(ObjectId miniMesh, int slot, const Vec3& scale) override;
    void setMiniMeshRotation(ObjectId miniMesh, int slot, const Vec3& degrees) override;
    void drawLine(const Vec3& from, const Vec3& to, PackedColor fromColor, PackedColor toColor) override;

    TextureId loadTexture(const std::string& file, const std::string& name) override;
    TextureId createTexture(const QImage& picture, const std::string& name) override;
    void pictureWritten(const std::string& file, const QImage& picture) override { files_->keepWritten(file, picture); }
    void deleteTexture(TextureId texture) override;
    TextureId combineColorAndAlpha(TextureId color, TextureId alpha, const std::string& name) override;
    void limitMipLevels(TextureId texture, int levels) override;
    TextureId textureByName(const std::string& name) override;
    PackedColor texturePixel(TextureId texture, int column, int row) override;
    PixelSize textureSize(TextureId texture) override;

    MaterialId createMaterial(const std::string& name) override;
    MaterialId createColoredMaterial(const Rgba& color, const std::string& name) override;
    void setAmbient(MaterialId material, const Rgba& color) override;
    void setDiffuse(MaterialId material, const Rgba& color) override;
    void setSpecular(MaterialId material, const Rgba& color) override;
    void setEmissive(MaterialId material, const Rgba& color) override;
    void setPower(MaterialId material, float power) override;
    void setOpacity(MaterialId material, float opacity) override;

    LightId createPointLight(const Vec3& position, const Rgba& color, float range, const std::string& name) override;
    void setLightPosition(LightId light, const Vec3& position) override;
    void enableLight(LightId light, bool on) override;
    void setAmbientLight(const Rgba& color) override;

    void drawPicture(TextureId texture, const PixelRect& rect, const TextureCorners& corners) override;
    FontId createFont(const std::string& name, const FontStyle& font) override;
    void deleteFont(FontId font) override;
    FontId fontByName(const std::string& name) override;
    PixelSize textSize(std::string_view text, FontId font) override;
    void beginText() override;
    void drawText(std::string_view text, float x, float y, PackedColor color, FontId font) override;
    void endText() override;

protected:
    // The bookkeeping of a present: the frame in progress becomes the viewport's last presented;
    // true when it is to be drawn (it differs from the picture shown, or nothing is shown yet).
    bool keepPresentedFrame();
    // Whether an actor the frame shows (or the skeleton one follows) moved its pose since the
    // pose-move count `shown`.
    bool posesMovedIn(const FrameState& frame, uint64_t shown) const;

private:
    // A call that may change the scene (counted in sceneEdits), and one that only builds the
    // frame in progress.
    template <typename... Args>
    void record(std::string_view operation, const Args&... args);
    template <typename... Args>
    void recordFrameCall(std::string_view operation, const Args&... args);
    template <typename... Args>
    void log(std::string_view operation, const Args&... args);
    ObjectState* find(ObjectId id);
    ObjectState* findActor(ObjectId id);
    ObjectState* findOfKind(ObjectId id, ObjectKind kind);
    MiniMeshSlot* findSlot(ObjectId miniMesh, int slot);
    ViewportState* findViewport(ViewportId id);
    // The actor whose skeleton and animation this one uses (itself unless bound).
    ObjectState* skeletonOf(ObjectId id);
    template <typename F>
    void forGroups(ObjectState& object, int group, F change);
    ObjectId addObject(ObjectKind kind, const std::string& name);
    TextureId addTexture(const std::string& name, const QImage& picture, PixelSize size);
    void buildMorphTargets(ObjectId actorId, ObjectState& actor);

    bool keepCalls_ = true;
    PreparedFiles* files_ = &preparedFiles();
    std::vector<std::string> calls_;
    std::map<ObjectId, ObjectState> objects_;
    std::map<ViewportId, ViewportState> viewports_;
    std::map<TextureId, TextureState> textures_;
    std::map<MaterialId, MaterialState> materials_;
    std::map<LightId, LightState> lights_;
    std::map<FontId, FontState> fonts_;
    std::map<std::string, std::vector<float>> options_;
    Rgba ambient_{0.2f, 0.2f, 0.2f, 1};
    int32_t nextId_ = 1;
    ViewportId active_ = 0;
    uint64_t sceneEdits_ = 0;
    // Poses moved by animations, counted apart from the other edits: an actor kept built for a
    // view that is closed goes on playing, and only a frame that shows it is drawn anew for that.
    uint64_t poseMoves_ = 0;
    FrameState frame_;
    float lastFrameMs_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastPresent_;
};

}  // namespace zv::three_d
