// The mouth pictures of the bundled scenes: one table of shapes for the talking and the smiling
// frames, painted by one painter for the character and for the user figure.
#pragma once

#include <QColor>
#include <array>

class QPainter;

namespace zv::sceneart {

// One mouth, in units of a mouth about 44 wide at rest, centred on the painter's origin; y grows
// downwards, so a lifted corner has a negative y.
struct MouthShape {
    double halfWidth = 22;
    double cornerLift = 2;      // a smile raises the corners
    double upperOpen = 0;       // top of the opening above the centre line
    double lowerOpen = 0;       // bottom of the opening below it; both 0: lips closed
    double upperTeeth = 0;      // depth of the upper teeth showing under the lip
    double lowerTeeth = 0;
    double tongue = 0;          // how far the tongue rises from the bottom of the opening
    bool tongueRaised = false;  // tongue tip up against the upper teeth ("l")
    double roundness = 0;       // 1: lips pushed forward into an "oo"
    double creases = 0;         // smile creases beside the corners, 0 .. 1

    bool closed() const { return upperOpen + lowerOpen < 0.5; }
};

struct MouthColours {
    QColor line;     // lip line and outline of the opening
    QColor lips;     // pushed-forward lips of a rounded mouth
    QColor inside;
    QColor teeth;
    QColor tongue;
    QColor shadow;   // the soft shade under the lower lip and the smile creases
};

// The frames of the talking set (01 .. 07) and of the smiling set (01 .. 14), in file order.
// Which sounds show which frame comes from the scene loader's viseme table:
//   talking 1 silence, p b m | 2 s z f v d t n | 3 ee, er, th, k g ng | 4 eh, ay, ao, h |
//   5 ah, aa, aw | 6 l | 7 oo, w, ow, oy, r, sh ch
//   smiling 1..8 the smile growing (8 the closed smile, also silence and p b m) |
//   9 s z f v d t n | 10 ee, er, th, k g ng | 11 eh, ay, h | 12 ah, aa | 13 ao, l |
//   14 oo, w, ow, aw, oy, r, sh ch
const std::array<MouthShape, 7>& talkingMouths();
const std::array<MouthShape, 14>& smilingMouths();

// Paints the shape at the painter's origin in the painter's units.
void paintMouth(QPainter& p, const MouthShape& shape, const MouthColours& colours);

}  // namespace zv::sceneart
