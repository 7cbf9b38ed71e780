// The one 3D engine of the program as the 3D windows see it: plain C++, no OGRE or assimp type,
// so rules and windows above it build and test without a display. Two back-ends implement it: the
// recording one (no drawing; keeps the logical state and every call) and the OGRE one.
//
// The world is left-handed with y up and angles in degrees, as the stored levels and models use
// it. Models, pictures and height maps are named by their path on disk: each caller names the
// folder it reads from (resolveDataPath matches the names without regard to case), so no view
// leaves a folder behind for the next. Objects, textures, materials, lights, fonts and viewports
// are numbered from 1; 0 is "none", and a call on a number the engine never gave out does nothing
// (a query answers its default).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "3d/engine/input_state.h"

class QImage;

namespace zv::three_d {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Rgba {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
    bool operator==(const Rgba&) const = default;
};

// A colour packed in 32 bits: red in the lowest byte, then green, blue and alpha.
using PackedColor = int32_t;
PackedColor packColor(const Rgba& color);
Rgba unpackColor(PackedColor packed);

// The file `name` (Windows-1252, either separator, bare or with subfolders) inside `folder` on disk,
// its letters' case as found there; "" for an empty name (a load of it says no file was named).
std::string fileIn(const std::string& folder, std::string_view name);

using ObjectId = int32_t;    // meshes and actors share one numbering
using TextureId = int32_t;
using MaterialId = int32_t;
using LightId = int32_t;
using FontId = int32_t;
using ViewportId = int32_t;
using AnimationRangeId = int32_t;  // a model's ranges in the order they were added, from 0

// Every mesh group of a model.
inline constexpr int kAllGroups = -1;

struct PixelSize {
    float width = 0;
    float height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// Texture coordinates of the top-left and the bottom-right corner.
struct TextureCorners {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
    bool operator==(const TextureCorners&) const = default;
};

struct FontStyle {
    std::string typeface;
    int pointSize = 10;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool operator==(const FontStyle&) const = default;
};

struct Box {
    Vec3 minimum;
    Vec3 maximum;
};


// The window a viewport draws into: an OgreView in the program, a fake in tests.
class RenderHost {
public:
    virtual ~RenderHost() = default;
    virtual uint64_t nativeWindow() = 0;  // 0 while the host has no native window
    virtual PixelSize pixelSize() = 0;    // in device pixels
    // How often the window system has asked for the window's picture again (uncovered, shown
    // again, repainted): what it showed is gone, so the next frame is drawn even when it is the
    // same as the last.
    virtual uint64_t exposures() { return 0; }
};

class Engine3D {
public:
    virtual ~Engine3D() = default;
    virtual std::string_view backendName() const = 0;

    // Messages of the engine for whoever watches (a model that did not load, a target that does
    // not fit its base). Each also goes to standard error.
    using MessageSink = std::function<void(const std::string&)>;
    void setMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }

    // ---- engine
    virtual void setDebugFile(const std::string& path) = 0;
    // An engine option passed with fixed values by the set-up; the values are kept, nothing the
    // picture shows depends on them.
    virtual void setOption(std::string_view option, const std::vector<float>& values) = 0;
    virtual ViewportId createViewport(RenderHost& host, const std::string& name) = 0;
    // Before its window goes: the viewport draws no more.
    virtual void destroyViewport(ViewportId viewport) = 0;
    virtual void setAutoResize(ViewportId viewport, bool on) = 0;
    // The size in pixels of the window area the viewport draws into.
    virtual PixelSize viewportSize(ViewportId viewport) = 0;
    virtual void setActiveViewport(ViewportId viewport) = 0;
    // Starts the active viewport's frame: it will show the colour where nothing is drawn.
    virtual void clear(PackedColor color) = 0;
    // Shows the frame of the active viewport: the pictures drawn, the objects rendered and the
    // text written since its clear, in that order of layers. A frame that would show the very
    // picture the viewport shows already (the same pictures, objects, lines and text, nothing in
    // the scene changed since, its window neither resized nor exposed) is not drawn again: a view
    // whose frame step runs at a steady rate costs next to nothing while nothing in it moves.
    virtual void present() = 0;
    virtual float lastFrameMilliseconds() = 0;
    // Releases every model, texture, material and font; nothing is drawn afterwards.
    virtual void shutDown() = 0;

