/*
 * Keeps a 3D scene in memory: the calls fill maps of viewports, objects, textures, materials,
 * lights and fonts, keyed by ids from one shared counter. Calls that may alter the scene raise
 * sceneEdits_, mostly through record(), while per-frame calls gather into frame_ for the active
 * viewport. Presenting compares that frame and the counters with what the viewport showed last and
 * tells whether a new drawing is needed. A viewport must therefore be made active before render(),
 * drawPicture() or drawText() adds anything. Models and pictures are read through files_, and an
 * unknown id leaves the scene maps unchanged and gives a neutral answer.
 */
#include "3d/engine/recording_engine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>

#include "3d/engine/coordinates.h"
#include "3d/engine/pictures.h"
#include "zv/paths.h"

namespace zv::three_d {

namespace {

// What only follows from a failure already told (a model that did not load) goes to the log, not
// to the user: one message per broken file.
void logOnly(const std::string& message) { std::fprintf(stderr, "[3d] %s\n", message.c_str()); }

// A frame with nothing in it yet; a kind of item added to frames starts empty here by itself.
FrameState emptyFrame(ViewportId viewport, PackedColor clearColor) {
    FrameState frame;
    frame.viewport = viewport;
    frame.clearColor = clearColor;
    return frame;
}

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The put overloads shape one argument for the call log. Parts inside a value are parted by spaces
// because log() parts the arguments by commas: setPosition on object 3 reads as setPosition(3, (1
// 2 3)).
void put(std::ostringstream& out, const Vec3& v) { out << '(' << v.x << ' ' << v.y << ' ' << v.z << ')'; }
void put(std::ostringstream& out, const Rgba& c) {
    out << '(' << c.red << ' ' << c.green << ' ' << c.blue << ' ' << c.alpha << ')';
}
void put(std::ostringstream& out, const PixelRect& r) {
    out << '(' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << ')';
}
void put(std::ostringstream& out, const TextureCorners& r) {
    out << '(' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << ')';
}
void put(std::ostringstream& out, const FontStyle& f) {
    out << '"' << f.typeface << "\" " << f.pointSize << (f.bold ? " bold" : "") << (f.underline ? " underline" : "")
        << (f.italic ? " italic" : "");
}
void put(std::ostringstream& out, const std::string& s) { out << '"' << s << '"'; }
void put(std::ostringstream& out, std::string_view s) { out << '"' << s << '"'; }
void put(std::ostringstream& out, bool b) { out << (b ? "true" : "false"); }
void put(std::ostringstream& out, const std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
}
// Takes whatever has no overload of its own, such as ids, ints and floats. As an exact match it
// also keeps an int from being converted to bool and logged as true or false.
template <typename T>
void put(std::ostringstream& out, const T& value) {
    out << value;
}

Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 times(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// Pitch and yaw that turn the forward axis (+z) towards `direction`.
Vec3 anglesTowards(const Vec3& direction) {
    // Length of the direction on the ground plane. It is never negative, so the pitch below stays
    // between -90 and 90 degrees.
    double horizontal = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // A target at the very place of the viewer gives no direction to turn to, so the result is the
    // default Vec3.
    if (horizontal == 0 && direction.y == 0) return {};
    // Pitch is negative for a target above. For direction (1, 1, 0) the horizontal length is 1, so
    // pitch is atan2(-1, 1) = -45 and yaw is atan2(1, 0) = 90. Roll is always 0.
    return {static_cast<float>(std::atan2(-direction.y, horizontal) * kDegreesPerRadian),
            static_cast<float>(std::atan2(direction.x, direction.z) * kDegreesPerRadian), 0};
}

}  // namespace

// An empty name stays empty instead of becoming the folder's own path, so that loadModel() and
// loadTexture() can still tell that no file was named.
std::string fileIn(const std::string& folder, std::string_view name) {
    return name.empty() ? std::string() : resolveDataPath(folder, name);
}

// Red goes in the lowest byte and alpha in the highest. {1, 0.5, 0, 1} gives the bytes 255, 128, 0
// and 255, which pack to 0xFF0080FF.
PackedColor packColor(const Rgba& c) {
    // Clamping comes first, since a channel above 1 would need more than 8 bits and spill into its
    // neighbour. The result is unsigned so that alpha can be shifted into the top bits.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return static_cast<PackedColor>(byte(c.red) | byte(c.green) << 8 | byte(c.blue) << 16 | byte(c.alpha) << 24);
}

// The reverse of packColor(), exact to one step of 255: 0xFF0080FF gives green 128 / 255, about
// 0.502, where 0.5 went in.
Rgba unpackColor(PackedColor packed) {
    // Shifting an unsigned value keeps a high alpha byte from being read as a sign.
    auto u = static_cast<uint32_t>(packed);
    return {(u & 0xFF) / 255.0f, (u >> 8 & 0xFF) / 255.0f, (u >> 16 & 0xFF) / 255.0f, (u >> 24 & 0xFF) / 255.0f};
}

// The message goes to the log whether or not a sink is set, so nothing is lost when no one
// listens.
void Engine3D::report(const std::string& message) {
    std::fprintf(stderr, "[3d] %s\n", message.c_str());
    if (messageSink_) messageSink_(message);
}

// Messages are compared by their whole text, so two objects that name the same broken file cause
// one message if the error text is the same.
void Engine3D::reportOnce(const std::string& message) {
    if (reported_.insert(message).second) report(message);
}

// For calls that may change what a picture shows. The counter moves even when the id turns out to
// be unknown, which at worst costs one needless drawing; a change made without moving it could
// stay unseen.
template <typename... Args>
void RecordingEngine3D::record(std::string_view operation, const Args&... args) {
    // Counted before log() and apart from it, so that redrawing works the same with the call log
    // switched off.
    ++sceneEdits_;
    log(operation, args...);
}

// For calls that only build the current frame. They leave sceneEdits_ alone, because
// keepPresentedFrame() compares the frame's contents itself; counting them would make each frame
// look changed.
template <typename... Args>
void RecordingEngine3D::recordFrameCall(std::string_view operation, const Args&... args) {
    log(operation, args...);
}

template <typename... Args>
void RecordingEngine3D::log(std::string_view operation, const Args&... args) {
    // Leaving here also saves the cost of turning the arguments into text.
    if (!keepCalls_) return;
    std::ostringstream out;
    out << operation << '(';
    // The fold below runs over the arguments from left to right; n is 0 for the first one, which
    // therefore gets no comma before it.
    int n = 0;
    ((out << (n++ ? ", " : ""), put(out, args)), ...);
    out << ')';
    calls_.push_back(out.str());
}

// The const lookups give null for an unknown id, 0 included, and callers have to check. The
// pointer leads into the map, so it must not be kept past the entry's removal.
const ObjectState* RecordingEngine3D::object(ObjectId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}
const ViewportState* RecordingEngine3D::viewport(ViewportId id) const {
    auto it = viewports_.find(id);
    return it == viewports_.end() ? nullptr : &it->second;
}
const TextureState* RecordingEngine3D::texture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}
const MaterialState* RecordingEngine3D::material(MaterialId id) const {
    auto it = materials_.find(id);
    return it == materials_.end() ? nullptr : &it->second;
}
const LightState* RecordingEngine3D::light(LightId id) const {
    auto it = lights_.find(id);
    return it == lights_.end() ? nullptr : &it->second;
}
const FontState* RecordingEngine3D::font(FontId id) const {
    auto it = fonts_.find(id);
    return it == fonts_.end() ? nullptr : &it->second;
}
ObjectState* RecordingEngine3D::find(ObjectId id) {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}
ObjectState* RecordingEngine3D::findActor(ObjectId id) {
    ObjectState* o = find(id);
    return o && o->kind == ObjectKind::Actor ? o : nullptr;
}
// An unknown id and an object of another kind both give null, so a call meant for a landscape or a
// mini-mesh leaves other objects alone.
ObjectState* RecordingEngine3D::findOfKind(ObjectId id, ObjectKind kind) {
    ObjectState* o = find(id);
    return o && o->kind == kind ? o : nullptr;
}
ViewportState* RecordingEngine3D::findViewport(ViewportId id) {
    auto it = viewports_.find(id);
    return it == viewports_.end() ? nullptr : &it->second;
}
// Gives the actor whose bones count for this one: the actor it is bound to, or itself when it is
// bound to none. It goes one step up and gives null when the id is no actor.
ObjectState* RecordingEngine3D::skeletonOf(ObjectId id) {
    ObjectState* o = findActor(id);
    if (o && o->skeletonOwner) {
        if (ObjectState* owner = findActor(o->skeletonOwner)) return owner;
    }
    return o;
}

// ---- engine

void RecordingEngine3D::setDebugFile(const std::string& path) { record("setDebugFile", path); }

void RecordingEngine3D::setOption(std::string_view option, const std::vector<float>& values) {
    record("setOption", option, values);
    // The values replace those set earlier under the same option; they are not added to them.
    options_[std::string(option)] = values;
}

ViewportId RecordingEngine3D::createViewport(RenderHost& host, const std::string& name) {
    record("createViewport", name);
    // One counter serves viewports, objects, textures, materials, lights and fonts, so an id of
    // one kind is not found in the map of another.
    ViewportId id = nextId_++;
    ViewportState& viewport = viewports_[id];
    viewport.name = name;
    // The host is kept as a bare pointer and asked for its size at later calls, so it has to live
    // until destroyViewport() is called.
    viewport.host = &host;
    return id;
}

void RecordingEngine3D::destroyViewport(ViewportId viewport) {
    record("destroyViewport", viewport);
    viewports_.erase(viewport);
    // With the active viewport gone its half-built frame goes too, and render() and the draw calls
    // add nothing until another viewport is made active.
    if (active_ == viewport) {
        active_ = 0;
        frame_ = FrameState{};
    }
}

void RecordingEngine3D::setAutoResize(ViewportId viewport, bool on) {
    record("setAutoResize", viewport, on);
    if (ViewportState* v = findViewport(viewport)) v->autoResize = on;
}

// Asks the host anew at each call, so the answer follows a resized window; an unknown viewport
// gives the default size.
PixelSize RecordingEngine3D::viewportSize(ViewportId viewport) {
    ViewportState* v = findViewport(viewport);
    return v && v->host ? v->host->pixelSize() : PixelSize{};
}

void RecordingEngine3D::setActiveViewport(ViewportId viewport) {
    recordFrameCall("setActiveViewport", viewport);
    // An unknown viewport leaves the former one active, with its frame untouched.
    if (!findViewport(viewport)) return;
    // Changing to another viewport drops whatever was gathered and not yet presented. Naming the
    // active one again keeps it.
    if (active_ != viewport) frame_ = emptyFrame(viewport, 0);
    active_ = viewport;
}

// Besides setting the colour, this throws away the objects, lines, pictures and texts gathered so
// far, so it belongs at the start of a frame.
void RecordingEngine3D::clear(PackedColor color) {
    recordFrameCall("clear", color);
    frame_ = emptyFrame(active_, color);
}

// The answer whether to draw is dropped here, as this class keeps state without drawing.
void RecordingEngine3D::present() { keepPresentedFrame(); }

// Ends the frame and returns true when it would look different from the one the viewport showed
// last. The five shown values kept in the viewport are renewed together with the frame, and only
// when the answer is true.
bool RecordingEngine3D::keepPresentedFrame() {
    recordFrameCall("present");
    auto now = std::chrono::steady_clock::now();
    // The time between two presents, whichever viewports they were for. The first present has
    // nothing to measure from and leaves lastFrameMs_ as it is.
    if (lastPresent_) lastFrameMs_ = std::chrono::duration<float, std::milli>(now - *lastPresent_).count();
    lastPresent_ = now;
    bool draw = false;
    if (ViewportState* v = findViewport(active_)) {
        const PixelSize size = v->host ? v->host->pixelSize() : PixelSize{};
        const uint64_t exposures = v->host ? v->host->exposures() : 0;
        // Any one difference is enough. If the frame lists the same object as before but
        // setPosition() was called in between, the frames are equal, yet sceneEdits_ has gone
        // from, say, 41 to 42, and the viewport is drawn again.
        draw = !v->lastPresented || !(*v->lastPresented == frame_) || v->sceneEditsShown != sceneEdits_ ||
               !(v->sizeShown == size) || v->exposuresShown != exposures || posesMovedIn(frame_, v->poseMovesShown);
        ++v->presents;
        if (draw) {
            ++v->framesDrawn;
            v->lastPresented = frame_;
            v->sceneEditsShown = sceneEdits_;
            v->poseMovesShown = poseMoves_;
            v->sizeShown = size;
            v->exposuresShown = exposures;
        }
    }
    // The next frame starts empty but keeps the clear colour, so a caller that does not call
    // clear() again still gets the same background.
    frame_ = emptyFrame(active_, frame_.clearColor);
    return draw;
}

// Tells whether an object in the frame has changed its pose since the count `shown`. If a viewport
// was last drawn at 7 and an actor in its frame was stamped 9 since, the answer is true; a moving
// actor outside the frame costs no drawing.
bool RecordingEngine3D::posesMovedIn(const FrameState& frame, uint64_t shown) const {
    // No actor has moved at all since then, so the list need not be walked.
    if (poseMoves_ == shown) return false;
    const auto movedSince = [&](ObjectId id) {
        const ObjectState* o = object(id);
        return o && o->poseMoved > shown;
    };
    for (ObjectId id : frame.objects) {
        const ObjectState* o = object(id);
        // An object can be destroyed after it was rendered into the frame, hence the null check. A
        // bound actor also counts as moved when the actor it follows did, since its own stamp need
        // not change then.
        if (o && (o->poseMoved > shown || (o->skeletonOwner && movedSince(o->skeletonOwner)))) return true;
    }
    return false;
}

// Empties the scene but keeps the viewports with their cameras and hosts. Ids handed out before
// find nothing afterwards.
void RecordingEngine3D::shutDown() {
    record("shutDown");
    objects_.clear();
    textures_.clear();
    materials_.clear();
    lights_.clear();
    fonts_.clear();
    // Forgetting the last frame makes the next present of each viewport count as a change.
    for (auto& [id, v] : viewports_) v.lastPresented.reset();
    frame_ = FrameState{};
}

// ---- cameras

void RecordingEngine3D::setCameraPosition(ViewportId viewport, const Vec3& position) {
    record("setCameraPosition", viewport, position);
    if (ViewportState* v = findViewport(viewport)) v->camera.position = position;
}
Vec3 RecordingEngine3D::cameraPosition(ViewportId viewport) {
    ViewportState* v = findViewport(viewport);
    return v ? v->camera.position : Vec3{};
}
void RecordingEngine3D::setCameraLookAt(ViewportId viewport, const Vec3& target) {
    record("setCameraLookAt", viewport, target);
    // The angles are worked out once, from where the camera stands now. Moving the camera later
    // does not keep it aimed, so set the position first. A roll set earlier is lost.
    if (ViewportState* v = findViewport(viewport)) {
        const Vec3& p = v->camera.position;
        v->camera.rotation = anglesTowards({target.x - p.x, target.y - p.y, target.z - p.z});
    }
}
void RecordingEngine3D::setCameraRotation(ViewportId viewport, const Vec3& degrees) {
    record("setCameraRotation", viewport, degrees);
    if (ViewportState* v = findViewport(viewport)) v->camera.rotation = degrees;
}
Vec3 RecordingEngine3D::cameraRotation(ViewportId viewport) {
    ViewportState* v = findViewport(viewport);
    return v ? v->camera.rotation : Vec3{};
}
void RecordingEngine3D::setViewFrustum(ViewportId viewport, float fieldOfView, float farPlane, float nearPlane) {
    record("setViewFrustum", viewport, fieldOfView, farPlane, nearPlane);
    if (ViewportState* v = findViewport(viewport)) {
        v->camera.fieldOfView = fieldOfView;
        v->camera.farPlane = farPlane;
        v->camera.nearPlane = nearPlane;
    }
}
void RecordingEngine3D::moveCameraRelative(ViewportId viewport, float forward, float up, float right) {
    record("moveCameraRelative", viewport, forward, up, right);
    ViewportState* v = findViewport(viewport);
    if (!v) return;
    // The step is measured along the camera's own axes: +z is forward, +y up and +x right, each
    // turned by the camera's rotation. Unturned, forward 2, up 1 and right 3 move it by (3, 1, 2).
    Quaternion q = orientationFromDegrees(v->camera.rotation);
    Vec3 step = plus(plus(times(rotate(q, {0, 0, 1}), forward), times(rotate(q, {0, 1, 0}), up)),
                     times(rotate(q, {1, 0, 0}), right));
    v->camera.position = plus(v->camera.position, step);
}

// ---- meshes and actors

ObjectId RecordingEngine3D::addObject(ObjectKind kind, const std::string& name) {
    // Shared by the create calls. It does not record anything, so each caller must do so itself
    // for the change to be noticed.
    ObjectId id = nextId_++;
    ObjectState o;
    o.kind = kind;
    o.name = name;
    objects_[id] = std::move(o);
    return id;
}

ObjectId RecordingEngine3D::createMesh(const std::string& name) {
    record("createMesh", name);
    return addObject(ObjectKind::Mesh, name);
}

ObjectId RecordingEngine3D::createActor(const std::string& name) {
    record("createActor", name);
    return addObject(ObjectKind::Actor, name);
}

void RecordingEngine3D::destroy(ObjectId object) {
    record("destroy", object);
    objects_.erase(object);
    // Actors that followed the destroyed one are set free and use their own skeleton again.
    for (auto& [id, o] : objects_)
        if (o.skeletonOwner == object) o.skeletonOwner = 0;
}

std::string RecordingEngine3D::objectName(ObjectId object) {
    ObjectState* o = find(object);
    return o ? o->name : std::string();
}

// Reads a model and gives it to the object. Until the model is known to be good nothing in the
// object is changed, so a failed load leaves the former model, looks and targets in place.
bool RecordingEngine3D::loadModel(ObjectId object, const std::string& file) {
    record("loadModel", object, file);
    ObjectState* o = find(object);
    if (!o) return false;
    const std::string& path = file;
    std::string error;
    // An empty path skips the reader and leaves `error` empty, which is why the two failures are
    // told apart below.
    std::shared_ptr<const ImportedModel> model = path.empty() ? nullptr : files_->model(path, error);
    if (!model) {
        if (path.empty()) report("No model file was named for \"" + o->name + "\".");
        else reportOnce(error);
        return false;
    }
    for (const std::string& note : model->notes) report(note);
    o->file = path;
    // One fresh look for each group of the new model. Textures, materials and alpha settings made
    // before the load are lost, so they have to be set after it.
    o->groups.assign(model->groups.size(), GroupLook{});
    // The offsets were made for the former model's vertices and would not fit the new one.
    o->targets.clear();
    // The first animation in the file alone sets the pace and length of the player; with none, the
    // player keeps what it had.
    if (!model->animations.empty()) {
        o->animation.setTicksPerSecond(static_cast<float>(model->animations[0].ticksPerSecond));
        o->animation.setModelLength(static_cast<float>(model->animations[0].lengthTicks));
    }
    // The move comes last because the lines above still read from `model`.
    o->model = std::move(model);
    return true;
}

void RecordingEngine3D::setPosition(ObjectId object, const Vec3& position) {
    record("setPosition", object, position);
    if (ObjectState* o = find(object)) o->position = position;
}
Vec3 RecordingEngine3D::position(ObjectId object) {
    ObjectState* o = find(object);
    return o ? o->position : Vec3{};
}
void RecordingEngine3D::setRotation(ObjectId object, const Vec3& degrees) {
    record("setRotation", object, degrees);
    if (ObjectState* o = find(object)) o->rotation = degrees;
}
Vec3 RecordingEngine3D::rotation(ObjectId object) {
    ObjectState* o = find(object);
    return o ? o->rotation : Vec3{};
}
void RecordingEngine3D::setScale(ObjectId object, const Vec3& s) {
    record("setScale", object, s);
    if (ObjectState* o = find(object)) o->scale = s;
}
// An unknown object answers with a scale of 1 on each axis, not 0, so that a caller who multiplies
// by it loses nothing.
Vec3 RecordingEngine3D::scale(ObjectId object) {
    ObjectState* o = find(object);
    return o ? o->scale : Vec3{1, 1, 1};
}
// Turns the object once, from where it stands now; it does not follow the target or the object's
// own later moves.
void RecordingEngine3D::lookAt(ObjectId object, const Vec3& target) {
    record("lookAt", object, target);
    if (ObjectState* o = find(object))
        o->rotation = anglesTowards({target.x - o->position.x, target.y - o->position.y, target.z - o->position.z});
}

Box RecordingEngine3D::boundingBox(ObjectId object) {
    ObjectState* o = find(object);
    // A landscape is measured from its height field, with position, scale and chunk count; its
    // rotation is not passed on. Without ground the box is the default one.
    if (o && o->kind == ObjectKind::Landscape)
        return o->ground ? landscapeBox(*o->ground, {o->position, o->scale, o->chunks}) : Box{};
    // An object without a model, or an unknown one, also gives the default box. For the rest the
    // box rests on the model's stored bounds, so an animated pose does not alter it.
    if (!o || !o->model) return {};
    // The corners of the model's box, placed as the object is, in the program's world.
    const Box& b = o->model->bounds;
    Quaternion q = orientationFromDegrees(o->rotation);
    Box out;
    // The box must begin at a real corner. Starting from the default box would pull the origin
    // into it even when the object stands far away.
    bool first = true;
    // The three bits of the number pick minimum or maximum on x, y and z. Corner 5 is binary 101:
    // maximum x, minimum y, maximum z.
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 c = fromRendererPosition({corner & 1 ? b.maximum.x : b.minimum.x, corner & 2 ? b.maximum.y : b.minimum.y,
                                       corner & 4 ? b.maximum.z : b.minimum.z});
        // Scale, then turn, then move: in another order the scale would stretch the turned shape
        // or shift the position. Smallest and largest values are taken after this, because turning
        // can make any corner the outermost one.
        Vec3 p = plus(rotate(q, {c.x * o->scale.x, c.y * o->scale.y, c.z * o->scale.z}), o->position);
        if (first) out = {p, p};
        first = false;
        out.minimum = {std::min(out.minimum.x, p.x), std::min(out.minimum.y, p.y), std::min(out.minimum.z, p.z)};
        out.maximum = {std::max(out.maximum.x, p.x), std::max(out.maximum.y, p.y), std::max(out.maximum.z, p.z)};
    }
    return out;
}

