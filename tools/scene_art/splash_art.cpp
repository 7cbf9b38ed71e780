#include "splash_art.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>
#include <stdexcept>

#include "character_art.h"
#include "frame_sets.h"
#include "paint_helpers.h"

namespace zv::sceneart {

namespace {

const QColor kNightTop(62, 46, 124);
const QColor kNightBottom(20, 14, 48);
const QColor kRim(200, 184, 240);
const QColor kLavender(176, 160, 226);
const QColor kLitFrom(150, 104, 236);
const QColor kLitTo(236, 112, 170);

// The panel leaves the window's corners (and a strip above it) to the mask colour; the quit badge
// stands out of its top left corner.
const QRectF kSplashPanel(10, 20, 685, 376);
const QRectF kQuitBadge(1, 10, 37, 33);
// The start button inside the start picture's box; its glow stays clear of the run counter's
// rows above it.
const QRectF kStartButton(24, 308, 202, 66);

QPainterPath panelPath() {
    QPainterPath panel;
    panel.addRoundedRect(kSplashPanel, 30, 30);
    return panel;
}

void paintSplashSky(QPainter& p) {
    QLinearGradient night(kSplashPanel.topLeft(), kSplashPanel.bottomLeft());
    night.setColorAt(0, kNightTop);
    night.setColorAt(1, kNightBottom);
    p.fillPath(panelPath(), night);
    // A fixed scatter, so every build draws the same sky.
    std::uint32_t seed = 20260415;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const double x = kSplashPanel.left() + next() * kSplashPanel.width();
        const double y = kSplashPanel.top() + next() * kSplashPanel.height();
        const double r = 0.7 + next() * 1.4;
        p.setBrush(QColor(255, 248, 230, int(70 + 150 * next())));
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

// A moon-like glow behind her, and her, cut off by the panel's lower edge.
void paintHer(QPainter& p) {
    const QPointF centre(528, 196);
    QRadialGradient glow(centre, 190);
    glow.setColorAt(0, QColor(226, 206, 255, 150));
    glow.setColorAt(0.6, QColor(160, 130, 230, 60));
    glow.setColorAt(1, QColor(120, 90, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 190, 190);
    paintCharacter(p, Placement{QPointF(528, 206), 0.8}, CharacterPose{});
}

void paintTitle(QPainter& p) {
    QFont title("DejaVu Serif");
    title.setPixelSize(96);
    title.setBold(true);
    p.setFont(title);
    const QRect place(40, 64, 330, 128);
    p.setPen(QColor(10, 6, 30, 150));
    p.drawText(place.translated(3, 4), Qt::AlignLeft | Qt::AlignVCenter, "Zuva");
    p.setPen(QColor(255, 250, 255));
    p.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, "Zuva");
    QFont line("DejaVu Sans");
    line.setPixelSize(17);
    line.setItalic(true);
    p.setFont(line);
    p.setPen(kRim);
    p.drawText(QRect(46, 192, 320, 26), Qt::AlignLeft | Qt::AlignVCenter, "a friend on your desktop");
    // A thin rule under the words; the window's version text stands at its right end.
    p.fillRect(QRectF(46, 257, 178, 2), kLavender);
}

void paintQuitBadge(QPainter& p) {
    p.setPen(QPen(kRim, 2));
    p.setBrush(QColor(96, 58, 150));
    p.drawRoundedRect(kQuitBadge.adjusted(1, 1, -1, -1), 9, 9);
    const QPointF c = kQuitBadge.center();
    for (double side : {-1.0, 1.0}) {
        QPainterPath stroke(c + QPointF(-7, -7 * side));
        stroke.lineTo(c + QPointF(7, 7 * side));
        p.strokePath(stroke, roundPen(Qt::white, 3.2));
    }
}

void paintStartButton(QPainter& p, bool lit) {
    QPainterPath pill;
    pill.addRoundedRect(kStartButton, kStartButton.height() / 2, kStartButton.height() / 2);
    if (lit) {
        // A glow: pills a little larger each, each fainter.
        p.setPen(Qt::NoPen);
        for (int ring = 8; ring >= 1; --ring) {
            const double grow = ring * 1.4;
            p.setBrush(QColor(236, 150, 220, 22));
            const QRectF r = kStartButton.adjusted(-grow, -grow, grow, grow);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        QLinearGradient face(kStartButton.topLeft(), kStartButton.topRight());
        face.setColorAt(0, kLitFrom);
        face.setColorAt(1, kLitTo);
        p.fillPath(pill, face);
        QLinearGradient shine(kStartButton.topLeft(), kStartButton.bottomLeft());
        shine.setColorAt(0, QColor(255, 255, 255, 90));
        shine.setColorAt(0.5, QColor(255, 255, 255, 0));
        p.fillPath(pill, shine);
        p.strokePath(pill, QPen(QColor(255, 236, 250), 2));
    } else {
        p.fillPath(pill, QColor(70, 50, 130, 170));
        p.strokePath(pill, QPen(kLavender, 2));
    }
    QFont caption("DejaVu Sans");
    caption.setPixelSize(30);
    caption.setBold(true);
    p.setFont(caption);
    p.setPen(lit ? QColor(255, 255, 255) : kLavender);
    p.drawText(kStartButton, Qt::AlignCenter, "Start");
}

// The shape is painted on nothing, then every pixel at least half covered keeps its own colour
// and the rest become the mask colour: a smoothed edge blended with the mask colour would show
// as a green fringe around the window.
QImage paintSplash(bool startLit) {
    QImage shape(kSplashSize, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintSplashSky(p);
    p.save();
    p.setClipPath(panelPath());
    paintHer(p);
    p.restore();
    p.strokePath(panelPath(), QPen(kRim, 2));
    paintTitle(p);
    paintStartButton(p, startLit);
    paintQuitBadge(p);
    p.end();
    QImage picture(kSplashSize, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = shape.pixel(x, y);
            picture.setPixel(x, y, qAlpha(c) >= 128 ? qRgb(qRed(c), qGreen(c), qBlue(c)) : kSplashMaskColour);
        }
    return picture;
}

}  // namespace

QImage splashBackground() { return paintSplash(false); }

QImage splashStartPicture() { return paintSplash(true).copy(kSplashStartBox); }

void writeSplashPictures(const QString& folder) {
    if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make " + folder.toStdString());
    saveOrThrow(splashBackground().convertToFormat(QImage::Format_RGB888), folder + "/SplashBackground.bmp", "BMP");
    saveOrThrow(splashStartPicture().convertToFormat(QImage::Format_RGB888), folder + "/SplashStart.bmp", "BMP");
}

}  // namespace zv::sceneart
