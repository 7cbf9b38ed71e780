#include "3d/avatars/appearance_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "zv/text.h"

namespace zv::avatars {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Why a text is refused; thrown inside the reader only, so the look is never half taken.
struct Refusal {
    std::string why;
};

// The keys of the six colours, by ColourPart.
constexpr const char* kColourKeys[kColourPartCount] = {"GirlBraColor=",  "GirlPantiesColor=",  "GirlToeColor=",
                                                       "GirlFingerColor=", "GirlNecklaceColor=", "GirlBeadsColor="};

struct UserFlag {
    bool Appearance::*flag;
    const char* line;
};
constexpr UserFlag kUserFlags[] = {
    {&Appearance::boyJeans, "BoyJeansOn=True"},       {&Appearance::boyJacket, "BoyJacketOn=True"},
    {&Appearance::boyTShirt, "BoyTShirtOn=True"},     {&Appearance::boySneakers, "BoySneakersOn=True"},
    {&Appearance::boyShoes, "BoyShoesOn=True"},
};

class KeyReader {
public:
    explicit KeyReader(std::string_view text) : text_(text) {}

    // The value after the key's first occurrence, up to the next CR LF; nullopt when the key is
    // not there. A key with no CR LF after it refuses the text.
    std::optional<std::string> value(std::string_view key) const {
        std::size_t at = findNoCase(text_, key);
        if (at == std::string_view::npos) return std::nullopt;
        std::size_t start = at + key.size();
        std::size_t end = text_.find(kCrLf, start);
        if (end == std::string_view::npos) throw Refusal{"\"" + std::string(key) + "\" has no line end after it"};
        return std::string(text_.substr(start, end - start));
    }

    // A whole number of the key that fits [low, high], rounded halves to even from a decimal
    // fraction as the stored files' numbers were read.
    std::optional<int32_t> number(std::string_view key, int32_t low, int32_t high) const {
        std::optional<std::string> v = value(key);
        if (!v) return std::nullopt;
        std::optional<int32_t> n = wholeNumber(*v, low, high);
        if (!n) throw Refusal{"\"" + std::string(key) + "\" holds \"" + *v + "\", which is no whole number from " +
                              std::to_string(low) + " to " + std::to_string(high)};
        return n;
    }

    bool isTrue(std::string_view key) const {
        std::optional<std::string> v = value(key);
        return v && *v == "True";
    }

    bool has(std::string_view wholeLine) const { return findNoCase(text_, wholeLine) != std::string_view::npos; }

private:
    static std::optional<int32_t> wholeNumber(std::string_view raw, int32_t low, int32_t high) {
        std::string t = trimSpaces(raw);
        const char* first = t.data();
        const char* last = first + t.size();
        if (first != last && *first == '+') ++first;
        double value = 0;
        auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
        if (t.empty() || error != std::errc() || end != last) return std::nullopt;
        double rounded = std::nearbyint(value);
        if (!(rounded >= low && rounded <= high)) return std::nullopt;
        return static_cast<int32_t>(rounded);
    }

    std::string_view text_;
};

constexpr int32_t kMin16 = std::numeric_limits<int16_t>::min();
constexpr int32_t kMax16 = std::numeric_limits<int16_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

void take(const KeyReader& r, std::string_view key, std::string& into) {
    if (std::optional<std::string> v = r.value(key)) into = *v;
}
void take(const KeyReader& r, std::string_view key, int& into, int32_t low, int32_t high) {
    if (std::optional<int32_t> v = r.number(key, low, high)) into = *v;
}
void takeFlag(const KeyReader& r, std::string_view key, bool& into) {
    if (r.isTrue(key)) into = true;
}

Appearance readOver(std::string_view text, Appearance look) {
    KeyReader r(text);
    take(r, "GirlTextureName=", look.girlSkinSet);
    take(r, "GirlHairType=", look.girlHairType, kMin16, kMax16);
    take(r, "GirlHairColor=", look.girlHairColor);
    for (int i = 0; i < kColourPartCount; ++i) {
        // A colour never given is saved empty and reads back as none, not as a broken file.
        std::optional<std::string> text = r.value(kColourKeys[i]);
        if (text && trimSpaces(*text).empty())
            look.colours[i].clear();
        else if (std::optional<int32_t> c = r.number(kColourKeys[i], kMin32, kMax32))
            look.colours[i] = std::to_string(*c);
    }
    look.braAlpha = 100;
    look.girlBra = true;
    if (std::optional<int32_t> a = r.number("GirlBraAlpha=", kMin32, kMax32)) {
        look.braAlpha = *a;
        if (*a <= 0) look.girlBra = false;
    }
    look.skirtAlpha = 100;
    if (std::optional<int32_t> a = r.number("GirlSkirtAlpha=", kMin32, kMax32)) {
        look.skirtAlpha = *a;
        if (*a <= 0) look.girlSkirt = false;
    }
    look.pantiesAlpha = 100;
    take(r, "GirlPantiesAlpha=", look.pantiesAlpha, kMin32, kMax32);
    take(r, "GirlSorvelaMorph=", look.faceShape, kMin32, kMax32);
    take(r, "GirlBigBreastsMorph=", look.bust, kMin32, kMax32);
    take(r, "GirlBigButtMorph=", look.hips, kMin32, kMax32);
    take(r, "GirlElfEarsMorph=", look.elfEars, kMin32, kMax32);
    takeFlag(r, "GirlJeansOn=", look.girlJeans);
    takeFlag(r, "GirlSneakerOn=", look.girlSneakers);
    takeFlag(r, "GirlSkirtOn=", look.girlSkirt);
    take(r, "GirlSkirtHue=", look.skirtHue, kMin16, kMax16);
    takeFlag(r, "GirlSweaterOn=", look.girlSweater);
    takeFlag(r, "GirlMarriageRing1On=", look.girlMarriageRing);
    takeFlag(r, "GirlHorns1On=", look.girlHorns);
    take(r, "BoyTextureName=", look.boySkinSet);
    take(r, "BoyHairType=", look.boyHairType, kMin16, kMax16);
    take(r, "BoyHairColor=", look.boyHairColor);
    take(r, "BoyEyeTextureName=", look.boyIris);
    for (const UserFlag& f : kUserFlags)
        if (r.has(f.line)) look.*f.flag = true;
    if (look.girlSkinSet.empty()) look.girlSkinSet = "Pellira";
    if (look.boySkinSet.empty()) look.boySkinSet = "Brusk";
    return look;
}

const char* trueFalse(bool on) { return on ? "True" : "False"; }

}  // namespace

