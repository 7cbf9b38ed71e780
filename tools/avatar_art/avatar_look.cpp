// A look at the generated avatars through the program's own OGRE layer: both avatars dressed as
// the default appearance has them, idling and talking, the face's targets one by one, and each
// garment and hair style on its own. Writes PNG pictures into the folder it is given.
// Run by hand under an X server: xvfb-run -a -s "-screen 0 1280x1024x24" zv_avatar_look OUT
#include <QImage>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "3d/engine/ogre_engine.h"
#include "3d/room/skeletons.h"
#include "look_main.h"
#include "motion.h"

using namespace zv::three_d;

namespace {

// Loads the generated models and pictures into the engine as two dressed avatars and photographs
// chosen sets of their objects. An avatar is a bundle of engine ids, where 0 means there is no
// such object; garments are found by file name and hair by style order. Look sets up one view, the
// lights and the shared materials, then loads the avatars. For a picture in motion, play starts a
// range, advance moves time on, and shot draws just the objects it is handed. Time moves only
// through advance, so a pose depends on the frames asked for and not on the machine's speed.
struct Avatar {
    ObjectId skeleton = 0, body = 0, eyes = 0;
    std::map<std::string, ObjectId> garments;
    std::vector<ObjectId> hair;
};

// Declared ahead because Look::boy calls it before its definition below.
std::vector<ObjectId> dressed(const Avatar& a, const std::vector<std::string>& garments, int hairStyle);

// Keeps a reference to the engine, which therefore has to outlive it. All pictures are taken
// through its one view.
class Look {
public:
    Look(OgreEngine3D& e, const std::string& out) : e_(e), out_(out) {
        // With the clock off, loading or saving slowly cannot change the pose that a picture
        // shows.
        e_.setAnimationsFollowClock(false);
        view_ = e_.createPictureViewport(480, 640, "look");
        e_.setViewFrustum(view_, 45, 5000, 1);
        e_.setAmbientLight({0.45f, 0.45f, 0.48f, 1});
        // The avatars face towards negative z, so this stronger light falls on their front. The
        // second is weaker and slightly blue, and stands behind them at positive z.
        e_.createPointLight({-150, 260, -300}, {0.85f, 0.85f, 0.82f, 1}, 5000, "key");
        e_.createPointLight({200, 150, 200}, {0.3f, 0.32f, 0.38f, 1}, 5000, "back");
        skinMat_ = material("CharABody", {1, 1, 1, 1}, {0.12f, 0.11f, 0.11f, 1});
        clothMat_ = material("jeansmat", {1, 1, 1, 1}, {0.05f, 0.05f, 0.05f, 1});
        // The alpha of 0.66 shows only where blending is switched on, which girl() does for the
        // groups that take this material.
        liningMat_ = material("lining", {1, 1, 1, 0.66f}, {0.12f, 0.12f, 0.12f, 1});
        hairMat_ = material("CharAHair", {1, 1, 1, 1}, {0, 0, 0, 1});
    }

    // The ambient colour repeats the diffuse one, so parts turned away from the lights keep their
    // hue under the ambient light. The power is the same for all the materials.
    MaterialId material(const std::string& name, Rgba diffuse, Rgba specular) {
        MaterialId m = e_.createMaterial(name);
        e_.setAmbient(m, {diffuse.red, diffuse.green, diffuse.blue, 0});
        e_.setDiffuse(m, diffuse);
        e_.setSpecular(m, specular);
        e_.setPower(m, 3);
        return m;
    }

    // A small flat picture stands in for a texture on parts that have no picture file. The parts
    // run from 0 to 255, unlike the 0 to 1 of Rgba, and each call makes a new texture.
    TextureId colour(int r, int g, int b) {
        QImage p(8, 8, QImage::Format_RGB32);
        p.fill(QColor(r, g, b));
        return e_.createTexture(p, "");
    }

