/*
 * Checks a picked file step by step, from its name to its decoded contents, and stops at the first
 * reason against it. An empty reason means the file can be used. Otherwise the reason goes into a
 * message box and the caller gets false.
 */
#include "platform/picked_file.h"

#include "platform/imaging.h"
#include "platform/messagebox.h"
#include "platform/sound.h"
#include "zv/cp1252.h"
#include "zv/files.h"

namespace zv {

std::string pickedFileProblem(const std::string& path, PickedFileKind kind) {
    if (path.empty()) return "no file was named";
    if (!fileExists(path)) return "there is no such file";
    if (std::string why = fileReadProblem(path); !why.empty()) return why;
    switch (kind) {
        case PickedFileKind::Picture:
            if (wholePicture(path).isNull()) return "it is not a picture, or it is damaged";
            break;
        case PickedFileKind::Sound: {
            std::string bytes;
            // The short circuit keeps cleanWave from running on bytes that could not be read.
            if (!sound::readWaveFile(path, bytes) || !sound::cleanWave(bytes))
                return "it is not a sound (a WAVE file), or it is damaged";
            break;
        }
        case PickedFileKind::Text: break;
    }
    return {};
}

void tellPickedFileRefused(const std::string& path, const std::string& why, const std::string& kept) {
    // Message texts are Windows-1252 bytes, so the UTF-8 path is converted before it is joined in.
    showMessage("The file " + utf8ToCp1252(path) + " could not be read (" + why + "). " + kept, MessageButtons::Ok,
                kProgramTitle, MessageIcon::Exclamation);
}

bool pickedFileUsable(const std::string& path, PickedFileKind kind, const std::string& kept) {
    const std::string why = pickedFileProblem(path, kind);
    if (why.empty()) return true;
    tellPickedFileRefused(path, why, kept);
    return false;
}

}  // namespace zv