namespace {

// Whether the text names any key the file keeps (every line a whole look is saved with).
bool namesAnyKey(std::string_view text) {
    Appearance whole;
    whole.boyJeans = whole.boyJacket = whole.boyTShirt = whole.boySneakers = whole.boyShoes = true;
    const std::string lines = appearanceText(whole);
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = std::min(lines.find(kCrLf, start), lines.size());
        const std::size_t equals = lines.find('=', start);
        if (equals < end && findNoCase(text, std::string_view(lines).substr(start, equals + 1 - start)) != std::string_view::npos)
            return true;
        start = end + kCrLf.size();
    }
    return false;
}

}  // namespace

AppearanceRead readAppearance(std::string_view text, const Appearance& before) {
    // A text that names nothing of the look (junk, another file) is no look: taking it would dress
    // the avatars as a new file does and save that over the file at exit.
    if (!text.empty() && !namesAnyKey(text)) return {false, before, "it holds none of the avatars' look"};
    // The two skin sets fall back to their defaults when their keys are missing, not to the sets
    // worn before.
    Appearance base = before;
    base.girlSkinSet.clear();
    base.boySkinSet.clear();
    try {
        return {true, readOver(text, base), {}};
    } catch (const Refusal& refusal) {
        return {false, before, refusal.why};
    }
}

std::string appearanceText(const Appearance& look) {
    std::string t;
    auto line = [&t](std::string_view key, std::string_view value) {
        t.append(key);
        t.append(value);
        t.append(kCrLf);
    };
    auto number = [&line](std::string_view key, int value) { line(key, std::to_string(value)); };
    number("GirlHairType=", look.girlHairType);
    line("GirlHairColor=", look.girlHairColor);
    for (int i = 0; i < kColourPartCount; ++i) line(kColourKeys[i], look.colours[i]);
    number("GirlBraAlpha=", look.braAlpha);
    number("GirlPantiesAlpha=", look.pantiesAlpha);
    number("GirlSorvelaMorph=", look.faceShape);
    number("GirlBigBreastsMorph=", look.bust);
    number("GirlBigButtMorph=", look.hips);
    number("GirlElfEarsMorph=", look.elfEars);
    line("GirlTextureName=", look.girlSkinSet);
    line("GirlJeansOn=", trueFalse(look.girlJeans));
    line("GirlSneakerOn=", trueFalse(look.girlSneakers));
    line("GirlSweaterOn=", trueFalse(look.girlSweater));
    line("GirlTShirtOn=", trueFalse(look.girlTShirt));
    line("GirlSkirtOn=", trueFalse(look.girlSkirt));
    line("GirlMarriageRing1On=", trueFalse(look.girlMarriageRing));
    line("GirlHorns1On=", trueFalse(look.girlHorns));
    number("GirlSkirtHue=", look.skirtHue);
    number("GirlSkirtAlpha=", look.skirtAlpha);
    t.append(kCrLf);
    number("BoyHairType=", look.boyHairType);
    line("BoyHairColor=", look.boyHairColor);
    line("BoyTextureName=", look.boySkinSet);
    line("BoyEyeTextureName=", look.boyIris);
    for (const UserFlag& f : kUserFlags)
        if (look.*f.flag) {
            t.append(f.line);
            t.append(kCrLf);
        }
    t.append(kCrLf);
    return t;
}

}  // namespace zv::avatars
