// The appearance file "Character3D.dat": the stored look of both room avatars, one key=value line
// each, Windows-1252 text with CR LF line ends. This header is the file's format only (no engine):
// what a text gives, read over the look the avatars had before, and the text a look is saved as.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::avatars {

// The six garment parts that take a colour, in the order the file stores their colours.
enum class ColourPart : int { Bra = 0, Panties, ToeNails, FingerNails, NecklaceString, NecklaceBeads };
inline constexpr int kColourPartCount = 6;

// The look of both avatars as one value: everything the file keeps, and nothing it does not.
struct Appearance {
    // Companion.
    int girlHairType = 1;  // 1 long, 2 bobbed, 3 curly; other numbers wear no hair
    std::string girlHairColor = "blond";
    // Colour numbers (red + 256 green + 65536 blue) as decimal text, by ColourPart; empty: none yet.
    std::array<std::string, kColourPartCount> colours{};
    int braAlpha = 100;  // opacities in percent
    int pantiesAlpha = 100;
    int skirtAlpha = 100;
    int faceShape = 0;  // body shapes 0 to 100, the morph weight being value / 100
    int bust = 0;
    int hips = 0;
    int elfEars = 0;
    std::string girlSkinSet = "Pellira";
    bool girlBra = true;  // follows braAlpha: shown exactly while it is above 0
    bool girlJeans = false;
    bool girlSneakers = false;
    bool girlSweater = false;
    bool girlTShirt = false;  // written, never read back
    bool girlSkirt = false;
    bool girlMarriageRing = false;
    bool girlHorns = false;
    int skirtHue = 0;  // hundredths of a turn round the colour wheel; 0 leaves the skirt picture
    // User.
    int boyHairType = 1;
    std::string boyHairColor = "blond";
    std::string boySkinSet = "Brusk";
    std::string boyIris;  // the iris picture's name, without ".jpg"
    bool boyJeans = false;
    bool boyJacket = false;
    bool boyTShirt = false;
    bool boySneakers = false;
    bool boyShoes = false;

    bool operator==(const Appearance&) const = default;
};

inline constexpr const char* kAppearanceFileName = "Character3D.dat";
// Relative to the room's folder beside the data folder (Zuva4Pro).
inline constexpr const char* kAppearanceFilePath = "3DMedia\\Data\\Character3D.dat";

struct AppearanceRead {
    bool ok = false;
    Appearance look;      // the look the text gives over `before` (when ok)
    std::string problem;  // why the text was refused (when not ok), naming the key
};

// Reads a file's text over the look the avatars had before it. Keys are found anywhere in the
// text without regard to case, the first one counting; a value runs from the key's "=" to the
// next CR LF. A missing key keeps the value it had, except the three opacities (100) and the two
// skin sets ("Pellira", "Brusk"). Flags: a companion flag is set by exactly "True" and never
// cleared by the file; a user flag is set by its whole line ("BoyJeansOn=True") anywhere. The bra
// shows while its opacity is above 0; a skirt opacity of 0 or less takes the skirt off, which
// "GirlSkirtOn=True" puts back on. The whole text is refused (ok false, `look` left as `before`)
// when a number is not a whole number or does not fit its width, a key has no CR LF after it, or a
// text that is not empty holds none of the keys (junk: no look at all).
// An empty colour is no colour (what a look without one is saved as), not a broken number.
AppearanceRead readAppearance(std::string_view text, const Appearance& before);

// The file's whole text: the companion's lines, an empty line, the user's lines (user flags only
// when set), then one more CR LF, so the file ends with an empty line.
std::string appearanceText(const Appearance& look);

}  // namespace zv::avatars