    // A model that fails to load is reported, but its id is still returned, so the remaining
    // pictures are still made. A skeleton of 0 leaves the actor unbound, which is how the
    // skeletons themselves are loaded.
    ObjectId actor(const std::string& name, const std::string& file, ObjectId skeleton) {
        ObjectId a = e_.createActor(name);
        if (!e_.loadModel(a, fileIn(ZV_AVATAR_DATA, file))) std::fprintf(stderr, "%s did not load\n", file.c_str());
        if (skeleton) e_.bindToSkeleton(a, skeleton);
        return a;
    }

    // Targets have to be added between the begin and end calls. The first pair in the list is
    // passed as the reference the others are measured against, so its place matters; the order of
    // the rest does not.
    void morphs(ObjectId a, const std::vector<std::pair<std::string, std::string>>& targets) {
        e_.beginMorphTargets(a);
        bool first = true;
        for (const auto& [name, file] : targets) {
            ObjectId m = e_.createMesh(name);
            e_.loadModel(m, fileIn(ZV_AVATAR_DATA, file));
            e_.addMorphTarget(a, name, m, first);
            first = false;
        }
        e_.endMorphTargets(a);
    }

    // With an empty picture only the material is set, and the caller has to give the garment its
    // texture afterwards.
    void cloth(ObjectId a, const std::string& picture) {
        e_.setMaterial(a, clothMat_, kAllGroups);
        if (!picture.empty()) e_.setTexture(a, e_.loadTexture(fileIn(ZV_AVATAR_DATA, picture), ""), kAllGroups);
    }

