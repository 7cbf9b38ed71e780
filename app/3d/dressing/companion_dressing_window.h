// The companion's dressing room: a tool window beside the room in which the user dresses and
// shapes the companion while watching her. A thin window over CompanionDressingRoom
// (companion_dressing.h): it shows the rules' controls and forwards each change, which acts on
// the room at once; it saves nothing (the appearance file is written at exit).
#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <array>
#include <memory>

#include "3d/dressing/companion_dressing.h"
#include "platform/form.h"

class CompanionDressingRoomWindow : public zv::Form {
    Q_OBJECT
public:
    CompanionDressingRoomWindow();

    std::array<QPushButton*, 6> colorButtons;  // by ColorPart
    QSlider* braSeeThroughSlider;
    QSlider* pantiesSeeThroughSlider;
    std::array<QCheckBox*, 5> garmentBoxes;    // in kCompanionGarmentRow's order
    QCheckBox* skirtBox;
    QSlider* skirtHueSlider;
    QSlider* skirtSeeThroughSlider;
    QListWidget* skinSetList;
    QListWidget* hairColorList;
    std::array<QCheckBox*, 3> hairStyleBoxes;  // long, bobbed, curly
    QSlider* bustSlider;
    QSlider* faceSlider;
    QSlider* hipsSlider;
    QSlider* elfEarsSlider;
    QSlider* wildSlider;  // lies below the window's visible area; reached with the keyboard

    zv::dressing::CompanionDressingRoom& rules() { return *rules_; }
    // The controls from the companion's look (no change to the look).
    void showLook();

protected:
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every control from the rules' controls, raising no handler.
    void refresh();

    std::unique_ptr<zv::dressing::CompanionDressingRoom> rules_;
};

CompanionDressingRoomWindow& companionDressingRoomWindow();
bool companionDressingRoomWindowVisible();  // without making the window
