#include "3d/engine/ogre_ground.h"

#include <OGRE/Ogre.h>

#include <algorithm>
#include <cmath>

#include "3d/engine/coordinates.h"
#include "3d/engine/ground_tiles.h"

namespace zv::three_d {

namespace {

const char* const kGroup = Ogre::RGN_DEFAULT;
static_assert((kGroundTileQuads + 1) * (kGroundTileQuads + 5) <= 0x10000, "a tile's vertices take 16-bit indices");

Ogre::Vector3 ogreVector(const Vec3& v) { return {v.x, v.y, v.z}; }

// One tile: its vertices once, and its triangles at every step from 1 up to the whole tile.
class GroundTile final : public Ogre::SimpleRenderable {
public:
    GroundTile(const std::string& name, const HeightField& field, const LandscapePlacement& place,
               const GroundTileSpan& span)
        : Ogre::SimpleRenderable(name), quads_(span.quads) {
        for (float grey : groundStepErrors(field, span)) errors_.push_back(grey * std::abs(place.scale.y));
        buildVertices(field, place, span);
        for (int step = 1; step <= quads_; step *= 2) steps_.push_back(indexData(groundTileIndices(quads_, step)));
        mRenderOp.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        mRenderOp.useIndexes = true;
        mRenderOp.vertexData = vertices_.get();
        mRenderOp.indexData = steps_.front().get();
    }

    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override {
        return (mBox.getCenter() - camera->getDerivedPosition()).squaredLength();
    }
    Ogre::Real getBoundingRadius() const override { return mBox.getHalfSize().length(); }

