// Pictures drawn in 2D do not depend on the camera: one standing at the origin with a narrow,
// deep frustum (as the face view sets it) shows them as well as one a step back.
#include <gtest/gtest.h>

#include <QImage>

#include "render_fixture.h"

using namespace zv::three_d;

namespace {

struct CameraSetup {
    Vec3 position;
    float fieldOfView;
    float farPlane;
    float nearPlane;
    int width;
    int height;
};

class PictureCamera : public ::testing::TestWithParam<CameraSetup> {};

INSTANTIATE_TEST_SUITE_P(Cameras, PictureCamera,
                         ::testing::Values(CameraSetup{{0, 0, 0}, 12, 30000, 1, 800, 600},  // the face view's
                                           CameraSetup{{0, 0, 0}, 45, 100, 0.5f, 256, 192},
                                           CameraSetup{{0, 0, -5}, 12, 30000, 1, 800, 600}));

TEST_P(PictureCamera, APictureFillsTheViewWhateverTheCamera) {
    const CameraSetup& s = GetParam();
    OgreEngine3D* engine = zvgl::sharedEngineOrFail();
    if (!engine) return;
    ViewportId view = zvgl::cameraView(*engine, s.width, s.height, "face", s.position, {0, 0, 150}, s.fieldOfView,
                                       s.farPlane, s.nearPlane);
    QImage green(8, 8, QImage::Format_ARGB32);
    green.fill(QColor(40, 160, 60));
    TextureId picture = engine->createTexture(green, "background1");
    engine->setActiveViewport(view);
    engine->clear(packColor({0, 0, 0, 1}));
    engine->drawPicture(picture, {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, {});
    engine->present();
    QImage shown = engine->readPicture(view);
    engine->destroyViewport(view);
    engine->deleteTexture(picture);
    for (QPoint p : {QPoint(5, 5), QPoint(s.width / 2, s.height / 2), QPoint(s.width - 5, s.height - 5)}) {
        QRgb c = shown.pixel(p);
        EXPECT_NEAR(qGreen(c), 160, 8) << p.x() << "," << p.y() << " " << std::hex << c;
        EXPECT_NEAR(qRed(c), 40, 8) << p.x() << "," << p.y();
    }
}

}  // namespace