    // With bound false only the body is left free of the skeleton. The skeleton is still loaded,
    // and the garments and hair still follow it.
    Avatar girl(bool bound = true) {
        Avatar g;
        g.skeleton = actor("LisselAnimation1", "BeachAnims1.X", 0);
        // play finds ranges by these names, so they have to be added before the first call to it.
        for (const auto& r : zv::room::companionSkeletonModel().ranges)
            e_.addAnimationRange(g.skeleton, r.first, r.last, std::string(r.name));
        g.body = actor("CharA", "Zuva4.X", bound ? g.skeleton : 0);
        e_.setMaterial(g.body, skinMat_, kAllGroups);
        // This has to come after the skin material was set on all groups, which would otherwise
        // overwrite it. The blending below makes these same groups see-through.
        for (int group : {6, 7, 10}) e_.setMaterial(g.body, liningMat_, group);
        for (int group : {6, 7, 10}) e_.setAlphaBlending(g.body, true, group);
        TextureId face = e_.loadTexture(fileIn(ZV_AVATAR_DATA, "Girls/PelliraFace.jpg"), "girlface");
        TextureId skin = e_.loadTexture(fileIn(ZV_AVATAR_DATA, "Girls/PelliraBody.jpg"), "girlbody");
        // The body is one mesh whose groups take different textures: the face picture here, the
        // skin on group 0 and a flat nail colour on groups 1 and 2.
        for (int group : {4, 3, 5}) e_.setTexture(g.body, face, group);
        e_.setTexture(g.body, skin, 0);
        TextureId nails = colour(250, 150, 170);
        e_.setTexture(g.body, nails, 1);
        e_.setTexture(g.body, nails, 2);
        // The reference comes first, as morphs() requires. The left-hand names are the ones main
        // later passes to setMorphWeight.
        morphs(g.body, {{"CharARef", "VoviRudi-Def1B.X"}, {"CharAAhh", "VoviRudi-Ahh1B.X"}, {"CharAOoh", "VoviRudi-Ooh1B.X"},
                        {"CharABlink", "VoviRudi-Blink1B.X"}, {"CharASorvela", "CharASorvela.X"},
                        {"CharASmile", "VoviRudi-Smile1B.X"}, {"CharARightBrow", "CharARightBrow.X"},
                        {"CharABigTits", "VoviRudi-BigTits.X"}, {"CharABigButt", "CharA-BigButt1.X"},
                        {"CharAElfEars", "CharA-Elf1.X"}, {"CharALookRight", "CharA-LookRight.X"},
                        {"CharALookLeft", "CharA-LookLeft.X"}});
        // The file name is also the key in garments, so its case counts: "CharA-Bra1.X" ends in a
        // capital X while most others do not. Those with an empty picture get their textures after
        // the loop.
        const std::vector<std::pair<std::string, std::string>> clothes = {
            {"CharA-Bra1.X", ""}, {"Necklace1.x", ""}, {"GirlJeans1.x", ""}, {"horns1.x", ""},
            {"CharA-Panties1.x", ""}, {"Sneakers1R.x", "sprtshoe1.jpg"}, {"Sneakers1L.x", "sprtshoe1.jpg"},
            {"Dress1.x", "dress1.jpg"}, {"Skirt1.x", "skirt1.jpg"}, {"GirlSweater1.x", "sweater1.jpg"},
            {"MarriageRing1.x", "marriagering1.jpg"}, {"Rope1.x", "rope1.jpg"}, {"elfjacket1.x", "jacket1.jpg"}};
        for (const auto& [file, picture] : clothes) {
            ObjectId a = actor(file, file, g.skeleton);
            cloth(a, picture);
            g.garments[file] = a;
        }
        // A JPEG holds no transparency, so the jeans come as a colour picture and a second one for
        // the alpha, joined here into one texture for the front and one for the back.
        TextureId jeansFront = e_.combineColorAndAlpha(e_.loadTexture(fileIn(ZV_AVATAR_DATA, "JeansA1.jpg"), ""), e_.loadTexture(fileIn(ZV_AVATAR_DATA, "JeansA1A.jpg"), ""), "jeansA1");
        TextureId jeansBack = e_.combineColorAndAlpha(e_.loadTexture(fileIn(ZV_AVATAR_DATA, "JeansA2.jpg"), ""), e_.loadTexture(fileIn(ZV_AVATAR_DATA, "JeansA2A.jpg"), ""), "jeansA2");
        // The keys have to match the list above exactly, since operator[] would add an entry with
        // id 0 for an unknown name instead of failing.
        e_.setTexture(g.garments["GirlJeans1.x"], jeansFront, 0);
        e_.setTexture(g.garments["GirlJeans1.x"], jeansBack, 1);
        e_.setTexture(g.garments["CharA-Bra1.X"], colour(255, 255, 255), 0);
        e_.setTexture(g.garments["CharA-Panties1.x"], colour(255, 255, 255), kAllGroups);
        e_.setTexture(g.garments["Necklace1.x"], colour(250, 250, 250), 0);
        e_.setTexture(g.garments["Necklace1.x"], colour(200, 230, 255), 1);
        e_.setTexture(g.garments["horns1.x"], colour(230, 90, 110), kAllGroups);
        // The order is the style number: dressed() takes style 1 from index 0. The list also has
        // to be filled before hairColour, which walks it.
        for (const char* file : {"HA1.x", "HA2.x", "HA3.x"}) g.hair.push_back(hair(file, g.skeleton));
        hairColour(g, "HBlond.jpg", "H1A.jpg");
        return g;
    }

    // Blending softens the edges of the strands, and the alpha test with 128, about half of 255,
    // cuts away the clearer parts. Both work on the alpha that hairColour puts into the texture.
    ObjectId hair(const std::string& file, ObjectId skeleton) {
        ObjectId h = actor(file, file, skeleton);
        e_.setMaterial(h, hairMat_, kAllGroups);
        e_.setAlphaBlending(h, true, kAllGroups);
        e_.setAlphaTest(h, true, 128, kAllGroups);
        return h;
    }

    // One texture is joined from the colour and the map and shared by all the avatar's hair
    // styles.
    void hairColour(Avatar& a, const std::string& colourPicture, const std::string& map) {
        TextureId t = e_.combineColorAndAlpha(e_.loadTexture(fileIn(ZV_AVATAR_DATA, colourPicture), ""), e_.loadTexture(fileIn(ZV_AVATAR_DATA, map), ""), "");
        for (ObjectId h : a.hair) e_.setTexture(h, t, kAllGroups);
    }