int RecordingEngine3D::groupCount(ObjectId object) {
    ObjectState* o = find(object);
    return o ? static_cast<int>(o->groups.size()) : 0;
}

// Applies a change to one group or, with kAllGroups, to each. An index out of range changes
// nothing, and neither does a call on an object that has no groups yet, such as a mesh before
// loadModel().
template <typename F>
void RecordingEngine3D::forGroups(ObjectState& o, int group, F change) {
    if (group == kAllGroups) {
        for (GroupLook& g : o.groups) change(g);
    } else if (group >= 0 && group < static_cast<int>(o.groups.size())) {
        change(o.groups[group]);
    }
}

void RecordingEngine3D::setTexture(ObjectId object, TextureId texture, int group) {
    record("setTexture", object, texture, group);
    if (ObjectState* o = find(object)) forGroups(*o, group, [&](GroupLook& g) { g.texture = texture; });
}
void RecordingEngine3D::setMaterial(ObjectId object, MaterialId material, int group) {
    record("setMaterial", object, material, group);
    if (ObjectState* o = find(object)) forGroups(*o, group, [&](GroupLook& g) { g.material = material; });
}
void RecordingEngine3D::setAlphaTest(ObjectId object, bool on, int reference, int group, bool testedPixelsWriteDepth) {
    record("setAlphaTest", object, on, reference, group, testedPixelsWriteDepth);
    if (ObjectState* o = find(object))
        forGroups(*o, group, [&](GroupLook& g) {
            g.alphaTest = on;
            // Held to what one byte of alpha can hold: 300 becomes 255 and -5 becomes 0.
            g.alphaReference = std::clamp(reference, 0, 255);
            g.testedPixelsWriteDepth = testedPixelsWriteDepth;
        });
}
void RecordingEngine3D::setAlphaBlending(ObjectId object, bool on, int group) {
    record("setAlphaBlending", object, on, group);
    if (ObjectState* o = find(object)) forGroups(*o, group, [&](GroupLook& g) { g.alphaBlending = on; });
}

