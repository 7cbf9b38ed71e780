/*
 * Builds the two avatars' clothes as meshes tied to a finished body. Shells are taken from chosen
 * regions of the body and set off by a lift, while tubes, rings and ellipsoids are modelled freely
 * and then bound to a named bone or to the nearest body vertex. That vertex becomes the piece's
 * source, from which a morph target later learns how far the body has moved underneath. The body
 * thus serves twice, to shape a piece and again when its target runs, so it must outlive the
 * garments. Regions are told apart by part, side and height in model units.
 */
#include "garments.h"

#include <cmath>
#include <limits>

namespace avatar_art {

// Scans the whole body for one query, ranking by squared distance, which needs no root. The strict
// comparison keeps the first of two equally near vertices. If `which` accepts nothing, the result
// stays group 0, vertex 0 and looks like a real hit, so the filter must match something.
BodyVertexRef nearestBodyVertex(const Body& body, V3 p, const std::function<bool(const Vertex&)>& which) {
    BodyVertexRef best;
    float bestD = std::numeric_limits<float>::max();
    const auto& groups = body.shape.groups();
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i = 0; i < groups[g].vertices.size(); ++i) {
            const Vertex& v = groups[g].vertices[i];
            if (!which(v)) continue;
            V3 d = v.position - p;
            float d2 = dot(d, d);
            if (d2 < bestD) {
                bestD = d2;
                best = {static_cast<int>(g), static_cast<uint32_t>(i)};
            }
        }
    return best;
}

