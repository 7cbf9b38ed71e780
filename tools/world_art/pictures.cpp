#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout.h"

namespace world_art {

namespace {

QRgb blend(QRgb a, QRgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

QRgb scaled(QRgb c, float f) {
    auto channel = [f](int x) { return std::clamp(static_cast<int>(std::lround(x * f)), 0, 255); };
    return qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
}

template <typename Paint>
QImage paint(int width, int height, Paint colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = colour(x, y);
    }
    return picture;
}

void put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

QImage skyPicture() {
    const int width = 2048, height = 1024;
    const QRgb zenith = qRgb(62, 112, 184), horizon = qRgb(196, 218, 236), haze = qRgb(176, 192, 204);
    const QRgb cloud = qRgb(250, 250, 252), cloudShade = qRgb(214, 222, 234);
    return paint(width, height, [&](int x, int y) {
        float elevation = 90 - 180 * (y + 0.5f) / height;  // degrees above the horizon
        if (elevation < 0) return blend(horizon, haze, smoothStep(0, 12, -elevation));
        QRgb sky = blend(horizon, zenith, std::pow(elevation / 90, 0.55f));
        // Clouds: wrapped round the horizon (the lattice repeats every 16 cells across), squashed
        // towards the horizon as clouds seen at a slant are.
        float u = 16.0f * x / width;
        float v = 10 * std::pow(elevation / 90, 0.6f);
        float n = layeredNoise(u, v, 41, 5, 16);
        float band = smoothStep(2, 8, elevation) * (1 - smoothStep(45, 75, elevation));
        float cover = smoothStep(0.46f, 0.7f, n) * band;
        QRgb c = blend(cloudShade, cloud, smoothStep(0.55f, 0.8f, n));
        return blend(sky, c, 0.9f * cover);
    });
}

QImage bladePicture() {
    const int side = 128;
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Blades rise from the bottom row, each a curved, tapering leaf.
        for (int i = 0; i < 14; ++i) {
            uint32_t h = hash(static_cast<uint32_t>(i), 7, 5);
            float root = 10 + 108.0f * i / 13 + static_cast<float>(h % 9) - 4;
            float tall = 70 + static_cast<float>((h >> 4) % 55);
            float lean = static_cast<float>(static_cast<int>((h >> 10) % 61) - 30);
            float width = 4 + static_cast<float>((h >> 16) % 4);
            QPainterPath blade;
            blade.moveTo(root - width, side);
            blade.quadTo(root - width * 0.5f + lean * 0.3f, side - tall * 0.55f, root + lean, side - tall);
            blade.quadTo(root + width * 0.5f + lean * 0.3f, side - tall * 0.5f, root + width, side);
            blade.closeSubpath();
            QLinearGradient shade(0, side, 0, side - tall);
            int tone = static_cast<int>((h >> 20) % 30);
            shade.setColorAt(0, QColor(44 + tone / 2, 82 + tone, 34));
            shade.setColorAt(1, QColor(118 + tone, 156 + tone / 2, 70));
            p.setBrush(shade);
            p.drawPath(blade);
        }
        // Two small flowers on thin stalks.
        const struct {
            float x, top;
            QColor petals;
        } flowers[] = {{40, 26, QColor(246, 244, 236)}, {92, 36, QColor(236, 214, 120)}};
        for (const auto& f : flowers) {
            p.setPen(QPen(QColor(70, 110, 50), 2.5));
            p.drawLine(QPointF(f.x, side), QPointF(f.x + 3, f.top));
            p.setPen(Qt::NoPen);
            p.setBrush(f.petals);
            for (int k = 0; k < 5; ++k) {
                double a = 2 * std::numbers::pi * k / 5;
                p.drawEllipse(QPointF(f.x + 3 + 5 * std::cos(a), f.top + 5 * std::sin(a)), 4.2, 4.2);
            }
            p.setBrush(QColor(232, 180, 60));
            p.drawEllipse(QPointF(f.x + 3, f.top), 3, 3);
        }
    }
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Clear pixels take a blade green, so filtering at the edges never darkens a blade.
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < side; ++x)
            if (qAlpha(line[x]) == 0) line[x] = qRgba(80, 120, 50, 0);
    }
    return out;
}