    // ---- cameras (each viewport has one)
    virtual void setCameraPosition(ViewportId viewport, const Vec3& position) = 0;
    virtual Vec3 cameraPosition(ViewportId viewport) = 0;
    virtual void setCameraLookAt(ViewportId viewport, const Vec3& target) = 0;
    virtual void setCameraRotation(ViewportId viewport, const Vec3& degrees) = 0;
    virtual Vec3 cameraRotation(ViewportId viewport) = 0;
    // Field of view in degrees, far and near plane.
    virtual void setViewFrustum(ViewportId viewport, float fieldOfView, float farPlane, float nearPlane) = 0;
    // A step along the camera's own axes.
    virtual void moveCameraRelative(ViewportId viewport, float forward, float up, float right) = 0;

    // ---- meshes and actors
    virtual ObjectId createMesh(const std::string& name) = 0;
    virtual ObjectId createActor(const std::string& name) = 0;
    virtual void destroy(ObjectId object) = 0;
    virtual std::string objectName(ObjectId object) = 0;
    // False (with a message) when the file does not load: the object stays without geometry.
    virtual bool loadModel(ObjectId object, const std::string& file) = 0;
    virtual void setPosition(ObjectId object, const Vec3& position) = 0;
    virtual Vec3 position(ObjectId object) = 0;
    virtual void setRotation(ObjectId object, const Vec3& degrees) = 0;
    virtual Vec3 rotation(ObjectId object) = 0;
    virtual void setScale(ObjectId object, const Vec3& scale) = 0;
    virtual Vec3 scale(ObjectId object) = 0;
    virtual void lookAt(ObjectId object, const Vec3& target) = 0;
    virtual Box boundingBox(ObjectId object) = 0;  // in world space
    virtual int groupCount(ObjectId object) = 0;
    virtual void setTexture(ObjectId object, TextureId texture, int group) = 0;
    virtual void setMaterial(ObjectId object, MaterialId material, int group) = 0;
    // Pixels whose alpha is under reference/255 are not drawn. The pixels that pass write depth
    // (so what is drawn later behind them stays hidden) unless `testedPixelsWriteDepth` is off.
    virtual void setAlphaTest(ObjectId object, bool on, int reference, int group,
                              bool testedPixelsWriteDepth = true) = 0;
    // Blended groups are drawn after every solid one, in the order the frame rendered them; they
    // write no depth unless their alpha test says so.
    virtual void setAlphaBlending(ObjectId object, bool on, int group) = 0;
    // Draws the object in the active viewport's frame.
    virtual void render(ObjectId object) = 0;

    // ---- morph targets: the reference mesh gives the base positions, every other mesh a target
    virtual void beginMorphTargets(ObjectId actor) = 0;
    virtual void addMorphTarget(ObjectId actor, const std::string& name, ObjectId mesh, bool isReference) = 0;
    virtual void endMorphTargets(ObjectId actor) = 0;
    virtual int morphTargetCount(ObjectId actor) = 0;
    // A name without a target and an index out of range change nothing.
    virtual void setMorphWeight(ObjectId actor, const std::string& target, float weight) = 0;
    virtual void setMorphWeight(ObjectId actor, int targetIndex, float weight) = 0;
    virtual float morphWeight(ObjectId actor, const std::string& target) = 0;

    // ---- skeletons
    // The actor follows the bones of skeletonActor, matched by name, and its animation.
    virtual void bindToSkeleton(ObjectId actor, ObjectId skeletonActor) = 0;
    virtual int boneCount(ObjectId actor) = 0;
    virtual int boneIndex(ObjectId actor, const std::string& bone) = 0;  // -1 when there is none
    virtual Vec3 bonePosition(ObjectId actor, int bone) = 0;             // world space
    virtual Vec3 boneRotation(ObjectId actor, int bone) = 0;             // world space, degrees
    // The bone turns to these angles (relative to its rest pose) whatever the animation does,
    // until released.
    virtual void setBoneRotation(ObjectId actor, int bone, const Vec3& degrees) = 0;
    virtual void releaseBone(ObjectId actor, int bone) = 0;

