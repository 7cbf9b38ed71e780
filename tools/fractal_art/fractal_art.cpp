// Draws one picture for each relation type the chooser lists: escape-time fractals whose family,
// power, constant and colours follow from the type number, so every type looks its own and every
// run writes the same files.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <complex>
#include <cstdio>
#include <string>

#include "personality/relation_types.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kIterations = 48;

using Complex = std::complex<double>;

// How far a point gets before it escapes (0 to 1; 1 never escapes).
double escape(int number, Complex point) {
    const int family = number % 4;
    const int power = 2 + (number / 4) % 3;
    const double angle = number * 0.37;
    const Complex seed(0.7885 * std::cos(angle), 0.7885 * std::sin(angle));
    Complex z = family == 1 ? point : Complex(0, 0);
    const Complex c = family == 1 ? seed : point;
    for (int i = 0; i < kIterations; ++i) {
        if (family == 3) {
            // Newton's method on z^power - 1: the basins of the roots.
            Complex w = z == Complex(0, 0) ? point : z;
            const Complex f = std::pow(w, power) - 1.0;
            const Complex df = double(power) * std::pow(w, power - 1);
            if (std::abs(df) < 1e-12) return 1.0;
            const Complex next = w - f / df;
            if (std::abs(next - w) < 1e-6) return double(i) / kIterations;
            z = next;
            continue;
        }
        z = std::pow(z, family == 2 ? power + 1 : power) + c;
        if (std::norm(z) > 16.0) return double(i) / kIterations;
    }
    return 1.0;
}

QImage drawType(int number) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    const double zoom = 3.2 / kWidth * (1.0 - 0.004 * (number % 50));
    const double hue = (number * 47) % 360;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Complex point((x - kWidth / 2.0) * zoom - (number % 4 == 0 ? 0.5 : 0.0), (y - kHeight / 2.0) * zoom);
            const double e = escape(number, point);
            const QColor colour = e >= 1.0 ? QColor(8, 8, 24)
                                           : QColor::fromHsvF(std::fmod(hue / 360.0 + e * 0.6, 1.0), 0.75, 0.35 + 0.65 * (1.0 - e));
            picture.setPixel(x, y, colour.rgb());
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the picture writers are plugins
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_fractal_art <data folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/Images/Fractals";
    if (!QDir().mkpath(folder)) return 1;
    for (const std::string& entry : zv::relationTypeEntries()) {
        const int number = *zv::relationTypeNumber(entry);
        const std::string relative = zv::relationTypePicture(number);
        const QString name = QString::fromStdString(relative.substr(relative.rfind('\\') + 1));
        if (!drawType(number).save(folder + "/" + name, "JPG", 90)) {
            std::fprintf(stderr, "could not write %s\n", relative.c_str());
            return 1;
        }
    }
    return 0;
}
