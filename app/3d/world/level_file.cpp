/*
 * Turns the text of a level file into a Level, or into the reason why there is none. parse walks
 * the text from the sky through the landscape and grass to the object lines, and its helpers look
 * for a key from a given offset onward, so a key standing before its section marker is not found.
 * Trouble takes two routes: a required item that is absent or malformed throws Failed, which
 * parseLevel turns into a LevelProblem, while a landscape or grass value the view refuses is
 * replaced and noted in leftOut, and parsing goes on.
 */
#include "3d/world/level_file.h"

#include <algorithm>

#include "3d/world/grass_scatter.h"
#include "3d/world/landscape_layout.h"
#include "3d/world/level_text.h"
#include "zv/text.h"

namespace zv::world {

namespace {

constexpr size_t npos = std::string_view::npos;

int lineAt(std::string_view text, size_t position) {
    position = std::min(position, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

// Carries a problem out of the nested helpers to parseLevel, the one place that catches it.
struct Failed {
    LevelProblem problem;
};

[[noreturn]] void fail(std::string_view text, size_t at, const std::string& what) {
    throw Failed{{at == npos ? 0 : lineAt(text, at), what}};
}

// An empty name passes, since it names no file. A refused name fails the whole level, unlike a
// landscape value out of range.
void mustStayInside(std::string_view text, size_t at, const std::string& name) {
    if (!staysInsideFolder(name))
        fail(text, at, "the name \"" + name + "\" leads out of the Levels folder");
}

// A required key at or after `from`: its value, which must be a whole number when asked.
std::string requiredValue(std::string_view text, std::string_view key, size_t from) {
    // Presence is what counts here: a key with nothing after its "=" gives an empty string, which
    // for the two landscape maps means that none is named.
    std::optional<std::string> v = keyValue(text, key, from);
    if (!v) fail(text, npos, "the key \"" + std::string(key) + "\" is missing");
    return *v;
}

int32_t requiredWhole(std::string_view text, std::string_view key, size_t from) {
    std::string v = requiredValue(text, key, from);
    std::optional<int32_t> n = wholeNumber(v);
    // The second search starts from the same offset as the one that found the value, so the line
    // reported is the line that was read.
    if (!n) fail(text, text.find(key, from), "\"" + v + "\" after \"" + std::string(key) + "\" is not a whole number");
    return *n;
}

// One bracket group "[a,b,c]" at or after `from`: its three numbers; `end` is where its "]"
// stands and `secondComma` where the second comma does.
three_d::Vec3 group(std::string_view text, size_t from, size_t lineStart, size_t& end, size_t& secondComma) {
    // The commas are looked for from the "[" without regard to the "]", and the comparison
    // afterwards decides. In "[1,2],[3,4,5]" the second comma stands at 5, behind the "]" at 4, so
    // the group is refused.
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
    // Both places go back to objectAt: the next group is searched from the "]", and the rest of
    // the line is searched from the last group's second comma.
    end = close;
    secondComma = second;
    return {values[0], values[1], values[2]};
}

// The first `what` that lies wholly inside [from, to): the searches of a line stay in its line, so
// the whole text is read once however many lines it has.
size_t findIn(std::string_view text, std::string_view what, size_t from, size_t to) {
    // An npos in either bound gives npos back, so searches can be chained and the last result
    // alone checked. The cut at `to` also refuses a match that begins inside the range but ends
    // beyond it.
    if (from == npos || to == npos || from >= to) return npos;
    return text.substr(0, to).find(what, from);
}

// The object starting at the next "#" at or after `scan`; `scan` moves past its "id=".
PlacedObjectRecord objectAt(std::string_view text, size_t hash, size_t& scan) {
    PlacedObjectRecord o;
    // The name is what stands between "#" and " @": "#tree @[" gives "tree". The search begins at
    // scan, which is not past the "#", so a " @" found ahead of the "#" belongs to no name and is
    // refused.
    size_t pair = text.find(" @", scan);
    if (pair == npos || pair < hash) fail(text, hash, "an object line has no \" @\" after its name");
    o.name = std::string(text.substr(hash + 1, pair - hash - 1));
    // Checked with the ".x" that the world appends when it looks for the model, so the name tested
    // is the one used later.
    mustStayInside(text, hash, o.name + ".x");
    size_t end = 0, comma = 0;
    o.position = group(text, pair, hash, end, comma);
    // `end` goes in twice, as the start of the search and as the result. The start is taken by
    // value, so the group may overwrite `end` while it works.
    o.rotation = group(text, end, hash, end, comma);
    o.scale = group(text, end, hash, end, comma);
    size_t lineEnd = text.find(kCrLf, comma);
    if (lineEnd == npos) lineEnd = text.size();

    // The bracket is left open in the search because more may follow "true", as in
    // "actor=[true,frames=0-30,speed=1.5]". An actor without "frames=" stays an actor with no
    // animation.
    if (size_t actor = findIn(text, "actor=[true", comma, lineEnd); actor != npos) {
        o.isActor = true;
        if (size_t frames = findIn(text, "frames=", actor, lineEnd); frames != npos) {
            // The 7 is the length of "frames=". The first dash after it parts the start from the
            // end, so a start with a minus sign of its own would be cut at that sign.
            size_t dash = findIn(text, "-", frames + 7, lineEnd);
            size_t afterEnd = dash == npos ? npos : findIn(text, ",", dash + 1, lineEnd);
            size_t speed = findIn(text, "speed=", afterEnd, lineEnd);
            size_t close = findIn(text, "]", speed, lineEnd);
            // One check covers the dash, the comma, "speed=" and the bracket, because a failed
            // search hands its npos on to those after it.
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
    if (size_t water = findIn(text, "water=[true", comma, lineEnd); water != npos) {
        o.water = true;
        size_t close = findIn(text, "]", water, lineEnd);
        // The search is held between "water=[true" and its "]", so an "alpha=" further along the
        // line is not taken for the water's file. Without a closing bracket the file name stays
        // empty.
        if (size_t alpha = findIn(text, "alpha=", water, close); alpha != npos)
            o.waterAlphaFile = std::string(text.substr(alpha + 6, close - alpha - 6));
    }
    // The full "[true]" sets this flag apart from the "alpha=" inside the water bracket, which is
    // followed by a file name.
    o.alpha = findIn(text, "alpha=[true]", comma, lineEnd) != npos;
    o.invisible = findIn(text, "invisible=[true]", comma, lineEnd) != npos;

    // Not held to the line: a line without an id takes the next line's.
    size_t id = text.find("id=", comma);
    if (id == npos) fail(text, hash, "an object line has no id");
    size_t idEnd = text.find(kCrLf, id);
    std::string idText(text.substr(id + 3, idEnd == npos ? npos : idEnd - id - 3));
    std::optional<int32_t> n = wholeNumber(idText);
    if (!n) fail(text, id, "the id \"" + idText + "\" is not a whole number");
    o.id = *n;
    // The id was searched from behind the "#", so scan ends up past this object's "#". That is
    // what brings the loop in parse to the next object and finally to its end.
    scan = id + 3;
    return o;
}

// The key's whole line as it stands at `at`, for a message.
std::string keyLineAt(std::string_view text, size_t at) {
    size_t end = text.find(kCrLf, at);
    return std::string(text.substr(at, end == npos ? npos : end - at));
}

// `at` must be a place that was found in the text: the key's line is cut out from there, and npos
// would throw from substr.
void leaveOut(Level& level, std::string_view text, size_t at, const std::string& why) {
    level.leftOut.push_back({lineAt(text, at), "\"" + keyLineAt(text, at) + "\" is not used: " + why});
}

// The landscape's values that the view cannot draw give way to the bundled level's, the scale
// judged with the size that stays.
void keepDrawableLandscape(Level& level, std::string_view text, size_t land) {
    // The size has to be settled first, since the limit of the scale depends on it. The keys
    // looked up for the messages are there, because parse has read all three from the same offset.
    LandscapeKeys& l = level.landscape;
    if (std::optional<std::string> range = landscapeSizeRefusal(l.size)) {
        l.size = kDefaultLandscapeSize;
        leaveOut(level, text, text.find("#landscapesize=", land),
                 "the 3D view draws " + *range + ", so the landscape has " + std::to_string(l.size) + " chunks a side");
    }
    if (std::optional<std::string> range = landscapeScaleRefusal(l.scale, l.size)) {
        // The default scale may itself be too large for the size, so the smaller of it and the
        // size's limit is taken.
        l.scale = std::min(kDefaultLandscapeScale, mostLandscapeScale(l.size));
        leaveOut(level, text, text.find("#landscapescale=", land),
                 "the 3D view draws " + *range + ", so the landscape has the scale " + std::to_string(l.scale));
    }
    if (std::optional<std::string> range = landscapeHeightRefusal(l.height)) {
        l.height = kDefaultLandscapeHeight;
        leaveOut(level, text, text.find("#landscapeheight=", land),
                 "the 3D view draws " + *range + ", so the landscape has the height " + std::to_string(l.height));
    }
}

// The count after "#grasstexture=" when it is a whole number the view draws; else the default
// count, with the line left out (or, with no count after it at all, the line 0).
void readGrassCount(Level& level, std::string_view text, size_t grass) {
    GrassKeys& g = level.grass;
    const std::string fallback = ", so the grass has " + std::to_string(kDefaultGrassCount) + " blades";
    // The defaults go in first, so each early return below leaves a count that can be drawn and a
    // text that agrees with it.
    g.count = kDefaultGrassCount;
    g.countText = std::to_string(kDefaultGrassCount);
    const size_t at = text.find("#grasscount=", grass);
    if (at == npos) {
        if (size_t before = text.find("#grasscount="); before != npos)
            leaveOut(level, text, before, "it stands before \"#grasstexture=\", and the grass keys follow that line" + fallback);
        else
            level.leftOut.push_back({0, "no \"#grasscount=\" follows \"#grasstexture=\"" + fallback});
        return;
    }
    // The value can be taken without a check because the same key was just found from the same
    // offset.
    const std::string value = *keyValue(text, "#grasscount=", grass);
    const std::optional<int32_t> n = wholeNumber(value);
    if (!n) return leaveOut(level, text, at, "it is no whole number" + fallback);
    if (std::optional<std::string> range = grassCountRefusal(*n))
        return leaveOut(level, text, at, "the 3D view draws " + *range + fallback);
    g.count = n;
    // The text is kept as written while the count is rounded: "12.4" gives the count 12 and the
    // text "12.4".
    g.countText = value;
}

Level parse(std::string_view text) {
    Level level;
    // The sky is optional: without the marker or the key the name stays empty and the level still
    // parses.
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

    // Runs once size, scale and height have all been read, since it judges the scale against the
    // size and may replace each of them.
    keepDrawableLandscape(level, text, land);

    // The key itself switches the grass on, wherever it stands; no "//Grass" marker is asked for.
    // The other grass keys count when they follow it.
    if (size_t grass = text.find("#grasstexture="); grass != npos) {
        level.grass.on = true;
        level.grass.bladeFile = keyValue(text, "#grasstexture=", grass).value_or("");
        level.grass.placeImage = keyValue(text, "#grassplacetexture=", grass).value_or("");
        if (text.find("#grassplacetexture=", grass) == npos)
            if (size_t before = text.find("#grassplacetexture="); before != npos)
                leaveOut(level, text, before,
                         "it stands before \"#grasstexture=\", and the grass keys follow that line, so no grass is placed");
        // Without a placement picture the count stays unset, and a faulty count line is not
        // reported.
        if (!level.grass.placeImage.empty()) readGrassCount(level, text, grass);
    }

    size_t scan = text.find("//Meshes");
    if (scan == npos) fail(text, npos, "the \"//Meshes\" section is missing");
    // objectAt moves scan through its reference before the loop searches for the next "#", so the
    // step starts behind the object just read. A "//Meshes" section with no "#" after it gives a
    // level without objects.
    for (size_t hash = text.find('#', scan); hash != npos; hash = text.find('#', scan))
        level.objects.push_back(objectAt(text, hash, scan));
    return level;
}

}  // namespace

// Failed is the one exception caught here; others, such as a failed allocation, go on to the
// caller.
LevelParse parseLevel(std::string_view text) {
    try {
        return {parse(text), {}};
    } catch (const Failed& f) {
        return {std::nullopt, f.problem};
    }
}

}  // namespace zv::world
