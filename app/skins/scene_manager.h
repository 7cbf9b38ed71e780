// The scenes panel: the scene list, volume, window size, sound and trigger switches, and the skin
// that lays out the main window.
#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QSlider>
#include <string>

#include "platform/form.h"

class SceneManager : public zv::Form {
    Q_OBJECT
public:
    SceneManager();

    QListWidget* List1;   // scene names
    QSlider* ucSlider4;   // master volume 0 to 100
    QSlider* ucSlider3;   // main window width in pixels
    QCheckBox* Check1;    // trigger
    QCheckBox* Check3;    // sound

    void ucSlider4_Change();
    void ucSlider3_Change();
    void Check1_Click();
    void Check3_Click();

    // Applies the skin of that name to the windows it dresses.
    void ChooseSkin(const std::string& skinName);
    // Re-fits the current skin to the main window's size.
    void ResetSkinForResize();

protected:
    void Form_Load() override;
};

SceneManager& sceneManager();
