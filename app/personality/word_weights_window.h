// The word weights window: rebuilds the personality's word-weight table from its memory (the build
// itself is zv::wordWeightBuild(), which goes on when the window closes) and sets the multiplier
// that weighs the table against the user's sentence.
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
    zv::PictureArea* stopButton;    // shown while a build runs
    void onWeightValueChanged();
    void onStartClicked();
    void onStopClicked();
    void onBuildStatusChanged(const QString& status);

protected:
    void onLoad() override;
};
WordWeightsWindow& wordWeightsWindow();