    Avatar boy() {
        Avatar b;
        b.skeleton = actor("KestrumAnimation1", "KestrumAnim1.X", 0);
        for (const auto& r : zv::room::userSkeletonModel().ranges)
            e_.addAnimationRange(b.skeleton, r.first, r.last, std::string(r.name));
        // The boy stands 50 to the side of the girl, who stays at the origin. Pictures of him
        // alone therefore aim at x 50, and those of the pair at x 25, midway between them.
        e_.setPosition(b.skeleton, {50, 7, 0});
        b.body = actor("CharB", "Kestrum1.X", b.skeleton);
        e_.setMaterial(b.body, skinMat_, kAllGroups);
        e_.setTexture(b.body, e_.loadTexture(fileIn(ZV_AVATAR_DATA, "Boys/BruskBody.jpg"), "boybody"), kAllGroups);
        b.eyes = actor("CharBEyes", "KestrumEyes1.X", b.skeleton);
        e_.setMaterial(b.eyes, skinMat_, kAllGroups);
        e_.setTexture(b.eyes, e_.loadTexture(fileIn(ZV_AVATAR_DATA, "Iris/Brown.jpg"), "Iris"), kAllGroups);
        // The reference is the body's own model file, so no separate rest shape is needed for him.
        morphs(b.body, {{"CharBRef", "Kestrum1.X"}, {"CharBAhh", "Kestrum1-Ahh.X"}, {"CharBOoh", "Kestrum1-Ooh.X"},
                        {"CharBBigPenis", "Kestrum-BigPenis.x"}, {"CharBBlink", "Kestrum1-Blink.X"},
                        {"CharBSmile", "Kestrum-Smile1.X"}});
        const std::vector<std::pair<std::string, std::string>> clothes = {
            {"BoyJeans1.x", "jeans1.jpg"}, {"jacket1.x", "jacket1.jpg"}, {"tshirt1.x", "tshirt1.jpg"},
            {"BoySneakers1R.x", "sneaker1.jpg"}, {"BoySneakers1L.x", "sneaker1.jpg"}, {"BoyShoeL.x", "shoes1.jpg"},
            {"BoyShoeR.x", "shoes1.jpg"}};
        for (const auto& [file, picture] : clothes) {
            ObjectId a = actor(file, file, b.skeleton);
            cloth(a, picture);
            b.garments[file] = a;
        }
        for (const char* file : {"H1B.x", "H2B.x", "H3B.x"}) b.hair.push_back(hair(file, b.skeleton));
        hairColour(b, "H1BrownB.jpg", "H1B.jpg");
        // The followers stand where their skeleton stands.
        for (ObjectId o : dressed(b, {}, 0)) e_.setPosition(o, {50, 7, 0});
        for (const auto& [file, id] : b.garments) e_.setPosition(id, {50, 7, 0});
        for (ObjectId h : b.hair) e_.setPosition(h, {50, 7, 0});
        return b;
    }

    // Both skeletons start a range, then every animation moves on by the same time.
    void play(const Avatar& a, const std::string& range, float speed) {
        // advance() has to be given this same speed, or its count of frames will not be true.
        e_.setAnimationSpeed(a.skeleton, speed);
        e_.setAnimationLooping(a.skeleton, true);
        e_.playAnimationRange(a.skeleton, e_.animationRangeByName(a.skeleton, range));
    }
    // Turns frames into seconds, at 4800 times the speed in frames per second. At 0.004 that is
    // 19.2, so 40 frames take about 2.08 seconds. The speed must not be 0. One call moves both
    // avatars.
    void advance(float frames, float speed) { e_.advanceAnimations(frames / (4800 * speed)); }