void RecordingEngine3D::render(ObjectId object) {
    recordFrameCall("render", object);
    // The order of the calls is kept, and an object rendered twice is listed twice. Without an
    // active viewport, or with an unknown object, the frame stays as it is.
    if (find(object) && active_) frame_.objects.push_back(object);
}

// ---- landscapes, mini-meshes and lines

ObjectId RecordingEngine3D::createLandscape(const std::string& name) {
    record("createLandscape", name);
    ObjectId id = addObject(ObjectKind::Landscape, name);
    // A landscape has its single group from the start, so a texture or material can be set before
    // its ground is generated.
    objects_[id].groups.assign(1, GroupLook{});
    return id;
}

// Makes the ground from a height map. Both checks come before the first change, so after a false
// answer the former ground, chunk count and file are all still there.
bool RecordingEngine3D::generateLandscape(ObjectId landscape, const std::string& heightMap, int chunks) {
    record("generateLandscape", landscape, heightMap, chunks);
    ObjectState* o = findOfKind(landscape, ObjectKind::Landscape);
    if (!o) return false;
    if (chunks < 1) {
        report("A landscape needs at least one chunk a side; \"" + o->name + "\" keeps its ground.");
        return false;
    }
    const std::string& path = heightMap;
    std::optional<QImage> picture = path.empty() ? std::nullopt : files_->picture(path);
    if (!picture || picture->isNull()) {
        report("The height map \"" + heightMap + "\" could not be read; \"" + o->name + "\" keeps its ground.");
        return false;
    }
    // A new height field takes the place of the old one, which is const and not edited; whoever
    // still shares the old one keeps it whole.
    o->ground = std::make_shared<const HeightField>(HeightField::fromPicture(*picture));
    o->chunks = chunks;
    o->file = path;
    return true;
}

