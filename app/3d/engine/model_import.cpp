/*
 * Reads a model file through Assimp and turns it into plain groups, materials, bones and animation
 * tracks. importModel builds the skeleton first, because the vertex weights and the tracks both
 * find their bones through its index; a file that cannot be read or has too many bones yields no
 * model and a message in `error`. For morphs, importPositions reads the bare positions in file
 * order, and morphOffsets matches them to the merged vertices through each group's fileVertex. The
 * mesh placement and the import flags must therefore be the same on both paths.
 */
#include "3d/engine/model_import.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "zv/files.h"

namespace zv::three_d {

namespace {

// Never merge vertices, drop degenerate faces or split by primitive type while reading: each
// would change the vertex layout, and morph-target files would no longer line up with their base.
constexpr unsigned kImportFlags =
    aiProcess_Triangulate | aiProcess_LimitBoneWeights | aiProcess_GenSmoothNormals | aiProcess_FlipUVs;

// The user is told a file's name; its whole path is the data folder's business.
const aiScene* readScene(Assimp::Importer& importer, const std::string& path, std::string& error) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone is not called
    // missing here but goes on to the read check below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        error = "The model file \"" + fileName + "\" was not found.";
        return nullptr;
    }
    // Anything but a plain file with bytes in it (a named pipe would hold the reader for good) is
    // refused before the reader opens it, and told why.
    if (const std::string why = fileReadProblemOrEmpty(path); !why.empty()) {
        error = "The model file \"" + fileName + "\" could not be read: " + why + ".";
        return nullptr;
    }
    // The importer owns the scene: the node and mesh pointers taken from it, those in
    // SkeletonBuild included, hold only while the caller's importer lives.
    const aiScene* scene = importer.ReadFile(path, kImportFlags);
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
        // The reader's own words name its parser's state: the log keeps them, the user is told plainly.
        std::fprintf(stderr, "[3d] %s: %s\n", path.c_str(), importer.GetErrorString());
        error = "The model file \"" + fileName + "\" could not be read: it is damaged or cut short.";
        return nullptr;
    }
    if (scene->mNumMeshes == 0) {
        error = "The model file \"" + fileName + "\" holds no mesh.";
        return nullptr;
    }
    return scene;
}

Vec3 vec(const aiVector3D& v) { return {v.x, v.y, v.z}; }
Rgba rgba(const aiColor4D& c) { return {c.r, c.g, c.b, c.a}; }

// Keeps position, rotation and scale only; a shear in the matrix has no place in a Transform and
// is lost.
Transform decompose(const aiMatrix4x4& m) {
    aiVector3D scale, position;
    aiQuaternion rotation;
    m.Decompose(scale, rotation, position);
    return {vec(position), {rotation.w, rotation.x, rotation.y, rotation.z}, vec(scale)};
}

// Multiplies each ancestor on the left up to and including the scene's root, so the result takes
// the node's own space to the scene's.
aiMatrix4x4 globalTransform(const aiNode* node) {
    aiMatrix4x4 m = node->mTransformation;
    for (const aiNode* p = node->mParent; p; p = p->mParent) m = p->mTransformation * m;
    return m;
}

// The node that draws each mesh first, for the meshes that no bone moves.
void meshNodes(const aiNode* node, std::vector<const aiNode*>& out) {
    // `out` must already hold one null entry per mesh: its size bounds the indices, and an entry
    // once set is kept. A mesh drawn by several nodes is therefore placed by the first one in
    // pre-order.
    for (unsigned i = 0; i < node->mNumMeshes; ++i)
        if (node->mMeshes[i] < out.size() && !out[node->mMeshes[i]]) out[node->mMeshes[i]] = node;
    for (unsigned i = 0; i < node->mNumChildren; ++i) meshNodes(node->mChildren[i], out);
}

// bones and nodes run in parallel, a bone's number being its place in both. The index goes by the
// file's node names, which can differ from the bones' own names.
struct SkeletonBuild {
    std::vector<ImportedBone> bones;
    std::vector<const aiNode*> nodes;
    std::map<std::string, int> index;
};

