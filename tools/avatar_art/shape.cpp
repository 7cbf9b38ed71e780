/*
 * Generates the avatars' geometry and turns it into .X documents. Tubes and ellipsoids are both
 * expressed as point functions for Shape::grid(), which appends vertices and triangles to a named
 * group, while addShell() derives a second layer from a group that is already built. Skinning then
 * fills the vertex weights, and toMeshes() regroups them by bone and recomputes the normals.
 * Shells copy their source's weights, so the source must be skinned before the shell is made, or
 * the shell skinned separately. A base document and its morph targets must come from the same
 * unchanged shape, since they correspond by vertex order.
 */
#include "shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace avatar_art {

Group& Shape::group(const std::string& name) {
    for (Group& g : groups_)
        if (g.name == name) return g;
    // Growing the vector can move the groups, so a reference returned earlier may dangle once a
    // new name is asked for.
    groups_.push_back(Group{name, {}, {}, {}});
    return groups_.back();
}

size_t Shape::vertexCount() const {
    size_t n = 0;
    for (const Group& g : groups_) n += g.vertices.size();
    return n;
}

namespace {

// Two triangles of a quad, each turned so that it faces the way its vertices were made to face
// (the format's front faces: (b - a) x (c - a) points out).
void addFacing(Group& g, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = g.vertices[a];
    const Vertex& vb = g.vertices[b];
    const Vertex& vc = g.vertices[c];
    V3 n = cross(vb.position - va.position, vc.position - va.position);
    if (length(n) < 1e-9f) {
        // A triangle folded onto a pole: keep it, the pole's neighbours decide how it shades.
    }
    V3 out = va.outward + vb.outward + vc.outward;
    // Swapping b and c reverses the winding when the normal points against the summed outward
    // directions. A folded triangle has a zero normal, passes the test as 0 >= 0 and keeps its
    // given order.
    if (dot(n, out) >= 0) g.triangles.push_back({a, b, c});
    else g.triangles.push_back({a, c, b});
}

}  // namespace

void Shape::grid(const std::string& name, const GridSpec& spec, const GridPoint& at) {
    Group& g = group(name);
    // The group may already hold other parts, so the new triangle indices start from here.
    uint32_t base = static_cast<uint32_t>(g.vertices.size());
    // A closed grid gets one extra column standing where the first does but with s = 1, so the
    // texture runs to its edge instead of jumping back. With 16 columns it makes 17 vertices per
    // row at s = c / 16; an open grid makes 16 at s = c / 15.
    int columns = spec.wrap ? spec.columns + 1 : spec.columns;
    for (int r = 0; r < spec.rows; ++r) {
        float t = spec.rows > 1 ? static_cast<float>(r) / (spec.rows - 1) : 0;
        for (int c = 0; c < columns; ++c) {
            float s = spec.wrap ? static_cast<float>(c) / spec.columns
                                : (spec.columns > 1 ? static_cast<float>(c) / (spec.columns - 1) : 0);
            Vertex v;
            at(spec.wrap && c == spec.columns ? 1.0f : s, t, v.position, v.outward);
            // Must precede addFacing(), which reads this direction: flipping it is what turns the
            // triangles to face inward.
            if (spec.inward) v.outward = -v.outward;
            v.u = spec.rect.u(s);
            v.v = spec.rect.v(t);
            v.part = spec.part;
            v.side = spec.side;
            v.s = s;
            v.t = t;
            g.vertices.push_back(v);
        }
    }
    for (int r = 0; r + 1 < spec.rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // a and b lie on row r, d and e below them on the next. With base 0 and 17 columns, r
            // = 1 and c = 2 give a = 19, b = 20, d = 36, e = 37.
            uint32_t a = base + r * columns + c, b = a + 1, d = a + columns, e = d + 1;
            addFacing(g, a, b, d);
            addFacing(g, b, e, d);
        }
}

