/*
 * Turns parametric grids into meshes for the .X writer. addGrid appends vertices and triangles to
 * a Group, using addTriangle to settle which way each one faces; toMesh then computes normals with
 * smoothNormals, leans them towards the light and adds one material. Triangles refer to vertices
 * by index, so a group can take another set of positions as long as count and order stay the same.
 */
#include "mesh_build.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace zv::head_art {

float smoothstep(float edge0, float edge1, float x) {
    // Equal edges would divide by zero, so they act as a hard step. Edges in falling order work
    // too: smoothstep(1, 0, 0.25) has t = 0.75 and gives about 0.84.
    if (edge0 == edge1) return x < edge0 ? 0.0f : 1.0f;
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float gaussian(float d, float width) { return std::exp(-(d / width) * (d / width)); }

void addTriangle(Group& group, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    const auto& p = group.positions;
    Vec3 facing = cross(p[b] - p[a], p[c] - p[a]);
    // The cross product points out of the front side. If it points away from `outward`, swapping
    // two corners turns the triangle round.
    if (dot(facing, outward) >= 0) group.triangles.push_back({a, b, c});
    else group.triangles.push_back({a, c, b});
}

uint32_t addGrid(Group& group, const GridSpec& spec) {
    // Taken before anything is added, so one group can hold several grids.
    uint32_t first = static_cast<uint32_t>(group.positions.size());
    int sides = spec.doubleSided ? 2 : 1;
    // A double-sided sheet has its vertices twice, so each side keeps a normal of its own.
    for (int side = 0; side < sides; ++side)
        for (int r = 0; r < spec.rows; ++r)
            for (int c = 0; c < spec.columns; ++c) {
                group.positions.push_back(spec.at(r, c));
                group.uvs.push_back(spec.uv(r, c));
            }
    // The second side's vertices follow the first side's in the same order: in a 3 x 4 grid,
    // vertex 5 has its twin at 17.
    uint32_t sideSize = static_cast<uint32_t>(spec.rows * spec.columns);
    auto index = [&](int r, int c) { return first + static_cast<uint32_t>(r * spec.columns + c); };
    for (int r = 0; r + 1 < spec.rows; ++r)
        for (int c = 0; c + 1 < spec.columns; ++c) {
            uint32_t a = index(r, c), b = index(r, c + 1), d = index(r + 1, c), e = index(r + 1, c + 1);
            const auto& p = group.positions;
            Vec3 centre = (p[a] + p[b] + p[d] + p[e]) * 0.25f;
            Vec3 out = spec.outward(centre);
            for (const Triangle& t : {Triangle{a, b, d}, Triangle{b, e, d}}) {
                // Cells that close into a point (a pole) give one real triangle.
                if (length(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]])) < 1e-9f) continue;
                addTriangle(group, t[0], t[1], t[2], out);
                if (spec.doubleSided)
                    addTriangle(group, t[0] + sideSize, t[1] + sideSize, t[2] + sideSize, out * -1.0f);
            }
        }
    return first;
}

std::vector<Vec3> smoothNormals(const std::vector<Vec3>& positions, const std::vector<Triangle>& triangles) {
    std::vector<Vec3> sum(positions.size());
    for (const Triangle& t : triangles) {
        // The length of this product is twice the triangle's area, so large triangles weigh more.
        Vec3 n = cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]);
        for (uint32_t v : t) sum[v] = sum[v] + n;
    }
    // Vertices at one place share their normal, unless they face opposite ways (the two sides of
    // a double-sided sheet, or the lips of a closed mouth).
    std::map<std::tuple<long, long, long>, std::vector<uint32_t>> places;
    for (uint32_t i = 0; i < positions.size(); ++i) {
        const Vec3& p = positions[i];
        // Rounded to 1/10000 of a unit, so tiny differences do not split a seam: 1.00001 and
        // 1.00004 both give 10000.
        places[{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}].push_back(i);
    }
    std::vector<Vec3> out(positions.size());
    for (const auto& [place, members] : places)
        for (uint32_t i : members) {
            Vec3 total = sum[i];
            // Adds the untouched sums, not finished normals, so the order of the vertices does not
            // matter.
            for (uint32_t j : members)
                if (j != i && dot(sum[j], sum[i]) > 0) total = total + sum[j];
            out[i] = normalized(total);
        }
    return out;
}

zv::xfile::Mesh toMesh(const Group& group, const std::vector<Vec3>& positions, const Look& look,
                       const std::vector<Vec3>* litAs) {
    zv::xfile::Mesh mesh;
    mesh.name = group.name;
    mesh.positions = positions;
    mesh.normals = smoothNormals(litAs ? *litAs : positions, group.triangles);
    if (look.soften > 0)
        for (Vec3& n : mesh.normals) n = normalized(n + kTowardsViewLight * look.soften);
    mesh.uvs = group.uvs;
    mesh.triangles = group.triangles;
    zv::xfile::Material material;
    material.red = material.green = material.blue = look.diffuse;
    material.power = look.power;
    material.specular = {look.specular, look.specular, look.specular};
    material.emissive = {look.emissive, look.emissive, look.emissive};
    mesh.materials.push_back(material);
    return mesh;
}

std::vector<float> warpedSamples(int n, float from, float to, const std::function<float(float)>& density) {
    constexpr int kSteps = 4000;
    std::vector<float> cumulative(kSteps + 1, 0);
    for (int i = 1; i <= kSteps; ++i) {
        // Samples the density in the middle of each step; the running total then says how much
        // lies before any point.
        float x = from + (to - from) * (i - 0.5f) / kSteps;
        cumulative[i] = cumulative[i - 1] + density(x);
    }
    std::vector<float> out;
    int step = 0;
    for (int k = 0; k < n; ++k) {
        // Each value takes an equal share of the total, so n must be at least 2. A constant
        // density from 0 to 8 with n = 5 gives 0, 2, 4, 6, 8.
        float goal = cumulative[kSteps] * k / (n - 1);
        while (step < kSteps && cumulative[step + 1] < goal) ++step;
        float span = cumulative[std::min(step + 1, kSteps)] - cumulative[step];
        // Interpolates inside the step; a step without density counts as its start.
        float part = span > 0 ? (goal - cumulative[step]) / span : 0;
        out.push_back(from + (to - from) * (step + std::clamp(part, 0.0f, 1.0f)) / kSteps);
    }
    // Sets both ends exactly, free of rounding.
    out.front() = from;
    out.back() = to;
    return out;
}

}  // namespace zv::head_art
