/*
 * Sorts the .bmp files of a folder into backgrounds and overlays by name, draws one of each at
 * random and shows the two blended as one picture. A left click on the window leads to
 * makePainting(), which lists the names, loads both pictures and puts the result of
 * blendedPainting() in the label. The blending is a chain of layOver() calls, each stage handing
 * its picture to the next.
 */
#include "web/paintings.h"

#include <QDateTime>
#include <QDir>
#include <QMouseEvent>

#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "zv/random.h"

namespace zv::web {
namespace {
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kMagenta = 0xFF00FF;
}  // namespace

PaintingGroups paintingGroups(const std::vector<std::string>& pictureNames) {
    PaintingGroups groups;
    // The test minds case and looks at the whole name: "Zoo.bmp" is a background, "zoo.bmp" an
    // overlay.
    for (const std::string& name : pictureNames)
        (name.find('Z') != std::string::npos ? groups.backgrounds : groups.overlays).push_back(name);
    return groups;
}

QImage layOver(const QImage& base, const QImage& overlay, QRgb seeThrough) {
    const QImage top = overlay.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off here and in the comparisons, so an opaque white pixel,
    // 0xFFFFFFFF, matches kWhite. Only the exact colour matches: 0xFEFEFE stays in the picture.
    const QRgb key = seeThrough & 0xFFFFFF;
    if (base.isNull()) {
        QImage clear = top;
        for (int y = 0; y < clear.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(clear.scanLine(y));
            for (int x = 0; x < clear.width(); ++x)
                if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
        }
        return clear;
    }
    QImage result = base.convertToFormat(QImage::Format_ARGB32);
    // Only the shared area is walked. A 500 x 200 overlay on a 400 x 300 base changes 400 x 200
    // pixels; the base's lower 100 rows stay as they were.
    const int width = std::min(result.width(), top.width());
    const int height = std::min(result.height(), top.height());
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(top.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(from[x]) != 0 && (from[x] & 0xFFFFFF) != key) to[x] = from[x];
    }
    return result;
}

QImage blendedPainting(const QImage& background, const QImage& overlay) {
    // Each null base asks layOver() only to clear a colour. An overlay pixel in magenta passes the
    // third stage, as it is not white, and is cleared in the fourth: it leaves a hole in the
    // painting, while a white one lets the background show.
    const QImage first = layOver(QImage(), background, kWhite);
    const QImage second = layOver(QImage(), first, kMagenta);
    const QImage third = layOver(second, overlay, kWhite);
    return layOver(QImage(), third, kMagenta);
}

}  // namespace zv::web

namespace {
constexpr const char* kPaintingWindowName = "PaintingWindow";

std::vector<std::string> paintingPictureNames(const QString& folder) {
    std::vector<std::string> names;
    const QStringList found = QDir(folder).entryList({"*.bmp"}, QDir::Files, QDir::Name);
    for (const QString& name : found) names.push_back(zv::fromQt(name));
    return names;
}
}  // namespace

PaintingWindow& paintingWindow() { return zv::form<PaintingWindow>(); }

PaintingWindow::PaintingWindow() : zv::Form(kPaintingWindowName, nullptr, Qt::Window | Qt::WindowCloseButtonHint) {
    setWindowTitle("Zuva's Paintings");
    resize(zv::layoutRect(0, 0, 7515, 4650).size());
    paintingBox = new QLabel(this);
    paintingBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paintingBox->setGeometry(zv::layoutRect(60, 60, 7395, 4395));
    // Without this the label would take the mouse events itself; the click is handled in the
    // window's mouseReleaseEvent().
    paintingBox->setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool PaintingWindow::makePainting() {
    const QString folder = QString::fromStdString(zv::dataPath("Data\\Fotolia\\AiPaintingData"));
    const zv::web::PaintingGroups groups = zv::web::paintingGroups(paintingPictureNames(folder));
    if (groups.backgrounds.empty() || groups.overlays.empty()) {
        zv::showMessage("No painting can be made: Data\\Fotolia\\AiPaintingData needs a background picture (a .bmp "
                        "whose name holds a capital Z) and an overlay picture (any other .bmp).");
        return false;
    }
    zv::reseedRandom(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    // Both draws index into their group, so the check for empty groups has to come before them.
    const std::string& background = groups.backgrounds[zv::randomPosition(static_cast<int>(groups.backgrounds.size()))];
    const std::string& overlay = groups.overlays[zv::randomPosition(static_cast<int>(groups.overlays.size()))];
    const QImage backgroundPicture(QDir(folder).filePath(zv::toQt(background)));
    const QImage overlayPicture(QDir(folder).filePath(zv::toQt(overlay)));
    // Both pictures are checked before the label is touched, and each is paired with its name so
    // that the message can tell which file failed.
    for (const auto& [picture, name] : {std::pair{&backgroundPicture, &background}, std::pair{&overlayPicture, &overlay}}) {
        if (picture->isNull()) {
            zv::showMessage("No painting can be made: " + *name + " is not a picture.");
            return false;
        }
    }
    paintingBox->setPixmap(QPixmap::fromImage(zv::web::blendedPainting(backgroundPicture, overlayPicture)));
    paintingBox->repaint();
    return true;
}

void PaintingWindow::onPaintingClicked() { makePainting(); }

void PaintingWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged out of the window and released there makes no painting.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        zv::guarded(kPaintingWindowName, "onPaintingClicked", [this] { onPaintingClicked(); });
}
