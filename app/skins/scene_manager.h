// The scenes panel "Scenes": the scene list, the skin choice, the skin hue, the master volume, the
// main window's size and three scene switches (scene sounds, alternate picture, trigger words).
// It also carries the skin engine: ChooseSkin applies a skin file to the main window, the panel,
// the detached chat window and the chat console; ResetSkinForResize fits the main window's part of
// the chosen skin to a new window size.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

class SceneManager : public zv::Form {
    Q_OBJECT
public:
    SceneManager();

    QListWidget* List1;       // scene names
    QComboBox* Combo1;        // skin choice
    zv::ucSlider* ucSlider1;  // skin slider (hidden), 1 to the number of skins
    zv::ucSlider* ucSlider2;  // skin hue 0 to 100
    zv::ucSlider* ucSlider4;  // master volume 0 to 100
    zv::ucSlider* ucSlider3;  // main window width in pixels, 200 to 1920
    QCheckBox* Check3;        // scene sounds
    QCheckBox* Check2;        // the scene's alternate or trigger picture
    QCheckBox* Check1;        // trigger words
    zv::PictureArea* Image3;  // scene properties
    zv::PictureArea* Image1;  // minimise
    zv::PictureArea* Image2;  // close (hide)
    QPushButton* Command6;    // steps the scene picture's size (hidden)
    zv::Timer* Timer2;        // delay of a hue change

    // The skin names offered, in the order of Combo1.
    std::vector<std::string> SkinNames;
    // The current skin's window pictures (empty when the skin has none) and the hue they carry.
    std::string MainWindowImageFile, ChatWindowImageFile, SceneWindowImageFile, ConsoleBorderImageFile;
    int LastSkinHue = 0;

    void List1_Click();
    // Loads the scene named by CurrentSceneName and updates the trigger-word switch.
    void LoadSMScene();
    void Check1_Click();
    void Check3_Click();
    void Combo1_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void ucSlider1_MouseUp();
    void ucSlider3_Change();
    void ucSlider3_MouseUp();
    void ucSlider4_Change();

    // Applies the skin of that name (Skins\<name>.skn).
    void ChooseSkin(const std::string& skinName);
    // Applies the main window's part of the chosen skin again at the window's current size.
    void ResetSkinForResize();

protected:
    void Form_Load() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool applySkinFile(const std::string& path);
    void applyMainWindowKeys(const std::string& skin);
    void applyPanelKeys(const std::string& skin);
    void applyChatWindowKeys(const std::string& skin);
    void applyConsoleKeys(const std::string& skin);
    void showWindowPicture(const std::string& file);

    std::vector<QLabel*> captions_;
    QImage picture_;
};

SceneManager& sceneManager();

namespace zv {
// The main window's size for a width in pixels (height = width / 1.325), and the scene picture's
// place inside it (left w/15, top h/12, width S - 2 S/15, height width/1.4).
void sizeMainWindow(int width);
void placeScenePicture();
}  // namespace zv
