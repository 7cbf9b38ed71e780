// Small models for the 3D tests, written as .X files with the project's writer: a square grid
// facing the camera (towards -z), optionally skinned to a two-bone skeleton ("Root", and "Head"
// at (1, 0, 0) below it) with an animation that turns the head about its own place, and morph
// targets of the same layout.
#pragma once

#include <functional>
#include <string>

#include "3d/xfile/xfile_writer.h"

namespace zvtest {

struct GridModel {
    int cells = 4;           // cells a side
    float size = 2;          // the grid spans -size/2..size/2 in x and y, at z 0
    bool skeleton = false;   // every vertex follows "Head", a child of "Root"
    bool animation = false;  // "Head" turns 90 degrees about z from tick 0 to 4800 (ticks 4800 a second)
    bool nodeAnimation = false;  // an animation that moves a frame no bone belongs to
    int extraBones = 0;      // more bones in a chain under "Head", each moving a vertex of its own
    std::string texture;     // texture file name of its material
    // Moves a vertex (for morph targets); applied to the positions only.
    std::function<zv::xfile::Vec3(zv::xfile::Vec3)> displace;
};

zv::xfile::Document gridDocument(const GridModel& model);
// Writes the model into `folder`; the full path.
std::string writeGrid(const std::string& folder, const std::string& fileName, const GridModel& model);

// A temporary folder removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace zvtest