QImage rockPicture() {
    const QRgb dark = qRgb(104, 102, 98), light = qRgb(160, 156, 148), lichen = qRgb(150, 152, 104);
    return paint(256, 256, [&](int x, int y) {
        // Periodic across, since the rock wraps the picture round itself.
        float n = layeredNoise(x / 25.6f, y / 25.6f, 53, 5, 10);
        QRgb c = blend(dark, light, n);
        float speck = static_cast<float>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 59) % 100) / 100;
        c = scaled(c, 0.92f + 0.16f * speck);
        float spots = smoothStep(0.68f, 0.78f, layeredNoise(x / 16.0f, y / 16.0f, 61, 3, 16));
        return blend(c, lichen, 0.6f * spots);
    });
}

QImage treePicture() {
    const QRgb barkDark = qRgb(70, 52, 38), barkLight = qRgb(120, 94, 68);
    // Bright enough that the level's object material (a fifth of the ambient light) keeps the
    // crown's shaded side green.
    const QRgb leafDark = qRgb(56, 102, 44), leafLight = qRgb(118, 166, 70);
    return paint(256, 256, [&](int x, int y) {
        if (x < 128) {
            // Bark: furrows running down the trunk; both halves wrap round their shapes, so the
            // patterns repeat exactly across them.
            const float turn = 2 * std::numbers::pi_v<float> / 128;
            float furrow = std::abs(std::sin((x + 6 * valueNoise(x / 16.0f, y / 30.0f, 67, 8)) * 8 * turn));
            float n = layeredNoise(x / 16.0f, y / 40.0f, 71, 3, 8);
            return blend(barkDark, barkLight, 0.6f * furrow + 0.4f * n);
        }
        // Leaves: small bright clusters over deep shade.
        float n = layeredNoise((x - 128) / 8.0f, y / 8.0f, 73, 4, 16);
        float clusters = smoothStep(0.35f, 0.75f, n);
        float fleck = static_cast<float>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 79) % 100) / 100;
        return scaled(blend(leafDark, leafLight, clusters), 0.9f + 0.2f * fleck);
    });
}

QImage benchPicture() {
    const QRgb woodDark = qRgb(120, 78, 44), woodLight = qRgb(170, 118, 70);
    const QRgb iron = qRgb(44, 48, 46), ironLight = qRgb(78, 84, 80);
    return paint(256, 256, [&](int x, int y) {
        if (y < 128) {
            // Planks along u: grain lines with a gap at each plank's edge.
            float grain = std::abs(std::sin(y * 0.9f + 3 * valueNoise(x / 30.0f, y / 4.0f, 83)));
            QRgb c = blend(woodDark, woodLight, 0.35f + 0.5f * grain * layeredNoise(x / 20.0f, y / 6.0f, 89, 2));
            if (y % 32 < 2) c = scaled(c, 0.6f);
            return c;
        }
        float n = layeredNoise(x / 16.0f, y / 16.0f, 97, 3);
        return blend(iron, ironLight, n);
    });
}

std::string ddsBytes(const QImage& picture) {
    QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const auto width = static_cast<uint32_t>(argb.width()), height = static_cast<uint32_t>(argb.height());
    std::string out = "DDS ";
    put32(out, 124);                                  // header size
    put32(out, 0x1u | 0x2u | 0x4u | 0x8u | 0x1000u);  // caps, height, width, pitch, pixel format
    put32(out, height);
    put32(out, width);
    put32(out, width * 4);  // bytes a row
    put32(out, 0);          // depth
    put32(out, 0);          // mipmaps
    for (int i = 0; i < 11; ++i) put32(out, 0);
    put32(out, 32);            // pixel format size
    put32(out, 0x1u | 0x40u);  // alpha pixels, RGB
    put32(out, 0);             // no compression code
    put32(out, 32);            // bits a pixel
    put32(out, 0x00ff0000u);   // red
    put32(out, 0x0000ff00u);   // green
    put32(out, 0x000000ffu);   // blue
    put32(out, 0xff000000u);   // alpha
    put32(out, 0x1000u);       // a texture
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < width; ++x) put32(out, line[x]);  // stored B, G, R, A
    }
    return out;
}

}  // namespace world_art
