#include "3d/engine/ogre_engine.h"

#include <OGRE/Ogre.h>
#include <OGRE/OgreRectangle2D.h>

#include <malloc.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "3d/engine/coordinates.h"
#include "3d/engine/ogre_ground.h"
#include "3d/engine/ogre_view.h"
#include "3d/engine/pictures.h"
#include "3d/engine/renderer_libraries.h"

namespace zv::three_d {

namespace {

const char* const kGroup = Ogre::RGN_DEFAULT;

Ogre::Vector3 ogreVector(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 vec(const Ogre::Vector3& v) { return {v.x, v.y, v.z}; }
Ogre::Quaternion ogreQuaternion(const Quaternion& q) {
    return {static_cast<Ogre::Real>(q.w), static_cast<Ogre::Real>(q.x), static_cast<Ogre::Real>(q.y),
            static_cast<Ogre::Real>(q.z)};
}
Quaternion quaternion(const Ogre::Quaternion& q) { return {q.w, q.x, q.y, q.z}; }
Ogre::ColourValue colour(const Rgba& c) { return Ogre::ColourValue(c.red, c.green, c.blue, c.alpha); }

std::string numbered(const char* kind, int64_t id) { return std::string("zv/") + kind + "/" + std::to_string(id); }

// A picture as an OGRE texture, with `mipLevels` halved copies (-1: all of them). QImage's ARGB32
// is B, G, R, A in memory on this machine.
Ogre::TexturePtr uploadPicture(const std::string& name, const QImage& picture, int mipLevels = -1) {
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    Ogre::Image image;
    // The renderer only reads the pixels: the picture's own, shared with its other holders (a
    // writable pointer would copy them first).
    image.loadDynamicImage(const_cast<uchar*>(p.constBits()), p.width(), p.height(), 1, Ogre::PF_A8R8G8B8, false);
    // OGRE counts the copies below the picture itself.
    const int below = mipLevels < 0 ? static_cast<int>(Ogre::MIP_DEFAULT) : mipLevels - 1;
    return Ogre::TextureManager::getSingleton().loadImage(name, kGroup, image, Ogre::TEX_TYPE_2D, below);
}

Transform sampleTrack(const BoneTrack& track, double time) {
    const std::vector<BoneKey>& keys = track.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().delta;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const Transform& a = keys[i - 1].delta;
        const Transform& b = keys[i].delta;
        double span = keys[i].time - keys[i - 1].time;
        float t = span > 0 ? static_cast<float>((time - keys[i - 1].time) / span) : 1.0f;
        auto lerp = [t](const Vec3& x, const Vec3& y) {
            return Vec3{x.x + (y.x - x.x) * t, x.y + (y.y - x.y) * t, x.z + (y.z - x.z) * t};
        };
        Ogre::Quaternion r = Ogre::Quaternion::Slerp(t, ogreQuaternion(a.rotation), ogreQuaternion(b.rotation), true);
        return {lerp(a.position, b.position), quaternion(r), lerp(a.scale, b.scale)};
    }
    return keys.back().delta;
}

// A group that morph targets move, with what its vertices are blended from. The weighted offsets
// are added here and the group's positions written once when a weight changes: the renderer's own
// poses keep each offset in a tree and walk it again for every frame, which took most of a frame
// of two talking bodies.
struct MorphedGroup {
    Ogre::HardwareVertexBufferSharedPtr geometry;  // position and normal, 6 floats a vertex
    std::vector<float> base;                       // the group as loaded
    struct Offset {
        uint32_t vertex;
        Ogre::Vector3 by;
    };
    std::vector<std::vector<Offset>> offsets;  // target by target
    std::vector<float> blended;                // the positions last written, kept to write the next
};

}  // namespace

struct OgreEngine3D::Renderer {
    struct View {
        RenderHost* host = nullptr;
        Ogre::RenderTarget* target = nullptr;
        Ogre::RenderWindow* window = nullptr;
        Ogre::TexturePtr picture;  // picture viewports
        Ogre::Viewport* viewport = nullptr;
        Ogre::Camera* camera = nullptr;
        Ogre::SceneNode* cameraNode = nullptr;
    };
    struct Shape {
        Ogre::SceneNode* node = nullptr;
        Ogre::Entity* entity = nullptr;
        Ogre::MeshPtr mesh;
        Ogre::SkeletonPtr skeleton;  // its own (not one it follows)
        std::vector<TextureId> modelTextures;  // the model's own textures, group by group
        std::vector<MorphedGroup> morphed;     // the groups its morph targets move
        std::vector<float> morphWeights;       // the weights the groups' vertices show
        int builds = 0;
    };

    // A landscape as OGRE draws it, with what it was built from.
    struct Ground {
        std::unique_ptr<OgreGround> shape;
        const HeightField* builtFrom = nullptr;
        Vec3 corner;
        Vec3 scale;
        int chunks = 0;
        TextureId texture = -1;
        qint64 pictureKey = -1;
    };
    // A mini-mesh as one static geometry of its copies.
    struct Copies {
        Ogre::StaticGeometry* geometry = nullptr;
        int64_t builtEdits = -1;
        ObjectId model = 0;
        int modelBuilds = -1;
        Vec3 modelScale;
    };

    Ogre::LogManager* log = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* hidden = nullptr;
    Ogre::SceneManager* scene = nullptr;
    std::map<ViewportId, View> views;
    std::map<ObjectId, Shape> shapes;
    std::map<TextureId, Ogre::TexturePtr> textures;
    std::map<LightId, Ogre::Light*> lights;
    std::map<ObjectId, Ground> grounds;
    std::map<ObjectId, Copies> copies;
    Ogre::ManualObject* lines = nullptr;
    std::vector<Ogre::Rectangle2D*> rectangles;
    Ogre::SceneNode* rectangleNode = nullptr;
    std::map<std::string, Ogre::TexturePtr> textPictures;
    // Textures made ahead from pictures read ahead, by the picture's cache key, until a load takes
    // each; the keys of every picture made so.
    std::map<qint64, Ogre::TexturePtr> texturesAhead;
    std::set<qint64> madeAhead;
    std::unique_ptr<QTimer> aheadTimer;
    PreparedFiles* aheadFiles = nullptr;
    std::function<int64_t()> msUntilPause;
    int texturesMadeAheadCount = 0;
    int waitedForPause = 0;
    int takenAhead = 0;
    int uploadedAtLoads = 0;
    int64_t nextName = 1;
    QElapsedTimer clock;
    qint64 lastAdvance = -1;
    qint64 lastPresent = -1;

    std::string uniqueName(const char* kind) { return numbered(kind, nextName++); }

    // A load of a picture that is already a texture takes that texture: one made ahead from the
    // very picture read ahead, or one another texture shows with the same pixels and smaller
    // copies (a picture read ahead serves as many loads as it was queued for, the same pixels each
    // time).
    Ogre::TexturePtr madeTextureOf(const RecordingEngine3D& engine, TextureId id, const TextureState& wanted) {
        const qint64 key = wanted.picture.cacheKey();
        if (auto ahead = texturesAhead.find(key); ahead != texturesAhead.end()) {
            Ogre::TexturePtr made = std::move(ahead->second);
            texturesAhead.erase(ahead);
            ++takenAhead;
            return made;
        }
        for (const auto& [other, made] : textures) {
            const TextureState* shown = engine.texture(other);
            if (other != id && shown && shown->picture.cacheKey() == key && shown->mipLevels == wanted.mipLevels)
                return made;
        }
        return {};
    }

