#include "head_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zv::head_art {

namespace {

// A repeatable value in 0..1 for an integer (no random generator: the same pictures every run).
float hashed(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return (n & 0xffffff) / float(0xffffff);
}

QColor mix(const QColor& a, const QColor& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QColor scaled(const QColor& c, float f) {
    return QColor::fromRgbF(std::clamp(c.redF() * f, 0.0f, 1.0f), std::clamp(c.greenF() * f, 0.0f, 1.0f),
                            std::clamp(c.blueF() * f, 0.0f, 1.0f));
}

// ---- skin: painted over the face's own shape, so brows, lips and blush land on their places

float browCentre(const FaceLayout& l, float ax) { return l.browY + 0.45f * std::sin(kPi * (ax - 1.2f) / 3.4f); }

float browInk(const FaceLayout& l, Vec3 p) {
    float ax = std::abs(p.x);
    float along = std::clamp((ax - 1.2f) / 3.3f, 0.0f, 1.0f);
    float thickness = 0.3f - 0.18f * along;
    float ends = smoothstep(1.05f, 1.35f, ax) * smoothstep(4.65f, 4.3f, ax);
    return ends * smoothstep(thickness, thickness - 0.08f, std::abs(p.y - browCentre(l, ax)));
}

// Upper and lower lip outlines above and below the mouth line, with a soft bow in the middle.
float lipInk(const FaceLayout& l, Vec3 p) {
    float t = std::abs(p.x) / l.mouthHalfWidth;
    if (t >= 1.05f) return 0;
    float shape = std::pow(std::max(0.0f, 1 - t * t), 0.6f);
    float upper = 0.52f * shape + 0.1f * gaussian(std::abs(p.x) - 0.45f, 0.35f) - 0.08f * gaussian(p.x, 0.22f);
    float lower = 0.72f * shape;
    float dy = p.y - l.mouthY;
    float inside = dy >= 0 ? smoothstep(upper, upper - 0.08f, dy) : smoothstep(lower, lower - 0.08f, -dy);
    return inside * smoothstep(1.05f, 0.9f, t);
}

float eyeRing(const FaceLayout& l, Vec3 p, int side) {
    float dx = (p.x - side * l.eyeX) / l.eyeHalfWidth, dy = (p.y - l.eyeY) / l.eyeHalfHeight;
    return std::sqrt(dx * dx + dy * dy);
}

// `p` is the skin's point at rest, `shut` the same with the eyes shut.
QColor skinAt(const FaceLayout& l, const FacePalette& c, Vec3 p, Vec3 shut) {
    float front = frontness(l, p);
    QColor colour = mix(c.skin, scaled(c.skin, 1.04f), smoothstep(-2, 6, p.y));
    float ax = std::abs(p.x);
    float blush = std::exp(-std::pow((ax - 3.6f) / 1.25f, 2) - std::pow((p.y + 3.1f) / 0.95f, 2));
    colour = mix(colour, c.blush, 0.42f * blush * front);
    colour = mix(colour, c.blush, 0.18f * gaussian(p.x, 0.5f) * gaussian(p.y - l.noseY, 0.45f) * front);
    for (int side : {-1, 1}) {
        float r = eyeRing(l, p, side);
        // A light touch of shadow over the eye only: a heavy one reads as drooping lids.
        colour = mix(colour, c.shadow, 0.14f * gaussian(r - 1.25f, 0.2f) * smoothstep(l.eyeY + 0.2f, l.eyeY + 0.9f, p.y) * front);
        // Shut, the skin over the socket shows a lash line curving down across the eye, as the 2D
        // character's closed eyes do; open, the eyeball hides it.
        float across = side * (shut.x - side * l.eyeX) / l.eyeHalfWidth;
        float arc = l.eyeY + l.eyeHalfHeight * (0.1f - 0.55f * (1 - across * across));
        colour = mix(colour, c.lashes, 0.95f * smoothstep(0.11f, 0.06f, std::abs(shut.y - arc)) * smoothstep(1.0f, 0.8f, std::abs(across)) * front);
        // A bold upper lash line that sweeps out at the outer corner, as the 2D character's eyes have.
        float outer = std::clamp(side * (p.x - side * l.eyeX) / l.eyeHalfWidth, -1.0f, 1.0f);
        float upper = smoothstep(l.eyeY - 0.3f, l.eyeY + 0.5f, p.y);
        float wing = 0.05f * smoothstep(0.4f, 1.0f, outer);
        // The line above the opening is a thin crease: the bold lashes are the lid's own, so a shut
        // lid shows its lashes along its lower edge, not a dark ring round an empty eye.
        colour = mix(colour, c.lashes, 0.28f * gaussian(r - 1.1f - wing, 0.05f + 0.5f * wing) * upper * front);
        colour = mix(colour, c.lashes, 0.9f * gaussian(r - 1.07f - wing, 0.09f + wing) * upper * smoothstep(0.55f, 0.95f, outer) * front);
        // No lower lash line: the shut eye would show it as a ring under its lash arc.
    }
    colour = mix(colour, c.brows, 0.92f * browInk(l, p) * front);
    float lips = lipInk(l, p) * front;
    colour = mix(colour, c.lips, 0.85f * lips);
    colour = mix(colour, scaled(c.lips, 0.55f), lips * gaussian(p.y - l.mouthY, 0.07f));
    return colour;
}

// The strip of the picture that the eyelids use: skin, a touch of shadow, and lashes at the edge
// that sweep up at the outer corner.
QColor lidAt(const FacePalette& c, float outer, float down) {
    // A lid: a soft shadow at its root and a bold line of lashes along its edge, heavier at the
    // outer corner, as the 2D character's open eyes have. It shows only over an open eye (shut, the
    // skin closes in front of it). It catches more light than the face round it, so it is painted
    // a little darker.
    QColor colour = mix(scaled(c.skin, 0.92f), c.shadow, 0.15f + 0.25f * smoothstep(0.45f, 0.05f, down));
    float lash = 0.78f - 0.08f * smoothstep(0.6f, 1.0f, outer);
    return mix(colour, c.lashes, smoothstep(lash, lash + 0.04f, down));
}

// The strip the ears use, as a disc (x, y in -1..1 from its middle): skin, warmer and darker in
// the hollow, a soft shade just inside the rim so the rim stands out even in flat light.
QColor earAt(const FacePalette& c, float x, float y) {
    float s = std::min(1.0f, std::hypot(x, y));
    QColor colour = mix(c.skin, c.blush, 0.18f + 0.12f * smoothstep(0.9f, 0.3f, s));
    colour = mix(colour, scaled(mix(c.skin, c.shadow, 0.5f), 0.85f), 0.45f * gaussian(s - 0.62f, 0.14f) * smoothstep(-0.6f, 0.4f, -x));
    return colour;
}

void paintIris(QImage& picture, const FacePalette& c) {
    int size = picture.width();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
            float r = std::sqrt(u * u + v * v);
            float angle = std::atan2(v, u);
            QColor white = mix(QColor(252, 252, 252), QColor(226, 228, 236), smoothstep(0.3f, 0.5f, r));
            constexpr float kIris = 0.225f, kPupil = 0.1f;
            float streak = 0.5f + 0.5f * std::sin(angle * 23) * std::sin(angle * 7 + r * 40);
            QColor iris = mix(scaled(c.iris, 1.35f), scaled(c.iris, 0.55f), smoothstep(0.05f, kIris, r));
            iris = mix(iris, scaled(c.iris, 0.8f), 0.25f * streak);
            iris = mix(iris, scaled(c.iris, 0.35f), smoothstep(kIris - 0.03f, kIris, r));  // a dark ring
            QColor colour = mix(iris, white, smoothstep(kIris, kIris + 0.012f, r));
            colour = mix(QColor(18, 14, 20), colour, smoothstep(kPupil, kPupil + 0.012f, r));
            // Two catch-lights, the same in both eyes, as from one light above to the left.
            float glint = std::max(smoothstep(0.05f, 0.035f, std::hypot(u + 0.075f, v + 0.085f)),
                                   0.8f * smoothstep(0.025f, 0.015f, std::hypot(u - 0.07f, v - 0.06f)));
            colour = mix(colour, QColor(255, 255, 255), glint);
            picture.setPixelColor(x, y, colour);
        }
}

// Streaks of hair running down the picture, a soft shine and darker roots.
float streaks(float u) {
    float s = 0;
    for (int k = 1; k <= 4; ++k) s += std::sin(u * 2 * kPi * (13 * k + 3) + 1.7f * k) / k;
    for (int strand = 0; strand < 3; ++strand) s += 0.6f * (hashed(static_cast<uint32_t>(u * 180) + 1000u * strand) - 0.5f);
    return s;
}

}  // namespace