// Without ground, or for an object of another kind, the height is 0, which a caller cannot tell
// from real ground at height 0. The ground is placed by position, scale and chunk count, as in
// boundingBox().
float RecordingEngine3D::landscapeHeight(ObjectId landscape, float x, float z) {
    ObjectState* o = findOfKind(landscape, ObjectKind::Landscape);
    if (!o || !o->ground) return 0;
    return groundHeight(*o->ground, {o->position, o->scale, o->chunks}, x, z);
}

ObjectId RecordingEngine3D::createMiniMesh(int slotCount, const std::string& name) {
    record("createMiniMesh", slotCount, name);
    ObjectId id = addObject(ObjectKind::MiniMesh, name);
    // A negative count becomes 0; turned straight into size_t, -1 would ask for a gigantic vector.
    objects_[id].instances.resize(static_cast<size_t>(std::max(slotCount, 0)));
    return id;
}

void RecordingEngine3D::setMiniMeshModel(ObjectId miniMesh, ObjectId mesh) {
    record("setMiniMeshModel", miniMesh, mesh);
    if (ObjectState* o = findOfKind(miniMesh, ObjectKind::MiniMesh)) {
        // An unknown mesh clears the model instead of leaving the former one. The slots themselves
        // stay as they are.
        o->miniMeshModel = find(mesh) ? mesh : 0;
        ++o->slotEdits;
    }
}

