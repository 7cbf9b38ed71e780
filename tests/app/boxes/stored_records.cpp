#include "boxes/stored_records.h"

#include <filesystem>

#include "3d/head/face_profiles.h"
#include "3d/world/level_file.h"
#include "awareness/awareness_profiles.h"
#include "chat/reply_rules.h"
#include "chat/spelling.h"
#include "personality/mind_profiles.h"
#include "personality/personality_files.h"
#include "personality/relation_types.h"
#include "personality/trivial_words.h"
#include "program/profile_records.h"
#include "program/settings_file.h"
#include "sequencer/playlists.h"
#include "support/crlf_lines.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zvtest::boxes {
namespace {

std::string stem(std::string_view path) { return std::filesystem::path(path).stem().string(); }
std::string extension(std::string_view path) { return std::filesystem::path(path).extension().string(); }
std::string folder(std::string_view path) { return std::filesystem::path(path).parent_path().generic_string(); }

// The settings file: each line's key, with the value the program's settings lookup gives for it
// (a line that is no "key=value" reads as a key without value).
Records settingsRecords(std::string_view, const std::string& bytes) {
    Records records;
    for (const std::string& line : crlfLines(bytes)) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals == std::string::npos ? line.size() : equals + 1);
        const std::optional<std::string> value = zv::settingsValue(bytes, key);
        records.push_back({key, value ? std::vector<std::string>{*value} : std::vector<std::string>{}});
    }
    return records;
}

