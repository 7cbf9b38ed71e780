// The add-on word data window ("ViriradEviv"): switches the engine between its own keyword
// relations and the word pairs of Data\tdat1.dt4, and sets how much those pairs weigh.
#pragma once

#include <QCheckBox>
#include <QLabel>

#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class AddOnDataWindow : public zv::Form {
    Q_OBJECT
public:
    AddOnDataWindow();
    QCheckBox* addOnDataCheck;
    zv::Slider* addOnWeightSlider;    // 0 to 10, taken on a click only
    QLabel* statusLabel;
    zv::PictureArea* checkForUpdateButton;
    zv::PictureArea* helpButton;
    void onAddOnDataToggled();
    void onAddOnWeightClicked();
    void onCheckForUpdateClicked();
    void onHelpClicked();

protected:
    void onUnload(int16_t& cancel) override;
};
AddOnDataWindow& addOnDataWindow();