// Every node a mesh bone names and every ancestor of one below the scene's root becomes a bone,
// numbered in pre-order. The bind pose comes from the meshes' offset matrices.
bool buildSkeleton(const aiScene* scene, ImportedModel& model, SkeletonBuild& build, std::string& error) {
    // Several meshes may name the same bone; emplace keeps the first offset matrix and ignores the
    // later ones.
    std::map<std::string, aiMatrix4x4> offsets;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        for (unsigned b = 0; b < scene->mMeshes[m]->mNumBones; ++b)
            offsets.emplace(scene->mMeshes[m]->mBones[b]->mName.C_Str(), scene->mMeshes[m]->mBones[b]->mOffsetMatrix);
    if (offsets.empty()) return true;

    std::set<const aiNode*> needed;
    for (const auto& [name, offset] : offsets) {
        const aiNode* node = scene->mRootNode->FindNode(name.c_str());
        if (!node) continue;
        // The climb stops below the scene's root, which becomes a bone only when a mesh bone names
        // it. A name without a node gets no bone, and readGroup skips its weights.
        for (const aiNode* n = node; n && (n != scene->mRootNode || offsets.count(n->mName.C_Str())); n = n->mParent)
            needed.insert(n);
    }
    std::map<const aiNode*, aiMatrix4x4> bindGlobal;
    std::function<void(const aiNode*, int)> visit = [&](const aiNode* node, int parent) {
        // A node that is no bone hands its parent's number on to its children; -1 means there is
        // no bone above.
        int self = parent;
        if (needed.count(node)) {
            auto offset = offsets.find(node->mName.C_Str());
            // An offset matrix takes mesh space to bone space, so its inverse is the bone's global
            // bind pose; a bone that is only an ancestor has none and uses its node's transform.
            // Inverse() changes the matrix it is called on, hence the copy.
            aiMatrix4x4 global = offset != offsets.end() ? aiMatrix4x4(offset->second).Inverse() : globalTransform(node);
            bindGlobal[node] = global;
            aiMatrix4x4 local = global;
            // The bind pose is stored relative to the parent bone: with the parent at x = 2 and
            // this bone at x = 5, both unturned and unscaled, the local x is 3. Pre-order makes
            // sure the parent's global is already there.
            if (parent >= 0) local = aiMatrix4x4(bindGlobal[build.nodes[parent]]).Inverse() * global;
            self = static_cast<int>(build.bones.size());
            std::string name = node->mName.C_Str();
            if (name.empty() || build.index.count(name)) name = "bone" + std::to_string(self);
            build.bones.push_back({name, parent, decompose(local)});
            build.nodes.push_back(node);
            // Weights and animation channels refer to the file's node name, so that is the key
            // even when the bone was given a made-up name.
            build.index[node->mName.C_Str()] = self;
        }
        for (unsigned i = 0; i < node->mNumChildren; ++i) visit(node->mChildren[i], self);
    };
    visit(scene->mRootNode, -1);
    // Counted after the walk, so bones that are there only as ancestors use up the limit too.
    if (static_cast<int>(build.bones.size()) > kMaxBones) {
        error = "The model has " + std::to_string(build.bones.size()) + " bones; at most " +
                std::to_string(kMaxBones) + " are drawn, so it was not loaded.";
        return false;
    }
    model.bones = build.bones;
    return true;
}

// Vertices count as equal only when their bytes are: even 0.0 and -0.0 stay apart, and nothing
// nearly equal is merged.
struct VertexKey {
    std::string bytes;
    bool operator==(const VertexKey&) const = default;
};
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const { return std::hash<std::string>()(k.bytes); }
};

