// The word weights window: the multiplier that weighs the personality's word weights against the
// user's sentence.
#pragma once

#include <QLabel>

#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class WordWeightsWindow : public zv::Form {
    Q_OBJECT
public:
    WordWeightsWindow();
    zv::Slider* weightValueSlider;  // 1 to 10
    QLabel* statusLabel;
    zv::PictureArea* startButton;   // rebuilds the word weights table
    void onWeightValueChanged();
    void onStartClicked();

protected:
    void onLoad() override;
};
WordWeightsWindow& wordWeightsWindow();
