/*
 * Turns picture files and styled text into 32-bit ARGB images. File pictures are decoded whole,
 * while the DDS helpers look at the first bytes alone. Measuring and drawing text share the font,
 * the line splitting and the dot density, so a drawn picture has the size that was measured
 * beforehand. Both must change together if one of these does.
 */
#include "3d/engine/pictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <cmath>

#include "platform/imaging.h"
#include "platform/qttext.h"
#include "zv/files.h"

namespace zv::three_d {

namespace {

constexpr int kDotsPerMeter = 3780;  // 96 dots per inch, as on the screen

// Font metrics depend on the density of the device they are asked for; this one pixel image has
// that of the text pictures.
QImage& measuringSurface() {
    static QImage surface = [] {
        QImage s(1, 1, QImage::Format_ARGB32_Premultiplied);
        s.setDotsPerMeterX(kDotsPerMeter);
        s.setDotsPerMeterY(kDotsPerMeter);
        return s;
    }();
    return surface;
}

// Empty lines are kept: "a", CR LF, CR LF, "b" gives three lines, and an empty text gives one, so
// it still has a line's height.
QStringList linesOf(std::string_view text) {
    QString all = toQt(text);
    all.replace("\r\n", "\n");
    return all.split('\n');
}

}  // namespace

std::optional<QImage> readPicture(const std::string& path) {
    QImage picture = wholePicture(path);
    if (picture.isNull()) return std::nullopt;
    return picture.convertToFormat(QImage::Format_ARGB32);
}

std::string pictureProblem(const std::string& path) {
    if (std::string why = fileReadProblemOrEmpty(path); !why.empty()) return why;
    return "Holds no picture, or is cut short";
}

namespace {
// The first bytes of a plain file; never waits on what is no plain file.
std::string fileStart(const std::string& path, std::size_t bytes) {
    std::string start;
    // After a failed read the string is empty, which the callers' checks turn down.
    if (!readFileStart(path, bytes, start)) start.clear();
    return start;
}
}  // namespace

bool isDdsFile(const std::string& path) { return fileStart(path, 4) == "DDS "; }

std::optional<PixelSize> ddsPictureSize(const std::string& path) {
    const std::string start = fileStart(path, 20);
    if (start.size() < 20 || start.compare(0, 4, "DDS ") != 0) return std::nullopt;
    const auto* header = reinterpret_cast<const unsigned char*>(start.data());
    // Header numbers are little-endian: the bytes 0, 2, 0, 0 make 512. Height stands at byte 12
    // and width at byte 16, hence 20 bytes are enough.
    auto word = [&](int at) {
        return static_cast<uint32_t>(header[at]) | static_cast<uint32_t>(header[at + 1]) << 8 |
               static_cast<uint32_t>(header[at + 2]) << 16 | static_cast<uint32_t>(header[at + 3]) << 24;
    };
    return PixelSize{static_cast<float>(word(16)), static_cast<float>(word(12))};
}

QImage combineColorAndAlpha(const QImage& color, const QImage& alpha) {
    QImage out = color.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull()) return out;
    // The mask is stretched without keeping its proportions, so each pixel of the colour picture
    // has one at the same place.
    QImage mask = alpha.isNull() ? QImage() : alpha.scaled(out.size()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* maskRow = mask.isNull() ? nullptr : reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // White in the mask is opaque and black fully transparent. Without a mask the result
            // is opaque, and opacity the colour picture had itself is replaced either way.
            int a = maskRow ? qGray(maskRow[x]) : 255;
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), a);
        }
    }
    return out;
}

QFont qtFont(const FontStyle& style) {
    QFont font(QString::fromStdString(style.typeface));
    // Qt takes only point sizes above zero.
    font.setPointSize(style.pointSize > 0 ? style.pointSize : 1);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

PixelSize measureText(const FontStyle& style, std::string_view text) {
    QFontMetricsF metrics(qtFont(style), &measuringSurface());
    QStringList lines = linesOf(text);
    double width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // The widest line sets the width. Two lines spaced 14.5 apart are 29 high, and fractions are
    // rounded up so that the last pixel is not cut off.
    double height = metrics.lineSpacing() * lines.size();
    return {static_cast<float>(std::ceil(width)), static_cast<float>(std::ceil(height))};
}

QImage drawTextPicture(const FontStyle& style, std::string_view text, const Rgba& color) {
    PixelSize size = measureText(style, text);
    // An image with a side of 0 is null and cannot be painted on, which an empty text would
    // otherwise cause.
    QImage picture(std::max(1, static_cast<int>(size.width)), std::max(1, static_cast<int>(size.height)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDotsPerMeterX(kDotsPerMeter);
    picture.setDotsPerMeterY(kDotsPerMeter);
    // A new image's pixels are uninitialised.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(qtFont(style));
    painter.setPen(QColor::fromRgbF(color.red, color.green, color.blue, color.alpha));
    QFontMetricsF metrics(painter.font(), &picture);
    // drawText places the baseline, so the first line starts one ascent below the top edge.
    double y = metrics.ascent();
    for (const QString& line : linesOf(text)) {
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
    // Painting ends before the picture is converted from premultiplied to the plain alpha that the
    // other functions here give.
    painter.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace zv::three_d