// Adds the fields one by one, since the weights are a list whose contents lie outside the vertex
// itself. The weights must be sorted by bone first, or the same weights in another order would
// give another key.
VertexKey keyOf(const ImportedVertex& v) {
    VertexKey k;
    auto put = [&](const void* p, size_t n) { k.bytes.append(static_cast<const char*>(p), n); };
    put(&v.position, sizeof v.position);
    put(&v.normal, sizeof v.normal);
    put(&v.u, sizeof v.u);
    put(&v.v, sizeof v.v);
    for (const BoneWeight& w : v.weights) {
        put(&w.bone, sizeof w.bone);
        put(&w.weight, sizeof w.weight);
    }
    return k;
}

ImportedGroup readGroup(const aiMesh* mesh, const aiNode* node, const SkeletonBuild& skeleton) {
    std::vector<ImportedVertex> vertices(mesh->mNumVertices);
    bool skinned = mesh->mNumBones > 0;
    // A skinned mesh stays in its own space, as the bones' bind poses place it; a mesh without
    // bones has its node's transform worked into its vertices. importPositions follows the same
    // rule.
    aiMatrix4x4 place = skinned || !node ? aiMatrix4x4() : globalTransform(node);
    // The 3x3 part leaves out the translation, which must not move a direction; Normalize below
    // brings the length back to 1 after any scaling.
    aiMatrix3x3 turn(place);
    for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
        ImportedVertex& v = vertices[i];
        v.position = vec(place * mesh->mVertices[i]);
        if (mesh->mNormals) {
            aiVector3D n = turn * mesh->mNormals[i];
            v.normal = vec(n.Normalize());
        }
        if (mesh->mTextureCoords[0]) {
            v.u = mesh->mTextureCoords[0][i].x;
            v.v = mesh->mTextureCoords[0][i].y;
        }
    }
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        const aiBone* bone = mesh->mBones[b];
        auto found = skeleton.index.find(bone->mName.C_Str());
        if (found == skeleton.index.end()) continue;
        for (unsigned w = 0; w < bone->mNumWeights; ++w) {
            const aiVertexWeight& vw = bone->mWeights[w];
            // Zero weights are left out so that they neither take up room nor make otherwise equal
            // vertices differ.
            if (vw.mVertexId < vertices.size() && vw.mWeight > 0)
                vertices[vw.mVertexId].weights.push_back({found->second, vw.mWeight});
        }
    }
    ImportedGroup group;
    group.material = static_cast<int>(mesh->mMaterialIndex);
    group.fileVertexCount = mesh->mNumVertices;
    // Merges equal vertices while remembering where they came from. If file vertices 0 and 2 are
    // equal and 1 differs, two vertices are kept, fileVertex is 0, 1 and mergedIndex is 0, 1, 0. A
    // morph later moves a merged vertex by the offset of the first file vertex behind it.
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> merged;
    std::vector<uint32_t> mergedIndex(vertices.size());
    for (uint32_t i = 0; i < vertices.size(); ++i) {
        std::sort(vertices[i].weights.begin(), vertices[i].weights.end(),
                  [](const BoneWeight& a, const BoneWeight& b) { return a.bone < b.bone; });
        auto [it, added] = merged.emplace(keyOf(vertices[i]), static_cast<uint32_t>(group.vertices.size()));
        if (added) {
            group.vertices.push_back(vertices[i]);
            group.fileVertex.push_back(i);
        }
        mergedIndex[i] = it->second;
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3) continue;  // points and lines are not drawn
        bool inside = true;
        // All three corners are checked before one is added, so a bad face is dropped whole and
        // the indices stay in threes.
        for (unsigned k = 0; k < 3; ++k) inside = inside && face.mIndices[k] < vertices.size();
        if (!inside) continue;
        for (unsigned k = 0; k < 3; ++k) group.indices.push_back(mergedIndex[face.mIndices[k]]);
    }
    return group;
}