    // Objects left out of the list do not appear, although they stay loaded; this is how one
    // garment can be shown alone. Clearing first keeps the previous picture from showing through,
    // and saving comes last, once all the objects are drawn.
    void shot(const std::string& name, Vec3 camera, Vec3 target, const std::vector<ObjectId>& objects) {
        e_.setCameraPosition(view_, camera);
        e_.setCameraLookAt(view_, target);
        e_.setActiveViewport(view_);
        e_.clear(packColor({0.55f, 0.7f, 0.85f, 1}));
        for (ObjectId o : objects) e_.render(o);
        zvlook::savePicture(e_, view_, out_, name);
    }

    OgreEngine3D& e_;
    std::string out_;
    ViewportId view_ = 0;
    MaterialId skinMat_ = 0, clothMat_ = 0, liningMat_ = 0, hairMat_ = 0;
};

// An unknown garment name throws from at() rather than being passed over. Styles 1 to 3 pick hair
// index 0 to 2, and any other number, such as 0, leaves the head bare. The hair goes last in the
// list, after what its soft edges are drawn over.
std::vector<ObjectId> dressed(const Avatar& a, const std::vector<std::string>& garments, int hairStyle) {
    std::vector<ObjectId> out{a.body};
    // Only the boy has eyes as a separate object; for the girl the id stays 0 and is left out.
    if (a.eyes) out.push_back(a.eyes);
    for (const std::string& g : garments) out.push_back(a.garments.at(g));
    if (hairStyle >= 1 && hairStyle <= 3) out.push_back(a.hair[hairStyle - 1]);
    return out;
}

}  // namespace