// Needs one across and one depth value per centre, and at least two distinct centres to have a
// direction.
void addTube(Shape& shape, const std::string& group, const Tube& tube, const GridSpec& spec) {
    // Rings along the path: the caps add shrinking rings beyond each end.
    struct Ring {
        V3 centre, tangent;
        float across, depth;
    };
    std::vector<Ring> rings;
    const size_t n = tube.centres.size();
    // Inner points take the direction between their two neighbours, which smooths bends; the end
    // points use their one neighbour.
    auto tangentAt = [&](size_t i) {
        V3 a = tube.centres[i > 0 ? i - 1 : 0];
        V3 b = tube.centres[i + 1 < n ? i + 1 : n - 1];
        return normalized(b - a);
    };
    const int capRings = 3;
    if (tube.capStart) {
        V3 t = tangentAt(0);
        // Counts down so that the outermost ring comes first and the rows run in order along the
        // path. The angles are 90, 60 and 30 degrees: half-widths 2 and 3 put the rings 1.6, 1.39
        // and 0.8 beyond the end. The 1e-3 floor keeps the last ring from collapsing to zero
        // width.
        for (int k = capRings; k >= 1; --k) {
            float angle = (kPi / 2) * k / capRings;
            float shrink = std::cos(angle);
            float reach = std::sin(angle) * std::min(tube.across[0], tube.depth[0]) * 0.8f;
            rings.push_back({tube.centres[0] - t * reach, t, std::max(tube.across[0] * shrink, 1e-3f),
                             std::max(tube.depth[0] * shrink, 1e-3f)});
        }
    }
    for (size_t i = 0; i < n; ++i) rings.push_back({tube.centres[i], tangentAt(i), tube.across[i], tube.depth[i]});
    if (tube.capEnd) {
        V3 t = tangentAt(n - 1);
        for (int k = 1; k <= capRings; ++k) {
            float angle = (kPi / 2) * k / capRings;
            float shrink = std::cos(angle);
            float reach = std::sin(angle) * std::min(tube.across[n - 1], tube.depth[n - 1]) * 0.8f;
            rings.push_back({tube.centres[n - 1] + t * reach, t, std::max(tube.across[n - 1] * shrink, 1e-3f),
                             std::max(tube.depth[n - 1] * shrink, 1e-3f)});
        }
    }
    GridSpec g = spec;
    // Rows, columns and wrap come from the tube, whatever the caller's spec says; its rect, part,
    // side and inward still apply.
    g.rows = static_cast<int>(rings.size());
    g.columns = tube.segments;
    g.wrap = true;
    // Exponent for the ring's outline: squareness 2 gives 1, a plain ellipse. Squareness 4 gives
    // 0.5, which lifts cos 45 degrees from 0.71 to 0.84 and pushes the corners out.
    const float e = 2.0f / tube.squareness;
    shape.grid(group, g, [&](float s, float t, V3& position, V3& outward) {
        // grid() passes t = row / (rows - 1), so this recovers the row number; rounding absorbs
        // float error that truncation would turn into the previous ring.
        const Ring& ring = rings[std::min<size_t>(rings.size() - 1, static_cast<size_t>(std::lround(t * (rings.size() - 1))))];
        // Removing the part along the path keeps the ring perpendicular to it. The side must not
        // run parallel to the path, or nothing is left to normalize.
        V3 sideDir = normalized(tube.side - ring.tangent * dot(tube.side, ring.tangent));
        V3 third = cross(ring.tangent, sideDir);
        float a = 2 * kPi * s;
        float ca = std::cos(a), sa = std::sin(a);
        // The sign is put back by hand because pow() of a negative base with a fractional exponent
        // is not a number.
        float cx = (ca < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(ca), e);
        float sx = (sa < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(sa), e);
        position = ring.centre + sideDir * (ring.across * cx) + third * (ring.depth * sx);
        // An ellipse's normal divides by the half-widths, so it leans toward the flatter faces.
        // The unsquared angle is used even for boxy rings, where the result is approximate.
        outward = normalized(sideDir * (ca / std::max(ring.across, 1e-3f)) + third * (sa / std::max(ring.depth, 1e-3f)));
        // Cap rings lean outward along the path.
        size_t index = static_cast<size_t>(std::lround(t * (rings.size() - 1)));
        if (tube.capStart && index < static_cast<size_t>(capRings)) outward = normalized(outward - ring.tangent * 1.5f);
        if (tube.capEnd && index >= rings.size() - capRings) outward = normalized(outward + ring.tangent * 1.5f);
    });
}