// A property the file does not give keeps ImportedMaterial's default. The picture's name is kept
// as the file writes it, folders included.
ImportedMaterial readMaterial(const aiMaterial* m) {
    ImportedMaterial out;
    aiColor4D c;
    if (m->Get(AI_MATKEY_COLOR_AMBIENT, c) == AI_SUCCESS) out.ambient = rgba(c);
    if (m->Get(AI_MATKEY_COLOR_DIFFUSE, c) == AI_SUCCESS) out.diffuse = rgba(c);
    if (m->Get(AI_MATKEY_COLOR_SPECULAR, c) == AI_SUCCESS) out.specular = rgba(c);
    if (m->Get(AI_MATKEY_COLOR_EMISSIVE, c) == AI_SUCCESS) out.emissive = rgba(c);
    float power = 0;
    if (m->Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS) out.power = power;
    aiString texture;
    if (m->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) out.texture = texture.C_Str();
    return out;
}

template <typename Key, typename Value, typename Lerp>
Value sampleKeys(const Key* keys, unsigned count, double time, Value fallback, Lerp lerp) {
    if (count == 0) return fallback;
    if (time <= keys[0].mTime) return keys[0].mValue;
    for (unsigned i = 1; i < count; ++i) {
        if (time <= keys[i].mTime) {
            double span = keys[i].mTime - keys[i - 1].mTime;
            float t = span > 0 ? static_cast<float>((time - keys[i - 1].mTime) / span) : 1.0f;
            return lerp(keys[i - 1].mValue, keys[i].mValue, t);
        }
    }
    return keys[count - 1].mValue;
}

// Dividing the conjugate by the squared length also inverts a quaternion that is not of length 1:
// for w = 2 alone, n is 4 and the result 0.5. A zero quaternion has no inverse and must not come
// here.
Quaternion inverseOf(const Quaternion& q) {
    double n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    Quaternion c = conjugate(q);
    return {c.w / n, c.x / n, c.y / n, c.z / n};
}

BoneTrack readTrack(const aiNodeAnim* channel, int bone, const ImportedBone& info, const aiNode* node,
                    bool isRoot) {
    // Position, rotation and scale may have keys at different times, while a track has whole
    // transforms. Each time found in any list therefore gets a key: positions at 0 and 10 with
    // rotations at 0, 5 and 10 give three keys, the position at 5 being sampled halfway.
    std::set<double> times;
    for (unsigned i = 0; i < channel->mNumPositionKeys; ++i) times.insert(channel->mPositionKeys[i].mTime);
    for (unsigned i = 0; i < channel->mNumRotationKeys; ++i) times.insert(channel->mRotationKeys[i].mTime);
    for (unsigned i = 0; i < channel->mNumScalingKeys; ++i) times.insert(channel->mScalingKeys[i].mTime);
    aiVector3D restPosition, restScale;
    aiQuaternion restRotation;
    // The node's own transform stands in for a kind of key the channel lacks.
    node->mTransformation.Decompose(restScale, restRotation, restPosition);
    // A root bone's bind pose holds the transforms of the nodes above it; so must its keys.
    aiMatrix4x4 above = isRoot && node->mParent ? globalTransform(node->mParent) : aiMatrix4x4();
    auto lerpVec = [](const aiVector3D& a, const aiVector3D& b, float t) { return a + (b - a) * t; };
    auto slerp = [](const aiQuaternion& a, const aiQuaternion& b, float t) {
        aiQuaternion out;
        aiQuaternion::Interpolate(out, a, b, t);
        return out.Normalize();
    };
    BoneTrack track{bone, {}};
    Quaternion bindInverse = inverseOf(info.bind.rotation);
    for (double time : times) {
        aiVector3D p = sampleKeys(channel->mPositionKeys, channel->mNumPositionKeys, time, restPosition, lerpVec);
        aiQuaternion r = sampleKeys(channel->mRotationKeys, channel->mNumRotationKeys, time, restRotation, slerp);
        aiVector3D s = sampleKeys(channel->mScalingKeys, channel->mNumScalingKeys, time, restScale, lerpVec);
        Transform local = decompose(above * aiMatrix4x4(s, r, p));
        Transform delta;
        // Keys are stored as the change from the bind pose: a bind x of 3 and a sampled x of 5
        // give 2.
        delta.position = {local.position.x - info.bind.position.x, local.position.y - info.bind.position.y,
                          local.position.z - info.bind.position.z};
        // The bind's inverse goes on the left, so bind rotation * delta gives the sampled rotation
        // back; the other order would turn about the wrong axes.
        delta.rotation = bindInverse * local.rotation;
        // Scale is kept as a factor: 3 over a bind scale of 2 gives 1.5. A bind scale of 0 allows
        // no ratio and counts as unchanged.
        auto ratio = [](float a, float b) { return b != 0 ? a / b : 1.0f; };
        delta.scale = {ratio(local.scale.x, info.bind.scale.x), ratio(local.scale.y, info.bind.scale.y),
                       ratio(local.scale.z, info.bind.scale.z)};
        track.keys.push_back({time, delta});
    }
    return track;
}