const std::vector<FacePalette>& facePalettes() {
    static const std::vector<FacePalette> palettes{
        {"Pellira", QColor(247, 216, 198), QColor(240, 146, 150), QColor(214, 102, 116), QColor(118, 82, 62),
         QColor(64, 142, 196), QColor(196, 150, 176), QColor(42, 28, 34)},
        {"Honey", QColor(228, 182, 142), QColor(222, 124, 108), QColor(188, 88, 86), QColor(84, 54, 36),
         QColor(104, 142, 62), QColor(176, 128, 110), QColor(36, 24, 22)},
        {"Cocoa", QColor(156, 104, 76), QColor(170, 84, 76), QColor(150, 72, 72), QColor(44, 30, 24),
         QColor(112, 70, 40), QColor(120, 76, 70), QColor(24, 16, 16)},
    };
    return palettes;
}

QImage skinPicture(const FaceLayout& l, const FacePalette& c) {
    QImage picture(1024, 512, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            float u = (x + 0.5f) / picture.width(), v = (y + 0.5f) / picture.height();
            QColor colour;
            if (u >= 0.8f && v >= 0.01f && v < 0.21f)
                colour = earAt(c, (u - 0.9f) / 0.085f, (0.11f - v) / 0.085f);
            else if (u >= 0.0f && u < 0.2f && v >= 0.01f && v < 0.21f)
                colour = lidAt(c, std::clamp((u - 0.02f) / 0.16f, 0.0f, 1.0f), std::clamp((v - 0.03f) / 0.16f, 0.0f, 1.0f));
            else
                colour = skinAt(l, c, skinPoint(l, v * kPi, (u - 0.5f) * 2 * kPi), shutSkinPoint(l, v * kPi, (u - 0.5f) * 2 * kPi));
            picture.setPixelColor(x, y, colour);
        }
    return picture;
}

