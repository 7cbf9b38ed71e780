// The program's picture worker over QImage: take a picture from a file, ask its size, resize it
// and save it in the format its file name's extension names (BMP, JPEG, PNG), replacing the old
// file only once the new one is whole. The world builder copies and resizes its level pictures
// with it; other parts add their own operations here.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

namespace zv {

class PictureWorker {
public:
    // Reads the picture (BMP, JPEG, PNG; not DDS). False, with the reason in error(), when the
    // file is missing or cannot be read; the picture held before is kept then.
    bool take(const std::string& path);
    void take(const QImage& picture);
    bool holdsPicture() const { return !picture_.isNull(); }
    int width() const { return picture_.width(); }
    int height() const { return picture_.height(); }
    // Brings the picture taken to 32-bit RGB (alpha kept) so every later step works alike.
    void prepare();
    // Stretches the picture to width x height pixels with smooth filtering.
    void resize(int width, int height);
    // Writes the picture in the format of the file name's extension, atomically. False, with the
    // reason in error(), when nothing is held, the extension names no format or the write fails.
    bool save(const std::string& path);

    const QImage& picture() const { return picture_; }
    const std::string& error() const { return error_; }
    // After a save in a format that keeps every pixel (a BMP of a picture without alpha), the
    // picture as reading that file gives it; otherwise a null picture.
    const QImage& savedExactly() const { return savedExactly_; }

private:
    QImage picture_;
    QImage savedExactly_;
    std::string error_;
};

// The picture in that file as Qt decodes it (its format found from its bytes, else its extension);
// a null picture when it is missing, unreadable or no plain file. Never waits: a named pipe or a
// device in a picture's place is refused before it is opened.
QImage pictureFile(const std::string& path);
// The same, turned upright as a photo's orientation tag says (a camera's picture taken sideways).
QImage photoFile(const std::string& path);

// The picture in that file, decoded whole: a null picture when the file is missing or unreadable,
// holds no picture, or ends before its picture does (a cut-off BMP, JPEG or GIF, which a decoder
// would otherwise show in part, the rest black or grey).
QImage wholePicture(const std::string& path);

// How many times this process has decoded a picture file's bytes (each reading above is one, a
// picture wholePicture must check further three).
int64_t picturesDecoded();

}  // namespace zv
