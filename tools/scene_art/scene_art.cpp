// Draws and synthesises the bundled scenes into a data folder tree at build time (see
// bundled_scenes.h), the program's icon, and the start-up window's pictures. Only the start-up
// window's pictures hold painted words, so only they need a platform (offscreen serves).
//
// Usage: zv_scene_art <data folder>
//        zv_scene_art --icon <png file> <size>
//        zv_scene_art --splash <folder>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "bundled_scenes.h"
#include "program_icon.h"
#include "splash_art.h"

int main(int argc, char** argv) {
    const bool icon = argc == 4 && std::string_view(argv[1]) == "--icon";
    const bool splash = argc == 3 && std::string_view(argv[1]) == "--splash";
    if (argc != 2 && !icon && !splash) {
        std::cerr << "usage: zv_scene_art <data folder>\n       zv_scene_art --icon <png file> <size>\n"
                     "       zv_scene_art --splash <folder>\n";
        return 2;
    }
    if (splash) {
        QGuiApplication app(argc, argv);
        try {
            zv::sceneart::writeSplashPictures(QString::fromLocal8Bit(argv[2]));
        } catch (const std::exception& e) {
            std::cerr << "zv_scene_art: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    // The image format plugins (JPEG) are found through the application object.
    QCoreApplication app(argc, argv);
    if (icon) {
        const int size = std::atoi(argv[3]);
        if (size < 16 || size > 1024 || !zv::sceneart::programIcon(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::cerr << "zv_scene_art: cannot write the icon " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    try {
        zv::sceneart::writeBundledScenes(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::cerr << "zv_scene_art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