int RecordingEngine3D::miniMeshSlotCount(ObjectId miniMesh) {
    ObjectState* o = findOfKind(miniMesh, ObjectKind::MiniMesh);
    return o ? static_cast<int>(o->instances.size()) : 0;
}

// Gives a slot for writing, or null for a bad index or an object of another kind. The slot setters
// do not call record(), so the edit is counted here. Do not use it just to read: that would count
// as a change and force a drawing.
MiniMeshSlot* RecordingEngine3D::findSlot(ObjectId miniMesh, int slot) {
    ObjectState* o = findOfKind(miniMesh, ObjectKind::MiniMesh);
    if (!o || slot < 0 || slot >= static_cast<int>(o->instances.size())) return nullptr;
    // Two counts: one on the mini-mesh itself for its slots, and one for the scene that
    // keepPresentedFrame() looks at.
    ++o->slotEdits;
    ++sceneEdits_;
    return &o->instances[static_cast<size_t>(slot)];
}

// Grass builds make thousands of these calls: they are not written to the call log.
void RecordingEngine3D::enableMiniMeshSlot(ObjectId miniMesh, int slot, bool on) {
    if (MiniMeshSlot* s = findSlot(miniMesh, slot)) s->on = on;
}
void RecordingEngine3D::setMiniMeshPosition(ObjectId miniMesh, int slot, const Vec3& position) {
    if (MiniMeshSlot* s = findSlot(miniMesh, slot)) s->position = position;
}
void RecordingEngine3D::setMiniMeshScale(ObjectId miniMesh, int slot, const Vec3& scale) {
    if (MiniMeshSlot* s = findSlot(miniMesh, slot)) s->scale = scale;
}
void RecordingEngine3D::setMiniMeshRotation(ObjectId miniMesh, int slot, const Vec3& degrees) {
    if (MiniMeshSlot* s = findSlot(miniMesh, slot)) s->rotation = degrees;
}

void RecordingEngine3D::drawLine(const Vec3& from, const Vec3& to, PackedColor fromColor, PackedColor toColor) {
    recordFrameCall("drawLine", from, to, fromColor, toColor);
    // The line lasts for this frame alone and has to be drawn again after each present.
    if (active_) frame_.lines.push_back({from, to, fromColor, toColor});
}

// ---- morph targets

void RecordingEngine3D::beginMorphTargets(ObjectId actor) {
    record("beginMorphTargets", actor);
    if (ObjectState* a = findActor(actor)) {
        // Opens the list that addMorphTarget() fills and endMorphTargets() closes. Starting again
        // drops what was pending, while the targets built earlier stay in use until the end call.
        a->collectingTargets = true;
        a->pendingTargets.clear();
        a->morphReference = 0;
    }
}

void RecordingEngine3D::addMorphTarget(ObjectId actor, const std::string& name, ObjectId mesh, bool isReference) {
    record("addMorphTarget", actor, name, mesh, isReference);
    ObjectState* a = findActor(actor);
    if (!a || !a->collectingTargets) return;
    // The reference takes no index: adding A, the reference and then B gives A index 0 and B index
    // 1. A second reference replaces the first.
    if (isReference)
        a->morphReference = mesh;
    else
        a->pendingTargets.emplace_back(name, mesh);
}

void RecordingEngine3D::endMorphTargets(ObjectId actor) {
    record("endMorphTargets", actor);
    ObjectState* a = findActor(actor);
    // An end without a begin does nothing, so it cannot wipe the targets already built.
    if (!a || !a->collectingTargets) return;
    a->collectingTargets = false;
    buildMorphTargets(actor, *a);
}

// Each target keeps its place (its index) even when its file does not fit, so the indices the
// callers count stay right; such a target moves nothing.
void RecordingEngine3D::buildMorphTargets(ObjectId, ObjectState& a) {
    a.targets.clear();
    std::string error;
    std::optional<FilePositions> reference;
    if (a.model) {
        const ObjectState* referenceMesh = a.morphReference ? object(a.morphReference) : nullptr;
        // Offsets are measured from the reference mesh; if none was named, or it is gone or has no
        // file, the actor's own model file serves instead.
        std::string referenceFile = referenceMesh && !referenceMesh->file.empty() ? referenceMesh->file : a.file;
        reference = files_->positions(referenceFile, error);
    }
    // The meshes are looked up here, not when they were added, so they must still exist and have
    // their models loaded when endMorphTargets() is called.
    for (const auto& [name, mesh] : a.pendingTargets) {
        // Starts at weight 0 with no offsets. A branch below that skips the target leaves it so,
        // and it is still appended after the chain.
        MorphTargetState t{name, mesh, 0, {}};
        const ObjectState* m = object(mesh);
        // A file that did not load was told as it failed to load: what follows from it is only logged.
        if (!a.model || !reference) {
            logOnly("The morph target \"" + name + "\" of \"" + a.name + "\" was skipped: the actor has no model.");
        } else if (!m || m->file.empty()) {
            logOnly("The morph target \"" + name + "\" of \"" + a.name + "\" was skipped: its mesh has no model.");
        } else if (std::optional<FilePositions> target = files_->positions(m->file, error); !target) {
            logOnly("The morph target \"" + name + "\" was skipped: " + error);
        } else if (auto offsets = morphOffsets(*a.model, *reference, *target, error); !offsets) {
            // Both files were read but do not fit each other. No earlier message has told of that,
            // so this case goes to the user and not just to the log.
            report("The model file \"" + m->file + "\" was not used: " + error + ".");
        } else {
            t.offsets = std::move(*offsets);
        }
        a.targets.push_back(std::move(t));
    }
    a.pendingTargets.clear();
}