    void _notifyCurrentCamera(Ogre::Camera* camera) override {
        Ogre::SimpleRenderable::_notifyCurrentCamera(camera);
        const Ogre::Camera* lod = camera->getLodCamera();
        const float distance =
            std::max(0.0f, (mBox.getCenter() - lod->getDerivedPosition()).length() - getBoundingRadius());
        const Ogre::Viewport* viewport = camera->getViewport();
        const float height = viewport ? static_cast<float>(viewport->getActualHeight()) : 1024.0f;
        const float pixelsPerUnit = height / (2 * std::tan(lod->getFOVy().valueRadians() / 2));
        const int step = groundTileStep(distance, errors_, pixelsPerUnit);
        size_t level = 0;
        while ((1 << (level + 1)) <= step && level + 1 < steps_.size()) ++level;
        mRenderOp.indexData = steps_[level].get();
    }

private:
    void buildVertices(const HeightField& field, const LandscapePlacement& place, const GroundTileSpan& span) {
        const int n = field.samples();
        const int count = groundTileVertexCount(quads_);
        std::vector<float> data(static_cast<size_t>(count) * 8, 0.0f);
        float low = field.grey(span.column, span.row), high = low;
        for (int row = 0; row <= quads_; ++row)
            for (int column = 0; column <= quads_; ++column) {
                const float grey = field.grey(span.column + column, span.row + row);
                low = std::min(low, grey);
                high = std::max(high, grey);
            }
        // Deep enough to fill the gap beside any coarser step of a neighbour.
        const float skirt = (high - low) * std::abs(place.scale.y) + 0.01f;
        auto write = [&](int vertex, int column, int row, float drop) {
            const int c = span.column + column, r = span.row + row;
            const float u = static_cast<float>(c) / static_cast<float>(n - 1);
            const float v = static_cast<float>(r) / static_cast<float>(n - 1);
            const Vec3 at{place.corner.x + u * place.width(), place.corner.y + field.grey(c, r) * place.scale.y - drop,
                          place.corner.z + v * place.depth()};
            const Ogre::Vector3 position = ogreVector(toRendererPosition(at));
            const Ogre::Vector3 normal = ogreVector(toRendererPosition(groundNormal(field, place, c, r)));
            float* out = &data[static_cast<size_t>(vertex) * 8];
            out[0] = position.x, out[1] = position.y, out[2] = position.z;
            out[3] = normal.x, out[4] = normal.y, out[5] = normal.z;
            // The picture's first row lies at the least z.
            out[6] = u, out[7] = v;
            mBox.merge(position);
        };
        mBox.setNull();
        for (int row = 0; row <= quads_; ++row)
            for (int column = 0; column <= quads_; ++column) write(groundGridVertex(quads_, column, row), column, row, 0);
        for (int along = 0; along <= quads_; ++along) {
            write(groundSkirtVertex(quads_, 0, along), along, 0, skirt);
            write(groundSkirtVertex(quads_, 1, along), along, quads_, skirt);
            write(groundSkirtVertex(quads_, 2, along), 0, along, skirt);
            write(groundSkirtVertex(quads_, 3, along), quads_, along, skirt);
        }
        vertices_ = std::make_unique<Ogre::VertexData>();
        vertices_->vertexStart = 0;
        vertices_->vertexCount = static_cast<size_t>(count);
        Ogre::VertexDeclaration* declaration = vertices_->vertexDeclaration;
        declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        declaration->addElement(0, 24, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            8 * sizeof(float), static_cast<size_t>(count), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        buffer->writeData(0, data.size() * sizeof(float), data.data(), true);
        vertices_->vertexBufferBinding->setBinding(0, buffer);
    }

    static std::unique_ptr<Ogre::IndexData> indexData(const std::vector<uint32_t>& indices) {
        std::vector<uint16_t> shorts(indices.begin(), indices.end());
        auto out = std::make_unique<Ogre::IndexData>();
        out->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, shorts.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        out->indexBuffer->writeData(0, shorts.size() * sizeof(uint16_t), shorts.data(), true);
        out->indexStart = 0;
        out->indexCount = shorts.size();
        return out;
    }

    int quads_ = 1;
    std::vector<float> errors_;  // in world units, a step each
    std::unique_ptr<Ogre::VertexData> vertices_;
    std::vector<std::unique_ptr<Ogre::IndexData>> steps_;
};

}  // namespace

struct OgreGround::Parts {
    Ogre::SceneManager* scene = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::MaterialPtr material;
    std::vector<std::unique_ptr<GroundTile>> tiles;
};

OgreGround::OgreGround(Ogre::SceneManager& scene, const std::string& name, const HeightField& field,
                       const LandscapePlacement& place)
    : parts_(std::make_unique<Parts>()) {
    parts_->scene = &scene;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (Ogre::MaterialPtr old = materials.getByName(name, kGroup)) materials.remove(old);
    parts_->material = materials.create(name, kGroup);
    Ogre::Pass* pass = parts_->material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(true);
    pass->setAmbient(Ogre::ColourValue::White);
    pass->setDiffuse(Ogre::ColourValue::White);
    pass->setSpecular(Ogre::ColourValue::Black);
    // Skirts are seen from either side.
    pass->setCullingMode(Ogre::CULL_NONE);
    parts_->material->load();
    parts_->node = scene.getRootSceneNode()->createChildSceneNode();
    int number = 0;
    for (const GroundTileSpan& span : groundTiles(field.samples())) {
        auto tile = std::make_unique<GroundTile>(name + "/tile/" + std::to_string(number++), field, place, span);
        tile->setMaterial(parts_->material);
        tile->setCastShadows(false);
        parts_->node->attachObject(tile.get());
        parts_->tiles.push_back(std::move(tile));
    }
}

OgreGround::~OgreGround() {
    parts_->node->detachAllObjects();
    parts_->scene->destroySceneNode(parts_->node);
    parts_->tiles.clear();
    Ogre::MaterialManager::getSingleton().remove(parts_->material);
}

void OgreGround::setPicture(const Ogre::TexturePtr& picture) {
    Ogre::Pass* pass = parts_->material->getTechnique(0)->getPass(0);
    pass->removeAllTextureUnitStates();
    if (picture) {
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setTexture(picture);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    }
    parts_->material->load();
}

void OgreGround::setVisible(bool visible) { parts_->node->setVisible(visible); }

int OgreGround::tileCount() const { return static_cast<int>(parts_->tiles.size()); }

}  // namespace zv::three_d