    // Out of the renderer once nothing of ours holds it any more.
    void release(const Ogre::TexturePtr& made) {
        if (!made) return;
        for (const auto& [id, other] : textures)
            if (other == made) return;
        for (const auto& [key, other] : texturesAhead)
            if (other == made) return;
        Ogre::TextureManager::getSingleton().remove(made);
    }
};

OgreEngine3D::OgreEngine3D() : renderer_(std::make_unique<Renderer>()) { keepCallLog(false); }

namespace {

// The software renderer takes and frees buffers of a megabyte and more for every object of every
// frame. Left to itself the allocator now and then hands such blocks back to the system at each
// free, and every frame then faults its pages in anew (a frame of the room took 140 ms instead of
// 10 in one start of three). Blocks up to 32 MB stay in the heap and up to 64 MB of free heap is
// kept; a 3D view that closes hands what is free back (releaseFreedMemory).
void keepFrameBuffersInHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

// The software renderer makes the code that fills a texture's smaller copies the first time it
// makes them; made here, as the renderer starts, the first view's pictures do not wait for it.
void warmUpPictures() {
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    Ogre::TexturePtr texture = uploadPicture("zv/warm-up", picture);
    Ogre::TextureManager::getSingleton().remove(texture);
}

}  // namespace

std::unique_ptr<OgreEngine3D> OgreEngine3D::create(std::string& error) {
    keepFrameBuffersInHeap();
    std::unique_ptr<OgreEngine3D> engine(new OgreEngine3D());
    Renderer& r = *engine->renderer_;
    try {
        r.log = new Ogre::LogManager();
        r.log->createLog("zv3d.log", true, false, true);
        r.log->setLogDetail(Ogre::LL_LOW);
        r.root = new Ogre::Root("", "", "");
        // Found loaded when it was loaded ahead (renderer_libraries.h), with what it brings.
        r.root->loadPlugin(glRenderSystemPlugin());
        Ogre::RenderSystem* gl = r.root->getRenderSystemByName("OpenGL Rendering Subsystem");
        if (!gl) throw std::runtime_error("the OpenGL renderer is not installed");
        r.root->setRenderSystem(gl);
        r.root->initialise(false);
        Ogre::NameValuePairList hidden{{"hidden", "true"}};
        r.hidden = r.root->createRenderWindow("zv/hidden", 1, 1, false, &hidden);
        r.hidden->setAutoUpdated(false);
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
        r.scene = r.root->createSceneManager();
        r.scene->setAmbientLight(Ogre::ColourValue(0.2f, 0.2f, 0.2f));
        r.rectangleNode = r.scene->getRootSceneNode()->createChildSceneNode();
        warmUpPictures();
        r.clock.start();
    } catch (const std::exception& e) {
        error = e.what();
        engine->renderer_->root = nullptr;  // leaked on purpose: a half-made root cannot be taken down safely
        engine->renderer_->log = nullptr;
        return nullptr;
    }
    return engine;
}

OgreEngine3D::~OgreEngine3D() { shutDown(); }

// Everything OGRE holds for us goes before the root: meshes, skeletons, materials, textures.
void OgreEngine3D::shutDown() {
    RecordingEngine3D::shutDown();
    Renderer& r = *renderer_;
    if (!r.root) return;
    for (Ogre::Rectangle2D* rect : r.rectangles) delete rect;
    r.rectangles.clear();
    r.grounds.clear();
    for (auto& [id, c] : r.copies)
        if (c.geometry) r.scene->destroyStaticGeometry(c.geometry);
    r.copies.clear();
    if (r.lines) r.scene->destroyManualObject(r.lines);
    r.lines = nullptr;
    if (r.scene) r.scene->clearScene();
    for (auto& [id, shape] : r.shapes) {
        if (shape.mesh) Ogre::MeshManager::getSingleton().remove(shape.mesh);
        if (shape.skeleton) Ogre::SkeletonManager::getSingleton().remove(shape.skeleton);
    }
    r.shapes.clear();
    r.lights.clear();
    for (auto& [id, view] : r.views) {
        if (view.window) r.root->getRenderSystem()->destroyRenderWindow(view.window->getName());
        view.picture.reset();
    }
    r.views.clear();
    r.textures.clear();
    r.textPictures.clear();
    r.aheadTimer.reset();
    r.texturesAhead.clear();
    Ogre::MaterialManager::getSingleton().removeAll();
    Ogre::TextureManager::getSingleton().removeAll();
    delete r.root;
    r.root = nullptr;
    // Gone with the root: a call after the shut-down finds none.
    r.scene = nullptr;
    r.rectangleNode = nullptr;
    r.hidden = nullptr;
    delete r.log;
    r.log = nullptr;
}

// ---- viewports and cameras

namespace {

void syncCamera(Ogre::SceneNode* node, const CameraState& c, Ogre::Camera* camera) {
    node->setPosition(ogreVector(toRendererPosition(c.position)));
    node->setOrientation(ogreQuaternion(toRendererOrientation(c.rotation)));
    camera->setNearClipDistance(std::max(c.nearPlane, 0.001f));
    camera->setFarClipDistance(std::max(c.farPlane, c.nearPlane + 0.001f));
    camera->setFOVy(Ogre::Degree(std::clamp(c.fieldOfView, 1.0f, 179.0f)));
}

// What each frame clears: the colour and the depth, and the stencil with the depth though nothing
// draws into it. The software renderer clears a whole depth-stencil buffer as a block of memory,
// but depth alone by keeping every pixel's stencil bits, pixel by pixel: at 800 x 600 that took
// about 2 ms of processor time a frame, the largest cost of a frame with nothing in it.
constexpr unsigned kClearedEachFrame = Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL;

template <typename View>
void addCameraAndViewport(Ogre::SceneManager& scene, View& view, const std::string& cameraName, const CameraState& state) {
    view.camera = scene.createCamera(cameraName);
    view.cameraNode = scene.getRootSceneNode()->createChildSceneNode();
    view.cameraNode->attachObject(view.camera);
    view.viewport = view.target->addViewport(view.camera);
    view.viewport->setClearEveryFrame(true, kClearedEachFrame);
    syncCamera(view.cameraNode, state, view.camera);
}

}  // namespace

unsigned OgreEngine3D::buffersClearedEachFrame(ViewportId id) const {
    auto it = renderer_->views.find(id);
    if (it == renderer_->views.end() || !it->second.viewport) return 0;
    const unsigned cleared = it->second.viewport->getClearEveryFrame() ? it->second.viewport->getClearBuffers() : 0;
    return ((cleared & Ogre::FBT_COLOUR) ? kColourBuffer : 0u) | ((cleared & Ogre::FBT_DEPTH) ? kDepthBuffer : 0u) |
           ((cleared & Ogre::FBT_STENCIL) ? kStencilBuffer : 0u);
}

size_t OgreEngine3D::drawCallsLastFrame(ViewportId id) const {
    auto it = renderer_->views.find(id);
    if (it == renderer_->views.end() || !it->second.target) return 0;
    return it->second.target->getStatistics().batchCount;
}

int OgreEngine3D::meshesWithShadowEdges() const {
    if (!renderer_->root) return 0;
    int built = 0;
    auto meshes = Ogre::MeshManager::getSingleton().getResourceIterator();
    while (meshes.hasMoreElements())
        if (Ogre::static_pointer_cast<Ogre::Mesh>(meshes.getNext())->isEdgeListBuilt()) ++built;
    return built;
}

ViewportId OgreEngine3D::createViewport(RenderHost& host, const std::string& name) {
    ViewportId id = RecordingEngine3D::createViewport(host, name);
    Renderer& r = *renderer_;
    if (!r.root) return id;
    PixelSize size = host.pixelSize();
    Renderer::View view;
    view.host = &host;
    try {
        Ogre::NameValuePairList options{{"externalWindowHandle", std::to_string(host.nativeWindow())}};
        view.window = r.root->createRenderWindow(r.uniqueName("window"), std::max(1, static_cast<int>(size.width)),
                                                 std::max(1, static_cast<int>(size.height)), false, &options);
    } catch (const Ogre::Exception& e) {
        say("The 3D view \"" + name + "\" cannot draw: " + e.getDescription());
        return id;
    }
    view.window->setAutoUpdated(false);
    view.target = view.window;
    addCameraAndViewport(*r.scene, view, r.uniqueName("camera"), this->viewport(id)->camera);
    r.views[id] = view;
    return id;
}

ViewportId OgreEngine3D::createPictureViewport(int width, int height, const std::string& name) {
    struct NoWindow final : RenderHost {
        PixelSize size;
        uint64_t nativeWindow() override { return 0; }
        PixelSize pixelSize() override { return size; }
    };
    static std::vector<std::unique_ptr<NoWindow>> hosts;  // live as long as the viewports may
    hosts.push_back(std::make_unique<NoWindow>());
    hosts.back()->size = {static_cast<float>(width), static_cast<float>(height)};
    ViewportId id = RecordingEngine3D::createViewport(*hosts.back(), name);
    Renderer& r = *renderer_;
    if (!r.root) return id;
    Renderer::View view;
    view.host = hosts.back().get();
    view.picture = Ogre::TextureManager::getSingleton().createManual(
        r.uniqueName("picture"), kGroup, Ogre::TEX_TYPE_2D, width, height, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    view.target = view.picture->getBuffer()->getRenderTarget();
    view.target->setAutoUpdated(false);
    addCameraAndViewport(*r.scene, view, r.uniqueName("camera"), this->viewport(id)->camera);
    r.views[id] = view;
    return id;
}

void OgreEngine3D::destroyViewport(ViewportId id) {
    RecordingEngine3D::destroyViewport(id);
    Renderer& r = *renderer_;
    auto it = r.views.find(id);
    if (it == r.views.end()) return;
    Renderer::View& view = it->second;
    view.target->removeAllViewports();
    r.scene->destroyCamera(view.camera);
    r.scene->destroySceneNode(view.cameraNode);
    if (view.window) r.root->getRenderSystem()->destroyRenderWindow(view.window->getName());
    if (view.picture) Ogre::TextureManager::getSingleton().remove(view.picture);
    r.views.erase(it);
}

QImage OgreEngine3D::readPicture(ViewportId id) {
    auto it = renderer_->views.find(id);
    if (it == renderer_->views.end() || !it->second.picture) return {};
    Ogre::TexturePtr& t = it->second.picture;
    QImage out(static_cast<int>(t->getWidth()), static_cast<int>(t->getHeight()), QImage::Format_ARGB32);
    Ogre::PixelBox box(t->getWidth(), t->getHeight(), 1, Ogre::PF_A8R8G8B8, out.bits());
    t->getBuffer()->blitToMemory(box);
    return out.convertToFormat(QImage::Format_RGB32);
}

void OgreEngine3D::hostResized(ViewportId id) {
    auto it = renderer_->views.find(id);
    if (it == renderer_->views.end() || !it->second.window) return;
    PixelSize size = it->second.host->pixelSize();
    it->second.window->resize(std::max(1, static_cast<int>(size.width)), std::max(1, static_cast<int>(size.height)));
    it->second.window->windowMovedOrResized();
}

#define ZV_SYNC_CAMERA(viewportId)                                                         \
    if (auto it = renderer_->views.find(viewportId); it != renderer_->views.end())        \
        if (const ViewportState* state = this->viewport(viewportId))                       \
    syncCamera(it->second.cameraNode, state->camera, it->second.camera)

void OgreEngine3D::setCameraPosition(ViewportId v, const Vec3& position) {
    RecordingEngine3D::setCameraPosition(v, position);
    ZV_SYNC_CAMERA(v);
}
void OgreEngine3D::setCameraLookAt(ViewportId v, const Vec3& target) {
    RecordingEngine3D::setCameraLookAt(v, target);
    ZV_SYNC_CAMERA(v);
}
void OgreEngine3D::setCameraRotation(ViewportId v, const Vec3& degrees) {
    RecordingEngine3D::setCameraRotation(v, degrees);
    ZV_SYNC_CAMERA(v);
}
void OgreEngine3D::setViewFrustum(ViewportId v, float fieldOfView, float farPlane, float nearPlane) {
    RecordingEngine3D::setViewFrustum(v, fieldOfView, farPlane, nearPlane);
    ZV_SYNC_CAMERA(v);
}
void OgreEngine3D::moveCameraRelative(ViewportId v, float forward, float up, float right) {
    RecordingEngine3D::moveCameraRelative(v, forward, up, right);
    ZV_SYNC_CAMERA(v);
}
#undef ZV_SYNC_CAMERA

// ---- models

namespace {

// One submesh a group; position and normal in one buffer, texture coordinates in another, so
// software skinning and morphs rewrite only the first.

// Whether any target moves a vertex of the group.
bool targetsMove(const std::vector<MorphTargetState>& targets, size_t group) {
    for (const MorphTargetState& target : targets)
        if (group < target.offsets.size() &&
            std::any_of(target.offsets[group].begin(), target.offsets[group].end(),
                        [](const Vec3& o) { return o.x || o.y || o.z; }))
            return true;
    return false;
}

Ogre::MeshPtr buildMesh(const std::string& name, const ImportedModel& model, Ogre::SkeletonPtr skeleton,
                        const std::vector<int>& boneHandles, const std::vector<MorphTargetState>& targets,
                        std::vector<MorphedGroup>& morphed) {
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, kGroup);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    for (const ImportedGroup& g : model.groups) {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = false;
        sub->vertexData = new Ogre::VertexData();
        size_t n = std::max<size_t>(g.vertices.size(), 1);
        sub->vertexData->vertexCount = g.vertices.size();
        Ogre::VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
        decl->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        decl->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        decl->addElement(1, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        const bool moves = targetsMove(targets, static_cast<size_t>(&g - model.groups.data()));
        auto geometry = buffers.createVertexBuffer(
            24, n, moves ? Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY : Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        auto uvs = buffers.createVertexBuffer(8, n, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        std::vector<float> a(n * 6, 0.0f), b(n * 2, 0.0f);
        for (size_t i = 0; i < g.vertices.size(); ++i) {
            const ImportedVertex& v = g.vertices[i];
            float* p = &a[i * 6];
            p[0] = v.position.x, p[1] = v.position.y, p[2] = v.position.z;
            p[3] = v.normal.x, p[4] = v.normal.y, p[5] = v.normal.z;
            b[i * 2] = v.u;
            b[i * 2 + 1] = v.v;
        }
        geometry->writeData(0, a.size() * sizeof(float), a.data(), true);
        if (moves) {
            MorphedGroup m;
            m.geometry = geometry;
            m.offsets.resize(targets.size());
            const size_t group = static_cast<size_t>(&g - model.groups.data());
            for (size_t t = 0; t < targets.size(); ++t) {
                if (group >= targets[t].offsets.size()) continue;
                const std::vector<Vec3>& offsets = targets[t].offsets[group];
                for (size_t i = 0; i < offsets.size() && i < g.vertices.size(); ++i)
                    if (offsets[i].x || offsets[i].y || offsets[i].z)
                        m.offsets[t].push_back({static_cast<uint32_t>(i), ogreVector(offsets[i])});
            }
            m.base = std::move(a);
            morphed.push_back(std::move(m));
        }
        uvs->writeData(0, b.size() * sizeof(float), b.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, geometry);
        sub->vertexData->vertexBufferBinding->setBinding(1, uvs);
        std::vector<uint32_t> indices = g.indices;
        if (indices.empty()) indices = {0, 0, 0};
        auto index = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, indices.size(),
                                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        index->writeData(0, indices.size() * sizeof(uint32_t), indices.data(), true);
        sub->indexData->indexBuffer = index;
        sub->indexData->indexCount = g.indices.size();
        sub->indexData->indexStart = 0;
        if (skeleton) {
            for (size_t i = 0; i < g.vertices.size(); ++i)
                for (const BoneWeight& w : g.vertices[i].weights) {
                    int handle = w.bone < static_cast<int>(boneHandles.size()) ? boneHandles[w.bone] : -1;
                    if (handle >= 0)
                        sub->addBoneAssignment(Ogre::VertexBoneAssignment{static_cast<unsigned>(i),
                                                                          static_cast<unsigned short>(handle), w.weight});
                }
        }
    }
    if (skeleton) mesh->_notifySkeleton(skeleton);
    float reach = 0;
    for (const MorphedGroup& m : morphed)
        for (const std::vector<MorphedGroup::Offset>& target : m.offsets)
            for (const MorphedGroup::Offset& o : target) reach = std::max(reach, o.by.length());
    // Room for what bones and poses move the vertices by.
    Ogre::AxisAlignedBox bounds(ogreVector(model.bounds.minimum), ogreVector(model.bounds.maximum));
    Ogre::Vector3 pad = bounds.getHalfSize() * (skeleton ? 0.5f : 0.0f) + Ogre::Vector3(reach + 0.001f);
    bounds = Ogre::AxisAlignedBox(bounds.getMinimum() - pad, bounds.getMaximum() + pad);
    mesh->_setBounds(bounds, false);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    if (skeleton) mesh->_compileBoneAssignments();
    mesh->load();
    return mesh;
}

Ogre::SkeletonPtr buildSkeleton(const std::string& name, const ImportedModel& model) {
    if (model.bones.empty()) return {};
    Ogre::SkeletonPtr skeleton = Ogre::SkeletonManager::getSingleton().create(name, kGroup, true);
    for (size_t i = 0; i < model.bones.size(); ++i) {
        const ImportedBone& b = model.bones[i];
        Ogre::Bone* bone = skeleton->createBone(b.name, static_cast<unsigned short>(i));
        if (b.parent >= 0) skeleton->getBone(static_cast<unsigned short>(b.parent))->addChild(bone);
        bone->setPosition(ogreVector(b.bind.position));
        bone->setOrientation(ogreQuaternion(b.bind.rotation));
        bone->setScale(ogreVector(b.bind.scale));
    }
    skeleton->setBindingPose();
    return skeleton;
}

// A range cut from the model's first animation into an animation of its own, starting at 0, with
// keys interpolated at both ends.
void cutRange(Ogre::Skeleton& skeleton, const std::string& name, const ImportedAnimation& source,
              const AnimationRange& range) {
    float length = std::max(range.last - range.first, 0.001f);
    Ogre::Animation* animation = skeleton.createAnimation(name, length);
    animation->setInterpolationMode(Ogre::Animation::IM_LINEAR);
    for (const BoneTrack& track : source.tracks) {
        if (track.bone >= skeleton.getNumBones()) continue;
        auto handle = static_cast<unsigned short>(track.bone);
        Ogre::NodeAnimationTrack* out = animation->createNodeTrack(handle, skeleton.getBone(handle));
        std::vector<double> times{range.first};
        for (const BoneKey& k : track.keys)
            if (k.time > range.first && k.time < range.last) times.push_back(k.time);
        if (range.last > range.first) times.push_back(range.last);
        for (double time : times) {
            Transform d = sampleTrack(track, time);
            Ogre::TransformKeyFrame* key = out->createNodeKeyFrame(static_cast<float>(time - range.first));
            key->setTranslate(ogreVector(d.position));
            key->setRotation(ogreQuaternion(d.rotation));
            key->setScale(ogreVector(d.scale));
        }
    }
}

std::string rangeAnimationName(int range) { return "range" + std::to_string(range); }

}  // namespace

bool OgreEngine3D::loadModel(ObjectId id, const std::string& file) {
    bool loaded = RecordingEngine3D::loadModel(id, file);
    Renderer& r = *renderer_;
    const ObjectState* o = object(id);
    if (!loaded || !o || !r.root) return loaded;
    Renderer::Shape& shape = r.shapes[id];
    if (shape.entity) {
        r.scene->destroyEntity(shape.entity);
        shape.entity = nullptr;
    }
    // The model's own pictures, named relative to the model's folder.
    shape.modelTextures.assign(o->model->groups.size(), 0);
    std::map<std::string, TextureId> loadedPictures;
    for (size_t g = 0; g < o->model->groups.size(); ++g) {
        int m = o->model->groups[g].material;
        if (m < 0 || m >= static_cast<int>(o->model->materials.size())) continue;
        const std::string& picture = o->model->materials[m].texture;
        if (picture.empty()) continue;
        if (!loadedPictures.count(picture)) loadedPictures[picture] = loadTexture(modelPictureFile(o->file, picture), "");
        shape.modelTextures[g] = loadedPictures[picture];
    }
    rebuild(id);
    return true;
}

namespace {

// A surface that glows full white with no highlight ends up white at every vertex whatever the
// lights do: it is drawn unlit, which gives the same pixels without lighting each vertex (the sky
// dome, every grass blade).
bool lightingCannotShow(const Rgba& emissive, const Rgba& specular, float opacity) {
    return emissive.red >= 1 && emissive.green >= 1 && emissive.blue >= 1 && specular.red <= 0 && specular.green <= 0 &&
           specular.blue <= 0 && opacity >= 1;
}

void applyGroupMaterial(Ogre::SubEntity* sub, const std::string& name, const GroupLook& look,
                        const ImportedMaterial& own, const MaterialState* chosen, const Ogre::TexturePtr& texture) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, kGroup);
    if (!material) material = Ogre::MaterialManager::getSingleton().create(name, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->removeAllTextureUnitStates();
    Rgba ambient = chosen ? chosen->ambient : own.ambient;
    Rgba diffuse = chosen ? chosen->diffuse : own.diffuse;
    float opacity = chosen ? chosen->opacity * diffuse.alpha : diffuse.alpha;
    pass->setLightingEnabled(!lightingCannotShow(chosen ? chosen->emissive : own.emissive,
                                                 chosen ? chosen->specular : own.specular, opacity));
    pass->setAmbient(colour(ambient));
    pass->setDiffuse(Ogre::ColourValue(diffuse.red, diffuse.green, diffuse.blue, opacity));
    pass->setSpecular(colour(chosen ? chosen->specular : own.specular));
    pass->setSelfIllumination(colour(chosen ? chosen->emissive : own.emissive));
    pass->setShininess(chosen ? chosen->power : own.power);
    if (texture) pass->createTextureUnitState()->setTexture(texture);
    pass->setAlphaRejectSettings(look.alphaTest ? Ogre::CMPF_GREATER_EQUAL : Ogre::CMPF_ALWAYS_PASS,
                                 static_cast<unsigned char>(look.alphaReference));
    bool blend = look.alphaBlending || opacity < 1;
    pass->setSceneBlending(blend ? Ogre::SBT_TRANSPARENT_ALPHA : Ogre::SBT_REPLACE);
    // A blended pixel hides nothing drawn after it, unless the alpha test let it through to write
    // depth: a garment's tested pixels then keep the one under it hidden, whatever the order.
    const bool writesDepth = !blend || (look.alphaTest && look.testedPixelsWriteDepth);
    pass->setDepthWriteEnabled(writesDepth);
    pass->setCullingMode(Ogre::CULL_CLOCKWISE);
    material->load();
    sub->setMaterial(material);
    // Blended at no opacity and hiding nothing behind it (a skeleton's own mesh under the bodies
    // that follow it): every pixel would cost a blend that changes nothing.
    sub->setVisible(writesDepth || opacity > 0);
}

}  // namespace

void OgreEngine3D::setTexture(ObjectId id, TextureId texture, int group) {
    RecordingEngine3D::setTexture(id, texture, group);
    refreshLooks(id);
}
void OgreEngine3D::setMaterial(ObjectId id, MaterialId material, int group) {
    RecordingEngine3D::setMaterial(id, material, group);
    refreshLooks(id);
}
void OgreEngine3D::setAlphaTest(ObjectId id, bool on, int reference, int group, bool testedPixelsWriteDepth) {
    RecordingEngine3D::setAlphaTest(id, on, reference, group, testedPixelsWriteDepth);
    refreshLooks(id);
}
void OgreEngine3D::setAlphaBlending(ObjectId id, bool on, int group) {
    RecordingEngine3D::setAlphaBlending(id, on, group);
    refreshLooks(id);
}

void OgreEngine3D::refreshLooks(ObjectId id) {
    Renderer& r = *renderer_;
    auto it = r.shapes.find(id);
    const ObjectState* o = object(id);
    if (it == r.shapes.end() || !it->second.entity || !o || !o->model) return;
    Renderer::Shape& shape = it->second;
    for (size_t g = 0; g < o->groups.size() && g < shape.entity->getNumSubEntities(); ++g) {
        const GroupLook& look = o->groups[g];
        int m = o->model->groups[g].material;
        const ImportedMaterial& own = o->model->materials[m >= 0 && m < static_cast<int>(o->model->materials.size()) ? m : 0];
        TextureId texture = look.texture ? look.texture : shape.modelTextures[g];
        auto t = r.textures.find(texture);
        applyGroupMaterial(shape.entity->getSubEntity(g), numbered("object", id) + "/" + std::to_string(g), look, own,
                           look.material ? material(look.material) : nullptr,
                           t == r.textures.end() ? Ogre::TexturePtr() : t->second);
    }
}

void OgreEngine3D::rebuild(ObjectId id) {
    Renderer& r = *renderer_;
    const ObjectState* o = object(id);
    if (!o || !o->model || !r.root) return;
    Renderer::Shape& shape = r.shapes[id];
    if (!shape.node) shape.node = r.scene->getRootSceneNode()->createChildSceneNode();
    if (shape.entity) {
        r.scene->destroyEntity(shape.entity);
        shape.entity = nullptr;
    }
    if (shape.mesh) Ogre::MeshManager::getSingleton().remove(shape.mesh);
    shape.mesh.reset();
    shape.morphed.clear();
    shape.morphWeights.clear();
    // Bound to another actor's skeleton: built against that skeleton, bones matched by name.
    const ObjectState* owner = o->skeletonOwner ? object(o->skeletonOwner) : nullptr;
    auto ownerShape = owner ? r.shapes.find(o->skeletonOwner) : r.shapes.end();
    Ogre::SkeletonPtr skeleton;
    std::vector<int> handles;
    if (owner && owner->model && ownerShape != r.shapes.end() && ownerShape->second.skeleton) {
        skeleton = ownerShape->second.skeleton;
        for (const ImportedBone& b : o->model->bones) handles.push_back(owner->model->boneIndex(b.name));
    } else {
        if (!shape.skeleton && !o->model->bones.empty()) shape.skeleton = buildSkeleton(r.uniqueName("skeleton"), *o->model);
        skeleton = shape.skeleton;
        for (size_t b = 0; b < o->model->bones.size(); ++b) handles.push_back(static_cast<int>(b));
    }
    try {
        shape.mesh = buildMesh(r.uniqueName("mesh"), *o->model, skeleton, handles, o->targets, shape.morphed);
        shape.entity = r.scene->createEntity(shape.mesh);
    } catch (const Ogre::Exception& e) {
        say("The model of \"" + o->name + "\" cannot be drawn: " + e.getDescription());
        shape.entity = nullptr;
        return;
    }
    // Nothing here casts a shadow. An entity that might would have OGRE build its mesh's shadow
    // edges at its first frame: megabytes for each body, kept as long as the room is.
    shape.entity->setCastShadows(false);
    shape.node->attachObject(shape.entity);
    shape.node->setVisible(false);
    if (owner && ownerShape != r.shapes.end() && ownerShape->second.entity && skeleton == ownerShape->second.skeleton)
        shape.entity->shareSkeletonInstanceWith(ownerShape->second.entity);
    // Ranges already cut stay on the skeleton; a new entity lists them again.
    refreshLooks(id);
    syncTransform(id);
    ++shape.builds;
    // Actors that follow this one's skeleton share the new skeleton instance.
    for (const auto& [other, state] : objects())
        if (state.skeletonOwner == id && other != id) rebuild(other);
}

void OgreEngine3D::syncTransform(ObjectId id) {
    auto it = renderer_->shapes.find(id);
    const ObjectState* o = object(id);
    if (it == renderer_->shapes.end() || !it->second.node || !o) return;
    Ogre::Vector3 position = ogreVector(toRendererPosition(o->position));
    Ogre::Quaternion orientation = ogreQuaternion(toRendererOrientation(o->rotation));
    Ogre::Vector3 scale = ogreVector(o->scale);
    // An actor that follows another's skeleton stands in that actor's frame: its own place, turn
    // and scale are offsets within it.
    if (const ObjectState* owner = o->skeletonOwner ? object(o->skeletonOwner) : nullptr) {
        Ogre::Quaternion ownerTurn = ogreQuaternion(toRendererOrientation(owner->rotation));
        Ogre::Vector3 ownerScale = ogreVector(owner->scale);
        position = ogreVector(toRendererPosition(owner->position)) + ownerTurn * (ownerScale * position);
        orientation = ownerTurn * orientation;
        scale = ownerScale * scale;
    }
    it->second.node->setPosition(position);
    it->second.node->setOrientation(orientation);
    it->second.node->setScale(scale);
    for (const auto& [other, state] : objects())
        if (state.skeletonOwner == id && other != id) syncTransform(other);
}

void OgreEngine3D::destroy(ObjectId id) {
    std::vector<ObjectId> followers;
    for (const auto& [other, state] : objects())
        if (state.skeletonOwner == id && other != id) followers.push_back(other);
    RecordingEngine3D::destroy(id);
    forgetWorldShapes(id);
    Renderer& r = *renderer_;
    // Followers lose the skeleton they shared: they stand on their own again.
    for (ObjectId follower : followers) rebuild(follower);
    auto it = r.shapes.find(id);
    if (it == r.shapes.end()) return;
    if (it->second.entity) r.scene->destroyEntity(it->second.entity);
    if (it->second.node) r.scene->destroySceneNode(it->second.node);
    if (it->second.mesh) Ogre::MeshManager::getSingleton().remove(it->second.mesh);
    if (it->second.skeleton) Ogre::SkeletonManager::getSingleton().remove(it->second.skeleton);
    r.shapes.erase(it);
}

// Like every setter here: the record takes the change, then the scene is brought in line (one override a call).
void OgreEngine3D::setPosition(ObjectId id, const Vec3& position) {
    RecordingEngine3D::setPosition(id, position);
    syncTransform(id);
}
void OgreEngine3D::setRotation(ObjectId id, const Vec3& degrees) {
    RecordingEngine3D::setRotation(id, degrees);
    syncTransform(id);
}
void OgreEngine3D::setScale(ObjectId id, const Vec3& s) {
    RecordingEngine3D::setScale(id, s);
    syncTransform(id);
}
void OgreEngine3D::lookAt(ObjectId id, const Vec3& target) {
    RecordingEngine3D::lookAt(id, target);
    syncTransform(id);
}

Box OgreEngine3D::boundingBox(ObjectId id) { return RecordingEngine3D::boundingBox(id); }

void OgreEngine3D::endMorphTargets(ObjectId actor) {
    RecordingEngine3D::endMorphTargets(actor);
    rebuild(actor);
}

void OgreEngine3D::bindToSkeleton(ObjectId actor, ObjectId skeletonActor) {
    RecordingEngine3D::bindToSkeleton(actor, skeletonActor);
    const ObjectState* o = object(actor);
    if (o && o->skeletonOwner == skeletonActor) rebuild(actor);
}

AnimationRangeId OgreEngine3D::addAnimationRange(ObjectId actor, float firstFrame, float lastFrame,
                                                 const std::string& name) {
    AnimationRangeId range = RecordingEngine3D::addAnimationRange(actor, firstFrame, lastFrame, name);
    Renderer& r = *renderer_;
    const ObjectState* o = object(actor);
    auto it = r.shapes.find(actor);
    if (range < 0 || !o || !o->model || o->model->animations.empty() || it == r.shapes.end() || !it->second.skeleton)
        return range;
    cutRange(*it->second.skeleton, rangeAnimationName(range), o->model->animations[0], o->animation.ranges()[range]);
    if (it->second.entity) it->second.entity->refreshAvailableAnimationState();
    return range;
}

namespace {

// Writes the morphed groups' positions for the weights in the state, when they changed.
void blendMorphs(std::vector<MorphedGroup>& morphed, std::vector<float>& shown, Ogre::Entity& entity,
                 const ObjectState& o) {
    if (morphed.empty()) return;
    std::vector<float> weights;
    weights.reserve(o.targets.size());
    for (const MorphTargetState& target : o.targets) weights.push_back(target.weight);
    if (weights == shown) return;
    shown = weights;
    for (MorphedGroup& m : morphed) {
        m.blended = m.base;
        for (size_t t = 0; t < m.offsets.size() && t < weights.size(); ++t) {
            const float w = weights[t];
            if (w == 0) continue;
            for (const MorphedGroup::Offset& o : m.offsets[t]) {
                float* p = &m.blended[size_t{o.vertex} * 6];
                p[0] += o.by.x * w;
                p[1] += o.by.y * w;
                p[2] += o.by.z * w;
            }
        }
        m.geometry->writeData(0, m.blended.size() * sizeof(float), m.blended.data(), true);
    }
    // A skinned entity bends its vertices again only when its animation states change: the new
    // shape is one.
    if (Ogre::AnimationStateSet* states = entity.getAllAnimationStates()) states->_notifyDirty();
}

}  // namespace

// Sets the entity's morphed shape, animation states and hand-turned bones from the state.
void OgreEngine3D::poseActor(ObjectId id) {
    Renderer& r = *renderer_;
    auto it = r.shapes.find(id);
    const ObjectState* o = object(id);
    if (it == r.shapes.end() || !it->second.entity || !o) return;
    Ogre::Entity* entity = it->second.entity;
    blendMorphs(it->second.morphed, it->second.morphWeights, *entity, *o);
    Ogre::AnimationStateSet* states = entity->getAllAnimationStates();
    if (!states) return;
    // A follower's bones are its skeleton actor's: that actor poses them (its animation and its
    // hand-turned bones), and a follower posing the shared instance would undo them.
    if (!it->second.skeleton || (o->skeletonOwner && entity->sharesSkeletonInstance())) return;
    const AnimationPlayer& player = o->animation;
    for (size_t range = 0; range < player.ranges().size(); ++range) {
        std::string name = rangeAnimationName(static_cast<int>(range));
        if (!states->hasAnimationState(name)) continue;
        Ogre::AnimationState* s = states->getAnimationState(name);
        s->setLoop(false);
        bool current = static_cast<int>(range) == player.current();
        bool fading = static_cast<int>(range) == player.blendingFrom();
        s->setEnabled(player.enabled() && (current || fading));
        if (current) {
            s->setTimePosition(player.frame());
            s->setWeight(player.blendWeight());
        } else if (fading) {
            s->setTimePosition(player.blendingFromModelFrame() - player.ranges()[range].first);
            s->setWeight(1 - player.blendWeight());
        }
        // Hand-turned bones take nothing from the animation.
        if (!o->manualBones.empty()) {
            if (!s->hasBlendMask()) s->createBlendMask(it->second.skeleton->getNumBones(), 1);
            for (unsigned short b = 0; b < it->second.skeleton->getNumBones(); ++b)
                s->setBlendMaskEntry(b, o->manualBones.count(b) ? 0 : 1);
        } else if (s->hasBlendMask()) {
            s->destroyBlendMask();
        }
    }
    Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
    for (unsigned short b = 0; b < skeleton->getNumBones(); ++b) {
        Ogre::Bone* bone = skeleton->getBone(b);
        auto manual = o->manualBones.find(b);
        bone->setManuallyControlled(manual != o->manualBones.end());
        if (manual != o->manualBones.end()) {
            bone->setOrientation(bone->getInitialOrientation() * ogreQuaternion(toRendererOrientation(manual->second)));
            bone->setPosition(bone->getInitialPosition());
        }
    }
}

namespace {

Ogre::Bone* boneOf(Ogre::Entity* entity, int bone) {
    if (!entity || !entity->hasSkeleton()) return nullptr;
    Ogre::SkeletonInstance* s = entity->getSkeleton();
    if (bone < 0 || bone >= s->getNumBones()) return nullptr;
    s->setAnimationState(*entity->getAllAnimationStates());
    return s->getBone(static_cast<unsigned short>(bone));
}

}  // namespace

Vec3 OgreEngine3D::bonePosition(ObjectId actor, int bone) {
    const ObjectState* o = object(actor);
    ObjectId owner = o && o->skeletonOwner ? o->skeletonOwner : actor;
    poseActor(owner);
    auto it = renderer_->shapes.find(owner);
    Ogre::Bone* b = it == renderer_->shapes.end() ? nullptr : boneOf(it->second.entity, bone);
    if (!b) return RecordingEngine3D::bonePosition(actor, bone);
    return fromRendererPosition(vec(it->second.node->_getFullTransform() * b->_getDerivedPosition()));
}

Vec3 OgreEngine3D::boneRotation(ObjectId actor, int bone) {
    const ObjectState* o = object(actor);
    ObjectId owner = o && o->skeletonOwner ? o->skeletonOwner : actor;
    poseActor(owner);
    auto it = renderer_->shapes.find(owner);
    Ogre::Bone* b = it == renderer_->shapes.end() ? nullptr : boneOf(it->second.entity, bone);
    if (!b) return RecordingEngine3D::boneRotation(actor, bone);
    return degreesFromRendererOrientation(quaternion(it->second.node->_getDerivedOrientation() * b->_getDerivedOrientation()));
}

// ---- textures

TextureId OgreEngine3D::loadTexture(const std::string& file, const std::string& name) {
    TextureId id = RecordingEngine3D::loadTexture(file, name);
    const TextureState* t = texture(id);
    if (!t || !renderer_->root) return id;
    try {
        if (!t->picture.isNull()) {
            Ogre::TexturePtr made = renderer_->madeTextureOf(*this, id, *t);
            if (!made) {
                made = uploadPicture(numbered("texture", id), t->picture);
                ++renderer_->uploadedAtLoads;
            }
            renderer_->textures[id] = made;
        } else {
            // DDS: OGRE decodes it; the pixels are kept too where they are plain.
                        std::ifstream in(file, std::ios::binary);
            Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&in, false));
            Ogre::Image image;
            image.load(stream, "dds");
            renderer_->textures[id] = Ogre::TextureManager::getSingleton().loadImage(numbered("texture", id), kGroup, image);
            if (!Ogre::PixelUtil::isCompressed(image.getFormat())) {
                QImage copy(static_cast<int>(image.getWidth()), static_cast<int>(image.getHeight()), QImage::Format_ARGB32);
                Ogre::PixelBox box(image.getWidth(), image.getHeight(), 1, Ogre::PF_A8R8G8B8, copy.bits());
                Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), box);
                replacePicture(id, copy);
            }
        }
    } catch (const Ogre::Exception& e) {
        say("The picture \"" + file + "\" cannot be used as a texture: " + e.getDescription());
    }
    return id;
}