namespace {

// Needs a vertex whose source is set, since a negative sourceGroup would index before the first
// group.
const Vertex& sourceOf(const Body& body, const Vertex& v) {
    return body.shape.groups()[v.sourceGroup].vertices[v.sourceVertex];
}

// A garment vertex follows the body's move of its source vertex.
Move following(const Body& body, V3 (*move)(const Body&, V3), float fade = 0) {
    // The returned move holds the body by reference, so it may run only while that body exists. It
    // passes on the source's displacement, not its new position, so the garment keeps its offset
    // from the skin. With a fade of 0.6, a vertex at t = 0 takes the full displacement, one at t =
    // 0.5 takes 0.7 of it and one at t = 1 takes 0.4.
    return [&body, move, fade](const Vertex& v) {
        if (v.sourceGroup < 0) return v.position;
        const Vertex& s = sourceOf(body, v);
        V3 d = move(body, s.position) - s.position;
        return v.position + d * (1 - fade * v.t);
    };
}

// Every vertex without a source takes the nearest body vertex as its source and its weights.
void attachToBody(const Body& body, Group& g, const std::function<bool(const Vertex&)>& which) {
    for (Vertex& v : g.vertices) {
        // Vertices that already have a source keep it along with their weights. The dress needs
        // this, because its bodice shell and its free skirt share one group.
        if (v.sourceGroup >= 0) continue;
        BodyVertexRef near = nearestBodyVertex(body, v.position, which);
        v.sourceGroup = near.group;
        v.sourceVertex = near.vertex;
        v.weights = body.shape.groups()[near.group].vertices[near.vertex].weights;
    }
}

// Captures the number by value, since the lambda outlives this call.
auto constant(float lift) {
    return [lift](const Vertex&) { return lift; };
}

// Holds rope and necklace to torso weights even where an arm or a leg vertex lies nearer, so they
// don't swing with a limb.
bool torsoOrLining(const Vertex& v) { return v.part == Part::Torso; }

// A closed ring of a round tube about `centre`, through points of `path(a)` (a: 0..1 round).
void addRingTube(Shape& shape, const std::string& group, const std::function<V3(float)>& path, float radius,
                 int around, int pieces, Part part) {
    // The ring runs along the rows and the tube's section along the wrapped columns. The extra row
    // repeats the starting point, so a texture can run on to the end of the ring without jumping
    // back at the seam.
    GridSpec spec;
    spec.rows = around + 1;
    spec.columns = pieces;
    spec.wrap = true;
    spec.part = part;
    shape.grid(group, spec, [&](float s, float t, V3& p, V3& n) {
        float a = t;
        V3 c = path(a);
        // Takes the direction from a point slightly further on. The fmod carries the step over the
        // closing point: at a = 1 it looks at path(0.001), which lies ahead because the path is
        // closed.
        V3 tangent = normalized(path(std::fmod(a + 0.001f, 1.0f)) - path(a));
        V3 up{0, 1, 0};
        V3 side = normalized(cross(tangent, up));
        // Where the path runs nearly straight up or down, the cross product with `up` vanishes and
        // gives no usable side, so a fixed one is used. The test reads the raw length because
        // normalized() turns a null vector into (0, 1, 0).
        if (length(cross(tangent, up)) < 1e-3f) side = {1, 0, 0};
        V3 other = cross(side, tangent);
        float b = 2 * kPi * s;
        n = side * std::cos(b) + other * std::sin(b);
        p = c + n * radius;
    });
}

Garment bra(const Body& b) {
    Garment g{"CharA-Bra1.X", {}, "CharA-BraBig1.X", {}};
    // A soft bandeau round the chest: its edges follow the body's rings, so they run clean.
    auto cup = [](const Vertex& v) { return v.part == Part::Torso && v.position.y > 111.0f && v.position.y < 121.5f; };
    addShell(g.shape, "Bra", b.shape, 0, cup, constant(0.32f), Part::Garment, {0, 0, 1, 1});
    // Only the displacement rule is stored here; the move reads the sources of the shell's
    // vertices when it is run.
    g.target = following(b, bustMove);
    return g;
}

Garment rope(const Body& b) {
    Garment g{"Rope1.x", {}, "", {}};
    float y = 100.5f;
    addRingTube(g.shape, "Rope", [&](float a) {
        float t = 2 * kPi * a;
        // An ellipse 13 wide and 8.5 deep to either side, starting at the front, with three
        // shallow waves in height so it doesn't lie dead level.
        return V3{13.0f * std::sin(t), y + 0.6f * std::sin(3 * t), 0.4f - 8.5f * std::cos(t)};
    }, 0.45f, 90, 8, Part::Garment);
    attachToBody(b, g.shape.group("Rope"), torsoOrLining);
    for (Vertex& v : g.shape.group("Rope").vertices) {
        v.u = v.s;
        v.v = v.t * 12;  // the twist repeats round the waist
    }
    return g;
}

Garment necklace(const Body& b) {
    Garment g{"Necklace1.x", {}, "", {}};
    auto path = [](float a) {
        float t = 2 * kPi * a;  // 0 at the front
        // Round the neck's foot, dipping at the front.
        float dip = std::pow(0.5f * (1 + std::cos(t)), 2.0f);
        // At the front dip is 1, giving a height of 123.5; at the sides it is 0.25, giving about
        // 127.6; behind it is 0, leaving 129. Squaring the cosine term keeps the fall close to the
        // front.
        return V3{6.3f * std::sin(t), 129.0f - 5.5f * dip, 0.8f - 6.2f * std::cos(t)};
    };
    g.shape.group("String");
    g.shape.group("Beads");
    addRingTube(g.shape, "String", path, 0.16f, 80, 6, Part::Garment);
    for (int i = -4; i <= 4; ++i) {
        // Adding 1 first keeps the parameter positive, as fmod of a negative number stays
        // negative. The beads run from 0.888 through 0, the front, to 0.112.
        float a = std::fmod(1.0f + i * 0.028f, 1.0f);
        GridSpec spec;
        spec.rows = 7;
        spec.columns = 10;
        spec.part = Part::Garment;
        // The middle bead has radius 0.75, its neighbours 0.52, shrinking to 0.43 at the ends.
        float r = i == 0 ? 0.75f : 0.55f - 0.03f * std::abs(i);
        V3 c = path(a) + V3{0, 0, -0.35f};
        addEllipsoid(g.shape, "Beads", c, {r, r, r}, {}, spec);
    }
    for (const char* name : {"String", "Beads"}) attachToBody(b, g.shape.group(name), torsoOrLining);
    return g;
}

Garment jeans(const Body& b) {
    Garment g{"GirlJeans1.x", {}, "GirlJeansBigButt1.X", {}};
    g.shape.group("Front");
    g.shape.group("Back");
    auto covered = [](const Vertex& v) {
        if (v.part == Part::Torso) return v.position.y < 99.0f;
        if (v.part == Part::Leg) return v.position.y > 10.5f;
        return false;
    };
    // The edges of smoothstep are given high to low, so the value grows downward: a leg vertex at
    // height 30 is lifted 0.5, at 21 it is 0.75, and from 12 down it is 1.0, which widens the
    // trouser leg at the hem.
    auto lift = [](const Vertex& v) { return v.part == Part::Leg ? 0.5f + 0.5f * smoothstep(30, 12, v.position.y) : 0.45f; };
    // The front is the side facing -z. Both halves accept normals within 0.08 of sideways, so they
    // overlap along the side seam instead of leaving a gap.
    addShell(g.shape, "Front", b.shape, 0, [&](const Vertex& v) { return covered(v) && v.outward.z <= 0.08f; }, lift,
             Part::Garment, {0, 0, 1, 1});
    addShell(g.shape, "Back", b.shape, 0, [&](const Vertex& v) { return covered(v) && v.outward.z >= -0.08f; }, lift,
             Part::Garment, {0, 0, 1, 1});
    g.target = following(b, hipMove);
    return g;
}

Garment elfJacket(const Body& b) {
    Garment g{"elfjacket1.x", {}, "", {}};
    auto covered = [&b](const Vertex& v) {
        if (v.part == Part::Torso) return v.position.y > 97 && v.position.y < 131.5f;
        if (v.part == Part::Arm) {
            V3 arm = b.rig.position(v.side > 0 ? "LeftArm" : "RightArm");
            V3 fore = b.rig.position(v.side > 0 ? "LeftForeArm" : "RightForeArm");
            // Sleeves end 4 units above the forearm joint. The sphere of 6 about the arm joint
            // keeps the shoulder covered whatever its height compared with that line.
            return v.position.y > fore.y + 4 || length(v.position - arm) < 6;
        }
        return false;
    };
    addShell(g.shape, "Jacket", b.shape, 0, covered, constant(0.9f), Part::Garment, {0, 0, 1, 1});
    return g;
}

Garment horns(const Body& b) {
    Garment g{"horns1.x", {}, "", {}};
    const Head& h = b.head;
    for (int side : {1, -1}) {
        V3 base{side * 3.6f, h.centre.y + h.radii.y * 0.78f, h.centre.z - 3.4f};
        V3 up = normalized(V3{side * 0.45f, 1, -0.15f});
        Tube t;
        t.segments = 12;
        t.side = {0, 0, 1};
        t.capStart = false;
        for (int i = 0; i <= 8; ++i) {
            float k = i / 8.0f;
            // A soft curl outward toward the tip.
            t.centres.push_back(base + up * (4.6f * k) + V3{side * 1.2f * k * k, -0.3f * k * k, 0.8f * k * k});
            // The radius tapers from 1.25 at the root through about 0.74 halfway to 0.225 at the
            // tip.
            t.across.push_back(1.25f * (1 - 0.82f * k));
            t.depth.push_back(1.25f * (1 - 0.82f * k));
        }
        // Sinks the first ring one unit back along the horn, towards the inside of the head,
        // because that end has no cap.
        t.centres.front() = t.centres.front() - up * 1.0f;
        GridSpec spec;
        spec.part = Part::Garment;
        spec.side = side;
        addTube(g.shape, "Horns", t, spec);
    }
    // Bound wholly to the head bone, so the horns stay rigid.
    skin(g.shape.group("Horns"), b.rig, {"Head"});
    return g;
}

Garment panties(const Body& b) {
    Garment g{"CharA-Panties1.x", {}, "CharA-PantiesBigButt1.X", {}};
    // Depth below a curved top line, positive downward. The line stands at 91.5 in the middle and
    // at 89.5 where x is 10.
    auto edge = [](const Vertex& v) { return 91.5f - 0.02f * v.position.x * v.position.x - v.position.y; };
    g.shape.group("Waistband");
    g.shape.group("Fabric");
    // The band covers depths -0.3 to 2.9 and the fabric starts at 2.0, so they overlap by 0.9. The
    // band's larger lift keeps it outside the fabric there.
    addShell(g.shape, "Waistband", b.shape, 0, [&](const Vertex& v) {
        return v.part == Part::Torso && edge(v) >= -0.3f && edge(v) < 2.9f;
    }, constant(0.22f), Part::Garment, {0, 0, 1, 1});
    addShell(g.shape, "Fabric", b.shape, 0, [&](const Vertex& v) {
        return v.part == Part::Torso && edge(v) >= 2.0f;
    }, constant(0.14f), Part::Garment, {0, 0, 1, 1});
    g.target = following(b, hipMove);
    return g;
}

// A shoe over one foot: a shell a little out from the foot and the ankle, its sole pressed flat.
Garment shoe(const Body& b, const std::string& file, int side, float lift, float soleDepth, float ankleTop) {
    Garment g{file, {}, "", {}};
    int from = 0;
    for (size_t i = 0; i < b.shape.groups().size(); ++i)
        for (const Vertex& v : b.shape.groups()[i].vertices)
            if (v.part == Part::Foot) {
                // The break leaves just the inner loop, so the last group with a foot vertex wins.
                // A shell reads one group, hence both feet must lie in the same one; the leg
                // search below works alike.
                from = static_cast<int>(i);
                break;
            }
    // The boy's model stands 7 units lower; boyGarments uses the same value for his hems.
    float ground = b.avatar == Avatar::Girl ? 0.0f : -7.0f;
    addShell(g.shape, "Shoe", b.shape, from, [&](const Vertex& v) { return v.part == Part::Foot && v.side == side; },
             constant(lift), Part::Garment, {0, 0, 1, 1});
    int legs = 0;
    for (size_t i = 0; i < b.shape.groups().size(); ++i)
        for (const Vertex& v : b.shape.groups()[i].vertices)
            if (v.part == Part::Leg) {
                legs = static_cast<int>(i);
                break;
            }
    // The ankle sits 0.15 further out than the foot's shell, so the two don't coincide where they
    // meet.
    addShell(g.shape, "Shoe", b.shape, legs,
             [&](const Vertex& v) { return v.part == Part::Leg && v.side == side && v.position.y < ground + ankleTop; },
             constant(lift + 0.15f), Part::Garment, {0, 0.8f, 1, 1});
    for (Vertex& v : g.shape.group("Shoe").vertices)
        if (v.position.y < ground + 1.6f) {
            // Again falling edges: at 1.6 above ground the vertex lands on the ground line, and
            // from 0.2 down it reaches the full sole depth. With a depth of 0.9 and ground 0, a
            // vertex at 0.9 goes to -0.45.
            v.position.y = ground - soleDepth * smoothstep(ground + 1.6f, ground + 0.2f, v.position.y);
            v.v = 0.95f;  // the sole's band of the picture
        }
    return g;
}

Garment dress(const Body& b) {
    Garment g{"Dress1.x", {}, "", {}};
    addShell(g.shape, "Dress", b.shape, 0,
             [](const Vertex& v) { return v.part == Part::Torso && v.position.y > 93 && v.position.y < 124.5f; },
             constant(0.4f), Part::Garment, {0, 0, 1, 0.5f});
    // The skirt of the dress flares from the hips to the knees.
    Tube skirt;
    skirt.segments = 40;
    skirt.capStart = skirt.capEnd = false;
    skirt.side = {1, 0, 0};
    for (int i = 0; i <= 10; ++i) {
        float k = i / 10.0f;
        // Starts at height 94, one unit above the bodice's lower edge, so the parts overlap, and
        // ends at 52. The half-width grows from 16.6 to 27.1.
        skirt.centres.push_back({0, 94.0f - 42.0f * k, 0.9f + 1.0f * k});
        skirt.across.push_back(16.6f + 7.0f * k * k + 3.5f * k);
        skirt.depth.push_back(10.6f + 6.5f * k * k + 2.0f * k);
    }
    GridSpec spec;
    spec.part = Part::Garment;
    spec.rect = {0, 0.5f, 1, 1};
    addTube(g.shape, "Dress", skirt, spec);
    // Legs are allowed as sources here, so the lower part of the flare can move with the thighs.
    attachToBody(b, g.shape.group("Dress"), [](const Vertex& v) { return v.part == Part::Torso || v.part == Part::Leg; });
    return g;
}

// The skirt: a flared loft from the waist; its weights go from the hips at the waist toward the
// thighs at the hem, so it swings with the legs without tearing between them.
Garment skirt(const Body& b) {
    Garment g{"Skirt1.x", {}, "Skirt1BiggButt.x", {}};
    Tube t;
    t.segments = 44;
    t.capStart = t.capEnd = false;
    t.side = {1, 0, 0};
    for (int i = 0; i <= 12; ++i) {
        float k = i / 12.0f;
        t.centres.push_back({0, 100.5f - 34.0f * k, 0.5f + 0.6f * k});
        // The square root widens the skirt quickly just under the waist and the linear term
        // carries the flare on, from 12.9 to 22.4 at the hem.
        t.across.push_back(12.9f + 4.5f * std::sqrt(k) + 5.0f * k);
        t.depth.push_back(8.4f + 3.0f * std::sqrt(k) + 4.0f * k);
    }
    GridSpec spec;
    spec.part = Part::Garment;
    addTube(g.shape, "Skirt", t, spec);
    Group& group = g.shape.group("Skirt");
    // Run for the sources, which the hip target needs; the weights it copies are replaced below.
    attachToBody(b, group, [](const Vertex& v) { return v.part == Part::Torso; });
    int hips = b.rig.index("Hips"), left = b.rig.index("LeftUpLeg"), right = b.rig.index("RightUpLeg");
    for (Vertex& v : group.vertices) {
        // The legs have no share down to t = 0.15 and 0.65 at the hem. There, a vertex at x = 0
        // gets hips 0.35 and 0.325 for either thigh, while beyond x = 4 the left thigh takes the
        // whole 0.65.
        float legShare = 0.65f * smoothstep(0.15f, 1.0f, v.t);
        float toLeft = smoothstep(-4.0f, 4.0f, v.position.x);
        v.weights = {{hips, 1 - legShare}};
        if (toLeft > 0.01f) v.weights.push_back({left, legShare * toLeft});
        if (toLeft < 0.99f) v.weights.push_back({right, legShare * (1 - toLeft)});
    }
    // The fade lets the waist follow the widened hips fully and the hem by 0.4.
    g.target = following(b, hipMove, 0.6f);
    return g;
}

Garment sweater(const Body& b) {
    Garment g{"GirlSweater1.x", {}, "girlSweaterBT1.X", {}};
    auto covered = [&b](const Vertex& v) {
        if (v.part == Part::Torso) return v.position.y > 95.5f && v.position.y < 133.2f;
        if (v.part == Part::Arm) return length(v.position - b.rig.position(v.side > 0 ? "LeftHand" : "RightHand")) > 2.2f;
        return false;
    };
    auto lift = [&b](const Vertex& v) {
        if (v.part != Part::Arm) return 0.6f;
        float toWrist = length(v.position - b.rig.position(v.side > 0 ? "LeftHand" : "RightHand"));
        // The sleeve stands off 0.55 until 9 units from the hand joint, 0.725 at 6 and 0.9 from 3
        // inward.
        return 0.55f + 0.35f * smoothstep(9, 3, toWrist);  // soft cuffs
    };
    addShell(g.shape, "Sweater", b.shape, 0, covered, lift, Part::Garment, {0, 0, 1, 1});
    g.target = following(b, bustMove);
    return g;
}

Garment ring(const Body& b) {
    Garment g{"MarriageRing1.x", {}, "", {}};
    V3 k1 = b.rig.position("LeftRing1"), k2 = b.rig.position("LeftRing2");
    V3 along = normalized(k2 - k1);
    V3 centre = lerp(k1, k2, 0.3f);
    // The part of +x square to the finger. It needs a finger that doesn't point along x, or
    // nothing is left to normalise.
    V3 back = normalized(V3{1, 0, 0} - along * dot(V3{1, 0, 0}, along));
    V3 across = cross(along, back);
    // The tube's own radius is added, so the band's inner edge lies 0.75 from the finger's axis.
    float radius = 0.75f + 0.17f;
    g.shape.group("Band");
    g.shape.group("Stone");
    addRingTube(g.shape, "Band", [&](float a) {
        float t = 2 * kPi * a;
        return centre + back * (radius * std::cos(t)) + across * (radius * std::sin(t));
    }, 0.17f, 24, 6, Part::Garment);
    GridSpec spec;
    spec.rows = 6;
    spec.columns = 8;
    spec.part = Part::Garment;
    addEllipsoid(g.shape, "Stone", centre + back * (radius + 0.3f), {0.42f, 0.42f, 0.42f}, turnFromTo({0, 1, 0}, back),
                 spec);
    for (const char* name : {"Band", "Stone"}) skin(g.shape.group(name), b.rig, {"LeftRing1"});
    return g;
}

Garment boyShell(const Body& b, const std::string& file, const std::function<bool(const Vertex&)>& which,
                 const std::function<float(const Vertex&)>& lift) {
    Garment g{file, {}, "", {}};
    const auto& groups = b.shape.groups();
    // His regions are spread over several body groups, so the filter runs on each of them and the
    // results gather in one "Cloth" group.
    for (size_t i = 0; i < groups.size(); ++i) addShell(g.shape, "Cloth", b.shape, static_cast<int>(i), which, lift,
                                                        Part::Garment, {0, 0, 1, 1});
    return g;
}

}  // namespace