QImage eyePicture(const FacePalette& palette) {
    QImage picture(256, 256, QImage::Format_RGB32);
    paintIris(picture, palette);
    return picture;
}

QImage innerMouthPicture() {
    QImage picture(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            picture.setPixelColor(x, y, mix(QColor(92, 26, 36), QColor(30, 6, 12), smoothstep(0.0f, 0.6f, y / 127.0f)));
    return picture;
}

QImage tonguePicture() {
    QImage picture(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float u = x / 127.0f - 0.5f, v = y / 127.0f - 0.5f;
            QColor colour = mix(QColor(226, 112, 122), QColor(196, 82, 96), std::min(1.0f, 2 * std::hypot(u, v)));
            colour = mix(colour, QColor(170, 62, 78), 0.5f * gaussian(u, 0.03f) * smoothstep(0.45f, -0.1f, v));
            picture.setPixelColor(x, y, colour);
        }
    return picture;
}

QImage teethPicture(bool upper) {
    QImage picture(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            float u = x / 255.0f, v = y / 63.0f;
            float gumSide = upper ? v : 1 - v;  // 0 at the gum, 1 at the biting edge
            float tooth = u * 12;
            float gap = gaussian(tooth - std::round(tooth), 0.06f);
            QColor colour = mix(QColor(248, 246, 238), QColor(200, 196, 188), 0.7f * gap);
            colour = mix(colour, QColor(226, 222, 210), smoothstep(0.75f, 1.0f, gumSide));
            colour = mix(QColor(210, 110, 120), colour, smoothstep(0.22f, 0.32f, gumSide));
            picture.setPixelColor(x, y, colour);
        }
    return picture;
}

const std::vector<HairColour>& hairColours() {
    static const std::vector<HairColour> colours{
        {"HBlack.jpg", QColor(58, 50, 56)},   {"HBrown.jpg", QColor(124, 72, 56)}, {"HRed.jpg", QColor(184, 74, 38)},
        {"HBlond.jpg", QColor(232, 194, 116)}, {"HPink.jpg", QColor(240, 128, 178)},
    };
    return colours;
}

QImage hairColourPicture(const QColor& base) {
    QImage picture(256, 256, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        float u = (x + 0.5f) / 256;
        float streak = streaks(u);
        for (int y = 0; y < 256; ++y) {
            float v = (y + 0.5f) / 256;
            float shine = 0.35f * gaussian(v - 0.22f - 0.03f * std::sin(u * 40), 0.07f);
            // Grooves between the strands of the hair models (18 round the head, u = 0.5 in front).
            float groove = 0.5f - 0.5f * std::cos((u - 0.5f) * 2 * kPi * 18);
            float light = 0.95f + 0.1f * streak + shine - 0.2f * smoothstep(0.06f, 0.0f, v) - 0.12f * groove * groove;
            QColor colour = scaled(base, light);
            colour = mix(colour, QColor(255, 250, 240), 0.25f * shine * (1 - groove));
            // The parting, four strands' widths to the character's left of the middle: a line of
            // scalp with darker hair either side, from the crown to the hairline.
            float fromParting = u - (0.5f + 4.0f / 72);
            float along = smoothstep(0.62f, 0.35f, v);
            colour = mix(colour, scaled(base, 0.7f), 0.5f * gaussian(std::abs(fromParting) - 0.009f, 0.006f) * along);
            colour = mix(colour, QColor(232, 190, 170), 0.85f * gaussian(fromParting, 0.0045f) * along);
            picture.setPixelColor(x, y, colour);
        }
    }
    return picture;
}

QImage hairAlphaPicture(int model) {
    // Opaque over the whole length, as the 2D character's hair is, down to its ends at the neck:
    // locks that thin out or stop at uneven lengths let the background show through in streaks.
    // Only each lock's last stretch is cut to a soft point, and no lock ends short.
    QImage picture(256, 256, QImage::Format_Grayscale8);
    for (int x = 0; x < 256; ++x) {
        float u = (x + 0.5f) / 256;
        float locks = model == 3 ? 48 : 72;
        uint32_t lock = static_cast<uint32_t>(u * locks);
        float inLock = u * locks - std::floor(u * locks);
        float across = 2 * inLock - 1;
        float tip = 0.955f + 0.02f * hashed(lock + 77u * model) - 0.03f * std::abs(across);
        // Curls: round locks whose ends curl back in scallops.
        if (model == 3) tip = 0.93f + 0.02f * hashed(lock + 5u) + 0.045f * std::sqrt(std::max(0.0f, 1 - across * across));
        for (int y = 0; y < 256; ++y) {
            float v = (y + 0.5f) / 256;
            float opacity = 1 - smoothstep(tip - 0.025f, tip, v);
            picture.scanLine(y)[x] = static_cast<uchar>(std::lround(255 * std::clamp(opacity, 0.0f, 1.0f)));
        }
    }
    return picture;
}

QImage beachPicture() {
    QImage picture(640, 480, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 290);
    sky.setColorAt(0, QColor(96, 170, 230));
    sky.setColorAt(1, QColor(198, 232, 246));
    p.fillRect(0, 0, 640, 290, sky);
    QRadialGradient sun(500, 90, 120);
    sun.setColorAt(0, QColor(255, 252, 225, 255));
    sun.setColorAt(0.25, QColor(255, 246, 200, 190));
    sun.setColorAt(1, QColor(255, 240, 200, 0));
    p.fillRect(0, 0, 640, 290, sun);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {  // soft clouds
        float cx = 40 + 110 * i + 30 * hashed(i), cy = 60 + 70 * hashed(i + 10);
        for (int k = 0; k < 5; ++k) {
            p.setBrush(QColor(255, 255, 255, 70));
            p.drawEllipse(QPointF(cx + k * 18 - 36, cy + 6 * std::sin(k * 1.3f)), 34 - 3 * std::abs(k - 2), 14 + 2 * (k % 2));
        }
    }
    QLinearGradient sea(0, 290, 0, 360);
    sea.setColorAt(0, QColor(40, 128, 180));
    sea.setColorAt(1, QColor(90, 196, 206));
    p.fillRect(0, 290, 640, 70, sea);
    p.setBrush(QColor(255, 255, 255, 60));
    for (int i = 0; i < 14; ++i) p.drawRoundedRect(QRectF(20 + 45 * i + 20 * hashed(i + 30), 300 + 50 * hashed(i + 50), 40, 3), 1.5, 1.5);
    QPainterPath shore;
    shore.moveTo(0, 350);
    for (int x = 0; x <= 640; x += 20) shore.lineTo(x, 350 + 8 * std::sin(x / 60.0f));
    shore.lineTo(640, 480);
    shore.lineTo(0, 480);
    shore.closeSubpath();
    QLinearGradient sand(0, 350, 0, 480);
    sand.setColorAt(0, QColor(246, 226, 180));
    sand.setColorAt(1, QColor(226, 196, 146));
    p.fillPath(shore, sand);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath([] {
        QPainterPath foam;
        foam.moveTo(0, 350);
        for (int x = 0; x <= 640; x += 20) foam.lineTo(x, 350 + 8 * std::sin(x / 60.0f));
        for (int x = 640; x >= 0; x -= 20) foam.lineTo(x, 354 + 8 * std::sin(x / 60.0f + 0.4f));
        foam.closeSubpath();
        return foam;
    }());
    // A palm at the left edge, leaning into the picture.
    p.setPen(QPen(QColor(110, 84, 60), 12, Qt::SolidLine, Qt::RoundCap));
    QPainterPath trunk;
    trunk.moveTo(30, 470);
    trunk.quadTo(40, 300, 110, 170);
    p.setBrush(Qt::NoBrush);
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(58, 140, 84));
    for (int leaf = 0; leaf < 7; ++leaf) {
        float a = -2.6f + leaf * 0.75f;
        QPainterPath frond;
        frond.moveTo(110, 170);
        QPointF tip(110 + 110 * std::cos(a), 170 + 60 * std::sin(a) + 30);
        QPointF bend(110 + 60 * std::cos(a), 170 + 40 * std::sin(a) - 20);
        frond.quadTo(bend, tip);
        frond.quadTo(bend + QPointF(0, 18), QPointF(110, 176));
        p.drawPath(frond);
    }
    p.end();
    return picture;
}

