// The OGRE back-end: the recording back-end's state, mirrored into an OGRE scene drawn with the
// fixed-function GL renderer. Several viewports share one scene; at each present only what the
// active viewport's frame rendered is visible. Only app/3d/engine/ sees OGRE itself.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "3d/engine/recording_engine.h"

namespace zv::three_d {

class OgreEngine3D final : public RecordingEngine3D {
public:
    // Nothing (with `error`) when no GL renderer starts, for instance without a display.
    static std::unique_ptr<OgreEngine3D> create(std::string& error);
    ~OgreEngine3D() override;

    std::string_view backendName() const override { return "ogre"; }

    // A viewport drawing into a picture of its own, for tests and benchmarks.
    ViewportId createPictureViewport(int width, int height, const std::string& name);
    // What the viewport showed at its last present (picture viewports only).
    QImage readPicture(ViewportId viewport);
    // At each present animations move on by the time since the last one, unless the caller steps
    // them itself with advanceAnimations.
    void setAnimationsFollowClock(bool on) { animationsFollowClock_ = on; }
    // Tells the renderer that the viewport's window changed its size.
    void hostResized(ViewportId viewport);
    // Makes the textures of the pictures read ahead in `files`, one a turn of the event loop while
    // the program idles, until the reading is over: a view's first opening then finds them made
    // (the first texture loaded from that very picture takes it). Pictures it never takes keep
    // their texture until the engine shuts down. With `msUntilPause`, a turn makes one only while
    // that says the user pauses (0), and passes otherwise.
    void makeTexturesAhead(PreparedFiles& files, std::function<int64_t()> msUntilPause = nullptr);
    bool makingTexturesAhead() const;
    int texturesMadeAhead() const;
    // Turns passed because the user did not pause.
    int turnsWaitedForAPause() const;
    int texturesTakenAhead() const;
    // Pictures loaded from files, and colour pictures combined with their alpha maps, whose
    // texture was made at the load itself: none was made ahead from that picture, and no texture
    // showed it already.
    int picturesUploadedAtLoads() const;
    // The buffers the viewport's every frame starts by clearing (0 for no such viewport).
    static constexpr unsigned kColourBuffer = 1, kDepthBuffer = 2, kStencilBuffer = 4;
    unsigned buffersClearedEachFrame(ViewportId viewport) const;
    // How many of the renderer's meshes hold the edges that stencil shadows are cast from.
    int meshesWithShadowEdges() const;
    // The draw calls the viewport's last drawn frame took (0 for no such viewport): each costs
    // the software renderer's drawing thread far more than a few triangles.
    size_t drawCallsLastFrame(ViewportId viewport) const;

    ViewportId createViewport(RenderHost& host, const std::string& name) override;
    void destroyViewport(ViewportId viewport) override;
    void present() override;
    void shutDown() override;
    void setCameraPosition(ViewportId viewport, const Vec3& position) override;
    void setCameraLookAt(ViewportId viewport, const Vec3& target) override;
    void setCameraRotation(ViewportId viewport, const Vec3& degrees) override;
    void setViewFrustum(ViewportId viewport, float fieldOfView, float farPlane, float nearPlane) override;
    void moveCameraRelative(ViewportId viewport, float forward, float up, float right) override;

    void destroy(ObjectId object) override;
    bool loadModel(ObjectId object, const std::string& file) override;
    void setPosition(ObjectId object, const Vec3& position) override;
    void setRotation(ObjectId object, const Vec3& degrees) override;
    void setScale(ObjectId object, const Vec3& scale) override;
    void lookAt(ObjectId object, const Vec3& target) override;
    Box boundingBox(ObjectId object) override;
    void setTexture(ObjectId object, TextureId texture, int group) override;
    void setMaterial(ObjectId object, MaterialId material, int group) override;
    void setAlphaTest(ObjectId object, bool on, int reference, int group, bool testedPixelsWriteDepth = true) override;
    void setAlphaBlending(ObjectId object, bool on, int group) override;
    void endMorphTargets(ObjectId actor) override;
    void bindToSkeleton(ObjectId actor, ObjectId skeletonActor) override;
    Vec3 bonePosition(ObjectId actor, int bone) override;
    Vec3 boneRotation(ObjectId actor, int bone) override;
    AnimationRangeId addAnimationRange(ObjectId actor, float firstFrame, float lastFrame, const std::string& name) override;

    TextureId loadTexture(const std::string& file, const std::string& name) override;
    TextureId createTexture(const QImage& picture, const std::string& name) override;
    void deleteTexture(TextureId texture) override;
    TextureId combineColorAndAlpha(TextureId color, TextureId alpha, const std::string& name) override;
    void limitMipLevels(TextureId texture, int levels) override;

    void setAmbient(MaterialId material, const Rgba& color) override;
    void setDiffuse(MaterialId material, const Rgba& color) override;
    void setSpecular(MaterialId material, const Rgba& color) override;
    void setEmissive(MaterialId material, const Rgba& color) override;
    void setPower(MaterialId material, float power) override;
    void setOpacity(MaterialId material, float opacity) override;

    bool generateLandscape(ObjectId landscape, const std::string& heightMap, int chunks) override;

    LightId createPointLight(const Vec3& position, const Rgba& color, float range, const std::string& name) override;
    void setLightPosition(LightId light, const Vec3& position) override;
    void enableLight(LightId light, bool on) override;
    void setAmbientLight(const Rgba& color) override;

private:
    struct Renderer;
    OgreEngine3D();
    // Builds the object's mesh and entity again from its model, targets and skeleton.
    void rebuild(ObjectId object);
    void refreshLooks(ObjectId object);
    void syncTransform(ObjectId object);
    void poseActor(ObjectId actor);
    void refreshMaterialUsers(MaterialId material);
    void makeNextTextureAhead();
    void drawFrame(ViewportId viewport, const FrameState& frame);
    // Landscapes, mini-meshes and lines are built for a frame when they changed since the last.
    void showLandscape(ObjectId landscape);
    void showMiniMesh(ObjectId miniMesh);
    void drawLines(const std::vector<LineItem>& lines);
    void forgetWorldShapes(ObjectId object);
    std::unique_ptr<Renderer> renderer_;
    bool animationsFollowClock_ = true;
};

}  // namespace zv::three_d
