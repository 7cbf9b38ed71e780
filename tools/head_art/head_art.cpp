// Makes the talking head's default files under a data folder: the face model and its morph
// targets, the three hair models, the face-part, hair and background pictures, the texture sets
// and the face profile of the first start. Every run writes the same bytes.
//
//   zv_head_art <data folder>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <string>

#include "face_model.h"
#include "hair_models.h"
#include "head_pictures.h"
#include "head_texts.h"
#include "zv/files.h"

using namespace zv::head_art;

namespace {

// Set when a file can't be encoded or written and never cleared: the run carries on with the
// remaining files, and main turns the flag into exit code 1 at the end.
bool failed = false;

void write(const std::string& path, const std::string& bytes) {
    if (!zv::writeFileAtomic(path, bytes)) {
        std::fprintf(stderr, "zv_head_art: cannot write %s\n", path.c_str());
        failed = true;
    }
}

void writePicture(const std::string& path, const QImage& picture) {
    // Encoded in memory first, so a picture that fails to encode returns before anything is
    // written to its path.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named here because a buffer has no file suffix for Qt to choose it from; 92 is
    // the quality on Qt's scale of 0 to 100.
    if (!picture.save(&buffer, "JPG", 92)) {
        std::fprintf(stderr, "zv_head_art: cannot encode %s\n", path.c_str());
        failed = true;
        return;
    }
    write(path, bytes.toStdString());
}

void writeModels(const std::string& folder, const FaceModel& face) {
    // An empty Expression leaves every amount at 0, which gives the face at rest. The targets
    // below are shaped from the same face, so their vertices correspond one to one with the base.
    write(folder + "/" + kFaceModelFile, zv::xfile::writeXFile(faceDocument(face, shapeFace(face, {}))));
    for (const MorphTarget& target : morphTargets())
        write(folder + "/" + target.fileName, zv::xfile::writeXFile(faceDocument(face, shapeFace(face, target.expression))));
    for (const HairModel& hair : hairModels())
        write(folder + "/" + hair.fileName, zv::xfile::writeXFile(hairDocument(face.layout, hair.number)));
}

void writePictures(const std::string& folder, const FaceModel& face) {
    for (const FacePalette& palette : facePalettes()) {
        writePicture(folder + "/" + skinFileName(palette.setName), skinPicture(face.layout, palette));
        // Painted once and saved under both eye names, not mirrored, so the catch-lights fall on
        // the same side in each eye.
        QImage eye = eyePicture(palette);
        writePicture(folder + "/" + eyeFileName(palette.setName, true), eye);
        writePicture(folder + "/" + eyeFileName(palette.setName, false), eye);
    }
    writePicture(folder + "/" + kInnerMouthFile, innerMouthPicture());
    writePicture(folder + "/" + kTongueFile, tonguePicture());
    writePicture(folder + "/" + kUpperTeethFile, teethPicture(true));
    writePicture(folder + "/" + kLowerTeethFile, teethPicture(false));
    for (const HairColour& colour : hairColours()) writePicture(folder + "/" + colour.fileName, hairColourPicture(colour.base));
    // The model number goes into the name, so model 2 gives H2A.jpg, and it also picks the lock
    // pattern.
    for (const HairModel& hair : hairModels())
        writePicture(folder + "/H" + std::to_string(hair.number) + "A.jpg", hairAlphaPicture(hair.number));
    writePicture(folder + "/Beach1.jpg", beachPicture());
    writePicture(folder + "/ZuvaLand/DreamBackground7.jpg", dreamPicture());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the picture writers are plugins
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_head_art <data folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string models = root + "/3DMedia/Data", textures = root + "/3DMedia/Textures";
    const std::string sets = root + "/3DMedia/TSets", profiles = models + "/Profiles";
    // mkpath also makes missing parents, so the ZuvaLand entry creates the textures folder too,
    // and it succeeds on folders that already exist, so the tool can be run again.
    for (const std::string& folder : {models, profiles, textures + "/ZuvaLand", sets})
        if (!QDir().mkpath(QString::fromStdString(folder))) {
            std::fprintf(stderr, "zv_head_art: cannot make %s\n", folder.c_str());
            return 1;
        }
    // Models and pictures share this one face: the skin is painted from its layout, so a different
    // layout for either would shift brows and lips off their places.
    FaceModel face = buildFace();
    writeModels(models, face);
    writePictures(textures, face);
    // The same palette list names the skin and eye pictures, so a new palette gets its pictures
    // and its set together; setName must be unique, or one palette's files overwrite another's.
    for (const FacePalette& palette : facePalettes())
        write(sets + "/" + palette.setName + ".tst", textureSetText(palette.setName));
    write(profiles + "/LastRun.3p1", firstRunProfileText());
    return failed ? 1 : 0;
}