Quat turnFromTo(V3 a, V3 b) {
    a = normalized(a);
    b = normalized(b);
    V3 axis = cross(a, b);
    // Rounding can push the dot product just past 1, where acos() returns no number.
    float d = std::clamp(dot(a, b), -1.0f, 1.0f);
    if (length(axis) < 1e-6f) {
        if (d > 0) return {};
        // Opposite directions leave the axis open, so one perpendicular to a is built from a
        // helper axis that a is not close to.
        V3 other = std::fabs(a.x) < 0.9f ? V3{1, 0, 0} : V3{0, 0, 1};
        return axisAngle(cross(a, other), 180);
    }
    return axisAngle(axis, std::acos(d) * 180 / kPi);
}

void resample(std::vector<V3>& points, std::vector<float>& values, int pieces) {
    std::vector<V3> p;
    std::vector<float> v;
    // Each stretch adds its start but not its end, so joints are not doubled; the last point
    // follows after the loop. Three points in 4 pieces give 2 * 4 + 1 = 9. Needs at least one
    // point, and a value for each.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        for (int k = 0; k < pieces; ++k) {
            float t = static_cast<float>(k) / pieces;
            p.push_back(lerp(points[i], points[i + 1], t));
            v.push_back(values[i] + (values[i + 1] - values[i]) * t);
        }
    p.push_back(points.back());
    v.push_back(values.back());
    points = p;
    values = v;
}

void addEllipsoid(Shape& shape, const std::string& group, V3 centre, V3 radii, Quat turn, const GridSpec& spec,
                  float latitudeFrom, float latitudeTo) {
    GridSpec g = spec;
    g.wrap = true;
    shape.grid(group, g, [&](float s, float t, V3& position, V3& outward) {
        // The limits are fractions of the way from pole to pole: 0 to 0.5 makes the +y half.
        float lat = kPi * (latitudeFrom + (latitudeTo - latitudeFrom) * t);
        float lon = 2 * kPi * s - kPi;  // the texture seam at the back
        // s = 0.5 gives longitude 0, which faces -z, the front; s = 0.75 faces +x.
        V3 unit{std::sin(lat) * std::sin(lon), std::cos(lat), -std::sin(lat) * std::cos(lon)};
        position = centre + rotate(turn, {unit.x * radii.x, unit.y * radii.y, unit.z * radii.z});
        // Dividing by the radii, not multiplying, gives the true normal of a stretched sphere; no
        // radius may be zero.
        outward = normalized(rotate(turn, {unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}));
    });
}

