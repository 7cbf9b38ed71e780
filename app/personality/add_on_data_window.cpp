#include "personality/add_on_data_window.h"

#include "controls/pixel_slider.h"
#include "menu/main_menu.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "program/data_files.h"
#include "program/program_state.h"

#include "zv/files.h"

namespace {
constexpr const char* kName = "AddOnDataWindow";
using zv::tuning::caption;
}  // namespace

AddOnDataWindow& addOnDataWindow() { return zv::form<AddOnDataWindow>(); }

AddOnDataWindow::AddOnDataWindow() : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("ViriradEviv");
    setFixedSize(360, 200);
    caption(this, "Virirad Eviv On/Off", {40, 20, 200, 20}, true);
    addOnDataCheck = new QCheckBox(this);
    addOnDataCheck->setGeometry(16, 23, 14, 14);
    caption(this, "Value multiplier", {16, 56, 200, 20}, true);
    addOnWeightSlider = zv::pixelSlider(this, 0, 10, 0, {16, 78, 176, 26});
    helpButton = zv::raisedButton(this, "?", {200, 76, 26, 28});
    checkForUpdateButton = zv::raisedButton(this, "Check For Update", {16, 120, 176, 30});
    statusLabel = new QLabel(this);
    statusLabel->setGeometry(16, 160, 330, 20);
    connect(addOnDataCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "onAddOnDataToggled", [this] { onAddOnDataToggled(); }));
    connect(addOnWeightSlider, &zv::Slider::clicked, this,
            zv::guardedSlot(kName, "onAddOnWeightClicked", [this] { onAddOnWeightClicked(); }));
    checkForUpdateButton->onClicked = zv::guardedSlot(kName, "onCheckForUpdateClicked", [this] { onCheckForUpdateClicked(); });
    helpButton->onClicked = zv::guardedSlot(kName, "onHelpClicked", [this] { onHelpClicked(); });
}

void AddOnDataWindow::onAddOnDataToggled() {
    auto& v = zv::programState();
    if (!addOnDataCheck->isChecked()) {
        v.addOnWordDataOn = false;
        int16_t keywords = 0;
        zv::engine().SetFractalRelType(&keywords);
        return;
    }
    std::string data;
    if (zv::readWholeFile(zv::dataPath("Data\\tdat1.dt4"), data)) {
        // The engine keeps its own copy of the word data.
        const std::string words = data.size() >= 2 ? data.substr(0, data.size() - 2) : std::string();
        zv::engine().LoadWW3(words.c_str());
        int16_t pairs = 1;
        zv::engine().SetFractalRelType(&pairs);
        v.addOnWordDataOn = true;
        return;
    }
    int16_t keywords = 0;
    zv::engine().SetFractalRelType(&keywords);
    v.addOnWordDataOn = false;
    addOnDataCheck->setChecked(false);
    zv::showMessage("Virirad Eviv is missing. Please download a new version by clicking the 'Check For Update' button below.");
}

void AddOnDataWindow::onAddOnWeightClicked() {
    auto& v = zv::programState();
    v.addOnWordDataWeight = static_cast<int16_t>(addOnWeightSlider->value());
    zv::engine().SetWW3Multiplier(&v.addOnWordDataWeight);
}

void AddOnDataWindow::onCheckForUpdateClicked() { windowNotAvailable("Check For Update"); }

void AddOnDataWindow::onHelpClicked() {
    zv::showMessage(
        "The Virirad Eviv will let your Zuva understand many more words and many more relationships "
        "between them. It is a vast library of interconnected ideas, concepts, feelings, and "
        "awarenesses. For this reason Related Relevances & WordWieghts are bypassed (Zuva 3 PRO). All "
        "the other values are still taken into account. Use the slider as a value multiplier. The "
        "output value from the Virirad Eviv is multiplied by this number. 2 or 3 is usually good but "
        "go ahead and experiment. The other important value to keep in mind is the Stay On Topic "
        "slider in Ruzo Duvir.");
}

void AddOnDataWindow::onUnload(int16_t& cancel) { zv::tuning::hideUnlessShuttingDown(this, cancel); }
