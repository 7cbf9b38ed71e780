/*
 * Shows the word-weight multiplier and starts, stops and follows the word-weight build. The
 * slider's value goes straight to the program state and the engine, while the two buttons only
 * pass the press on to wordWeightBuild(), which outlives the window. What the label and the
 * buttons show comes back through the build's statusChanged signal, handled in
 * onBuildStatusChanged.
 */
#include "personality/word_weights_window.h"

#include <QFont>

#include "controls/pixel_slider.h"
#include "personality/tuning_window_parts.h"
#include "personality/word_weight_build.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "program/program_state.h"

namespace {
constexpr const char* kWordWeightsWindowName = "WordWeightsWindow";
using zv::tuning::caption;
}  // namespace

WordWeightsWindow& wordWeightsWindow() { return zv::form<WordWeightsWindow>(); }

WordWeightsWindow::WordWeightsWindow() : zv::Form(kWordWeightsWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Word Weights - DT3 Modifier");
    setFixedSize(520, 420);
    caption(this, "What are Word Weight Relations? ", {16, 10, 480, 20}, true);
    caption(this,
            "Available in Zuva 3.1 are a new set of algorithms designed to process the weight of a word "
            "in relation to the personality submatrix. This is a special set of clues that helps Zuva "
            "understand subject and concept and helps to achieve full personality integration. But its "
            "so much more than that! It gives the entire personality a sort of \"padding\" that gives "
            "Zuva a much more life-like character.",
            {16, 32, 488, 90});
    caption(this, "Weight Value:", {16, 130, 120, 20}, true);
    weightValueSlider = zv::pixelSlider(this, 1, 10, 1, {140, 128, 176, 26});
    caption(this,
            "Weight Value is the value that will determine how your Zuva's Personality-Net is weighed "
            "against the current sentence input by the user. ",
            {16, 160, 488, 40});
    caption(this, "Tips:", {16, 206, 100, 20}, true);
    caption(this, "- You should run Word Weights every few weeks to make sure Zuva us up to date. ", {16, 228, 488, 36});
    caption(this, "- If Zuva seems to be way off topic with Word Weights, try a lower Weight value.", {16, 266, 488, 20});
    caption(this, "- You can always turn off Word Weights by clicking the checkbox in Mind Tuning.", {16, 288, 488, 20});
    startButton = zv::raisedButton(this, "Start", {16, 324, 160, 36});
    // With both buttons on one rectangle, the onBuildStatusChanged call that ends this constructor
    // is what first hides one of them.
    stopButton = zv::raisedButton(this, "Stop", {16, 324, 160, 36});  // in the start button's place
    statusLabel = new QLabel("Ready", this);
    statusLabel->setGeometry(190, 332, 310, 22);
    QFont arial("Arial", 11);
    arial.setBold(true);
    statusLabel->setFont(arial);
    connect(weightValueSlider, &zv::Slider::valueChanged, this,
            zv::guardedSlot(kWordWeightsWindowName, "onWeightValueChanged", [this] { onWeightValueChanged(); }));
    startButton->onClicked = zv::guardedSlot(kWordWeightsWindowName, "onStartClicked", [this] { onStartClicked(); });
    stopButton->onClicked = zv::guardedSlot(kWordWeightsWindowName, "onStopClicked", [this] { onStopClicked(); });
    // Giving `this` as the context makes Qt drop the connection when the window is destroyed; the
    // build lives on and would otherwise call into a window that is gone.
    connect(&zv::wordWeightBuild(), &zv::WordWeightBuild::statusChanged, this,
            zv::guardedSlot(kWordWeightsWindowName, "onBuildStatusChanged", [this](const QString& s) { onBuildStatusChanged(s); }));
    // A build that runs on from an earlier window shows how it stands; otherwise the window is ready.
    onBuildStatusChanged(zv::wordWeightBuild().running() ? zv::wordWeightBuild().status() : QString("Ready"));
}

void WordWeightsWindow::onLoad() {
    // The slider is already connected by now, so a plain setValue that moved it would run
    // onWeightValueChanged, writing the state and calling the engine merely because the window
    // opened.
    zv::quietly([this] { weightValueSlider->setValue(zv::programState().wordWeightMultiplier); });
}

void WordWeightsWindow::onWeightValueChanged() {
    auto& v = zv::programState();
    v.wordWeightMultiplier = static_cast<int16_t>(weightValueSlider->value());
    // The engine is given the address of the program state's own field, so the new value has to be
    // stored there before the call.
    zv::engine().SetWW3MultiplierB(&v.wordWeightMultiplier);
}

// One build at a time: the start button does nothing while one runs (it is hidden then).
void WordWeightsWindow::onStartClicked() { zv::wordWeightBuild().start(); }

// This only asks: the Stop button stays in view until the build's poll finds the job finished and
// reports "Stopped.".
void WordWeightsWindow::onStopClicked() { zv::wordWeightBuild().stop(); }

void WordWeightsWindow::onBuildStatusChanged(const QString& status) {
    statusLabel->setText(status);
    // The build starts its job before it reports the first figure and collects the job before it
    // reports the end, so running() already gives the new answer when the signal arrives.
    const bool running = zv::wordWeightBuild().running();
    startButton->setVisible(!running);
    stopButton->setVisible(running);
}
