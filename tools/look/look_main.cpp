/*
 * Sets up Qt, the picture folder and the renderer for a look function, then shuts the renderer
 * down and passes that function's exit code on.
 */
#include "look_main.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace zvlook {

int lookMain(int argc, char** argv, const char* program,
             const std::function<int(zv::three_d::OgreEngine3D& engine, const std::string& out)>& look) {
    // Qt picks its platform plugin while QApplication is being built, so the variable must be set
    // before that.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // QApplication takes argc by reference and removes the options it knows, so the count is
    // checked after it.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", program);
        return 2;
    }
    const std::string out = argv[1];
    QDir().mkpath(QString::fromStdString(out));
    std::string problem;
    auto engine = zv::three_d::OgreEngine3D::create(problem);
    if (!engine) {
        std::fprintf(stderr, "no renderer: %s\n", problem.c_str());
        return 1;
    }
    engine->setMessageSink([](const std::string& m) { std::fprintf(stderr, "engine: %s\n", m.c_str()); });
    const int code = look(*engine, out);
    engine->shutDown();
    return code;
}

void savePicture(zv::three_d::OgreEngine3D& engine, zv::three_d::ViewportId view, const std::string& out,
                 const std::string& name) {
    engine.present();
    engine.readPicture(view).save(QString::fromStdString(out + "/" + name + ".png"));
}

}  // namespace zvlook
