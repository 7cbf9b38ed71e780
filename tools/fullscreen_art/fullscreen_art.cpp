// The full-screen chat's pictures under Images\: the alpha mask every overlay frame is combined
// with (FullAlpha1.jpg: opaque, softening to clear over its outermost rim, so an overlay melts
// into the background instead of showing its box), a vignette of the same kind for a whole
// picture (FullAlphaBG1.jpg) and a black picture (black.jpg). Grey levels only; the same bytes on
// every run.
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kJpegQuality = 95;

// Brightness 255 inside, falling to 0 at the edge over `rim` of the picture's smaller side.
QImage softEdgedMask(int width, int height, double rim) {
    QImage mask(width, height, QImage::Format_Grayscale8);
    const double band = std::max(1.0, rim * std::min(width, height));
    for (int y = 0; y < height; ++y) {
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double edge = std::min({x + 0.5, width - x - 0.5, y + 0.5, height - y - 0.5});
            const double t = std::clamp(edge / band, 0.0, 1.0);
            // Smooth step, so the rim has no visible line where it begins.
            row[x] = static_cast<uchar>(std::lround(255.0 * t * t * (3 - 2 * t)));
        }
    }
    return mask;
}

// White at the centre, darkening toward the corners.
QImage vignette(int width, int height) {
    QImage picture(width, height, QImage::Format_Grayscale8);
    const double cx = width / 2.0, cy = height / 2.0;
    const double reach = std::hypot(cx, cy);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / reach;
            const double t = std::clamp((1.0 - d) / 0.45, 0.0, 1.0);
            row[x] = static_cast<uchar>(std::lround(255.0 * t * t * (3 - 2 * t)));
        }
    }
    return picture;
}

bool save(const QImage& picture, const QString& path) {
    if (picture.save(path, "JPG", kJpegQuality)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const QString images = QString::fromLocal8Bit(argv[1]) + "/Images";
    if (!QDir().mkpath(images)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(images));
        return 1;
    }
    QImage black(64, 64, QImage::Format_Grayscale8);
    black.fill(0);
    const bool ok = save(softEdgedMask(256, 256, 0.12), images + "/FullAlpha1.jpg") &&
                    save(vignette(700, 500), images + "/FullAlphaBG1.jpg") && save(black, images + "/black.jpg");
    return ok ? 0 : 1;
}
