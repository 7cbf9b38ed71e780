// The placed objects of a level as the level file records them: one object line each under
// "//Meshes", found by its id. Building, finding, replacing and removing lines in the level text,
// and drawing fresh ids.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "3d/engine/engine3d.h"

namespace zv::world {

struct PlacedObjectRecord {
    std::string name;  // the model file without ".x"
    three_d::Vec3 position;
    three_d::Vec3 rotation;
    three_d::Vec3 scale{1, 1, 1};
    bool isActor = false;
    bool hasAnimation = false;
    int32_t frameStart = 0;
    int32_t frameEnd = 0;
    float speed = 0;
    bool water = false;
    std::string waterAlphaFile;
    bool alpha = false;
    bool invisible = false;
    int32_t id = 0;
    bool operator==(const PlacedObjectRecord&) const = default;
};

// The object's line, ended by CR LF.
std::string objectLine(const PlacedObjectRecord& object);

// Where the line of the object with this id lies: from the last "#" before " id=<id>" CR LF to
// that CR LF's end. Nothing when no line ends so.
struct TextSpan {
    size_t start = 0;
    size_t length = 0;
};
std::optional<TextSpan> findObjectLine(std::string_view text, int32_t id);

// A whole number from low to high inclusive, each as likely, from r in [0, 1).
int32_t randomInRange(int32_t low, int32_t high, double r);
// The program's uniform sequence as r; tests put their own in.
using UniformSource = std::function<double()>;
UniformSource programUniformSource();
int32_t createRandNumber(int32_t low, int32_t high, const UniformSource& uniform);

// Puts the object's line in place of its old one, or, when the text has none, draws an id from 1
// to 999999 that none of `usedIds` has, sets it in `object` and appends the line. Then collapses
// blank lines once. The text is what gets written to the level file.
void recordObject(std::string& text, PlacedObjectRecord& object, const std::vector<int32_t>& usedIds,
                  const UniformSource& uniform);
// Removes every copy of the object's line and collapses blank lines once; false (nothing
// changed) when the text has no line of that id.
bool removeObject(std::string& text, int32_t id);

}  // namespace zv::world