    // ---- animation ranges: frames count the model's own key ticks
    virtual AnimationRangeId addAnimationRange(ObjectId actor, float firstFrame, float lastFrame,
                                               const std::string& name) = 0;
    virtual AnimationRangeId animationRangeByName(ObjectId actor, const std::string& name) = 0;  // -1: none
    virtual void playAnimationRange(ObjectId actor, AnimationRangeId range) = 0;
    virtual void blendToAnimationRange(ObjectId actor, AnimationRangeId range, float seconds) = 0;
    virtual void setAnimationSpeed(ObjectId actor, float speed) = 0;
    virtual void setAnimationLooping(ObjectId actor, bool looping) = 0;
    virtual void setAnimationEnabled(ObjectId actor, bool on) = 0;
    virtual AnimationRangeId currentAnimationRange(ObjectId actor) = 0;
    virtual std::string currentAnimationName(ObjectId actor) = 0;
    virtual float animationFrame(ObjectId actor) = 0;   // frames from the range's first
    virtual float animationLength(ObjectId actor) = 0;  // frames
    // The actor's skeleton model holds an animation to cut ranges from.
    virtual bool hasAnimation(ObjectId actor) = 0;
    // Moves every playing animation on; the OGRE back-end does it by the clock at each present,
    // tests and benchmarks step it themselves.
    virtual void advanceAnimations(float seconds) = 0;

    // ---- landscapes: ground generated from a height map. position() is the landscape's corner of
    // least x and z; setScale stretches it along x and z and its heights along y; setTexture
    // spreads one picture over the whole landscape; render, destroy and boundingBox work as on a mesh.
    virtual ObjectId createLandscape(const std::string& name) = 0;
    // Heights from the picture's grey levels, 0 (black) to 255 (white) units at scale 1, over
    // `chunks` by `chunks` chunks of 256 units at scale 1; the picture's first row lies at the least
    // z, its first column at the least x. False (with a message) when the picture cannot be read:
    // the landscape then keeps the ground it had.
    virtual bool generateLandscape(ObjectId landscape, const std::string& heightMap, int chunks) = 0;
    // The ground's height at (x, z) in the world; outside the landscape that of its nearest edge,
    // 0 for a landscape without ground.
    virtual float landscapeHeight(ObjectId landscape, float x, float z) = 0;

    // ---- mini-meshes: many copies of one mesh, drawn by one render call
    virtual ObjectId createMiniMesh(int slotCount, const std::string& name) = 0;
    // The copies take the mesh's geometry and looks (texture, material, alpha), and its scale
    // under their own, as they are at the next frame that renders the mini-mesh.
    virtual void setMiniMeshModel(ObjectId miniMesh, ObjectId mesh) = 0;
    virtual int miniMeshSlotCount(ObjectId miniMesh) = 0;
    // Slots count from 0 and start switched off; a slot out of range changes nothing.
    virtual void enableMiniMeshSlot(ObjectId miniMesh, int slot, bool on) = 0;
    virtual void setMiniMeshPosition(ObjectId miniMesh, int slot, const Vec3& position) = 0;
    virtual void setMiniMeshScale(ObjectId miniMesh, int slot, const Vec3& scale) = 0;
    virtual void setMiniMeshRotation(ObjectId miniMesh, int slot, const Vec3& degrees) = 0;

    // ---- 3D lines, drawn into the active viewport's frame among its objects (hidden where an
    // object stands in front); the colour runs from the first end's to the second's.
    virtual void drawLine(const Vec3& from, const Vec3& to, PackedColor fromColor, PackedColor toColor) = 0;