void OgreEngine3D::makeTexturesAhead(PreparedFiles& files, std::function<int64_t()> msUntilPause) {
    Renderer& r = *renderer_;
    if (!r.root) return;
    r.aheadFiles = &files;
    r.msUntilPause = std::move(msUntilPause);
    if (!r.aheadTimer) {
        // Slow enough to leave the program its turns; one picture a turn, the sky's the largest.
        constexpr int kStepMs = 20;
        r.aheadTimer = std::make_unique<QTimer>();
        r.aheadTimer->setInterval(kStepMs);
        QObject::connect(r.aheadTimer.get(), &QTimer::timeout, [this] { makeNextTextureAhead(); });
    }
    r.aheadTimer->start();
}

void OgreEngine3D::makeNextTextureAhead() {
    Renderer& r = *renderer_;
    // Each texture stops the windows for a moment: none while the user types or clicks.
    if (r.msUntilPause && r.msUntilPause() > 0) {
        ++r.waitedForPause;
        return;
    }
    const bool more = r.aheadFiles->reading();
    for (const QImage& picture : r.aheadFiles->picturesReadAhead()) {
        if (!r.madeAhead.insert(picture.cacheKey()).second) continue;
        try {
            r.texturesAhead[picture.cacheKey()] = uploadPicture(r.uniqueName("ahead"), picture);
            ++r.texturesMadeAheadCount;
        } catch (const Ogre::Exception&) {
            // Made when a load asks for it, which tells what fails.
        }
        return;
    }
    if (!more) r.aheadTimer->stop();
}

