// Makes the room's default level under <root>/Zuva4Pro/3DMedia/Data/Levels: the level file, the
// sky model and picture, the landscape's height, colour and grass-placement maps, the grass blade
// model and picture and the placed objects' models and pictures; and the grass blade picture in
// <root>/Zuva4Std/3DMedia/Data too, where the engine finds it by its bare name.
// usage: zv_world_art <root of the generated data>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <string>

#include "layout.h"
#include "level.h"
#include "maps.h"
#include "models.h"
#include "pictures.h"
#include "zv/files.h"

using namespace world_art;

namespace {

bool failed = false;

void write(const std::string& path, std::string_view bytes) {
    if (!zv::writeFileAtomic(path, bytes)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        failed = true;
    }
}

void writeModel(const std::string& folder, const std::string& file, const zv::xfile::Document& doc) {
    write(folder + "/" + file, zv::xfile::writeXFile(doc));
}

void writePicture(const std::string& folder, const std::string& file, const QImage& picture, const char* format,
                  int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format, quality)) {
        std::fprintf(stderr, "could not encode %s\n", file.c_str());
        failed = true;
        return;
    }
    write(folder + "/" + file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_world_art <root of the generated data>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string levels = root + "/Zuva4Pro/3DMedia/Data/Levels";
    const std::string data = root + "/Zuva4Std/3DMedia/Data";
    if (!QDir().mkpath(QString::fromStdString(levels)) || !QDir().mkpath(QString::fromStdString(data))) {
        std::fprintf(stderr, "could not make %s\n", levels.c_str());
        return 1;
    }

    writePicture(levels, kSkyPicture, skyPicture(), "JPG", 90);
    writeModel(levels, kSkyModel, skySphere());
    // The height map stays lossless: a compressed one would put ripples into the ground.
    writePicture(levels, kHeightMap, heightMap(), "BMP");
    writePicture(levels, kColourMap, colourMap(), "JPG", 88);
    writePicture(levels, kGrassPlacement, grassPlacementMap().convertToFormat(QImage::Format_Grayscale8), "JPG", 95);

    writeModel(levels, kGrassModel, grassBlade());
    const std::string blade = ddsBytes(bladePicture());
    write(levels + "/" + kBladePicture, blade);
    write(data + "/" + kBladePicture, blade);

    writeModel(levels, "rock1.x", rock());
    writePicture(levels, "rock1.jpg", rockPicture(), "JPG", 90);
    writeModel(levels, "tree1.x", tree());
    writePicture(levels, "tree1.jpg", treePicture(), "JPG", 90);
    writeModel(levels, "bench1.x", bench());
    writePicture(levels, "bench1.jpg", benchPicture(), "JPG", 90);

    // Last, so that a level file on disk means every file it names is there.
    write(levels + "/Sanctuary.lvl", levelText());
    return failed ? 1 : 0;
}