    // ---- textures
    // From a file (BMP, JPEG, PNG, DDS...); 0 when it cannot be read. A name of "" gives none.
    virtual TextureId loadTexture(const std::string& file, const std::string& name) = 0;
    virtual TextureId createTexture(const QImage& picture, const std::string& name) = 0;
    // The program has just written this picture to the file, in a format that keeps every pixel:
    // the next load of the file (a texture or a height map) takes it rather than decoding the file.
    virtual void pictureWritten(const std::string& file, const QImage& picture) = 0;
    virtual void deleteTexture(TextureId texture) = 0;
    // The colour picture with the alpha picture's brightness as its opacity.
    virtual TextureId combineColorAndAlpha(TextureId color, TextureId alpha, const std::string& name) = 0;
    // Drawn smaller than it is, a texture is read from copies of itself halved again and again
    // (every one of them unless this says otherwise). Keeping only the first `levels` keeps the
    // soft edges of a cut-out crisp where it is seen small or edge on, where the blurrier copies
    // smear them into faint dots beyond the edge; far off it then shimmers instead.
    virtual void limitMipLevels(TextureId texture, int levels) = 0;
    virtual TextureId textureByName(const std::string& name) = 0;
    virtual PackedColor texturePixel(TextureId texture, int column, int row) = 0;
    virtual PixelSize textureSize(TextureId texture) = 0;

    // ---- materials
    virtual MaterialId createMaterial(const std::string& name) = 0;
    virtual MaterialId createColoredMaterial(const Rgba& color, const std::string& name) = 0;
    virtual void setAmbient(MaterialId material, const Rgba& color) = 0;
    virtual void setDiffuse(MaterialId material, const Rgba& color) = 0;
    virtual void setSpecular(MaterialId material, const Rgba& color) = 0;
    virtual void setEmissive(MaterialId material, const Rgba& color) = 0;
    virtual void setPower(MaterialId material, float power) = 0;
    virtual void setOpacity(MaterialId material, float opacity) = 0;

    // ---- lights
    virtual LightId createPointLight(const Vec3& position, const Rgba& color, float range, const std::string& name) = 0;
    virtual void setLightPosition(LightId light, const Vec3& position) = 0;
    virtual void enableLight(LightId light, bool on) = 0;
    virtual void setAmbientLight(const Rgba& color) = 0;

    // ---- 2D, drawn into the active viewport's frame
    virtual void drawPicture(TextureId texture, const PixelRect& rect, const TextureCorners& corners) = 0;
    virtual FontId createFont(const std::string& name, const FontStyle& font) = 0;
    virtual void deleteFont(FontId font) = 0;
    virtual FontId fontByName(const std::string& name) = 0;
    // Width and height in pixels of a text whose lines break at CR LF or LF.
    virtual PixelSize textSize(std::string_view text, FontId font) = 0;
    virtual void beginText() = 0;
    virtual void drawText(std::string_view text, float x, float y, PackedColor color, FontId font) = 0;
    virtual void endText() = 0;

    // ---- input of the 3D windows (their OgreViews feed it)
    InputState& input() { return input_; }
    MouseState mouseState() { return input_.takeMouseState(); }
    bool keyHeld(int scanCode) const { return input_.keyHeld(scanCode); }

    // Tells the message as the engine tells its own (standard error and the owner's sink).
    void say(const std::string& message) { report(message); }

protected:
    void report(const std::string& message);
    // A file that cannot be used is told once by this engine, however often it is asked for.
    void reportOnce(const std::string& message);

private:
    MessageSink messageSink_;
    std::set<std::string> reported_;
    InputState input_;
};

// A lit material's colours and shininess.
struct MaterialLook {
    Rgba ambient;
    Rgba diffuse;
    Rgba specular;
    Rgba emissive;
    float power = 0;
};

// Creates the material and gives it the look.
inline MaterialId createMaterial(Engine3D& engine, const std::string& name, const MaterialLook& look) {
    const MaterialId material = engine.createMaterial(name);
    engine.setAmbient(material, look.ambient);
    engine.setDiffuse(material, look.diffuse);
    engine.setSpecular(material, look.specular);
    engine.setEmissive(material, look.emissive);
    engine.setPower(material, look.power);
    return material;
}

}  // namespace zv::three_d