bool OgreEngine3D::makingTexturesAhead() const { return renderer_->aheadTimer && renderer_->aheadTimer->isActive(); }

int OgreEngine3D::texturesTakenAhead() const { return renderer_->takenAhead; }

int OgreEngine3D::texturesMadeAhead() const { return renderer_->texturesMadeAheadCount; }

int OgreEngine3D::turnsWaitedForAPause() const { return renderer_->waitedForPause; }

int OgreEngine3D::picturesUploadedAtLoads() const { return renderer_->uploadedAtLoads; }

TextureId OgreEngine3D::createTexture(const QImage& picture, const std::string& name) {
    TextureId id = RecordingEngine3D::createTexture(picture, name);
    if (const TextureState* t = texture(id); t && renderer_->root)
        renderer_->textures[id] = uploadPicture(numbered("texture", id), t->picture);
    return id;
}

void OgreEngine3D::deleteTexture(TextureId id) {
    const TextureState* t = texture(id);
    const QImage picture = t && t->mipLevels < 0 ? t->picture : QImage();
    RecordingEngine3D::deleteTexture(id);
    auto it = renderer_->textures.find(id);
    if (it == renderer_->textures.end()) return;
    Ogre::TexturePtr made = std::move(it->second);
    renderer_->textures.erase(it);
    // A picture read ahead for one more load (a texture set put on again at the start) keeps its
    // texture for that load; otherwise whatever still wears it loses it, and the picture's memory
    // can go now.
    if (!picture.isNull() && filesReadThrough().holdsPicture(picture))
        renderer_->texturesAhead[picture.cacheKey()] = made;
    else
        renderer_->release(made);
    for (const auto& [object, state] : objects()) refreshLooks(object);
}

