/*
 * Reads the four text places from a scene's text and writes them back as one marked block. Both
 * directions walk the kKeys table, so a key added there is read and written alike. Saving cuts out
 * the old block and appends a fresh one at the end, so blocks do not pile up.
 */
#include "3d/fullscreen/text_positions.h"

#include "scenes/scene_file.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv::fullscreen {

namespace {

struct PositionKey {
    const char* key;
    float TextPositions::*value;
};
constexpr PositionKey kKeys[] = {
    {"FullInTextCoordsX=", &TextPositions::typedX},
    {"FullInTextCoordsY=", &TextPositions::typedY},
    {"FullOutTextCoordsX=", &TextPositions::replyX},
    {"FullOutTextCoordsY=", &TextPositions::replyY},
};

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

// A key that is missing or unreadable leaves the caller's earlier position in place.
void readTextPositions(std::string_view sceneText, TextPositions& positions, std::vector<std::string>* problems) {
    for (const PositionKey& k : kKeys) {
        const std::optional<std::string> value = sceneValue(sceneText, k.key);
        if (!value) continue;
        if (const std::optional<double> number = sceneNumber(*value)) positions.*k.value = static_cast<float>(*number);
        else if (problems) problems->push_back(std::string(k.key) + *value + " is no number");
    }
}

// Seven significant digits hide float noise: 0.1f is written as 0.1, not 0.10000000149.
std::string positionText(float value) {
    if (value == 0) return "0";  // also -0
    return formatText("%.7g", static_cast<double>(value));
}

std::string textPositionsBlock(const TextPositions& positions) {
    std::string block = std::string(kBlockStart) + std::string(kLineEnd);
    for (const PositionKey& k : kKeys) block += k.key + positionText(positions.*k.value) + ";" + std::string(kLineEnd);
    return block + std::string(kBlockEnd) + std::string(kLineEnd);
}

// Returns nullopt when a block starts but its end cannot be found, because the extent to cut is
// then unknown.
std::optional<std::string> withTextPositions(std::string_view sceneText, const TextPositions& positions) {
    std::string text(sceneText);
    const std::size_t start = findSceneEntry(text, kBlockStart);
    if (start != std::string::npos) {
        const std::string closedEnd = std::string(kBlockEnd) + std::string(kLineEnd);
        const std::size_t end = findExact(text, closedEnd, start);
        std::size_t blockEnd = 0;
        if (end != std::string::npos) blockEnd = end + closedEnd.size();
        else if (text.ends_with(kBlockEnd) && text.size() - kBlockEnd.size() >= start) blockEnd = text.size();
        else return std::nullopt;
        const std::string oldBlock = text.substr(start, blockEnd - start);
        replaceExact(text, oldBlock, "");
    }
    text += textPositionsBlock(positions);
    replaceExact(text, "\r\n\r\n\r\n", "\r\n");
    return text;
}

}  // namespace zv::fullscreen
