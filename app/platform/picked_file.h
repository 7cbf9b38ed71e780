// A file the user picks to load (in a file dialog, or from a list of the files of a folder): it is
// looked at before anything in use is let go, and a file that cannot be used is told in one way and
// changes nothing.
#pragma once

#include <string>

namespace zv {

enum class PickedFileKind {
    Picture,  // BMP, JPEG, PNG, GIF: decoded whole
    Sound,    // a WAVE file the player can take
    Text,     // any file that can be read
};

// Why the file at `path` (a real path) cannot be loaded as `kind`, in plain words ("Permission
// denied", "it is not a picture"); empty when it can.
std::string pickedFileProblem(const std::string& path, PickedFileKind kind);

// Tells the user that the file could not be read, why, and `kept` (what stays in use instead, in
// one sentence).
void tellPickedFileRefused(const std::string& path, const std::string& why, const std::string& kept);

// True when the file can be loaded as `kind`; otherwise the user is told, with `kept`, and false.
bool pickedFileUsable(const std::string& path, PickedFileKind kind, const std::string& kept);

}  // namespace zv
