// Writing frame sets the way the scene loader reads them: frame n of a set is the base name, the
// number (two digits below 10) and the extension.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace zv::sceneart {

// High enough that the backgrounds' rounding stays well below what the eye sees at the edge of an
// overlay box, whose frames are lossless.
inline constexpr int kJpegQuality = 95;

// The list colour that lets the picture below show through an overlay frame.
inline constexpr QRgb kMaskColour = 0xFFC0C0C0;

QString frameNumber(int n);

// Cuts box out of each whole picture and writes the cuts as 24-bit BMP frames 01, 02, ... The
// first is the set's base picture and is written whole; every later frame keeps only what differs
// from it (with a small margin) and is the mask colour elsewhere, so drawn over frame 01 it gives
// back its own picture. Returns the file name of frame 01.
QString writeMaskedFrameSet(const QString& folder, const QString& baseName, const QRect& box,
                        const std::vector<QImage>& wholePictures);

// Writes whole pictures as JPEG frames 01, 02, ...; returns the file name of frame 01.
QString writeJpegFrames(const QString& folder, const QString& baseName, const std::vector<QImage>& pictures);

void saveOrThrow(const QImage& image, const QString& path, const char* format, int quality = -1);

}  // namespace zv::sceneart
