// A landscape as OGRE draws it: tiles of the height field's grid with a normal at every sample,
// lit per vertex by the scene's lights like every other object and coloured by one picture
// stretched over the whole landscape. Each tile picks a coarser step the farther it lies from the
// camera that draws it, and all tiles are one draw call. One texture sample and no shader a pixel
// keep the software renderer fast over a view filled with ground.
#pragma once

#include <OGRE/OgrePrerequisites.h>

#include <memory>
#include <string>

#include "3d/engine/height_field.h"

namespace zv::three_d {

class OgreGround {
public:
    // Throws Ogre::Exception when OGRE cannot make the buffers.
    OgreGround(Ogre::SceneManager& scene, const std::string& name, const HeightField& field,
               const LandscapePlacement& place);
    ~OgreGround();
    OgreGround(const OgreGround&) = delete;
    OgreGround& operator=(const OgreGround&) = delete;

    // The colour picture, or plain white without one.
    void setPicture(const Ogre::TexturePtr& picture);
    void setVisible(bool visible);
    int tileCount() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zv::three_d