// lookMain supplies the engine and the output folder. The avatars are loaded once, and all the
// pictures are made from them in turn.
int main(int argc, char** argv) {
    return zvlook::lookMain(argc, argv, "zv_avatar_look", [](OgreEngine3D& engine, const std::string& out) {
        Look look(engine, out);
        Avatar girl = look.girl();
        // The morph targets shown on a body of its own that follows no skeleton (a follower's own
        // targets wait for the engine).
        Avatar face = look.girl(false);
        Avatar boy = look.boy();
        // These lists follow the default appearance: jeans, sneakers and sweater for the girl;
        // jeans, T-shirt and sneakers for the boy.
        const std::vector<std::string> girlDefault = {"CharA-Panties1.x", "Necklace1.x", "GirlJeans1.x", "Sneakers1R.x",
                                                      "Sneakers1L.x", "GirlSweater1.x", "CharA-Bra1.X"};
        const std::vector<std::string> boyDefault = {"BoyJeans1.x", "tshirt1.x", "BoySneakers1R.x", "BoySneakers1L.x"};
        auto both = [&](int girlHair, int boyHair) {
            auto a = dressed(girl, girlDefault, girlHair);
            auto b = dressed(boy, boyDefault, boyHair);
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        // Both ranges are started but not advanced, so the still pictures that follow show the
        // beginning of the idle range.
        look.play(girl, "TalkAnim1-Idle1", 0.004f);
        look.play(boy, "TalkAnim1-Idle1", 0.004f);
        look.shot("room_rest", {0, 100, -500}, {0, 100, 0}, both(1, 1));
        look.shot("pair_rest", {25, 95, -300}, {25, 90, 0}, both(1, 1));
        look.shot("girl_bare_rest", {0, 85, -260}, {0, 85, 0}, dressed(girl, {"CharA-Panties1.x", "CharA-Bra1.X"}, 0));
        look.shot("girl_side", {-260, 85, 0}, {0, 85, 0}, dressed(girl, girlDefault, 1));
        look.shot("girl_back", {0, 100, 260}, {0, 100, 0}, dressed(girl, girlDefault, 1));
        look.shot("girl_face", {0, 148, -55}, {0, 148, 0}, dressed(girl, girlDefault, 1));
        look.shot("girl_face34", {-35, 150, -45}, {0, 148, 0}, dressed(girl, girlDefault, 1));
        // Each target is raised to full weight for its picture and put back to 0, because weights
        // left up would mix into the next one. The unbound body has no hair in the list of its
        // own, so the dressed girl's first style is borrowed.
        for (const char* t : {"CharAAhh", "CharAOoh", "CharABlink", "CharASorvela", "CharASmile", "CharARightBrow",
                              "CharAElfEars", "CharALookRight", "CharALookLeft"}) {
            engine.setMorphWeight(face.body, t, 1);
            look.shot(std::string("girl_face_") + t, {0, 147, -50}, {0, 147, 0}, {face.body, girl.hair[0]});
            engine.setMorphWeight(face.body, t, 0);
        }
        // These change the body rather than the face, so the camera stands further off and at an
        // angle, and no hair is drawn.
        for (const char* t : {"CharABigTits", "CharABigButt"}) {
            engine.setMorphWeight(face.body, t, 1);
            look.shot(std::string("girl_body_") + t, {-180, 100, -180}, {0, 95, 0}, {face.body});
            engine.setMorphWeight(face.body, t, 0);
        }
        // Counts along with the names, so "hair1" is style 1 for both avatars and gives
        // girl_hair1, girl_hair1_back and boy_hair1.
        int style = 1;
        for (const char* h : {"hair1", "hair2", "hair3"}) {
            look.shot(std::string("girl_") + h, {-40, 145, -70}, {0, 140, 0}, dressed(girl, girlDefault, style));
            look.shot(std::string("girl_") + h + "_back", {40, 140, 80}, {0, 135, 0}, dressed(girl, girlDefault, style));
            look.shot(std::string("boy_") + h, {10, 150, -70}, {50, 148, 0}, dressed(boy, boyDefault, style));
            ++style;
        }
        // One garment at a time on the otherwise bare body, with the first hair style. The file
        // name becomes part of the picture's name, as in girl_garment_Skirt1.x.
        for (const auto& [file, id] : girl.garments)
            look.shot("girl_garment_" + file, {0, 90, -260}, {0, 85, 0}, {girl.body, id, girl.hair[0]});
        // The list is written out without dressed(), so the boy's eyes have to be named here.
        for (const auto& [file, id] : boy.garments)
            look.shot("boy_garment_" + file, {50, 90, -270}, {50, 85, 0}, {boy.body, boy.eyes, id, boy.hair[0]});
        look.shot("boy_face", {50, 152, -55}, {50, 152, 0}, dressed(boy, boyDefault, 2));
        // The ranges are started anew in each round, so 40, 120 and 200 each count from the
        // beginning and do not add up.
        for (int f : {40, 120, 200}) {
            look.play(girl, "TalkAnim1-Idle1", 0.004f);
            look.play(boy, "TalkAnim1-Idle1", 0.004f);
            look.advance(static_cast<float>(f), 0.004f);
            look.shot("pair_idle_" + std::to_string(f), {25, 95, -300}, {25, 90, 0}, both(1, 1));
        }
        // The girl goes through the three talking ranges while the boy keeps to the first. Their
        // speed is twice that of the idle pictures, which makes 38.4 frames per second.
        for (const char* talk : {"TalkAnim1-1", "TalkAnim1-2", "TalkAnim1-3"}) {
            look.play(girl, talk, 0.008f);
            look.play(boy, "TalkAnim1-1", 0.008f);
            // The second range is stopped at 35 frames, about 0.91 seconds, and the others at 70,
            // about 1.82. The name is made a std::string so that the text is compared and not the
            // pointers.
            look.advance(std::string(talk) == "TalkAnim1-2" ? 35 : 70, 0.008f);
            look.shot(std::string("pair_") + talk, {25, 95, -300}, {25, 90, 0}, both(1, 2));
            // Nothing is advanced between the two pictures, so this shows the same moment from the
            // side.
            look.shot(std::string("pair_side_") + talk, {-300, 95, -60}, {25, 90, 0}, both(1, 2));
        }
        return 0;
    });
}