TextureId OgreEngine3D::combineColorAndAlpha(TextureId color, TextureId alpha, const std::string& name) {
    TextureId id = RecordingEngine3D::combineColorAndAlpha(color, alpha, name);
    const TextureState* t = texture(id);
    if (!t || !renderer_->root) return id;
    // A combination made ahead has its texture made ahead too.
    Ogre::TexturePtr made = renderer_->madeTextureOf(*this, id, *t);
    if (!made) {
        made = uploadPicture(numbered("texture", id), t->picture);
        ++renderer_->uploadedAtLoads;
    }
    renderer_->textures[id] = made;
    return id;
}

void OgreEngine3D::limitMipLevels(TextureId id, int levels) {
    RecordingEngine3D::limitMipLevels(id, levels);
    const TextureState* t = texture(id);
    auto it = renderer_->textures.find(id);
    if (!t || t->picture.isNull() || it == renderer_->textures.end()) return;
    // Under a name of its own: the texture it replaces may stay, shown by another.
    Ogre::TexturePtr old = std::exchange(it->second, uploadPicture(renderer_->uniqueName("fewer-copies"), t->picture, t->mipLevels));
    renderer_->release(old);
    for (const auto& [object, state] : objects()) refreshLooks(object);
}

// ---- materials

void OgreEngine3D::refreshMaterialUsers(MaterialId material) {
    for (const auto& [id, o] : objects())
        if (std::any_of(o.groups.begin(), o.groups.end(), [&](const GroupLook& g) { return g.material == material; }))
            refreshLooks(id);
}
void OgreEngine3D::setAmbient(MaterialId m, const Rgba& c) {
    RecordingEngine3D::setAmbient(m, c);
    refreshMaterialUsers(m);
}
void OgreEngine3D::setDiffuse(MaterialId m, const Rgba& c) {
    RecordingEngine3D::setDiffuse(m, c);
    refreshMaterialUsers(m);
}
void OgreEngine3D::setSpecular(MaterialId m, const Rgba& c) {
    RecordingEngine3D::setSpecular(m, c);
    refreshMaterialUsers(m);
}
void OgreEngine3D::setEmissive(MaterialId m, const Rgba& c) {
    RecordingEngine3D::setEmissive(m, c);
    refreshMaterialUsers(m);
}
void OgreEngine3D::setPower(MaterialId m, float power) {
    RecordingEngine3D::setPower(m, power);
    refreshMaterialUsers(m);
}
void OgreEngine3D::setOpacity(MaterialId m, float opacity) {
    RecordingEngine3D::setOpacity(m, opacity);
    refreshMaterialUsers(m);
}