QImage dreamPicture() {
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float u = x / 640.0f, v = y / 480.0f;
            QColor colour = mix(QColor(26, 18, 62), QColor(70, 34, 96), v);
            float cloud = 0.5f + 0.25f * std::sin(u * 7 + std::sin(v * 5) * 2) + 0.25f * std::sin(v * 9 + std::sin(u * 6) * 1.5f);
            colour = mix(colour, QColor(120, 70, 170), 0.45f * cloud * gaussian(v - 0.45f - 0.1f * std::sin(u * 4), 0.3f));
            colour = mix(colour, QColor(60, 120, 190), 0.35f * gaussian(u - 0.75f, 0.2f) * gaussian(v - 0.3f, 0.2f));
            picture.setPixelColor(x, y, colour);
        }
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 220; ++i) {  // stars
        float x = 640 * hashed(i * 3 + 1), y = 480 * hashed(i * 3 + 2), size = 0.5f + 1.6f * std::pow(hashed(i * 3 + 3), 3.0f);
        p.setBrush(QColor(255, 250, 235, 120 + static_cast<int>(135 * hashed(i + 900))));
        p.drawEllipse(QPointF(x, y), size, size);
    }
    QRadialGradient moon(140, 110, 46);
    moon.setColorAt(0, QColor(255, 246, 220));
    moon.setColorAt(0.75, QColor(246, 230, 200));
    moon.setColorAt(1, QColor(246, 230, 200, 0));
    p.setBrush(moon);
    p.drawEllipse(QPointF(140, 110), 46, 46);
    p.end();
    return picture;
}

}  // namespace zv::head_art
