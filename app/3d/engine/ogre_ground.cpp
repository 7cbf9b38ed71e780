/*
 * Draws a landscape as one OGRE renderable whose triangles get coarser with distance. Building a
 * ground sets up its material, then turns the height field into tiles that share one vertex
 * buffer, written once and left alone. The index list starts empty: when OGRE announces a camera,
 * each tile picks a level from its distance and height errors, and the tiles' index lists are
 * joined again if a level changed. Levels and index buffer belong to the ground, not to a camera,
 * so viewports that see it from different places rewrite them in turn. The ground lives in
 * renderer coordinates under a node that is never moved, which the distance sums rely on.
 */
#include "3d/engine/ogre_ground.h"

#include <OGRE/Ogre.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "3d/engine/coordinates.h"
#include "3d/engine/ground_tiles.h"

namespace zv::three_d {

namespace {

const char* const kGroundGroup = Ogre::RGN_DEFAULT;

Ogre::Vector3 groundVector(const Vec3& v) { return {v.x, v.y, v.z}; }

// The whole ground in one draw: every tile's vertices in one buffer, and one index list joining
// each tile's triangles at the step its distance asks for, in tile order. A draw call costs the
// software renderer's drawing thread far more than a tile's few triangles, and hundreds of tiles
// drawn one by one took about a tenth of the room's frame. The list is written again only when a
// tile's step changes.
class GroundBatch final : public Ogre::SimpleRenderable {
public:
    GroundBatch(const std::string& name, const HeightField& field, const LandscapePlacement& place)
        : Ogre::SimpleRenderable(name) {
        mBox.setNull();
        std::vector<float> data;
        for (const GroundTileSpan& span : groundTiles(field.samples())) {
            Tile tile;
            tile.quads = span.quads;
            // Taken before appendVertices lengthens the data, so it numbers the tile's own first
            // vertex.
            tile.firstVertex = static_cast<uint32_t>(data.size() / kFloats);
            // Errors come in greys; the height scale turns them into world units, and its sign
            // must not make them negative.
            for (float grey : groundStepErrors(field, span)) tile.errors.push_back(grey * std::abs(place.scale.y));
            tile.box = appendVertices(data, field, place, span);
            mBox.merge(tile.box);
            // Tiles with equally long sides share their lists. List i holds step 2^i: a side of 16
            // gets five lists, for steps 1, 2, 4, 8 and 16.
            if (!stepIndices_.count(tile.quads))
                for (int step = 1; step <= tile.quads; step *= 2)
                    stepIndices_[tile.quads].push_back(groundTileIndices(tile.quads, step));
            tiles_.push_back(std::move(tile));
        }
        vertices_ = std::make_unique<Ogre::VertexData>();
        vertices_->vertexStart = 0;
        vertices_->vertexCount = data.size() / kFloats;
        Ogre::VertexDeclaration* declaration = vertices_->vertexDeclaration;
        // The byte offsets follow the order in which appendVertices writes its floats: three for
        // position, three for normal, two for the picture, 32 bytes a vertex. Change both
        // together, with kFloats.
        declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        declaration->addElement(0, 24, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        if (!data.empty()) {
            auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
                kFloats * sizeof(float), vertices_->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
            buffer->writeData(0, data.size() * sizeof(float), data.data(), true);
            vertices_->vertexBufferBinding->setBinding(0, buffer);
        }
        indices_ = std::make_unique<Ogre::IndexData>();
        indices_->indexStart = 0;
        // Zero also means that no list was written yet. Tiles start at level 0, so without this
        // mark a first camera choosing level 0 everywhere would see no change and nothing would be
        // drawn.
        indices_->indexCount = 0;
        mRenderOp.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        mRenderOp.useIndexes = true;
        // The render operation keeps bare pointers, so both structures must live as long as the
        // batch.
        mRenderOp.vertexData = vertices_.get();
        mRenderOp.indexData = indices_.get();
    }

    int tileCount() const { return static_cast<int>(tiles_.size()); }

    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override {
        return (mBox.getCenter() - camera->getDerivedPosition()).squaredLength();
    }
    Ogre::Real getBoundingRadius() const override { return mBox.getHalfSize().length(); }

    void _notifyCurrentCamera(Ogre::Camera* camera) override {
        Ogre::SimpleRenderable::_notifyCurrentCamera(camera);
        const Ogre::Camera* lod = camera->getLodCamera();
        const Ogre::Viewport* viewport = camera->getViewport();
        const float height = viewport ? static_cast<float>(viewport->getActualHeight()) : 1024.0f;
        // Pixels covered by one world unit at distance one: a viewport 1000 pixels high with a 90
        // degree view gives 1000 / (2 * 1) = 500, so a unit 100 away covers about 5.
        const float pixelsPerUnit = height / (2 * std::tan(lod->getFOVy().valueRadians() / 2));
        bool changed = indices_->indexCount == 0;
        for (Tile& tile : tiles_) {
            const float radius = tile.box.getHalfSize().length();
            // Measured to the sphere round the tile's box, not to its centre: 50 away with radius
            // 20 counts as 30, and a camera inside the sphere counts as 0.
            const float distance = std::max(0.0f, (tile.box.getCenter() - lod->getDerivedPosition()).length() - radius);
            const int step = groundTileStep(distance, tile.errors, pixelsPerUnit);
            const std::vector<std::vector<uint32_t>>& steps = stepIndices_[tile.quads];
            // Finds the last list whose step does not exceed the one asked for: step 4 gives level
            // 2. A step beyond the tile's coarsest list stops at that list.
            size_t level = 0;
            while ((1 << (level + 1)) <= step && level + 1 < steps.size()) ++level;
            // Compared before the next line overwrites the old level.
            changed = changed || level != tile.level;
            tile.level = level;
        }
        if (changed) writeIndices();
    }

private:
    static constexpr size_t kFloats = 8;  // position, normal, picture place

    // The box is in renderer coordinates and includes the skirts. The level is a place in the
    // tile's lists, not the step itself: level 3 draws step 8.
    struct Tile {
        int quads = 1;
        uint32_t firstVertex = 0;
        Ogre::AxisAlignedBox box;
        std::vector<float> errors;  // in world units, a step each
        size_t level = 0;           // of the step drawn: 1, 2, 4 ... samples
    };

    // Appends a tile's vertices (as groundGridVertex and groundSkirtVertex number them) and
    // answers the box round them.
    static Ogre::AxisAlignedBox appendVertices(std::vector<float>& data, const HeightField& field,
                                               const LandscapePlacement& place, const GroundTileSpan& span) {
        const int n = field.samples();
        const int quads = span.quads;
        const size_t first = data.size();
        // Room for the whole tile is made first, because the vertices below are written by number
        // and not appended one after another.
        data.resize(first + static_cast<size_t>(groundTileVertexCount(quads)) * kFloats, 0.0f);
        // The tile's range of greys sets the skirt's depth: greys from 100 to 140 at a height
        // scale of 0.5 hang it 20.01 units down.
        float low = field.grey(span.column, span.row), high = low;
        for (int row = 0; row <= quads; ++row)
            for (int column = 0; column <= quads; ++column) {
                const float grey = field.grey(span.column + column, span.row + row);
                low = std::min(low, grey);
                high = std::max(high, grey);
            }
        // Deep enough to fill the gap beside any coarser step of a neighbour.
        const float skirt = (high - low) * std::abs(place.scale.y) + 0.01f;
        Ogre::AxisAlignedBox box;
        box.setNull();
        // Writes one vertex from its place within the tile. The drop is taken off in world units,
        // after the height scale and before the change to renderer coordinates.
        auto write = [&](int vertex, int column, int row, float drop) {
            const int c = span.column + column, r = span.row + row;
            // Counted over the whole field, so one picture spans all tiles: with 257 samples,
            // column 128 lies at 0.5 and column 256 at 1.
            const float u = static_cast<float>(c) / static_cast<float>(n - 1);
            const float v = static_cast<float>(r) / static_cast<float>(n - 1);
            const Vec3 at{place.corner.x + u * place.width(), place.corner.y + field.grey(c, r) * place.scale.y - drop,
                          place.corner.z + v * place.depth()};
            const Ogre::Vector3 position = groundVector(toRendererPosition(at));
            // The normal goes through the conversion meant for positions, which is right only
            // while that conversion adds no offset.
            const Ogre::Vector3 normal = groundVector(toRendererPosition(groundNormal(field, place, c, r)));
            float* out = &data[first + static_cast<size_t>(vertex) * kFloats];
            out[0] = position.x, out[1] = position.y, out[2] = position.z;
            out[3] = normal.x, out[4] = normal.y, out[5] = normal.z;
            // The picture's first row lies at the least z.
            out[6] = u, out[7] = v;
            box.merge(position);
        };
        for (int row = 0; row <= quads; ++row)
            for (int column = 0; column <= quads; ++column) write(groundGridVertex(quads, column, row), column, row, 0);
        // Sides 0 and 1 are the first and last row, 2 and 3 the first and last column. Skirt
        // vertices repeat the edge's normal and picture place, so the skirt is lit and coloured
        // like the edge above it. A tile of 4 quads writes 25 grid vertices and 20 skirt vertices.
        for (int along = 0; along <= quads; ++along) {
            write(groundSkirtVertex(quads, 0, along), along, 0, skirt);
            write(groundSkirtVertex(quads, 1, along), along, quads, skirt);
            write(groundSkirtVertex(quads, 2, along), 0, along, skirt);
            write(groundSkirtVertex(quads, 3, along), quads, along, skirt);
        }
        return box;
    }

    // The shared lists count from each tile's own first vertex, so firstVertex is added here:
    // index 7 of a tile starting at vertex 45 becomes 52.
    void writeIndices() {
        std::vector<uint32_t> joined;
        for (const Tile& tile : tiles_)
            for (uint32_t index : stepIndices_[tile.quads][tile.level]) joined.push_back(tile.firstVertex + index);
        if (joined.empty()) return;
        Ogre::HardwareIndexBufferSharedPtr& buffer = indices_->indexBuffer;
        // The buffer is replaced only when too small. A shorter list leaves old indices behind its
        // end, which indexCount keeps from being drawn.
        if (!buffer || buffer->getNumIndexes() < joined.size())
            buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
                Ogre::HardwareIndexBuffer::IT_32BIT, joined.size(), Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
        // The last argument discards the old contents, so the write need not wait for draws still
        // using them.
        buffer->writeData(0, joined.size() * sizeof(uint32_t), joined.data(), true);
        indices_->indexCount = joined.size();
    }

    std::vector<Tile> tiles_;
    std::map<int, std::vector<std::vector<uint32_t>>> stepIndices_;  // a tile side's triangles at each step
    std::unique_ptr<Ogre::VertexData> vertices_;
    std::unique_ptr<Ogre::IndexData> indices_;
};

}  // namespace

// The batch is owned here; the node belongs to the scene manager, which must outlive the ground.
struct OgreGround::Parts {
    Ogre::SceneManager* scene = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::MaterialPtr material;
    std::unique_ptr<GroundBatch> batch;
};

OgreGround::OgreGround(Ogre::SceneManager& scene, const std::string& name, const HeightField& field,
                       const LandscapePlacement& place)
    : parts_(std::make_unique<Parts>()) {
    parts_->scene = &scene;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // OGRE refuses a second material of the same name in a group, so a leftover one is removed
    // first. Two living grounds must therefore not share a name.
    if (Ogre::MaterialPtr old = materials.getByName(name, kGroundGroup)) materials.remove(old);
    parts_->material = materials.create(name, kGroundGroup);
    Ogre::Pass* pass = parts_->material->getTechnique(0)->getPass(0);
    // White ambient and diffuse with black specular leave the shade to the lights and the picture,
    // without highlights.
    pass->setLightingEnabled(true);
    pass->setAmbient(Ogre::ColourValue::White);
    pass->setDiffuse(Ogre::ColourValue::White);
    pass->setSpecular(Ogre::ColourValue::Black);
    // Skirts are seen from either side.
    pass->setCullingMode(Ogre::CULL_NONE);
    parts_->material->load();
    parts_->node = scene.getRootSceneNode()->createChildSceneNode();
    parts_->batch = std::make_unique<GroundBatch>(name + "/tiles", field, place);
    parts_->batch->setMaterial(parts_->material);
    parts_->batch->setCastShadows(false);
    parts_->node->attachObject(parts_->batch.get());
}

OgreGround::~OgreGround() {
    // The node holds a bare pointer to the batch, so it lets go and is destroyed before the batch
    // is freed.
    parts_->node->detachAllObjects();
    parts_->scene->destroySceneNode(parts_->node);
    parts_->batch.reset();
    Ogre::MaterialManager::getSingleton().remove(parts_->material);
}

// Replaces any earlier picture; a null one leaves the ground plain white under the lights.
void OgreGround::setPicture(const Ogre::TexturePtr& picture) {
    Ogre::Pass* pass = parts_->material->getTechnique(0)->getPass(0);
    pass->removeAllTextureUnitStates();
    if (picture) {
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setTexture(picture);
        // Picture places reach exactly 0 and 1 at the ground's border, where wrapping would blend
        // in colours from the opposite edge.
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    }
    parts_->material->load();
}

void OgreGround::setVisible(bool visible) { parts_->node->setVisible(visible); }

int OgreGround::tileCount() const { return parts_->batch->tileCount(); }

}  // namespace zv::three_d