// The garments with targets refer back to `b`, so the caller must keep that body alive and in
// place while using them.
std::vector<Garment> girlGarments(const Body& b) {
    std::vector<Garment> out;
    out.push_back(bra(b));
    out.push_back(rope(b));
    out.push_back(necklace(b));
    out.push_back(jeans(b));
    out.push_back(elfJacket(b));
    out.push_back(horns(b));
    out.push_back(panties(b));
    out.push_back(shoe(b, "Sneakers1R.x", -1, 0.5f, 0.9f, 7.5f));
    out.push_back(shoe(b, "Sneakers1L.x", 1, 0.5f, 0.9f, 7.5f));
    out.push_back(dress(b));
    out.push_back(skirt(b));
    out.push_back(sweater(b));
    out.push_back(ring(b));
    return out;
}

std::vector<Garment> boyGarments(const Body& b) {
    const float ground = -7.0f;
    auto hand = [&b](const Vertex& v) {
        return length(v.position - b.rig.position(v.side > 0 ? "LeftHand" : "RightHand"));
    };
    auto upperArm = [&b](const Vertex& v) {
        V3 arm = b.rig.position(v.side > 0 ? "LeftArm" : "RightArm");
        V3 fore = b.rig.position(v.side > 0 ? "LeftForeArm" : "RightForeArm");
        // Reaches a little past the middle of the upper arm: with joints 20 apart, the sleeve
        // covers 14 units round the arm joint.
        return length(v.position - arm) < 0.55f * length(fore - arm) + 3;
    };
    // Comes to 97.5. Jeans reach up to 99, the shirt down to 94.5 and the jacket to 91.5, so the
    // layers overlap. Lifts of 0.45, 0.5 and 1.3 on the torso put the shirt innermost and the
    // jacket outermost.
    float waist = 100 * 1.075f - 7 - 3;
    std::vector<Garment> out;
    out.push_back(boyShell(b, "BoyJeans1.x",
                           [&](const Vertex& v) {
                               return (v.part == Part::Torso && v.position.y < waist + 1.5f) ||
                                      (v.part == Part::Leg && v.position.y > ground + 11);
                           },
                           [](const Vertex& v) { return v.part == Part::Leg ? 0.55f : 0.5f; }));
    out.push_back(boyShell(b, "jacket1.x",
                           [&](const Vertex& v) {
                               return (v.part == Part::Torso && v.position.y > waist - 6 && v.position.y < 136.5f) ||
                                      (v.part == Part::Arm && hand(v) > 2.5f);
                           },
                           [](const Vertex& v) { return v.part == Part::Arm ? 1.1f : 1.3f; }));
    out.push_back(boyShell(b, "tshirt1.x",
                           [&](const Vertex& v) {
                               return (v.part == Part::Torso && v.position.y > waist - 3 && v.position.y < 136.5f) ||
                                      (v.part == Part::Arm && upperArm(v));
                           },
                           [](const Vertex&) { return 0.45f; }));
    out.push_back(shoe(b, "BoySneakers1R.x", -1, 0.55f, 1.0f, 8.5f));
    out.push_back(shoe(b, "BoySneakers1L.x", 1, 0.55f, 1.0f, 8.5f));
    out.push_back(shoe(b, "BoyShoeL.x", 1, 0.4f, 0.7f, 5.0f));
    out.push_back(shoe(b, "BoyShoeR.x", -1, 0.4f, 0.7f, 5.0f));
    return out;
}

}  // namespace avatar_art
