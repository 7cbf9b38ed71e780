/*
 * Paints the avatars' textures in memory: face and body sheets, the iris, hair colour and hair
 * cut-out maps, and cloth. The face sheets are first filled with skin, then paintFace places the
 * features using the head's own measurements, so picture and mesh agree on where they lie. Hair
 * and cloth are mostly computed pixel by pixel, with hash supplying variation that is the same on
 * each run. garmentPicture chooses a cloth painter by file name and falls back to plain magenta.
 */
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace avatar_art {

namespace {

// A fixed hash in 0..1 of two whole numbers and a seed.
float hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so large products are fine and the result is the
    // same on each platform.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, so the result can be 0 but stays below 1.
    return (h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

QColor mix(const QColor& a, const QColor& b, float t) {
    // Callers may overshoot: paintIris passes up to 1.25, which simply gives the full second
    // colour.
    t = std::clamp(t, 0.0f, 1.0f);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QColor shade(const QColor& c, float k) {
    // A factor above 1 brightens, and the clamp keeps each channel within the range fromRgbF
    // expects.
    auto f = [k](float channel) { return std::clamp(channel * k, 0.0f, 1.0f); };
    return QColor::fromRgbF(f(c.redF()), f(c.greenF()), f(c.blueF()));
}

QImage filled(int w, int h, const QColor& c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A texture rectangle in pixels.
QRectF pixels(const UvRect& r, const QImage& img) {
    return QRectF(r.u0 * img.width(), r.v0 * img.height(), (r.u1 - r.u0) * img.width(), (r.v1 - r.v0) * img.height());
}

void softSpot(QPainter& p, QPointF centre, qreal rx, qreal ry, QColor colour, qreal strength) {
    QRadialGradient g(QPointF(0, 0), 1);
    QColor inner = colour;
    inner.setAlphaF(strength);
    // The rim keeps the same colour with no opacity, so the spot fades out without drifting toward
    // another colour.
    QColor outer = colour;
    outer.setAlphaF(0);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.save();
    p.translate(centre);
    // The gradient and circle have radius 1 and the painter stretches both, which turns a round
    // gradient into an ellipse of rx by ry pixels. save and restore keep the transform, pen and
    // brush from leaking into the caller's drawing.
    p.scale(rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1, 1);
    p.restore();
}

// Brows, lips, blush and a hint of the nose on the head's part of the picture; the lids with
// their lashes, the inside of the mouth and the tongue in their own rectangles.
void paintFace(QImage& img, const Body& b, const SkinTone& tone, bool girl) {
    // Draws features only, so the image must already hold the skin colour. The painter ends when
    // this function returns, which lets girlFacePicture open its own on the same image.
    const Head& h = b.head;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    auto at = [&](V3 q) { return QPointF(h.u(q) * img.width(), h.v(q) * img.height()); };
    // The picture's width wraps once round the head, so a unit is the width over the
    // circumference: 512 pixels and a radius of 10 give about 8.1 pixels.
    const qreal uUnit = img.width() / (2 * kPi * h.radii.x);          // pixels a unit across the face
    const qreal vUnit = img.height() * (h.skinRect.v1 - h.skinRect.v0) / (2 * h.radii.y + 8);  // a unit down
    // Blush on the cheeks.
    for (const char* cheek : {"LeftCheek", "RightCheek"})
        softSpot(p, at(b.rig.position(cheek) + V3{0, -0.5f, 0}), 2.6 * uUnit, 1.6 * vUnit, tone.blush, girl ? 0.55 : 0.18);
    // The nose's soft shadow below its tip.
    softSpot(p, at({0, h.noseY - 1.6f, h.centre.z - h.radii.z}), 1.3 * uUnit, 0.45 * vUnit, shade(tone.skin, 0.8), 0.5);
    // Lips: a soft bow, the lower one fuller.
    QPointF mouth(0.5 * img.width(), h.v({0, h.mouthY, 0}) * img.height());
    // The angle is a share of the full turn that the width covers: 30 degrees on 512 pixels is
    // 42.7, and 0.92 of that is 39.3 pixels to each side of the middle.
    qreal half = h.mouthHalfAngle / 360.0 * img.width() * 0.92;
    QPainterPath lips;
    // One closed outline: from the left corner over two peaks with a dip between them, then back
    // below. y grows downward, so negative offsets go up. The lower curve reaches three quarters
    // of its control height, about 1.1 vUnit.
    lips.moveTo(mouth + QPointF(-half, 0));
    lips.cubicTo(mouth + QPointF(-half * 0.5, -0.9 * vUnit), mouth + QPointF(-half * 0.15, -1.0 * vUnit), mouth + QPointF(0, -0.6 * vUnit));
    lips.cubicTo(mouth + QPointF(half * 0.15, -1.0 * vUnit), mouth + QPointF(half * 0.5, -0.9 * vUnit), mouth + QPointF(half, 0));
    lips.cubicTo(mouth + QPointF(half * 0.55, 1.5 * vUnit), mouth + QPointF(-half * 0.55, 1.5 * vUnit), mouth + QPointF(-half, 0));
    QColor lipColour = tone.lips;
    p.setPen(Qt::NoPen);
    p.setBrush(lipColour);
    p.drawPath(lips);
    // At least one pixel wide, so the line between the lips survives on a small picture.
    p.setPen(QPen(shade(lipColour, 0.7), std::max(1.0, 0.18 * vUnit), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mouth + QPointF(-half * 0.95, 0), mouth + QPointF(half * 0.95, 0));
    softSpot(p, mouth + QPointF(0, 0.8 * vUnit), half * 0.35, 0.35 * vUnit, QColor(255, 255, 255), 0.25);
    // Brows: soft arcs, thicker at the inner end.
    for (int side : {1, -1}) {
        V3 brow = side > 0 ? h.leftBrow : h.rightBrow;
        QPointF c = at(brow);
        qreal w = (girl ? 2.9 : 3.2) * uUnit;
        QPainterPath arc;
        QPointF inner = c + QPointF(-side * w * 0.55, 0.25 * vUnit);
        QPointF outer = c + QPointF(side * w * 0.6, 0.35 * vUnit);
        // u grows toward the avatar's left, so "inner" lies toward the middle of the picture.
        if (side < 0) std::swap(inner, outer);
        arc.moveTo(inner);
        // The curve passes only halfway to its control point, so the brow's middle ends up about
        // 0.2 vUnit above c, with both ends below it.
        arc.quadTo(c + QPointF(0, -0.7 * vUnit), outer);
        p.setPen(QPen(tone.brows, (girl ? 0.42 : 0.62) * vUnit, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
    }
    // Lids: skin, then lashes along the edge (v near 1).
    QRectF lid = pixels(h.lidRect, img);
    p.fillRect(lid, tone.skin);
    QLinearGradient crease(lid.topLeft(), lid.bottomLeft());
    crease.setColorAt(0, tone.skin);
    crease.setColorAt(0.6, shade(tone.skin, girl ? 0.93 : 0.96));
    crease.setColorAt(0.8, girl ? mix(tone.skin, QColor(200, 150, 190), 0.25) : shade(tone.skin, 0.92));
    crease.setColorAt(1, tone.skin);
    p.fillRect(lid, crease);
    // The lashes fill the bottom 16 percent of the girl's lid and 10 percent of the boy's, drawn
    // last so the crease shading does not cover them.
    QRectF lash(lid.left(), lid.bottom() - lid.height() * (girl ? 0.16 : 0.1), lid.width(), lid.height() * (girl ? 0.16 : 0.1));
    p.fillRect(lash, QColor(40, 28, 30));
    // The inside of the mouth and the tongue.
    QRectF inside = pixels(h.mouthRect, img);
    QRadialGradient dark(inside.center(), inside.width() * 0.7);
    dark.setColorAt(0, QColor(70, 20, 30));
    dark.setColorAt(1, QColor(120, 40, 50));
    p.fillRect(inside, dark);
    QRectF tongue = pixels(h.tongueRect, img);
    p.fillRect(tongue, QColor(200, 95, 110));
    // Only the boy's sheet gets teeth painted; on the girl's this rectangle is left as it was.
    if (!girl) p.fillRect(pixels(h.teethRect, img), QColor(250, 248, 240));
}

void paintIris(QPainter& p, const QRectF& r, const QColor& iris) {
    // Polar: across is round the iris, down is from its middle (top) to its rim (bottom).
    QImage polar(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float t = (y + 0.5f) / 64;
            float u = (x + 0.5f) / 64;
            QColor c;
            if (t < 0.42f) c = QColor(20, 16, 22);
            else if (t < 0.9f) {
                // Depends on the column alone, so each streak runs straight from pupil to rim once
                // the picture is wrapped round the iris. Pairs of columns share a value, giving 32
                // streaks between 0.85 and 1.15 brightness.
                float streak = 0.85f + 0.3f * hash(x / 2, 0, 7);
                c = shade(mix(shade(iris, 1.25f), shade(iris, 0.7f), (t - 0.42f) / 0.5f), streak);
            } else c = shade(iris, 0.35f);
            // Two soft highlights.
            float d1 = std::hypot((u - 0.62f) * 3.0f, (t - 0.55f) * 2.2f);
            // The spots reach from about 0.07 to 0.17 and 0.50 to 0.74 across, so neither crosses
            // the seam where u wraps from 1 to 0.
            float d2 = std::hypot((u - 0.12f) * 4.0f, (t - 0.5f) * 3.0f);
            if (d1 < 0.35f) c = mix(c, Qt::white, 0.95f * (1 - d1 / 0.35f) + 0.3f);
            if (d2 < 0.2f) c = mix(c, Qt::white, 0.7f * (1 - d2 / 0.2f));
            polar.setPixelColor(x, y, c);
        }
    p.drawImage(r, polar);
}

}  // namespace

QImage girlFacePicture(const Body& girl, const SkinTone& tone, const QColor& iris) {
    QImage img = filled(512, 512, tone.skin);
    paintFace(img, girl, tone, true);
    // The iris goes on after paintFace, into its own rectangle of the same sheet.
    QPainter p(&img);
    paintIris(p, pixels(girl.head.irisRect, img), iris);
    return img;
}

QImage girlBodyPicture(const SkinTone& tone) {
    QImage img = filled(256, 256, tone.skin);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0, tone.skin);
    g.setColorAt(1, shade(tone.skin, 0.97f));
    p.fillRect(img.rect(), g);
    return img;
}

QImage boyBodyPicture(const Body& boy, const SkinTone& tone) {
    QImage img = filled(512, 512, tone.skin);
    paintFace(img, boy, tone, false);
    return img;
}

QImage irisPicture(const QColor& iris) {
    QImage img = filled(256, 256, QColor(248, 248, 246));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPointF c(128, 128);
    // The iris covers the eye's front: a quarter of the picture's width out from its middle.
    QRadialGradient g(c, 66);
    g.setColorAt(0, QColor(20, 16, 22));
    // The stops at 0.4 and 0.42 are close together, so the pupil ends in a crisp edge little more
    // than a pixel wide.
    g.setColorAt(0.4, QColor(20, 16, 22));
    g.setColorAt(0.42, shade(iris, 1.25f));
    g.setColorAt(0.85, shade(iris, 0.75f));
    g.setColorAt(1, shade(iris, 0.35f));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, 66, 66);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(c + QPointF(-20, -22), 13, 13);
    p.drawEllipse(c + QPointF(22, 18), 6, 6);
    return img;
}

QImage hairColourPicture(const QColor& colour, int strandWidth) {
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float v = y / 255.0f;
            // strandWidth must be above zero, as it divides here.
            int strand = x / strandWidth;
            // The strand's own tone holds from root to tip, while the weaker second term changes
            // every 8 rows, so a strand looks streaked and not flat.
            float k = 0.82f + 0.3f * hash(strand, 0, 11) + 0.06f * hash(x, y / 8, 3);
            // A bell-shaped band of up to 28 percent white, centred between v 0.22 and 0.26. Each
            // strand shifts it a little, which breaks up the line of the shine.
            float shine = 0.28f * std::exp(-std::pow((v - 0.22f - 0.04f * hash(strand, 1, 5)) / 0.07f, 2.0f));
            // Roots start at 0.85 brightness and reach full at v 0.08; halfway there, at 0.04, the
            // factor is 0.925.
            float root = 0.85f + 0.15f * std::min(1.0f, v / 0.08f);
            img.setPixelColor(x, y, mix(shade(colour, k * root), Qt::white, shine));
        }
    return img;
}

QImage hairStyleMap(float shortest, float holes, int strandWidth, uint32_t seed) {
    QImage img(256, 256, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        int strand = x / strandWidth;
        // Each strand ends somewhere from shortest to just under 1: with shortest 0.6 and a hash
        // of 0.5 it ends at 0.8. White marks hair and black marks none, in the colour channels and
        // not in alpha.
        float end = shortest + (1 - shortest) * hash(strand, 0, seed);
        for (int y = 0; y < 256; ++y) {
            float v = y / 255.0f;
            float a = v < end ? 1.0f : 0.0f;
            // Soft strand edges toward the tips.
            float edge = std::fabs((x % strandWidth) + 0.5f - strandWidth / 2.0f) / (strandWidth / 2.0f);
            if (v > shortest * 0.9f) a *= 1 - 0.6f * edge * smoothstep(shortest * 0.9f, 1, v);
            // Gaps come in blocks one strand wide and 10 rows tall, likelier toward the tip, and
            // leave a fifth of the value. The seed is moved by one so that gaps do not follow the
            // strand lengths.
            if (holes > 0 && v > 0.3f && hash(strand, y / 10, seed + 1) < holes * smoothstep(0.3f, 0.9f, v)) a *= 0.2f;
            int g = static_cast<int>(std::lround(255 * a));
            img.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return img;
}

namespace {

QImage denim(const QColor& base, uint32_t seed) {
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Testing x + y draws the twill as diagonal lines, three pixels light and three dark.
            float twill = ((x + y) % 6 < 3) ? 1.06f : 0.94f;
            float fleck = 0.92f + 0.16f * hash(x, y, seed);
            img.setPixelColor(x, y, shade(base, twill * fleck));
        }
    QPainter p(&img);
    p.setPen(QPen(QColor(230, 170, 80), 1.5, Qt::DashLine));
    for (int x : {60, 188}) p.drawLine(x, 0, x, 256);  // seams
    return img;
}

QImage knit(const QColor& base, const QColor& rib) {
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int cx = x % 8, cy = y % 8;
            // cx counts up to the middle of an 8-pixel cell and down again, and cy slants it,
            // which forms the V of a stitch. Cells of 8 divide 256 evenly, so the pattern repeats
            // without a seam.
            float v = 1 - 0.12f * std::fabs((cx < 4 ? cx + cy / 2.0f : 8 - cx + cy / 2.0f) / 4 - 1);
            QColor c = shade(base, 0.95f + 0.1f * v);
            // Tints the last 32 rows of each 128, so rows 96 to 127 and 224 to 255.
            if ((y / 32) % 4 == 3) c = mix(c, rib, 0.35f);  // soft stripes
            img.setPixelColor(x, y, c);
        }
    return img;
}

QImage plaid(const QColor& a, const QColor& b, const QColor& line) {
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            bool bx = (x / 32) % 2 == 0, by = (y / 32) % 2 == 0;
            // Squares where both directions are on take a, where neither is take b, and where one
            // is take the even mix, as crossing threads do.
            QColor c = bx && by ? a : (bx || by ? mix(a, b, 0.5f) : b);
            if (x % 32 == 15 || y % 32 == 15) c = mix(c, line, 0.7f);
            img.setPixelColor(x, y, c);
        }
    return img;
}

QImage withBands(QImage img, const QColor& sole, const QColor& stripe) {
    QPainter p(&img);
    p.fillRect(QRectF(0, 256 * 0.9, 256, 256 * 0.1), sole);  // the sole's band
    // A default QColor is invalid and means no stripes, which is how shoes1.jpg asks for a plain
    // upper.
    if (stripe.isValid())
        for (int x = 24; x < 256; x += 64) p.fillRect(QRectF(x, 0, 10, 256 * 0.9), stripe);
    return img;
}

}  // namespace

// Names must match exactly, including case. Most sheets are 256 pixels square, the size that
// withBands and the other cloth painters assume.
QImage garmentPicture(const std::string& file) {
    if (file == "JeansA1.jpg") return denim(QColor(80, 120, 185), 1);
    if (file == "JeansA2.jpg") return denim(QColor(74, 112, 176), 2);
    if (file == "JeansA1A.jpg" || file == "JeansA2A.jpg") {
        // Opaque cloth; the front has two small worn patches at the knees, not quite see-through.
        QImage img = filled(256, 256, Qt::white);
        if (file == "JeansA1A.jpg") {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 150, 150));
            for (qreal x : {70.0, 198.0}) p.drawEllipse(QPointF(x, 178), 9, 5);
        }
        return img;
    }
    if (file == "sprtshoe1.jpg") return withBands(filled(256, 256, QColor(250, 250, 252)), QColor(235, 200, 210), QColor(245, 160, 185));
    if (file == "sweater1.jpg") return knit(QColor(245, 160, 140), QColor(255, 235, 215));
    if (file == "rope1.jpg") {
        QImage img(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                float twist = 0.85f + 0.15f * std::sin((x + y * 2) * 0.15f);
                img.setPixelColor(x, y, shade(QColor(215, 185, 140), twist));
            }
        return img;
    }
    if (file == "marriagering1.jpg") {
        QImage img(64, 64, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 64, 64);
        g.setColorAt(0, QColor(255, 230, 150));
        g.setColorAt(0.5, QColor(220, 170, 60));
        g.setColorAt(1, QColor(255, 225, 140));
        p.fillRect(img.rect(), g);
        return img;
    }
    if (file == "skirt1.jpg") return plaid(QColor(250, 190, 205), QColor(205, 185, 240), QColor(255, 255, 255));
    if (file == "dress1.jpg") {
        QImage img = filled(256, 256, QColor(150, 200, 240));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) p.drawEllipse(QPointF(x * 32 + (y % 2) * 16 + 8, y * 32 + 16), 4.5, 4.5);
        return img;
    }
    if (file == "jeans1.jpg") return denim(QColor(55, 75, 125), 3);
    if (file == "jacket1.jpg") return knit(QColor(60, 140, 140), QColor(40, 110, 110));
    if (file == "tshirt1.jpg") {
        QImage img = filled(256, 256, QColor(250, 200, 90));
        QPainter p(&img);
        for (int y = 0; y < 256; y += 4) p.fillRect(0, y, 256, 1, QColor(240, 188, 80));
        return img;
    }
    if (file == "sneaker1.jpg") return withBands(filled(256, 256, QColor(60, 80, 140)), QColor(245, 245, 245), QColor(245, 245, 245));
    if (file == "shoes1.jpg") return withBands(filled(256, 256, QColor(120, 75, 45)), QColor(60, 40, 25), QColor());
    // An unknown name still returns a valid image, in a colour that stands out on the model.
    return filled(16, 16, Qt::magenta);
}

}  // namespace avatar_art