namespace {

float segmentDistance(V3 p, V3 a, V3 b) {
    V3 ab = b - a;
    float l2 = dot(ab, ab);
    // Clamping measures to the nearer end when the point lies beyond the segment: from (0,0,0) to
    // (0,10,0), the point (3,14,0) gives t = 1.4, clamped to 1, and distance 5. A segment without
    // length counts as its start point.
    float t = l2 > 1e-9f ? clamp01(dot(p - a, ab) / l2) : 0;
    return length(p - (a + ab * t));
}

void weigh(Vertex& v, const Rig& rig, const std::vector<int>& candidates, float sharpness) {
    std::vector<std::pair<float, int>> near;
    for (int b : candidates) {
        const Bone& bone = rig.bones()[b];
        near.push_back({segmentDistance(v.position, bone.position, bone.tip), b});
    }
    std::sort(near.begin(), near.end());
    if (near.size() > 3) near.resize(3);
    float total = 0;
    std::vector<std::pair<int, float>> w;
    for (auto [d, b] : near) {
        // At sharpness 4, distances 1 and 2 weigh 1 and 1/16, or shares of about 0.94 and 0.06.
        // The 0.05 floor avoids dividing by zero for a vertex on the bone.
        float x = 1.0f / std::pow(std::max(d, 0.05f), sharpness);
        w.push_back({b, x});
        total += x;
    }
    // Earlier weights are replaced, so when two skinning calls pick the same vertex, the later one
    // wins.
    v.weights.clear();
    for (auto [b, x] : w)
        if (x / total > 0.01f) v.weights.push_back({b, x / total});
    // Shares of 1% or less were dropped, so the rest are scaled back to a sum of 1. With any
    // candidate at all one survives, as the largest of at most three shares is at least a third.
    float sum = 0;
    for (auto& p : v.weights) sum += p.second;
    for (auto& p : v.weights) p.second /= sum;
}

}  // namespace

void skinWhere(Group& group, const Rig& rig, const std::function<bool(const Vertex&)>& which,
               const std::vector<std::string>& bones, float sharpness) {
    std::vector<int> candidates;
    // Names are resolved once, before any vertex changes; an unknown one throws.
    for (const std::string& b : bones) candidates.push_back(rig.index(b));
    for (Vertex& v : group.vertices)
        if (which(v)) weigh(v, rig, candidates, sharpness);
}

void skin(Group& group, const Rig& rig, const std::vector<std::string>& bones, float sharpness) {
    skinWhere(group, rig, [](const Vertex&) { return true; }, bones, sharpness);
}

std::vector<V3> positionsOf(const Group& group) {
    std::vector<V3> out;
    for (const Vertex& v : group.vertices) out.push_back(v.position);
    return out;
}

// Normals from the surface, shared by vertices that stand on one place (texture seams, the
// closed lips), so no seam shows in the shading.
std::vector<V3> smoothNormals(const Group& g, const std::vector<V3>& moved) {
    std::map<std::tuple<long, long, long>, V3> sums;
    // Positions are rounded to steps of 1/500, so points that differ only by float error normally
    // share a key. Different parts of a group that touch are shaded as one surface too.
    auto key = [](V3 p) { return std::make_tuple(std::lround(p.x * 500), std::lround(p.y * 500), std::lround(p.z * 500)); };
    for (const auto& t : g.triangles) {
        // Left unnormalized on purpose: its length is twice the triangle's area, so larger
        // triangles count for more.
        V3 n = cross(moved[t[1]] - moved[t[0]], moved[t[2]] - moved[t[0]]);
        for (uint32_t i : t) sums[key(moved[i])] += n;
    }
    std::vector<V3> out;
    for (size_t i = 0; i < g.vertices.size(); ++i) {
        V3 n = sums[key(moved[i])];
        // Vertices without triangles, or whose normals cancel out, fall back to the direction they
        // were made with.
        out.push_back(length(n) < 1e-9f ? g.vertices[i].outward : normalized(n));
    }
    return out;
}