void readAnimations(const aiScene* scene, ImportedModel& model, const SkeletonBuild& skeleton) {
    for (unsigned a = 0; a < scene->mNumAnimations; ++a) {
        const aiAnimation* anim = scene->mAnimations[a];
        ImportedAnimation out;
        out.name = anim->mName.length ? anim->mName.C_Str() : "animation" + std::to_string(a);
        // A file that gives no rate is taken to run at 25 ticks a second. The length and the key
        // times stay in ticks.
        out.ticksPerSecond = anim->mTicksPerSecond > 0 ? anim->mTicksPerSecond : 25.0;
        out.lengthTicks = anim->mDuration;
        for (unsigned c = 0; c < anim->mNumChannels; ++c) {
            auto found = skeleton.index.find(anim->mChannels[c]->mNodeName.C_Str());
            if (found == skeleton.index.end()) continue;  // moves a node that is no bone
            int bone = found->second;
            // model.bones is a copy of the skeleton's list, so one number serves for both the bone
            // and its node.
            out.tracks.push_back(readTrack(anim->mChannels[c], bone, model.bones[bone], skeleton.nodes[bone],
                                           model.bones[bone].parent < 0));
        }
        model.animations.push_back(std::move(out));
    }
}

// Boxes the vertices as imported, before any animation moves them. The box starts at the first
// vertex rather than at zero, so x values of 5 and 7 give 5 to 7, not 0 to 7; without vertices the
// bounds stay as they were.
void measureBounds(ImportedModel& model) {
    bool first = true;
    for (const ImportedGroup& g : model.groups)
        for (const ImportedVertex& v : g.vertices) {
            if (first) {
                model.bounds = {v.position, v.position};
                first = false;
            }
            Vec3& lo = model.bounds.minimum;
            Vec3& hi = model.bounds.maximum;
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
}

}  // namespace

// Goes by the bones' final names, made-up ones included; -1 when none matches.
int ImportedModel::boneIndex(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

std::optional<ImportedModel> importModel(const std::string& path, std::string& error) {
    Assimp::Importer importer;
    const aiScene* scene = readScene(importer, path, error);
    if (!scene) return std::nullopt;
    ImportedModel model;
    SkeletonBuild skeleton;
    if (!buildSkeleton(scene, model, skeleton, error)) {
        error = "The model file \"" + std::filesystem::path(path).filename().string() + "\" was skipped: " + error;
        return std::nullopt;
    }
    std::vector<const aiNode*> nodes(scene->mNumMeshes, nullptr);
    meshNodes(scene->mRootNode, nodes);
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) model.groups.push_back(readGroup(scene->mMeshes[m], nodes[m], skeleton));
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) model.materials.push_back(readMaterial(scene->mMaterials[m]));
    // Leaves at least one material, with default values, for groups to refer to.
    if (model.materials.empty()) model.materials.emplace_back();
    // Animations without bones are no failure: the model still loads, and only a note tells of
    // them.
    if (model.bones.empty() && scene->mNumAnimations > 0)
        model.notes.push_back("The model file \"" + path + "\" has animations but no skeleton; they were skipped.");
    else
        readAnimations(scene, model, skeleton);
    measureBounds(model);
    return model;
}

