// The main window's scene as the scene loader and the animations draw it: the scene picture, the
// hidden background and alternate pictures, the overlay boxes laid over the scene picture and the
// news picture. The main window implements it; tests record it. Places are main-window pixels.
#pragma once

#include <QImage>
#include <QRect>

namespace zv {

enum class SceneBox {
    Scene,            // the scene picture the others lie over
    CharacterMouth,
    UserMouth,
    CharacterBlink,
    UserBlink,
    Trigger,          // the trigger picture
    Misc,             // the misc and extra animations
    News,             // the news picture
};

class SceneBoxes {
public:
    virtual ~SceneBoxes() = default;
    virtual QImage picture(SceneBox box) = 0;
    virtual void setPicture(SceneBox box, const QImage& picture) = 0;
    virtual QRect place(SceneBox box) = 0;
    virtual void setPlace(SceneBox box, const QRect& place) = 0;
    virtual bool visible(SceneBox box) = 0;
    virtual void setVisible(SceneBox box, bool visible) = 0;
};

}  // namespace zv