// ---- lights

LightId OgreEngine3D::createPointLight(const Vec3& position, const Rgba& color, float range, const std::string& name) {
    LightId id = RecordingEngine3D::createPointLight(position, color, range, name);
    Renderer& r = *renderer_;
    if (!r.root) return id;
    Ogre::Light* light = r.scene->createLight(r.uniqueName("light"));
    light->setType(Ogre::Light::LT_POINT);
    light->setDiffuseColour(colour(color));
    light->setSpecularColour(colour(color));
    light->setAttenuation(std::max(range, 0.001f), 1, 0, 0);
    r.scene->getRootSceneNode()->createChildSceneNode(ogreVector(toRendererPosition(position)))->attachObject(light);
    r.lights[id] = light;
    return id;
}
void OgreEngine3D::setLightPosition(LightId id, const Vec3& position) {
    RecordingEngine3D::setLightPosition(id, position);
    if (auto it = renderer_->lights.find(id); it != renderer_->lights.end())
        it->second->getParentSceneNode()->setPosition(ogreVector(toRendererPosition(position)));
}
void OgreEngine3D::enableLight(LightId id, bool on) {
    RecordingEngine3D::enableLight(id, on);
    if (auto it = renderer_->lights.find(id); it != renderer_->lights.end()) it->second->setVisible(on);
}
void OgreEngine3D::setAmbientLight(const Rgba& color) {
    RecordingEngine3D::setAmbientLight(color);
    if (renderer_->scene) renderer_->scene->setAmbientLight(colour(color));
}