// A model may name its picture by a path from another machine, so only the last part is kept and
// looked up in the model's own folder: "C:\art\skin.png" becomes "skin.png". A name without a
// slash passes whole, as npos + 1 is 0.
std::string modelPictureFile(const std::string& modelFile, std::string named) {
    std::replace(named.begin(), named.end(), '\\', '/');
    if (named.empty()) return {};
    const std::string folder = modelFile.substr(0, modelFile.find_last_of('/'));
    return fileIn(folder, named.substr(named.find_last_of('/') + 1));
}

std::optional<FilePositions> importPositions(const std::string& path, std::string& error) {
    Assimp::Importer importer;
    const aiScene* scene = readScene(importer, path, error);
    if (!scene) return std::nullopt;
    std::vector<const aiNode*> nodes(scene->mNumMeshes, nullptr);
    meshNodes(scene->mRootNode, nodes);
    FilePositions out;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        // Must match the placement in readGroup. Positions stay unmerged and in file order,
        // because fileVertex indexes them that way.
        aiMatrix4x4 place = mesh->mNumBones > 0 || !nodes[m] ? aiMatrix4x4() : globalTransform(nodes[m]);
        std::vector<Vec3> positions;
        positions.reserve(mesh->mNumVertices);
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) positions.push_back(vec(place * mesh->mVertices[i]));
        out.groups.push_back(std::move(positions));
    }
    return out;
}

std::optional<std::vector<std::vector<Vec3>>> morphOffsets(const ImportedModel& base, const FilePositions& reference,
                                                            const FilePositions& target, std::string& error) {
    // Only the group count and each group's vertex count are compared; that the vertices also come
    // in the same order is taken for granted.
    auto fits = [&](const FilePositions& f) {
        if (f.groups.size() != base.groups.size()) return false;
        for (size_t g = 0; g < f.groups.size(); ++g)
            if (f.groups[g].size() != base.groups[g].fileVertexCount) return false;
        return true;
    };
    if (!fits(reference) || !fits(target)) {
        error = "its vertex layout differs from the base model's";
        return std::nullopt;
    }
    std::vector<std::vector<Vec3>> offsets(base.groups.size());
    // Gives one offset per merged vertex, in the order of group.vertices. It is measured from the
    // reference file, not from the base model, so a reference x of 1 and a target x of 1.5 give
    // 0.5 wherever the base has that vertex.
    for (size_t g = 0; g < base.groups.size(); ++g)
        for (uint32_t fileVertex : base.groups[g].fileVertex) {
            const Vec3& r = reference.groups[g][fileVertex];
            const Vec3& t = target.groups[g][fileVertex];
            offsets[g].push_back({t.x - r.x, t.y - r.y, t.z - r.z});
        }
    return offsets;
}

// Applies the parent's scale to the child's position, then its rotation, then its position. An
// unturned parent at x = 10 with scale 2 puts a child at x = 3 at 16.
Transform combine(const Transform& parent, const Transform& child) {
    Vec3 scaled{child.position.x * parent.scale.x, child.position.y * parent.scale.y, child.position.z * parent.scale.z};
    Vec3 turned = rotate(parent.rotation, scaled);
    return {{parent.position.x + turned.x, parent.position.y + turned.y, parent.position.z + turned.z},
            parent.rotation * child.rotation,
            {parent.scale.x * child.scale.x, parent.scale.y * child.scale.y, parent.scale.z * child.scale.z}};
}

Transform boneModelTransform(const ImportedModel& model, int bone) {
    if (bone < 0 || bone >= static_cast<int>(model.bones.size())) return {};
    Transform t = model.bones[bone].bind;
    // Works up from the bone to its root, so each parent is applied on the outside of what lies
    // below it. The walk ends because buildSkeleton numbers a parent before its children and gives
    // a root -1.
    for (int p = model.bones[bone].parent; p >= 0; p = model.bones[p].parent) t = combine(model.bones[p].bind, t);
    return t;
}

}  // namespace zv::three_d