int RecordingEngine3D::morphTargetCount(ObjectId actor) {
    ObjectState* a = findActor(actor);
    return a ? static_cast<int>(a->targets.size()) : 0;
}

// Speech and blinks set weights at their own pace, often to the weight a target has already: that
// changes no picture.
void RecordingEngine3D::setMorphWeight(ObjectId actor, const std::string& target, float weight) {
    bool changes = false;
    // Each target of that name is set, should several share it. The weight is written only if it
    // differs, which is what decides below whether the call counts as a scene edit.
    if (ObjectState* a = findActor(actor))
        for (MorphTargetState& t : a->targets)
            if (t.name == target && t.weight != weight) {
                t.weight = weight;
                changes = true;
            }
    // Both ways write the same line to the call log, but record() also makes the next present
    // draw.
    if (changes) record("setMorphWeight", actor, target, weight);
    else log("setMorphWeight", actor, target, weight);
}

void RecordingEngine3D::setMorphWeight(ObjectId actor, int targetIndex, float weight) {
    ObjectState* a = findActor(actor);
    // The range check has to come before the lookup in the vector, and && keeps that order. A bad
    // index is logged and changes nothing.
    const bool changes = a && targetIndex >= 0 && targetIndex < static_cast<int>(a->targets.size()) &&
                         a->targets[static_cast<size_t>(targetIndex)].weight != weight;
    if (changes) a->targets[static_cast<size_t>(targetIndex)].weight = weight;
    if (changes) record("setMorphWeight", actor, targetIndex, weight);
    else log("setMorphWeight", actor, targetIndex, weight);
}

// If targets share a name, the first one answers; an unknown name gives 0, the same as a target at
// rest.
float RecordingEngine3D::morphWeight(ObjectId actor, const std::string& target) {
    if (ObjectState* a = findActor(actor))
        for (const MorphTargetState& t : a->targets)
            if (t.name == target) return t.weight;
    return 0;
}

// ---- skeletons

void RecordingEngine3D::bindToSkeleton(ObjectId actor, ObjectId skeletonActor) {
    record("bindToSkeleton", actor, skeletonActor);
    ObjectState* a = findActor(actor);
    ObjectState* s = findActor(skeletonActor);
    // An actor cannot follow itself. This and the refusals below leave an earlier binding as it
    // was.
    if (!a || !s || actor == skeletonActor) return;
    // Following round in a ring would have each place and pose the other without end.
    for (const ObjectState* up = s; up && up->skeletonOwner; up = object(up->skeletonOwner))
        if (up->skeletonOwner == actor) {
            report("\"" + a->name + "\" cannot follow \"" + s->name + "\", which follows it.");
            return;
        }
    // Both models must be loaded before the call, as bones are matched by name between them.
    if (!a->model || !s->model || s->model->bones.empty()) {
        logOnly("\"" + a->name + "\" cannot follow the skeleton of \"" + s->name + "\": one of them has no model, or it has no bones.");
        return;
    }
    // Bones missing from the leader do not prevent the binding; they are counted, so that one
    // message covers them together.
    int unmatched = 0;
    for (const ImportedBone& bone : a->model->bones)
        if (s->model->boneIndex(bone.name) < 0) ++unmatched;
    if (unmatched > 0)
        report(std::to_string(unmatched) + " bones of \"" + a->name + "\" are not in the skeleton of \"" + s->name +
               "\"; the vertices they move stay where they are.");
    a->skeletonOwner = skeletonActor;
}

// The bone calls ask the skeleton the actor follows. Binding an actor can thus change its count
// and its indices, so look indices up again afterwards.
int RecordingEngine3D::boneCount(ObjectId actor) {
    ObjectState* s = skeletonOf(actor);
    return s && s->model ? static_cast<int>(s->model->bones.size()) : 0;
}

int RecordingEngine3D::boneIndex(ObjectId actor, const std::string& bone) {
    ObjectState* s = skeletonOf(actor);
    return s && s->model ? s->model->boneIndex(bone) : -1;
}

// Without a renderer the bones stand in their bind pose.
Vec3 RecordingEngine3D::bonePosition(ObjectId actor, int bone) {
    ObjectState* s = skeletonOf(actor);
    if (!s || !s->model || bone < 0 || bone >= static_cast<int>(s->model->bones.size())) return {};
    // The bone's place is first brought from the renderer's axes into the program's; the scale and
    // rotation below are in the program's axes.
    Vec3 p = fromRendererPosition(boneModelTransform(*s->model, bone).position);
    Quaternion q = orientationFromDegrees(s->rotation);
    // Placed by the skeleton's owner, not by the follower. Unturned, a bone at (0, 2, 0) with
    // scale (1, 3, 1) and position (5, 0, 0) stands at (5, 6, 0).
    return plus(rotate(q, {p.x * s->scale.x, p.y * s->scale.y, p.z * s->scale.z}), s->position);
}

Vec3 RecordingEngine3D::boneRotation(ObjectId actor, int bone) {
    ObjectState* s = skeletonOf(actor);
    if (!s || !s->model || bone < 0 || bone >= static_cast<int>(s->model->bones.size())) return {};
    Vec3 local = degreesFromRendererOrientation(boneModelTransform(*s->model, bone).rotation);
    // Angles in degrees cannot simply be added when they turn about different axes, so both are
    // multiplied as orientations and turned back into degrees at the end.
    return degreesFromOrientation(orientationFromDegrees(s->rotation) * orientationFromDegrees(local));
}

void RecordingEngine3D::setBoneRotation(ObjectId actor, int bone, const Vec3& degrees) {
    record("setBoneRotation", actor, bone, degrees);
    ObjectState* s = skeletonOf(actor);
    // The rotation is kept with the skeleton's owner, so actors that follow it share it. A second
    // call for the same bone replaces the first, and the setting lasts until releaseBone().
    if (s && s->model && bone >= 0 && bone < static_cast<int>(s->model->bones.size())) s->manualBones[bone] = degrees;
}

void RecordingEngine3D::releaseBone(ObjectId actor, int bone) {
    record("releaseBone", actor, bone);
    // A bone that was not set by hand is simply not found, and nothing happens.
    if (ObjectState* s = skeletonOf(actor)) s->manualBones.erase(bone);
}

// ---- animation ranges

AnimationRangeId RecordingEngine3D::addAnimationRange(ObjectId actor, float firstFrame, float lastFrame,
                                                      const std::string& name) {
    record("addAnimationRange", actor, firstFrame, lastFrame, name);
    ObjectState* a = findActor(actor);
    if (!a) return -1;
    // A model that did not load was told as it failed; one without animation is told once.
    if (!a->model) logOnly("The range \"" + name + "\" of \"" + a->name + "\" was cut from no animation: the actor has no model.");
    else if (a->model->animations.empty()) report("The model file \"" + std::filesystem::path(a->file).filename().string() + "\" holds no animation.");
    // The range is added even when there is no animation to cut it from, so the ids of later
    // ranges do not depend on whether the file loaded.
    return a->animation.addRange(firstFrame, lastFrame, name);
}