// ---- frames

void OgreEngine3D::present() {
    ViewportId active = activeViewport();
    Renderer& r = *renderer_;
    const bool drawable = r.root && r.views.count(active);
    // Animations move before the frame is judged: a pose that moved is a new picture.
    if (drawable && animationsFollowClock_) {
        qint64 now = r.clock.elapsed();
        if (r.lastAdvance >= 0) advanceAnimations(std::min<qint64>(now - r.lastAdvance, 250) / 1000.0f);
        r.lastAdvance = now;
    }
    FrameState frame = frameInProgress();
    if (keepPresentedFrame() && drawable) drawFrame(active, frame);
}

namespace {

Ogre::MaterialPtr pictureMaterial(const std::string& name, const Ogre::TexturePtr& texture) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, kGroup);
    if (material) return material;
    material = Ogre::MaterialManager::getSingleton().create(name, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    unit->setTexture(texture);
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureFiltering(Ogre::TFO_BILINEAR);
    material->load();
    return material;
}

// Solid shapes that enclose the camera (a sky dome) lie behind everything else, so they draw after
// the other solids: the depth test then skips their hidden pixels before any texturing, which on a
// software renderer is most of a sky's cost. Blended copies (grass) come next, so they blend over
// the sky too, and the blended groups of single objects last.
constexpr Ogre::uint8 kSolidQueue = Ogre::RENDER_QUEUE_MAIN;
constexpr Ogre::uint8 kAroundCameraQueue = Ogre::RENDER_QUEUE_MAIN + 1;
constexpr Ogre::uint8 kSeeThroughCopiesQueue = Ogre::RENDER_QUEUE_MAIN + 2;
// Blended groups go to a queue after the solid ones, each with a priority of its own in the order
// the frame rendered them (the renderer would sort them by distance): bodies, then garments, then
// hair, as the callers lay them out.
constexpr Ogre::uint8 kSeeThroughQueue = Ogre::RENDER_QUEUE_MAIN + 3;

void queueInFrameOrder(Ogre::Entity& entity, bool aroundCamera, unsigned& seeThroughDrawn) {
    for (unsigned g = 0; g < entity.getNumSubEntities(); ++g) {
        Ogre::SubEntity* sub = entity.getSubEntity(g);
        const Ogre::MaterialPtr& material = sub->getMaterial();
        if (material && material->isTransparent()) {
            auto priority = static_cast<Ogre::ushort>(std::min(seeThroughDrawn++, 65535u));
            sub->setRenderQueueGroupAndPriority(kSeeThroughQueue, priority);
        } else {
            sub->setRenderQueueGroupAndPriority(aroundCamera ? kAroundCameraQueue : kSolidQueue,
                                                Ogre::Renderable::DEFAULT_PRIORITY);
        }
    }
}

}  // namespace

