// Draws the magic balls' picture strips and synthesises their bounce sounds into a data folder
// tree at build time. A strip is four 46-pixel frames stacked top to bottom: the ball, the ball
// lit up under the pointer, the ball pressed in, and the mask (black where the ball is, white
// around it), as the picture button reads them.
//
// Usage: zv_ball_art <data folder>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "sound_art.h"

namespace {

constexpr int kFrame = 46;
constexpr double kPi = 3.14159265358979;
constexpr int kBallSoundRate = 22050;

enum class Look { Normal, Lit, Pressed };

// A glossy ball with a light from the upper left and a soft band round it, like a knitted cap's rim.
void drawBall(QPainter& p, int top, QColor colour, Look look) {
    const QRectF ball(2, top + 2, kFrame - 4, kFrame - 4);
    const QColor base = look == Look::Lit ? colour.lighter(135) : look == Look::Pressed ? colour.darker(130) : colour;
    const double shift = look == Look::Pressed ? 1 : 0;
    QRadialGradient shade(ball.left() + ball.width() * 0.35 + shift, ball.top() + ball.height() * 0.3 + shift,
                          ball.width() * 0.75);
    shade.setColorAt(0, base.lighter(190));
    shade.setColorAt(0.45, base);
    shade.setColorAt(1, base.darker(220));
    p.setPen(QPen(base.darker(260), 1));
    p.setBrush(shade);
    p.drawEllipse(ball);
    p.setPen(QPen(base.lighter(160), 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(ball.adjusted(5, 14, -5, -14), 180 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(ball.left() + 9 + shift, ball.top() + 7 + shift, 9, 6));
}

QImage ballStrip(QColor colour) {
    QImage strip(kFrame, kFrame * 4, QImage::Format_RGB32);
    strip.fill(Qt::white);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        drawBall(p, 0, colour, Look::Normal);
        drawBall(p, kFrame, colour, Look::Lit);
        drawBall(p, kFrame * 2, colour, Look::Pressed);
    }
    // The mask is hard-edged: only exactly black pixels belong to the ball.
    const double centre = (kFrame - 1) / 2.0, radius = (kFrame - 4) / 2.0;
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x) {
            const bool inside = std::hypot(x - centre, y - centre) <= radius;
            strip.setPixel(x, kFrame * 3 + y, inside ? 0xFF000000u : 0xFFFFFFFFu);
        }
    return strip;
}

// A plucked string that drops a little in pitch as it dies away.
zv::sceneart::Sound twang() {
    zv::sceneart::Sound s;
    s.rate = kBallSoundRate;
    const int n = kBallSoundRate * 35 / 100;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kBallSoundRate;
        const double f = 196 * (1 + 0.25 * std::exp(-t * 30));
        phase += 2 * kPi * f / kBallSoundRate;
        const double v = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
        const double attack = std::min(1.0, t * 400);
        s.samples.push_back(static_cast<std::int16_t>(9000 * attack * std::exp(-t * 11) * v));
    }
    return s;
}

// A rubber bounce: a low tone that slides up and stops.
zv::sceneart::Sound boing() {
    zv::sceneart::Sound s;
    s.rate = kBallSoundRate;
    const int n = kBallSoundRate * 30 / 100;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kBallSoundRate;
        const double f = 110 + 260 * t + 25 * std::sin(2 * kPi * 18 * t);
        phase += 2 * kPi * f / kBallSoundRate;
        const double attack = std::min(1.0, t * 300);
        s.samples.push_back(static_cast<std::int16_t>(12000 * attack * std::exp(-t * 9) * std::sin(phase)));
    }
    return s;
}

void savePicture(const QString& path, const QImage& picture) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!picture.save(path, "BMP")) throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zv_ball_art <data folder>\n";
        return 2;
    }
    QCoreApplication app(argc, argv);
    try {
        const QString root = QString::fromLocal8Bit(argv[1]);
        savePicture(root + "/Images/MagicBall/BeanyRed.bmp", ballStrip(QColor(200, 30, 40)));
        savePicture(root + "/Images/MagicBall/BeanyBlue.bmp", ballStrip(QColor(40, 80, 210)));
        savePicture(root + "/Images/MagicBall/BeanyGreen.bmp", ballStrip(QColor(40, 160, 60)));
        zv::sceneart::writeWave(root + "/Sounds/MagicBall/twang1.wav", twang());
        zv::sceneart::writeWave(root + "/Sounds/MagicBall/boing1.wav", boing());
    } catch (const std::exception& e) {
        std::cerr << "zv_ball_art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