AnimationRangeId RecordingEngine3D::animationRangeByName(ObjectId actor, const std::string& name) {
    ObjectState* a = findActor(actor);
    return a ? a->animation.rangeByName(name) : -1;
}

// The play, blend, speed and loop calls act on the actor's own player, not on that of the skeleton
// it follows.
void RecordingEngine3D::playAnimationRange(ObjectId actor, AnimationRangeId range) {
    record("playAnimationRange", actor, range);
    if (ObjectState* a = findActor(actor)) a->animation.play(range);
}

void RecordingEngine3D::blendToAnimationRange(ObjectId actor, AnimationRangeId range, float seconds) {
    record("blendToAnimationRange", actor, range, seconds);
    if (ObjectState* a = findActor(actor)) a->animation.blendTo(range, seconds);
}

void RecordingEngine3D::setAnimationSpeed(ObjectId actor, float speed) {
    record("setAnimationSpeed", actor, speed);
    if (ObjectState* a = findActor(actor)) a->animation.setSpeed(speed);
}

void RecordingEngine3D::setAnimationLooping(ObjectId actor, bool looping) {
    record("setAnimationLooping", actor, looping);
    if (ObjectState* a = findActor(actor)) a->animation.setLooping(looping);
}

void RecordingEngine3D::setAnimationEnabled(ObjectId actor, bool on) {
    record("setAnimationEnabled", actor, on);
    if (ObjectState* a = findActor(actor)) a->animation.setEnabled(on);
}

// Gives -1 when the id is no actor, as 0 is not set apart as a missing range here.
AnimationRangeId RecordingEngine3D::currentAnimationRange(ObjectId actor) {
    ObjectState* a = findActor(actor);
    return a ? a->animation.current() : -1;
}
std::string RecordingEngine3D::currentAnimationName(ObjectId actor) {
    ObjectState* a = findActor(actor);
    return a ? a->animation.currentName() : std::string();
}
float RecordingEngine3D::animationFrame(ObjectId actor) {
    ObjectState* a = findActor(actor);
    return a ? a->animation.frame() : 0;
}
float RecordingEngine3D::animationLength(ObjectId actor) {
    ObjectState* a = findActor(actor);
    return a ? a->animation.length() : 0;
}

// Asks the followed skeleton's model, so a bound actor whose own file holds no animation can still
// answer true.
bool RecordingEngine3D::hasAnimation(ObjectId actor) {
    const ObjectState* s = skeletonOf(actor);
    return s && s->model && !s->model->animations.empty();
}

// Moves each actor's player on, whether it is rendered or not. This is not recorded as a scene
// edit: the stamps it leaves are read by posesMovedIn(), so that only frames showing a moved actor
// are drawn again.
void RecordingEngine3D::advanceAnimations(float seconds) {
    for (auto& [id, o] : objects_) {
        if (o.kind != ObjectKind::Actor) continue;
        AnimationPlayer& a = o.animation;
        // The state before the step is kept for the comparison after it. The blend values are
        // needed too, because a blend can change the pose while the frame number stands still.
        const float frame = a.frame();
        const int blendingFrom = a.blendingFrom();
        const float blendFrame = a.blendingFromModelFrame();
        const float blendWeight = a.blendWeight();
        a.advance(seconds);
        // A pose that moved is a change to the frames that show it; one held (at a range's end,
        // or stopped) is not.
        if (a.frame() != frame || a.blendingFrom() != blendingFrom || a.blendingFromModelFrame() != blendFrame ||
            a.blendWeight() != blendWeight)
            o.poseMoved = ++poseMoves_;
    }
}

// ---- textures

TextureId RecordingEngine3D::addTexture(const std::string& name, const QImage& picture, PixelSize size) {
    // Does not record by itself; its callers do. The size is passed apart from the picture because
    // a texture may have a size but no pixels here.
    TextureId id = nextId_++;
    textures_[id] = TextureState{name, picture, size};
    return id;
}

// Gives 0 when there is no file name or the file cannot be read; 0 is the id that stands for no
// texture.
TextureId RecordingEngine3D::loadTexture(const std::string& file, const std::string& name) {
    record("loadTexture", file, name);
    const std::string& path = file;
    if (path.empty()) {
        report("No picture file was named for a texture.");
        return 0;
    }
    if (std::optional<QImage> picture = files_->picture(path))
        return addTexture(name, *picture, {static_cast<float>(picture->width()), static_cast<float>(picture->height())});
    // A DDS file whose pixels were not read still becomes a texture with its true size and a null
    // picture, so layout works. texturePixel() gives 0 for it.
    if (std::optional<PixelSize> size = ddsPictureSize(path)) return addTexture(name, QImage(), *size);
    // Told once for each message text, since the same missing picture may be asked for by many
    // objects.
    reportOnce("The picture \"" + path + "\" could not be read: " + pictureProblem(path) + ".");
    return 0;
}

TextureId RecordingEngine3D::createTexture(const QImage& picture, const std::string& name) {
    record("createTexture", picture.width(), picture.height(), name);
    // A null picture has no pixels to show, so no id is used up for it.
    if (picture.isNull()) return 0;
    // One fixed format with 8 bits a channel, the same as in replacePicture(), whatever the
    // caller's picture had.
    return addTexture(name, picture.convertToFormat(QImage::Format_ARGB32),
                      {static_cast<float>(picture.width()), static_cast<float>(picture.height())});
}

// Gives an existing texture new pixels under the same id, so the groups and pictures that name it
// need no change. The size follows the new picture.
void RecordingEngine3D::replacePicture(TextureId texture, const QImage& picture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // This call writes nothing to the call log, so the edit is counted by hand; without it the new
    // picture could stay unseen.
    ++sceneEdits_;
    it->second.picture = picture.convertToFormat(QImage::Format_ARGB32);
    it->second.size = {static_cast<float>(picture.width()), static_cast<float>(picture.height())};
}

void RecordingEngine3D::deleteTexture(TextureId texture) {
    record("deleteTexture", texture);
    // Groups that name the texture keep the id, for which texture() now gives null. The counter
    // does not hand the id out again.
    textures_.erase(texture);
}

// Makes a new texture from two others, which stay as they are. The colour texture is required and
// sets the size; a missing alpha texture is passed on as a null picture.
TextureId RecordingEngine3D::combineColorAndAlpha(TextureId color, TextureId alpha, const std::string& name) {
    record("combineColorAndAlpha", color, alpha, name);
    const TextureState* c = texture(color);
    const TextureState* a = texture(alpha);
    if (!c || c->picture.isNull()) {
        // A colour picture that did not load has said so, naming its file.
        if (color) report("The colour picture of texture \"" + name + "\" is not there.");
        return 0;
    }
    return addTexture(name, files_->combination(c->picture, a ? a->picture : QImage()), c->size);
}