// Data\Profile.dat: each record the file lists, read as a profile is loaded.
Records awarenessRecords(std::string_view, const std::string& bytes) {
    Records records;
    for (const std::string& name : zv::records::listedNames(bytes)) {
        Record r{name, {}};
        if (const auto fields = zv::awareness::readProfile(bytes, name)) {
            r.fields.insert(r.fields.end(), fields->values.begin(), fields->values.end());
            r.fields.insert(r.fields.end(), fields->ideaTexts.begin(), fields->ideaTexts.end());
            r.fields.insert(r.fields.end(), fields->switches.begin(), fields->switches.end());
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Data\Profile3.dat: each playlist the file lists, read as LOAD reads it.
Records playlistRecords(std::string_view, const std::string& bytes) {
    Records records;
    for (const std::string& name : zv::records::listedNames(bytes)) {
        Record r{name, {}};
        if (const auto fields = zv::sequencer::readPlaylist(bytes, name)) r.fields.assign(fields->begin(), fields->end());
        records.push_back(std::move(r));
    }
    return records;
}

// Data\<name>.mtd: the profile of the file's name, its values and its note.
Records mindProfileRecords(std::string_view path, const std::string& bytes) {
    const std::string name = stem(path);
    Record r{name, zv::mindProfileFields(bytes, name).value_or(std::vector<std::string>{})};
    const zv::MindNote note = zv::mindProfileNote(bytes, name);
    if (note.complete) r.fields.push_back(note.text);
    return {r};
}

// Data\ISayYouSay.dat: each rule, its phrases then its answers.
Records replyRuleRecords(std::string_view, const std::string& bytes) {
    zv::chat::ReplyRuleTable table;
    zv::chat::loadReplyRules(table, bytes);
    Records records;
    for (const zv::chat::ReplyRule& rule : table.rules) {
        Record r{rule.phrases[0], {}};
        r.fields.insert(r.fields.end(), rule.phrases.begin(), rule.phrases.end());
        r.fields.insert(r.fields.end(), rule.answers.begin(), rule.answers.end());
        records.push_back(std::move(r));
    }
    return records;
}

// Data\Spellchecker.dat: each misspelling with its correction.
Records spellingRecords(std::string_view, const std::string& bytes) {
    zv::chat::SpellTable table;
    zv::chat::loadSpellTable(table, bytes);
    Records records;
    for (const zv::chat::SpellPair& pair : table.pairs) records.push_back({pair.wrong, {pair.right}});
    return records;
}

// Data\TrivialWords*.dat: each entry of the list (a blank line, where the next word goes, too).
Records trivialWordRecords(std::string_view, const std::string& bytes) {
    Records records;
    for (const std::string& word : zv::trivialWordEntries(bytes)) records.push_back({word, {}});
    return records;
}

// Data\Fractals\<type>.dat: the relation type's description as its window shows it.
Records relationDescriptionRecords(std::string_view path, const std::string& bytes) {
    return {{stem(path), {zv::relationTypeDescriptionOfFile(bytes)}}};
}

// 3DMedia\Data\Profiles\<name>.3p1: the face profile of the file's name, its values as loading
// reads them; a profile that does not read is one record saying why.
Records faceProfileRecords(std::string_view path, const std::string& bytes) {
    std::string why;
    const std::optional<zv::three_d::FaceProfile> p = zv::three_d::parseFaceProfile(bytes, why);
    if (!p) return {{stem(path), {"(does not read)", why}}};
    Record r{stem(path), {p->textureSet.value_or("(none)"), p->hairColor.value_or("(none)"),
                          p->hairModel.value_or("(none)"), p->background.value_or("(none)")}};
    for (const int16_t n : p->numbers) r.fields.push_back(std::to_string(n));
    return {r};
}

// Personalities\<name>.*: the personality of the file's name; its note as the chooser shows it.
Records personalityRecords(std::string_view path, const std::string& bytes) {
    if (zv::equalsNoCase(extension(path), ".not")) return {{stem(path), {zv::noteOfFile(bytes)}}};
    return {{stem(path), {}}};
}

// The room's level: each key of the landscape, the sky and the grass, and each placed object, as
// the level loader reads them; a level that does not read is one record saying why.
Records levelRecords(std::string_view, const std::string& bytes) {
    const zv::world::LevelParse parse = zv::world::parseLevel(bytes);
    if (!parse.level) return {{"no level", {std::to_string(parse.problem.line), parse.problem.what}}};
    const zv::world::Level& level = *parse.level;
    const auto number = [](auto v) { return zv::plainNumberText(v); };
    Records records = {
        {"#skytexture=", {level.skyTexture}},
        {"#colormap=", {level.landscape.colorMap}},
        {"#heightmap=", {level.landscape.heightMap}},
        {"#landscapesize=", {number(level.landscape.size)}},
        {"#landscapescale=", {number(level.landscape.scale)}},
        {"#landscapeheight=", {number(level.landscape.height)}},
        {"#grasstexture=", {level.grass.on ? level.grass.bladeFile : "(no grass)"}},
        {"#grassplacetexture=", {level.grass.placeImage}},
        {"#grasscount=", {level.grass.countText}},
    };
    for (const zv::world::PlacedObjectRecord& o : level.objects) {
        Record r{"object " + number(o.id), {o.name}};
        for (const zv::three_d::Vec3& v : {o.position, o.rotation, o.scale})
            for (const float f : {v.x, v.y, v.z}) r.fields.push_back(number(f));
        records.push_back(std::move(r));
    }
    return records;
}

bool named(std::string_view path, std::string_view wanted) { return zv::equalsNoCase(path, wanted); }
bool in(std::string_view path, std::string_view wantedFolder, std::string_view wantedExtension) {
    return zv::equalsNoCase(folder(path), wantedFolder) && zv::equalsNoCase(extension(path), wantedExtension);
}

}  // namespace

const std::vector<FileKind>& fileKinds() {
    static const std::vector<FileKind> kinds = {
        {"the settings file", [](std::string_view p) { return named(p, "Zuva4Std/Data/Settings.dat"); }, settingsRecords,
         {"UsersName=", "SecsBtwnComments="}},
        {"the awareness profiles", [](std::string_view p) { return named(p, "Zuva4Std/Data/Profile.dat"); },
         awarenessRecords, {"Profile=", "Profile=Zed:"}, true},
        {"the playlists", [](std::string_view p) { return named(p, "Zuva4Std/Data/Profile3.dat"); }, playlistRecords,
         {"Profile=", "Profile=Zed:"}, true},
        {"the mind profiles", [](std::string_view p) { return in(p, "Zuva4Std/Data", ".mtd"); }, mindProfileRecords,
         {"Profile=Zed:", "ZedNoteBegin--"}, true},
        {"the reply rules", [](std::string_view p) { return named(p, "Zuva4Std/Data/ISayYouSay.dat"); }, replyRuleRecords,
         {}},
        {"the spelling corrections", [](std::string_view p) { return named(p, "Zuva4Std/Data/Spellchecker.dat"); },
         spellingRecords, {}},
        {"the trivial words",
         [](std::string_view p) {
             return named(p, "Zuva4Std/Data/TrivialWords.dat") || named(p, "Zuva4Std/Data/TrivialWords2.dat") ||
                    named(p, "Zuva4Std/Data/TrivialWords3.dat");
         },
         trivialWordRecords, {}},
        {"the relation types' descriptions", [](std::string_view p) { return in(p, "Zuva4Std/Data/Fractals", ".dat"); },
         relationDescriptionRecords, {}},
        {"the face profiles", [](std::string_view p) { return in(p, "Zuva4Std/3DMedia/Data/Profiles", ".3p1"); },
         faceProfileRecords, {}, true},
        {"the personalities", [](std::string_view p) { return zv::equalsNoCase(folder(p), "Zuva4Std/Personalities"); },
         personalityRecords, {}, true},
        {"the room's level", [](std::string_view p) { return named(p, "Zuva4Pro/3DMedia/Data/Levels/Sanctuary.lvl"); },
         levelRecords, {"#grasscount=", "//Meshes"}},
    };
    return kinds;
}

const FileKind* kindOf(std::string_view path) {
    for (const FileKind& kind : fileKinds())
        if (kind.holds(path)) return &kind;
    return nullptr;
}

}  // namespace zvtest::boxes
