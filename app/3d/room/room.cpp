/*
 * Builds the room in a list of opening steps and then runs it frame by frame. The steps depend on
 * their order: the landscape comes before the skeletons that stand on it, and these before the
 * bodies, hair and clothes that take their ids from skeletons_. A frame draws first and only then
 * moves the camera, animations and face, so what they change shows in the next frame. Nearly all
 * work goes through step(), which lets the following statements run when one fails. The helpers
 * share the engine and one RoomState.
 */
#include "3d/room/room.h"

#include <algorithm>
#include <cmath>

#include "3d/room/skeletons.h"
#include "platform/guard.h"

namespace zv::room {
namespace {

using Timer = RoomControls::Timer;
constexpr const char* kReportName = "Room";
// The room's texts stand this far right of the picture's free left edge, and end at least this far
// left of its right edge.
constexpr float kTextMargin = 10;

// An empty reply comes as a lone full stop once its line end is put right: it shows nothing.
bool nothingToShow(const std::string& reply) { return reply.find_first_not_of(" .") == std::string::npos; }

}  // namespace

// The camera and face helpers keep a reference to viewport_, and the camera already uses it in its
// constructor, so viewport_ has to be initialised before them. The lambdas read skeletons_ when
// called, because the ids do not exist until the build has run.
Room::Room(Parts parts)
    : p_(std::move(parts)),
      viewport_(p_.viewport),
      camera_(p_.engine, viewport_),
      poll_(p_.engine, camera_),
      behaviour_({p_.engine, p_.state, p_.controls, p_.random, [this] { return skeletons_; },
                  [this] { return p_.avatars.companionBody(); }}),
      face_(p_.engine, viewport_, p_.state),
      chatInput_(p_.state, p_.controls, p_.lineEntered) {
    cameraControl_ = std::make_unique<CameraControl>(CameraControl::Parts{
        p_.engine, viewport_, p_.state, camera_, poll_,
        [this]() -> std::optional<Vec3> {
            // Before the skeletons are loaded there is no place to report, so the answer is none
            // and the engine is not asked about id 0.
            if (!skeletons_.companion) return std::nullopt;
            return p_.engine.position(skeletons_.companion);
        },
        [this](int index) { return p_.level.placedObjectPosition(index); }, p_.cursor});
}

Room::~Room() = default;

void Room::setViewport(three_d::ViewportId viewport) {
    if (viewport == viewport_) return;
    // This assignment alone switches the helpers over, as they hold a reference to this member.
    viewport_ = viewport;
    // The new viewport has neither the lens nor the pose of the old one, so both are sent again.
    camera_.applyLens();
    camera_.frameUpdate();
}

void Room::step(const char* method, const std::function<void()>& statement) {
    zv::guarded(kReportName, method, statement);
}

void Room::build() { three_d::runOpeningSteps(buildSteps()); }

three_d::OpeningStepList Room::buildSteps() {
    RoomState& s = p_.state;
    RoomLevel& level = p_.level;
    RoomAvatars& avatars = p_.avatars;
    // Each statement runs on when one before it fails; each step is a few of them.
    auto run = [this](const std::function<void()>& statement) { step("build", statement); };
    three_d::OpeningStepList steps;
    // The steps run after this function has returned. That is why each takes its own copy of run,
    // while the captured references name the room's parts and not locals.
    const auto add = [&steps](std::function<void()> statements) { steps.push_back({"build", std::move(statements)}); };
    add([this, &s, &level, run] {
        // Stays set until the last step clears it, so other code can tell a half-built room.
        s.loading = true;
        run([&] { camera_.initialize(); });
        run([&] { poll_.initialize(); });
        // Has to follow initialize(), which sends its own pose. It moves only the engine camera:
        // the orbit camera keeps its first pose until a re-target measures this place.
        run([&] { p_.engine.setCameraPosition(viewport_, {0, 100, -500}); });
        // From here the blink and activity ticks take effect; before it they set no morph and
        // count nothing.
        s.started = true;
        // These two values are the fully opaque ends of the fades in drawOverlay: 50 * 2 / 100 is
        // 1, and (25 + h) / (h + 25) is 1 for any height.
        s.typedTextFade = 50;
        s.replyTextFade = 25;
        s.cameraHeightOffset = 100;
        run([&] { loadFonts(); });
        run([&] { level.loadMaterials(); });
    });
    add([&level, run] { run([&] { level.loadLevel(); }); });
    add([&level, run] { run([&] { level.loadLandscape(); }); });
    add([&level, run] {
        run([&] {
            if (level.grassOn()) level.placeGrass();
        });
    });
    add([this, &avatars, run] {
        run([&] { avatars.loadMaterials(); });
        run([&] {
            three_d::MaterialId shadow = avatars.shadowMaterial();
            // Without the avatars' shadow material the skeletons get one of their own, so they
            // never show whatever the light.
            if (!shadow) shadow = p_.engine.createColoredMaterial({0, 0, 0, 0}, "Shadow1");
            skeletons_.companion = loadSkeleton(p_.engine, companionSkeletonModel(), shadow, false);
            skeletons_.user = loadSkeleton(p_.engine, userSkeletonModel(), shadow, true);
        });
        // Needs the skeletons' positions and the ground under them, so it comes after both have
        // been loaded.
        run([&] { standCharactersOnLand(); });
    });
    add([this, &avatars, run] { run([&] { avatars.loadBodies(skeletons_); }); });
    add([this, &avatars, run] { run([&] { avatars.loadHair(skeletons_); }); });
    add([&avatars, run] { run([&] { avatars.loadTextures(); }); });
    add([this, &avatars, run] { run([&] { avatars.loadClothes(skeletons_); }); });
    add([&avatars, run] { run([&] { avatars.loadAppearance(); }); });
    add([this, &s, &level, run] {
        run([&] { level.populateEditor(); });
        s.cameraTarget = kTargetCompanion;
        // The timers start last, when the bodies they act on have had their turn to load.
        run([&] { p_.controls.setTimer(Timer::Expression, true); });
        s.brow.counting = true;
        run([&] { p_.controls.setTimer(Timer::Activity, true); });
        s.loading = false;
    });
    return steps;
}

// Turns on the two standing timers only; the blink timer is started by the expression tick when a
// blink is due.
void Room::resume() {
    step("resume", [&] { p_.controls.setTimer(Timer::Expression, true); });
    step("resume", [&] { p_.controls.setTimer(Timer::Activity, true); });
}

void Room::loadFonts() {
    const three_d::FontStyle style{"Arial", 26, true, true, false};
    p_.engine.createFont(kTypedFontName, style);
    p_.engine.createFont(kReplyFontName, style);
}

void Room::standCharactersOnLand() {
    // Keeps x and z and replaces the height with the ground's, plus an offset for each skeleton.
    const auto stand = [this](three_d::ObjectId skeleton, float above) {
        const Vec3 at = p_.engine.position(skeleton);
        const float ground = p_.level.groundHeight(at.x, at.z);
        p_.engine.setPosition(skeleton, {at.x, ground + above, at.z});
    };
    stand(skeletons_.user, 7);
    stand(skeletons_.companion, 0);
}

void Room::editModeKeys() {
    RoomState& s = p_.state;
    // The keys are read as held, not as pressed, so this repeats in each frame while they are
    // down.
    if (p_.engine.keyHeld(kScanF5) && p_.engine.keyHeld(kScanF12)) {
        p_.controls.showLevelEditor(true);
        s.editModeOn = true;
    }
    if (p_.engine.keyHeld(kScanF6)) {
        p_.controls.showLevelEditor(false);
        s.editModeOn = false;
        s.cameraTarget = kTargetCompanion;
    }
}

void Room::drawOverlay() {
    RoomState& s = p_.state;
    three_d::Engine3D& e = p_.engine;
    // A negative covered width counts as none, so the text never starts left of its margin.
    const float left = kTextMargin + std::max(0.0f, p_.controls.coveredLeft());
    // With an inner width of 800 and 200 covered, left is 210 and 580 remain for the text. The
    // clamp comes before the cast because converting a float outside the int16_t range is
    // undefined.
    const auto width = static_cast<int16_t>(std::clamp(p_.controls.innerWidth() - left - kTextMargin, -32768.0f, 32767.0f));
    // A text without a blank that is too wide comes back empty, and the typed box is emptied.
    const auto wrap = [&](const std::string& text, const char* font) {
        // Without a wrapping function the text is drawn as it stands.
        three_d::WrappedText wrapped = p_.wordWrap ? p_.wordWrap(text, font, width) : three_d::WrappedText{text};
        if (wrapped.clearTextBox) {
            p_.controls.clearTypedBox();
            s.typedText.clear();
        }
        return wrapped.text;
    };
    e.beginText();
    // The reply and the typed line are separate steps, so a failure in one still lets the other be
    // drawn and endText be reached.
    step("frame", [&] {
        const std::string reply = nothingToShow(s.replyText) ? std::string() : wrap(s.replyText, kReplyFontName);
        const float h = s.replyTextHeight;
        // Uses the height measured in the last frame. At a fade of 25 the text is opaque; with a
        // height of 40 it is gone at -40, just when it has moved its whole height above the top.
        // The 25 keeps the divisor above zero when there is no height yet.
        const float alpha = (static_cast<float>(s.replyTextFade) + h) / (h + 25);
        const three_d::FontId font = e.fontByName(kReplyFontName);
        e.drawText(reply, left, s.replyTextFade, three_d::packColor({1, 1, 1, alpha}), font);
        // Nothing drawn takes no room, so the typed line rests 50 down before the first reply.
        s.replyTextHeight = reply.empty() ? 0 : e.textSize(reply, font).height;
    });
    step("frame", [&] {
        const std::string typed = wrap(s.typedTextShown, kTypedFontName);
        // A fade of 50 is opaque, 25 is half and 0 is invisible.
        const float alpha = static_cast<float>(s.typedTextFade) * 2 / 100;
        const float h = s.replyTextHeight;
        // The line rises as it fades, but never into the reply: it stops at the reply's last line.
        const float rising = h - h / 4 + s.typedTextFade;
        // With a reply 40 high at 25 and a typed fade of 50, rising is 40 - 10 + 50 = 80 and is
        // used. At a fade of 30 it would be 60, so the line is held at 25 + 40 = 65.
        const float y = h > 0 ? std::max(rising, static_cast<float>(s.replyTextFade) + h) : rising;
        e.drawText(typed, left, y, three_d::packColor({1, 1, 1, alpha}), e.fontByName(kTypedFontName));
    });
    e.endText();
}

void Room::draw() {
    RoomState& s = p_.state;
    three_d::Engine3D& e = p_.engine;
    RoomLevel& level = p_.level;
    auto run = [this](const std::function<void()>& statement) { step("frame", statement); };
    run([&] {
        // Comes before the clear and all drawing, so that they go to this room's viewport.
        e.setActiveViewport(viewport_);
        e.clear(three_d::packColor({0, 0, 0, 1}));
    });
    // The sky comes first because it may cover the whole viewport and would hide whatever was
    // drawn before it.
    run([&] { level.renderSky(); });
    run([&] { level.renderLandscape(); });
    run([&] {
        if (level.grassOn()) level.renderGrass();
    });
    run([&] {
        e.render(skeletons_.companion);
        e.render(skeletons_.user);
    });
    run([&] { p_.avatars.renderAvatars(); });
    run([&] { level.renderPlacedObjects(); });
    run([&] { level.editorFrameStep(s.editModeOn); });
    // Drawn after the scene so that the texts lie over it, and before present, which ends the
    // picture.
    run([&] { drawOverlay(); });
    run([&] { e.present(); });
}

void Room::frame() {
    RoomState& s = p_.state;
    auto run = [this](const std::function<void()>& statement) { step("frame", statement); };
    run([&] { editModeKeys(); });
    // Called without run because each statement inside is already guarded on its own.
    draw();
    run([&] {
        // Events are handled between drawing and movement, so input that changes the state here is
        // seen by the camera and animation steps of the same frame.
        if (p_.pumpEvents) p_.pumpEvents();
    });
    run([&] {
        s.editModeOn = true;
        cameraControl_->step();
    });
    // Has to precede talkAnimate: a finished talk is sent to idle first, and a waiting request can
    // then start a new talk that stands.
    run([&] { behaviour_.checkAnimations(); });
    run([&] { behaviour_.talkAnimate(); });
    run([&] { face_.setRotateNeck(skeletons_.companion, p_.avatars.companionBody()); });
    run([&] { face_.setSmile(p_.avatars.companionBody()); });
    run([&] { face_.setRightBrow(p_.avatars.companionBody()); });
}

namespace {
Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 crossProduct(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 unit(const Vec3& v) {
    const float length = std::sqrt(dot(v, v));
    // A vector without length stays zero, which avoids a division by zero.
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : Vec3{};
}
}  // namespace

// Gives the rectangle an avatar covers, as fractions of the view from 0 to 1. It rebuilds the
// camera's projection from the orbit pose and widens each bone's point by a margin. There is no
// answer when the skeleton, camera or view is not ready, when a bone is too near or behind the
// eye, or when the avatar is wholly out of view.
std::optional<Room::ViewArea> Room::avatarArea(bool companion) {
    const three_d::ObjectId skeleton = companion ? skeletons_.companion : skeletons_.user;
    if (!skeleton || !camera_.isInit()) return std::nullopt;
    const three_d::PixelSize view = p_.engine.viewportSize(viewport_);
    // Also protects the divisions by width and height at the end.
    if (view.width <= 0 || view.height <= 0) return std::nullopt;
    // The lens the orbit camera sets (field of view 30, vertical); left-handed, y up.
    constexpr float kHalfView = 15 * 3.14159265f / 180;
    const Vec3 eye = camera_.position();
    const Vec3 forward = unit(minus(camera_.target(), eye));
    // The limit on the orbit's phi keeps forward away from the vertical, where this product would
    // vanish.
    const Vec3 right = unit(crossProduct({0, 1, 0}, forward));
    const Vec3 up = crossProduct(forward, right);
    // Pixels for one unit at a depth of one unit: a view 600 high gives 300 / tan(15 degrees),
    // about 1120, so at a depth of 1120 one unit covers one pixel.
    const float focal = (view.height / 2) / std::tan(kHalfView);
    // Round every bone of the skeleton as it stands now, the flesh and hair about it.
    constexpr float kFlesh = 14;
    const int bones = p_.engine.boneCount(skeleton);
    if (bones <= 0) return std::nullopt;
    // The edges start inside out, each at the far side, so the first bone that falls within the
    // view replaces them.
    float left = view.width, top = view.height, rightmost = 0, bottom = 0;
    for (int bone = 0; bone < bones; ++bone) {
        const Vec3 seen = minus(p_.engine.bonePosition(skeleton, bone), eye);
        const float depth = dot(seen, forward);
        // Keeps the margin round the bone at least one unit in front of the eye, the lens's near
        // distance, and the divisor positive. One such bone ends the whole search.
        if (depth < kFlesh + 1) return std::nullopt;
        const float x = view.width / 2 + focal * dot(seen, right) / depth;
        // Subtracted because rows are counted downwards from the top.
        const float y = view.height / 2 - focal * dot(seen, up) / depth;
        const float flesh = focal * kFlesh / depth;
        left = std::min(left, x - flesh);
        rightmost = std::max(rightmost, x + flesh);
        top = std::min(top, y - flesh);
        bottom = std::max(bottom, y + flesh);
    }
    left = std::max(left, 0.0f);
    top = std::max(top, 0.0f);
    rightmost = std::min(rightmost, view.width);
    bottom = std::min(bottom, view.height);
    // An avatar entirely beside, above or below the view leaves no width or height after the
    // clamping.
    if (rightmost <= left || bottom <= top) return std::nullopt;
    return ViewArea{left / view.width, top / view.height, rightmost / view.width, bottom / view.height};
}

}  // namespace zv::room
