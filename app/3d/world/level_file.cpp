#include "3d/world/level_file.h"

#include <algorithm>

#include "3d/world/level_text.h"
#include "zv/text.h"

namespace zv::world {

namespace {

constexpr size_t npos = std::string_view::npos;

int lineAt(std::string_view text, size_t position) {
    position = std::min(position, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

struct Failed {
    LevelProblem problem;
};

[[noreturn]] void fail(std::string_view text, size_t at, const std::string& what) {
    throw Failed{{at == npos ? 0 : lineAt(text, at), what}};
}

void mustStayInside(std::string_view text, size_t at, const std::string& name) {
    if (!staysInsideFolder(name))
        fail(text, at, "the name \"" + name + "\" leads out of the Levels folder");
}

// A required key at or after `from`: its value, which must be a whole number when asked.
std::string requiredValue(std::string_view text, std::string_view key, size_t from) {
    std::optional<std::string> v = keyValue(text, key, from);
    if (!v) fail(text, npos, "the key \"" + std::string(key) + "\" is missing");
    return *v;
}

int32_t requiredWhole(std::string_view text, std::string_view key, size_t from) {
    std::string v = requiredValue(text, key, from);
    std::optional<int32_t> n = wholeNumber(v);
    if (!n) fail(text, text.find(key, from), "\"" + v + "\" after \"" + std::string(key) + "\" is not a whole number");
    return *n;
}

// One bracket group "[a,b,c]" at or after `from`: its three numbers; `end` is where its "]"
// stands and `secondComma` where the second comma does.
three_d::Vec3 group(std::string_view text, size_t from, size_t lineStart, size_t& end, size_t& secondComma) {
    size_t open = text.find('[', from);
    if (open == npos) fail(text, lineStart, "an object line lacks a bracket group");
    size_t close = text.find(']', open);
    size_t first = text.find(',', open);
    size_t second = first == npos ? npos : text.find(',', first + 1);
    if (close == npos || first == npos || second == npos || second > close)
        fail(text, lineStart, "an object line has a bracket group without three values");
    float values[3];
    std::string_view pieces[3] = {text.substr(open + 1, first - open - 1), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1, close - second - 1)};
    for (int i = 0; i < 3; ++i) {
        std::optional<float> v = singleNumber(pieces[i]);
        if (!v) fail(text, open, "\"" + std::string(pieces[i]) + "\" in an object line is not a number");
        values[i] = *v;
    }
    end = close;
    secondComma = second;
    return {values[0], values[1], values[2]};
}

bool within(size_t at, size_t from, size_t to) { return at != npos && at >= from && at < to; }

// The object starting at the next "#" at or after `scan`; `scan` moves past its "id=".
PlacedObjectRecord objectAt(std::string_view text, size_t hash, size_t& scan) {
    PlacedObjectRecord o;
    size_t pair = text.find(" @", scan);
    if (pair == npos || pair < hash) fail(text, hash, "an object line has no \" @\" after its name");
    o.name = std::string(text.substr(hash + 1, pair - hash - 1));
    mustStayInside(text, hash, o.name + ".x");
    size_t end = 0, comma = 0;
    o.position = group(text, pair, hash, end, comma);
    o.rotation = group(text, end, hash, end, comma);
    o.scale = group(text, end, hash, end, comma);
    size_t lineEnd = text.find(kCrLf, comma);
    if (lineEnd == npos) lineEnd = text.size();

    size_t actor = text.find("actor=[true", comma);
    if (within(actor, comma, lineEnd)) {
        o.isActor = true;
        size_t frames = text.find("frames=", actor);
        if (within(frames, actor, lineEnd)) {
            size_t dash = text.find('-', frames + 7);
            size_t afterEnd = dash == npos ? npos : text.find(',', dash + 1);
            size_t speed = afterEnd == npos ? npos : text.find("speed=", afterEnd);
            size_t close = speed == npos ? npos : text.find(']', speed);
            if (close == npos) fail(text, hash, "an actor's frames and speed are not complete");
            std::optional<int32_t> start = wholeNumber(text.substr(frames + 7, dash - frames - 7));
            std::optional<int32_t> last = wholeNumber(text.substr(dash + 1, afterEnd - dash - 1));
            std::optional<float> pace = singleNumber(text.substr(speed + 6, close - speed - 6));
            if (!start || !last || !pace) fail(text, hash, "an actor's frames or speed are not numbers");
            o.hasAnimation = true;
            o.frameStart = *start;
            o.frameEnd = *last;
            o.speed = *pace;
        }
    }
    size_t water = text.find("water=[true", comma);
    if (within(water, comma, lineEnd)) {
        o.water = true;
        size_t close = text.find(']', water);
        size_t alpha = text.find("alpha=", water);
        if (close != npos && within(alpha, water, close)) o.waterAlphaFile = std::string(text.substr(alpha + 6, close - alpha - 6));
    }
    o.alpha = within(text.find("alpha=[true]", comma), comma, lineEnd);
    o.invisible = within(text.find("invisible=[true]", comma), comma, lineEnd);

    size_t id = text.find("id=", comma);
    if (id == npos) fail(text, hash, "an object line has no id");
    size_t idEnd = text.find(kCrLf, id);
    std::string idText(text.substr(id + 3, idEnd == npos ? npos : idEnd - id - 3));
    std::optional<int32_t> n = wholeNumber(idText);
    if (!n) fail(text, id, "the id \"" + idText + "\" is not a whole number");
    o.id = *n;
    scan = id + 3;
    return o;
}

Level parse(std::string_view text) {
    Level level;
    if (size_t sky = text.find("//SkyTexture"); sky != npos)
        if (std::optional<std::string> v = keyValue(text, "#skytexture=", sky)) {
            level.skyTexture = *v;
            mustStayInside(text, text.find("#skytexture=", sky), *v);
        }

    size_t land = text.find("//Landscape");
    if (land == npos) fail(text, npos, "the \"//Landscape\" section is missing");
    level.landscape.colorMap = requiredValue(text, "#colormap=", land);
    mustStayInside(text, text.find("#colormap=", land), level.landscape.colorMap);
    level.landscape.heightMap = requiredValue(text, "#heightmap=", land);
    mustStayInside(text, text.find("#heightmap=", land), level.landscape.heightMap);
    level.landscape.size = requiredWhole(text, "#landscapesize=", land);
    level.landscape.scale = requiredWhole(text, "#landscapescale=", land);
    level.landscape.height = requiredWhole(text, "#landscapeheight=", land);

    if (size_t grass = text.find("#grasstexture="); grass != npos) {
        level.grass.on = true;
        level.grass.bladeFile = keyValue(text, "#grasstexture=", grass).value_or("");
        level.grass.placeImage = keyValue(text, "#grassplacetexture=", grass).value_or("");
        if (!level.grass.placeImage.empty()) {
            level.grass.countText = requiredValue(text, "#grasscount=", grass);
            level.grass.count = wholeNumber(level.grass.countText);
            if (!level.grass.count)
                fail(text, text.find("#grasscount=", grass), "\"" + level.grass.countText + "\" is not a whole number");
        }
    }

    size_t scan = text.find("//Meshes");
    if (scan == npos) fail(text, npos, "the \"//Meshes\" section is missing");
    for (size_t hash = text.find('#', scan); hash != npos; hash = text.find('#', scan))
        level.objects.push_back(objectAt(text, hash, scan));
    return level;
}

}  // namespace

LevelParse parseLevel(std::string_view text) {
    try {
        return {parse(text), {}};
    } catch (const Failed& f) {
        return {std::nullopt, f.problem};
    }
}

}  // namespace zv::world