void RecordingEngine3D::limitMipLevels(TextureId texture, int levels) {
    record("limitMipLevels", texture, levels);
    // At least one level remains, so 0 or a negative number counts as 1.
    if (auto it = textures_.find(texture); it != textures_.end()) it->second.mipLevels = std::max(levels, 1);
}

TextureId RecordingEngine3D::textureByName(const std::string& name) {
    // Textures may be created without a name; an empty search would otherwise match one of those.
    if (name.empty()) return 0;
    TextureId found = 0;
    for (const auto& [id, t] : textures_)
        if (t.name == name) found = id;  // the newest of that name
    return found;
}

// Gives 0 for an unknown texture, one without pixels, or a place outside the picture. That equals
// a fully transparent black pixel, so the two cannot be told apart.
PackedColor RecordingEngine3D::texturePixel(TextureId id, int column, int row) {
    const TextureState* t = texture(id);
    if (!t || t->picture.isNull() || column < 0 || row < 0 || column >= t->picture.width() ||
        row >= t->picture.height())
        return 0;
    // Qt keeps red above blue, packColor() keeps it lowest, so the channels are taken one by one.
    // A QRgb of 0xFFFF8000 comes out as 0xFF0080FF.
    QRgb p = t->picture.pixel(column, row);
    return packColor({qRed(p) / 255.0f, qGreen(p) / 255.0f, qBlue(p) / 255.0f, qAlpha(p) / 255.0f});
}

PixelSize RecordingEngine3D::textureSize(TextureId id) {
    const TextureState* t = texture(id);
    return t ? t->size : PixelSize{};
}

// ---- materials

MaterialId RecordingEngine3D::createMaterial(const std::string& name) {
    record("createMaterial", name);
    MaterialId id = nextId_++;
    materials_[id].name = name;
    return id;
}

MaterialId RecordingEngine3D::createColoredMaterial(const Rgba& color, const std::string& name) {
    record("createColoredMaterial", color, name);
    MaterialId id = nextId_++;
    MaterialState& m = materials_[id];
    m.name = name;
    // The colour serves lit and ambient light alike; specular, emissive, power and opacity keep
    // their defaults.
    m.diffuse = color;
    m.ambient = color;
    return id;
}

void RecordingEngine3D::setAmbient(MaterialId material, const Rgba& color) {
    record("setAmbient", material, color);
    if (auto it = materials_.find(material); it != materials_.end()) it->second.ambient = color;
}
void RecordingEngine3D::setDiffuse(MaterialId material, const Rgba& color) {
    record("setDiffuse", material, color);
    if (auto it = materials_.find(material); it != materials_.end()) it->second.diffuse = color;
}
void RecordingEngine3D::setSpecular(MaterialId material, const Rgba& color) {
    record("setSpecular", material, color);
    if (auto it = materials_.find(material); it != materials_.end()) it->second.specular = color;
}
void RecordingEngine3D::setEmissive(MaterialId material, const Rgba& color) {
    record("setEmissive", material, color);
    if (auto it = materials_.find(material); it != materials_.end()) it->second.emissive = color;
}
void RecordingEngine3D::setPower(MaterialId material, float power) {
    record("setPower", material, power);
    if (auto it = materials_.find(material); it != materials_.end()) it->second.power = power;
}
void RecordingEngine3D::setOpacity(MaterialId material, float opacity) {
    record("setOpacity", material, opacity);
    // Held between 0 and 1, unlike the colours above, which are stored as given.
    if (auto it = materials_.find(material); it != materials_.end()) it->second.opacity = std::clamp(opacity, 0.0f, 1.0f);
}

// ---- lights

LightId RecordingEngine3D::createPointLight(const Vec3& position, const Rgba& color, float range,
                                            const std::string& name) {
    record("createPointLight", position, color, range, name);
    LightId id = nextId_++;
    // The last value switches the light on, so enableLight() is needed only to turn it off or back
    // on.
    lights_[id] = LightState{name, position, color, range, true};
    return id;
}
void RecordingEngine3D::setLightPosition(LightId light, const Vec3& position) {
    record("setLightPosition", light, position);
    if (auto it = lights_.find(light); it != lights_.end()) it->second.position = position;
}
void RecordingEngine3D::enableLight(LightId light, bool on) {
    record("enableLight", light, on);
    if (auto it = lights_.find(light); it != lights_.end()) it->second.enabled = on;
}
void RecordingEngine3D::setAmbientLight(const Rgba& color) {
    record("setAmbientLight", color);
    // One ambient colour for the whole engine, not one for each viewport.
    ambient_ = color;
}

// ---- 2D

void RecordingEngine3D::drawPicture(TextureId texture, const PixelRect& rect, const TextureCorners& corners) {
    recordFrameCall("drawPicture", texture, rect, corners);
    // The last value notes whether an object was rendered earlier in this frame, so the order of
    // calls matters: a picture drawn before the first render() gets false, one drawn after it gets
    // true.
    if (active_ && textures_.count(texture)) frame_.pictures.push_back({texture, rect, corners, !frame_.objects.empty()});
}

FontId RecordingEngine3D::createFont(const std::string& name, const FontStyle& style) {
    record("createFont", name, style);
    FontId id = nextId_++;
    fonts_[id] = FontState{name, style};
    return id;
}

void RecordingEngine3D::deleteFont(FontId font) {
    record("deleteFont", font);
    fonts_.erase(font);
}

FontId RecordingEngine3D::fontByName(const std::string& name) {
    FontId found = 0;
    for (const auto& [id, f] : fonts_)
        if (f.name == name) found = id;  // the newest of that name
    return found;
}

// Measures by the font's style alone, so it needs neither an active viewport nor a text begun.
PixelSize RecordingEngine3D::textSize(std::string_view text, FontId id) {
    const FontState* f = font(id);
    return f ? measureText(f->style, text) : PixelSize{};
}

// This and endText() leave nothing but a line in the call log; drawText() does not depend on them.
void RecordingEngine3D::beginText() { recordFrameCall("beginText"); }

void RecordingEngine3D::drawText(std::string_view text, float x, float y, PackedColor color, FontId font) {
    recordFrameCall("drawText", text, x, y, color, font);
    // The text is copied, because the frame outlives this call and the caller's characters may be
    // gone by the time it is presented. An unknown font drops the text.
    if (active_ && fonts_.count(font)) frame_.texts.push_back({std::string(text), x, y, color, font});
}

void RecordingEngine3D::endText() { recordFrameCall("endText"); }

}  // namespace zv::three_d
