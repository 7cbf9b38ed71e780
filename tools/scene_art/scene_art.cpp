// Draws and synthesises the bundled scenes into a data folder tree at build time (see
// bundled_scenes.h). Nothing here draws text, so no window system is needed.
//
// Usage: zv_scene_art <data folder>

#include <QCoreApplication>
#include <exception>
#include <iostream>

#include "bundled_scenes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zv_scene_art <data folder>\n";
        return 2;
    }
    // The image format plugins (JPEG) are found through the application object.
    QCoreApplication app(argc, argv);
    try {
        zv::sceneart::writeBundledScenes(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::cerr << "zv_scene_art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