void OgreEngine3D::drawFrame(ViewportId id, const FrameState& frame) {
    Renderer& r = *renderer_;
    Renderer::View& view = r.views[id];
    PixelSize size = view.host->pixelSize();
    if (view.window && (static_cast<unsigned>(size.width) != view.window->getWidth() ||
                        static_cast<unsigned>(size.height) != view.window->getHeight()))
        hostResized(id);
    float width = static_cast<float>(view.target->getWidth());
    float height = static_cast<float>(view.target->getHeight());
    view.camera->setAspectRatio(height > 0 ? width / height : 1);

    // Only what this frame rendered shows.
    for (auto& [object, shape] : r.shapes)
        if (shape.node) shape.node->setVisible(false);
    for (auto& [object, ground] : r.grounds)
        if (ground.shape) ground.shape->setVisible(false);
    for (auto& [object, c] : r.copies)
        if (c.geometry) c.geometry->setVisible(false);
    for (ObjectId object : frame.objects) {
        if (const ObjectState* o = this->object(object); o && o->kind == ObjectKind::Landscape) showLandscape(object);
        if (const ObjectState* o = this->object(object); o && o->kind == ObjectKind::MiniMesh) showMiniMesh(object);
    }
    drawLines(frame.lines);
    unsigned seeThroughDrawn = 0;
    for (ObjectId object : frame.objects) {
        auto it = r.shapes.find(object);
        if (it == r.shapes.end() || !it->second.node) continue;
        it->second.node->setVisible(true);
        const ObjectState* o = this->object(object);
        poseActor(o && o->skeletonOwner ? o->skeletonOwner : object);
        if (o && o->skeletonOwner) poseActor(object);
        if (Ogre::Entity* entity = it->second.entity) {
            const bool aroundCamera = entity->getWorldBoundingBox(true).contains(view.camera->getDerivedPosition());
            queueInFrameOrder(*entity, aroundCamera, seeThroughDrawn);
        }
    }

    // Pictures and text as screen rectangles: pictures behind the objects unless drawn after one,
    // text in front of everything.
    size_t used = 0;
    auto place = [&](const Ogre::MaterialPtr& material, const PixelRect& rect, const TextureCorners& uv, bool front) {
        if (used == r.rectangles.size()) {
            auto* rectangle = new Ogre::Rectangle2D(true, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
            rectangle->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
            r.rectangleNode->attachObject(rectangle);
            r.rectangles.push_back(rectangle);
        }
        Ogre::Rectangle2D* rectangle = r.rectangles[used++];
        // Corners are screen places, not world places: a bounding box made from them would stand
        // at the rectangles' node, and the camera would drop every rectangle its lens does not
        // take in there (text at the top of a narrow lens). The box stays infinite.
        rectangle->setCorners(rect.left / width * 2 - 1, 1 - rect.top / height * 2, rect.right / width * 2 - 1,
                              1 - rect.bottom / height * 2, false);
        rectangle->setUVs({uv.left, uv.top}, {uv.left, uv.bottom}, {uv.right, uv.top}, {uv.right, uv.bottom});
        rectangle->setMaterial(material);
        // Within a queue OGRE groups by material, not by call; a priority per rectangle keeps the
        // order the pictures were drawn in, so an overlay stays over its background.
        rectangle->setRenderQueueGroupAndPriority(front ? Ogre::RENDER_QUEUE_OVERLAY - 1 : Ogre::RENDER_QUEUE_BACKGROUND,
                                                  static_cast<Ogre::ushort>(std::min<size_t>(used, 65535)));
        rectangle->setVisible(true);
    };
    for (const PictureItem& picture : frame.pictures) {
        auto t = r.textures.find(picture.texture);
        if (t == r.textures.end()) continue;
        place(pictureMaterial(numbered("picture", picture.texture), t->second), picture.rect, picture.corners,
              picture.overObjects);
    }
    if (r.textPictures.size() > 256) r.textPictures.clear();
    for (const TextItem& text : frame.texts) {
        const FontState* f = font(text.font);
        if (!f || text.text.empty()) continue;
        Rgba c = unpackColor(text.color);
        c.alpha = 1;
        std::string key = std::to_string(text.font) + "/" + std::to_string(text.color) + "/" + text.text;
        Ogre::TexturePtr& picture = r.textPictures[key];
        if (!picture) picture = uploadPicture(r.uniqueName("text"), drawTextPicture(f->style, text.text, c));
        PixelRect rect{text.x, text.y, text.x + picture->getWidth(), text.y + picture->getHeight()};
        place(pictureMaterial(picture->getName() + "/material", picture), rect, {}, true);
    }
    for (size_t i = used; i < r.rectangles.size(); ++i) r.rectangles[i]->setVisible(false);

    Rgba clearColour = unpackColor(frame.clearColor);
    view.viewport->setBackgroundColour(Ogre::ColourValue(clearColour.red, clearColour.green, clearColour.blue, 1));
    // Advances the frame number (bone matrices are cached per frame) without drawing any target.
    r.root->renderOneFrame();
    view.target->update(false);
    if (!view.window) return;
    view.window->swapBuffers();
    if (auto* area = dynamic_cast<OgreView*>(view.host)) area->framePresented();
}

// ---- landscapes, mini-meshes and lines

bool OgreEngine3D::generateLandscape(ObjectId landscape, const std::string& heightMap, int chunks) {
    // The ground's tiles follow at the next frame that renders the landscape.
    return RecordingEngine3D::generateLandscape(landscape, heightMap, chunks);
}

void OgreEngine3D::forgetWorldShapes(ObjectId id) {
    Renderer& r = *renderer_;
    r.grounds.erase(id);
    if (auto c = r.copies.find(id); c != r.copies.end()) {
        if (c->second.geometry) r.scene->destroyStaticGeometry(c->second.geometry);
        r.copies.erase(c);
    }
}

void OgreEngine3D::showLandscape(ObjectId id) {
    Renderer& r = *renderer_;
    const ObjectState* o = object(id);
    if (!o || !o->ground || o->ground->empty() || !r.root) return;
    Renderer::Ground& g = r.grounds[id];
    bool reshape = !g.shape || g.builtFrom != o->ground.get() || !(g.corner == o->position) ||
                   !(g.scale == o->scale) || g.chunks != o->chunks;
    if (reshape) {
        g.shape.reset();
        try {
            g.shape = std::make_unique<OgreGround>(*r.scene, numbered("ground", id), *o->ground,
                                                   LandscapePlacement{o->position, o->scale, o->chunks});
        } catch (const Ogre::Exception& e) {
            say("The landscape \"" + o->name + "\" cannot be drawn: " + e.getDescription());
            g.shape.reset();
            return;
        }
        g.builtFrom = o->ground.get();
        g.corner = o->position;
        g.scale = o->scale;
        g.chunks = o->chunks;
        g.texture = -1;
    }
    TextureId chosen = o->groups.empty() ? 0 : o->groups[0].texture;
    const TextureState* t = texture(chosen);
    qint64 key = t && !t->picture.isNull() ? t->picture.cacheKey() : 0;
    if (g.texture != chosen || g.pictureKey != key) {
        auto picture = r.textures.find(chosen);
        g.shape->setPicture(picture == r.textures.end() ? Ogre::TexturePtr() : picture->second);
        g.texture = chosen;
        g.pictureKey = key;
    }
    g.shape->setVisible(true);
}

void OgreEngine3D::showMiniMesh(ObjectId id) {
    Renderer& r = *renderer_;
    const ObjectState* o = object(id);
    if (!o || !r.root) return;
    const ObjectState* model = object(o->miniMeshModel);
    auto shape = r.shapes.find(o->miniMeshModel);
    if (!model || shape == r.shapes.end() || !shape->second.entity) return;
    Renderer::Copies& c = r.copies[id];
    bool stale = !c.geometry || c.builtEdits != o->slotEdits || c.model != o->miniMeshModel ||
                 c.modelBuilds != shape->second.builds || !(c.modelScale == model->scale);
    if (stale) {
        if (c.geometry) r.scene->destroyStaticGeometry(c.geometry);
        c.geometry = r.scene->createStaticGeometry(r.uniqueName("copies"));
        c.geometry->setRegionDimensions(Ogre::Vector3(1024));
        bool any = false;
        for (const MiniMeshSlot& slot : o->instances) {
            if (!slot.on) continue;
            Vec3 s{slot.scale.x * model->scale.x, slot.scale.y * model->scale.y, slot.scale.z * model->scale.z};
            c.geometry->addEntity(shape->second.entity, ogreVector(toRendererPosition(slot.position)),
                                  ogreQuaternion(toRendererOrientation(slot.rotation)), ogreVector(s));
            any = true;
        }
        if (any) c.geometry->build();
        c.builtEdits = o->slotEdits;
        c.model = o->miniMeshModel;
        c.modelBuilds = shape->second.builds;
        c.modelScale = model->scale;
    }
    Ogre::Entity& entity = *shape->second.entity;
    bool seeThrough = false;
    for (unsigned g = 0; g < entity.getNumSubEntities(); ++g)
        seeThrough = seeThrough || (entity.getSubEntity(g)->getMaterial() && entity.getSubEntity(g)->getMaterial()->isTransparent());
    c.geometry->setRenderQueueGroup(seeThrough ? kSeeThroughCopiesQueue : kSolidQueue);
    c.geometry->setVisible(true);
}

void OgreEngine3D::drawLines(const std::vector<LineItem>& lines) {
    Renderer& r = *renderer_;
    if (!r.lines) {
        r.lines = r.scene->createManualObject(r.uniqueName("lines"));
        r.lines->setDynamic(true);
        r.scene->getRootSceneNode()->attachObject(r.lines);
        Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().create("zv/lines", kGroup);
        Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
        m->load();
    }
    r.lines->clear();
    r.lines->setVisible(!lines.empty());
    if (lines.empty()) return;
    r.lines->begin("zv/lines", Ogre::RenderOperation::OT_LINE_LIST, kGroup);
    for (const LineItem& line : lines) {
        Rgba a = unpackColor(line.fromColor), b = unpackColor(line.toColor);
        r.lines->position(ogreVector(toRendererPosition(line.from)));
        r.lines->colour(colour(a));
        r.lines->position(ogreVector(toRendererPosition(line.to)));
        r.lines->colour(colour(b));
    }
    r.lines->end();
    r.lines->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
}

}  // namespace zv::three_d
