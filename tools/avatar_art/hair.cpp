/*
 * Builds hair as a mesh draped over the head, in an outer and an inner layer. A style is a set of
 * functions of the angle round the head, saying where a column leaves the scalp, how low it hangs,
 * how far it stands off and what wave is added. One shared builder samples them on a grid from
 * crown to tip, then sets the texture coordinate and blends the weights from head to chest by
 * height. The girl's and the boy's functions supply the styles and grid sizes.
 */
#include "hair.h"

#include <cmath>

namespace avatar_art {

namespace {

// How one style lays its strands, by the angle round the head (0 at the face, +-pi behind).
struct StyleSpec {
    // Latitude (radians from the crown) where a column leaves the scalp or ends as a fringe.
    std::function<float(float theta)> scalpEnd;
    // Height where a hanging column ends; above the scalp's end: the column does not hang.
    std::function<float(float theta)> hangEnd;
    std::function<float(float theta, float phi)> lift;  // how far out from the skull
    // The result is an offset in model space, added to the finished point; t runs from crown to
    // tip.
    std::function<V3(float theta, float t, float drop)> wave;  // extra shape
    int columns = 44;
    int rows = 26;
};

// Keeps the angle within -pi to pi, which the styles rely on when they take its absolute value as
// the distance from the face.
float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

HairStyle makeStyle(const Body& b, const std::string& file, const StyleSpec& style) {
    HairStyle out{file, {}};
    const Head& h = b.head;
    auto scalp = [&](float theta, float phi) {
        // phi = 0 is the crown; at phi = pi/2, theta = 0 points to the face (-z) and a positive
        // theta turns toward +x.
        V3 u{std::sin(phi) * std::sin(theta), std::cos(phi), -std::sin(phi) * std::cos(theta)};
        float lift = style.lift(theta, phi);
        return h.centre + V3{u.x * (h.radii.x + lift), u.y * (h.radii.y + lift), u.z * (h.radii.z + lift)};
    };
    // A column: over the scalp to its end, then (if it hangs) straight down, drifting back and
    // out a little so it clears the shoulders.
    auto column = [&](float theta, float t, float& drop) {
        float end = style.scalpEnd(theta);
        V3 leave = scalp(theta, end);
        // A hangEnd above the leaving point gives a negative length, cut to 0, so such a column
        // stays on the scalp.
        float hang = std::max(0.0f, leave.y - style.hangEnd(theta));
        // An approximate arc length, so rows are shared between scalp and hanging part by length.
        // With 12 over the scalp and 24 hanging, t = 0.25 lies three quarters along the scalp and
        // t = 0.5 has dropped 6.
        float over = end * std::max(h.radii.y, h.radii.z);
        float total = over + hang;
        float at = t * total;
        drop = 0;
        if (at <= over || hang <= 0) return scalp(theta, end * std::min(1.0f, at / std::max(over, 1e-3f)));
        drop = at - over;
        V3 out = normalized(V3{leave.x - h.centre.x, 0, leave.z - h.centre.z});
        float side = smoothstep(0.9f, 1.6f, std::fabs(theta));  // the sides and back drift back
        // After a drop of 20, a strand at the side or back has moved 1 outward and 3.2 back.
        return leave + V3{0, -drop, 0} + out * (0.05f * drop) + V3{0, 0, 0.16f * drop * side};
    };
    for (int layer = 0; layer < 2; ++layer) {
        GridSpec spec;
        spec.rows = style.rows;
        spec.columns = style.columns;
        spec.wrap = true;
        spec.part = Part::Hair;
        spec.inward = layer == 1;
        out.shape.grid("Hair", spec, [&](float s, float t, V3& p, V3& n) {
            float theta = wrapAngle(2 * kPi * s - kPi);
            float drop = 0;
            p = column(theta, t, drop);
            // A point slightly further along gives the strand's direction. At the tip both points
            // coincide, normalized() falls back to straight up, and the normal comes out level.
            V3 q = column(theta, std::min(1.0f, t + 0.02f), drop);
            V3 along = normalized(q - p);
            V3 round{std::cos(theta), 0, std::sin(theta)};
            n = normalized(cross(round, along));
            // The cross product may point either way, so it is turned away from the head's centre.
            if (dot(n, p - h.centre) < 0) n = -n;
            // Added after the normal is found, so shading follows the smooth strand. Both layers
            // get the same wave, which keeps the inner one 0.12 beneath the outer.
            p += style.wave(theta, t, drop);
            if (layer == 1) p += n * -0.12f;
        });
    }
    Group& g = out.shape.group("Hair");
    for (Vertex& v : g.vertices) v.v = v.t;
    int head = b.rig.index("Head"), chest = b.rig.index("Chest");
    float neckTop = h.centre.y - h.radii.y * 0.55f;
    for (Vertex& v : g.vertices) {
        // Weights follow the final height: all head at neckTop and above, half chest 10 units
        // below, all chest from 20 down.
        float toChest = smoothstep(neckTop, neckTop - 20, v.position.y);
        v.weights = {{head, 1 - toChest}};
        if (toChest > 0.005f) v.weights.push_back({chest, toChest});
    }
    return out;
}

// 1 near `centre` on both sides of zero, fading to 0. For 90 degrees with limits 15 and 40, an
// angle of 80 gives 1, 62.5 gives 0.5 and 50 gives 0.
float bandAbout(float theta, float centre, float inner, float outer) {
    return 1 - smoothstep(inner, outer, std::fabs(std::fabs(theta) - centre));
}

}  // namespace

std::vector<HairStyle> girlHair(const Body& b) {
    const float cy = b.head.centre.y;
    auto fringe = [](float theta) {
        // Short over the forehead, longer framing the face, then down at the sides and back.
        float front = 1 - smoothstep(radians(40), radians(62), std::fabs(theta));
        // The hairline lies at 60 degrees from the crown in front, 78 at an angle of 51, and 96
        // from 62 on.
        return front * radians(60) + (1 - front) * radians(96);
    };
    auto volume = [](float lift) {
        return [lift](float theta, float phi) {
            float ears = bandAbout(theta, kPi / 2, radians(15), radians(40)) * bandAbout(phi, kPi / 2, radians(12), radians(35));
            // Fullest over the ears, so the hair clears them: a base of 0.7 gives 1.6 at the crown
            // and about 2.4 at the ears.
            return lift + 0.9f * std::pow(std::cos(phi * 0.9f), 2.0f) + 1.6f * ears + 0.3f * smoothstep(1.2f, 2.6f, std::fabs(theta));
        };
    };
    auto none = [](float, float, float) { return V3{}; };
    StyleSpec longHair{fringe,
                       [cy](float theta) {
                           float a = std::fabs(theta);
                           if (a < radians(48)) return 1000.0f;  // the fringe does not hang
                           // Locks by the face to the chin, sides to the shoulders, back far down.
                           return cy - 14 - 34 * smoothstep(radians(60), radians(150), a) - 3 * smoothstep(radians(48), radians(60), a);
                       },
                       volume(0.7f), none};
    StyleSpec bob{fringe,
                  [cy](float theta) {
                      float a = std::fabs(theta);
                      if (a < radians(48)) return 1000.0f;
                      return cy - 11.5f + 1.5f * smoothstep(radians(100), radians(180), a);
                  },
                  volume(1.0f),
                  [](float theta, float t, float drop) {
                      // The ends curl in under the jaw.
                      V3 in{-std::sin(theta), 0, std::cos(theta)};
                      return in * (-0.9f * smoothstep(0.75f, 1.0f, t) * std::min(1.0f, drop / 4));
                  }};
    StyleSpec curly{fringe,
                    [cy](float theta) {
                        float a = std::fabs(theta);
                        if (a < radians(48)) return 1000.0f;
                        return cy - 15 - 20 * smoothstep(radians(60), radians(150), a);
                    },
                    volume(1.5f),
                    [](float theta, float t, float drop) {
                        // theta is multiplied by whole numbers, so the waves join where -pi meets
                        // pi behind the head. The smoothstep leaves the crown smooth.
                        float curl = std::sin(theta * 22) * std::sin(t * 26);
                        V3 out{std::sin(theta), 0, -std::cos(theta)};
                        return out * (0.8f * curl * smoothstep(0.1f, 0.4f, t)) + V3{0, 0.6f * std::sin(t * 30 + theta * 5) * std::min(1.0f, drop / 3), 0};
                    }};
    longHair.columns = 48;
    longHair.rows = 30;
    std::vector<HairStyle> out;
    out.push_back(makeStyle(b, "HA1.x", longHair));
    out.push_back(makeStyle(b, "HA2.x", bob));
    curly.columns = 52;
    curly.rows = 28;
    out.push_back(makeStyle(b, "HA3.x", curly));
    return out;
}

std::vector<HairStyle> boyHair(const Body& b) {
    const float cy = b.head.centre.y;
    auto hairline = [](float front, float side, float back) {
        // Captures by value, as the returned function outlives this call. Both branches give
        // `side` at 90 degrees, so the line has no step; with 52, 78 and 112, an angle of 135
        // gives 95.
        return [=](float theta) {
            float a = std::fabs(theta);
            if (a < kPi / 2) return radians(front + (side - front) * smoothstep(radians(35), radians(90), a));
            return radians(side + (back - side) * smoothstep(kPi / 2, kPi, a));
        };
    };
    auto noHang = [](float) { return 1000.0f; };
    auto lift = [](float base) {
        return [base](float, float phi) { return base + 0.8f * std::pow(std::cos(phi * 0.9f), 2.0f); };
    };
    auto none = [](float, float, float) { return V3{}; };
    StyleSpec longish{hairline(58, 92, 96),
                      [cy](float theta) {
                          float a = std::fabs(theta);
                          if (a < radians(70)) return 1000.0f;
                          return cy - 10 - 4 * smoothstep(radians(110), radians(180), a);
                      },
                      [](float theta, float phi) {
                          float ears = bandAbout(theta, kPi / 2, radians(15), radians(40)) *
                                       bandAbout(phi, kPi / 2, radians(12), radians(35));
                          return 0.8f + 0.8f * std::pow(std::cos(phi * 0.9f), 2.0f) + 1.5f * ears;
                      },
                      none};
    StyleSpec shortHair{hairline(52, 78, 112), noHang, lift(0.5f), none};
    shortHair.rows = 18;
    StyleSpec messy{hairline(62, 80, 110), noHang, lift(0.9f), [](float theta, float t, float) {
                        // Negative products are cut to 0 and cubing narrows the rest to separate
                        // tufts: 0.8 becomes about 0.51, 0.5 only 0.125.
                        float spike = std::pow(std::max(0.0f, std::sin(theta * 9) * std::sin(t * 11 + theta * 3)), 3.0f);
                        V3 up{0.3f * std::sin(theta), 1, -0.3f * std::cos(theta)};
                        return normalized(up) * (1.8f * spike * (1 - t * 0.5f));
                    }};
    messy.rows = 22;
    std::vector<HairStyle> out;
    out.push_back(makeStyle(b, "H1B.x", longish));
    out.push_back(makeStyle(b, "H2B.x", shortHair));
    out.push_back(makeStyle(b, "H3B.x", messy));
    return out;
}

}  // namespace avatar_art
