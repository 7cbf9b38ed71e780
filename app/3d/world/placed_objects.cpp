/*
 * Turns placed-object records into lines of the level text and edits those lines inside a text
 * held as one string. A line is found by the id at its end, then replaced or taken out; a record
 * without a line gets a freshly drawn id and goes to the end of the text. objectLine must end in
 * just the form findObjectLine searches for, so the two change together.
 */
#include "3d/world/placed_objects.h"

#include <algorithm>
#include <cmath>

#include "3d/world/level_text.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv::world {

namespace {

std::string triple(const three_d::Vec3& v) {
    return singleText(v.x) + "," + singleText(v.y) + "," + singleText(v.z);
}

}  // namespace

std::string objectLine(const PlacedObjectRecord& o) {
    std::string line = "#" + o.name + " @ [" + triple(o.position) + "] , rot=[" + triple(o.rotation) + "] , scl=[" +
                       triple(o.scale) + "] ";
    if (o.isActor) {
        if (o.hasAnimation)
            line += "actor=[true,frames=" + std::to_string(o.frameStart) + "-" + std::to_string(o.frameEnd) +
                    ",speed=" + singleText(o.speed) + "]";
        else
            line += "actor=[true]";
        line += " ";
    }
    if (o.water) line += "water=[true" + (o.waterAlphaFile.empty() ? std::string() : ",alpha=" + o.waterAlphaFile) + "]";
    // Added with or without a water part, so a plain object has two spaces before "alpha=".
    line += " ";
    line += o.alpha ? "alpha=[true] " : "alpha=[false] ";
    line += o.invisible ? "invisible=[true]" : "invisible=[false]";
    line += " id=" + std::to_string(o.id) + std::string(kCrLf);
    return line;
}

std::optional<TextSpan> findObjectLine(std::string_view text, int32_t id) {
    // The space before and the CR LF after bound the number: looking for 12 finds neither "
    // id=112" nor " id=123".
    std::string needle = " id=" + std::to_string(id) + std::string(kCrLf);
    size_t at = text.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    size_t start = text.rfind('#', at);
    if (start == std::string_view::npos) return std::nullopt;
    return TextSpan{start, at + needle.size() - start};
}

int32_t randomInRange(int32_t low, int32_t high, double r) {
    // Worked in double so that the span can't overflow 32 bits. From 1 to 999999 with r = 0.5:
    // floor(499999.5) + 1 = 500000.
    double span = static_cast<double>(high) - low + 1;
    return static_cast<int32_t>(std::floor(span * r) + low);
}

UniformSource programUniformSource() {
    // 24 bits of the program's sequence, so every id up to 999999 can come.
    return [] { return static_cast<double>(randomPosition(1 << 24)) / static_cast<double>(1 << 24); };
}

int32_t createRandNumber(int32_t low, int32_t high, const UniformSource& uniform) {
    return randomInRange(low, high, uniform());
}

void recordObject(std::string& text, PlacedObjectRecord& object, const std::vector<int32_t>& usedIds,
                  const UniformSource& uniform) {
    std::optional<TextSpan> old = object.id > 0 ? findObjectLine(text, object.id) : std::nullopt;
    if (old) {
        text.replace(old->start, old->length, objectLine(object));
    } else {
        // A record whose positive id has no line in the text also comes here and gets a new id in
        // its place. The loop needs at least one number of the range to be missing from usedIds.
        int32_t id = createRandNumber(1, 999999, uniform);
        while (std::find(usedIds.begin(), usedIds.end(), id) != usedIds.end()) id = createRandNumber(1, 999999, uniform);
        object.id = id;
        // A text whose last line has no line end would swallow the new line into it.
        if (!text.empty() && !text.ends_with(kCrLf)) text += kCrLf;
        text += objectLine(object);
    }
    text = collapseBlankLines(text);
}

bool removeObject(std::string& text, int32_t id) {
    std::optional<TextSpan> line = findObjectLine(text, id);
    if (!line) return false;
    std::string exact = text.substr(line->start, line->length);
    replaceExact(text, exact, "");
    text = collapseBlankLines(text);
    return true;
}

}  // namespace zv::world