void addShell(Shape& shape, const std::string& group, const Shape& from, int fromGroup,
              const std::function<bool(const Vertex&)>& which, const std::function<float(const Vertex&)>& lift,
              Part part, const UvRect& rect) {
    Group& g = shape.group(group);  // first: a new group may move the source's storage
    const Group& source = from.groups()[fromGroup];
    // Taken over the whole source, not just the picked vertices, so the shell's border lifts in
    // the same direction as the surface below it.
    std::vector<V3> normals = smoothNormals(source, positionsOf(source));
    uint32_t base = static_cast<uint32_t>(g.vertices.size());
    // Maps each source vertex to its copy's index in the shell's group; -1 marks one that was not
    // picked.
    std::vector<int64_t> made(source.vertices.size(), -1);
    for (size_t i = 0; i < source.vertices.size(); ++i) {
        const Vertex& s = source.vertices[i];
        if (!which(s)) continue;
        Vertex v = s;
        v.lift = lift(s);
        v.position = s.position + normals[i] * v.lift;
        v.outward = normals[i];
        v.part = part;
        v.sourceGroup = fromGroup;
        v.sourceVertex = static_cast<uint32_t>(i);
        // The source's final texture coordinate is remapped, not its grid position: 0.25 in a rect
        // from 0.5 to 1 becomes 0.625.
        v.u = rect.u(s.u);
        v.v = rect.v(s.v);
        made[i] = base + (g.vertices.size() - base);
        g.vertices.push_back(v);
    }
    // Corners keep the source's order, so the shell faces the same way without another facing
    // test.
    for (const auto& t : source.triangles)
        if (made[t[0]] >= 0 && made[t[1]] >= 0 && made[t[2]] >= 0)
            g.triangles.push_back({static_cast<uint32_t>(made[t[0]]), static_cast<uint32_t>(made[t[1]]),
                                   static_cast<uint32_t>(made[t[2]])});
}

std::vector<zv::xfile::Mesh> toMeshes(const Shape& shape, const Rig& rig, const Move& move) {
    std::vector<zv::xfile::Mesh> meshes;
    for (const Group& g : shape.groups()) {
        zv::xfile::Mesh mesh;
        mesh.name = g.name;
        std::vector<V3> moved;
        // An empty move leaves the vertex where it was made.
        for (const Vertex& v : g.vertices) moved.push_back(move ? move(v) : v.position);
        std::vector<V3> normals = smoothNormals(g, moved);
        for (size_t i = 0; i < g.vertices.size(); ++i) {
            V3 n = normals[i];
            mesh.positions.push_back({moved[i].x, moved[i].y, moved[i].z});
            mesh.normals.push_back({n.x, n.y, n.z});
            mesh.uvs.push_back({g.vertices[i].u, g.vertices[i].v});
        }
        // Triangles are copied as built and never re-turned for the moved positions, so a morph
        // target has the same indices as its base.
        mesh.triangles = g.triangles;
        mesh.materials.push_back(g.material);
        // Turns weights per vertex into vertex lists per bone. The map yields them in bone index
        // order, and a bone that moves nothing in this group gets no entry.
        std::map<int, zv::xfile::SkinWeights> byBone;
        for (uint32_t i = 0; i < g.vertices.size(); ++i)
            for (auto [bone, weight] : g.vertices[i].weights) {
                auto& s = byBone[bone];
                s.bone = rig.bones()[bone].name;
                s.offset = rig.offset(bone);
                s.vertices.push_back(i);
                s.weights.push_back(weight);
            }
        for (auto& [bone, s] : byBone) mesh.skin.push_back(std::move(s));
        meshes.push_back(std::move(mesh));
    }
    return meshes;
}

zv::xfile::Document skinnedDocument(const Shape& shape, const Rig& rig, const Move& move) {
    zv::xfile::Document doc;
    doc.root = rig.frames();
    zv::xfile::Frame holder;
    holder.name = "Model";
    holder.meshes = toMeshes(shape, rig, move);
    // The meshes' frame becomes a sibling of Hips under Scene, so no bone's transform applies to
    // it as a parent.
    doc.root.children.push_back(holder);
    return doc;
}

zv::xfile::Document targetDocument(const Shape& shape, const Rig& rig, const Move& move) {
    zv::xfile::Document doc;
    doc.root.name = "Scene";
    zv::xfile::Frame holder;
    holder.name = "Model";
    holder.meshes = toMeshes(shape, rig, move);
    // toMeshes() is shared with the base so that groups and vertex order match; what a target does
    // not need is removed afterwards.
    for (zv::xfile::Mesh& m : holder.meshes) {
        m.normals.clear();
        m.uvs.clear();
        m.skin.clear();
    }
    doc.root.children.push_back(holder);
    return doc;
}

}  // namespace avatar_art
