#include "personality/add_on_data_window.h"

#include <QSignalBlocker>
#include <atomic>

#include "controls/pixel_slider.h"
#include "menu/main_menu.h"
#include "personality/add_on_data_update.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"

#include "zv/files.h"

namespace {
constexpr const char* kName = "AddOnDataWindow";
using zv::tuning::caption;
constexpr const char* kDataFile = "Data\\tdat1.dt4";
constexpr int kImportTickMs = 100;
}  // namespace

// The data being switched on: read and handed to the engine on the job's thread.
struct AddOnDataWindow::Import {
    std::string path;
    std::atomic<int> percent{0};
    zv::addon::DataRead outcome = zv::addon::DataRead::Missing;
};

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
    stopButton = zv::raisedButton(this, "Stop", {200, 120, 80, 30});
    stopButton->hide();
    statusLabel = new QLabel(this);
    statusLabel->setGeometry(16, 160, 330, 20);
    connect(addOnDataCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "onAddOnDataToggled", [this] { onAddOnDataToggled(); }));
    connect(addOnWeightSlider, &zv::Slider::clicked, this,
            zv::guardedSlot(kName, "onAddOnWeightClicked", [this] { onAddOnWeightClicked(); }));
    checkForUpdateButton->onClicked = zv::guardedSlot(kName, "onCheckForUpdateClicked", [this] { onCheckForUpdateClicked(); });
    helpButton->onClicked = zv::guardedSlot(kName, "onHelpClicked", [this] { onHelpClicked(); });
    stopButton->onClicked = zv::guardedSlot(kName, "onStopClicked", [this] { onStopClicked(); });
    importTimer_.setInterval(kImportTickMs);
    connect(&importTimer_, &QTimer::timeout, this, [this] { onImportTick(); });
}

AddOnDataWindow::~AddOnDataWindow() { importJob_.stopAndWait(); }

void AddOnDataWindow::onAddOnDataToggled() {
    auto& v = zv::programState();
    if (!addOnDataCheck->isChecked()) {
        importJob_.stopAndWait();
        importTimer_.stop();
        stopButton->hide();
        v.addOnWordDataOn = false;
        int16_t keywords = 0;
        zv::engine().SetFractalRelType(&keywords);
        return;
    }
    if (!zv::fileExists(zv::dataPath(kDataFile))) {
        switchOffForMissingData();
        return;
    }
    startImport();
}

void AddOnDataWindow::switchOffForMissingData() {
    int16_t keywords = 0;
    zv::engine().SetFractalRelType(&keywords);
    zv::programState().addOnWordDataOn = false;
    {
        QSignalBlocker quiet(addOnDataCheck);
        addOnDataCheck->setChecked(false);
    }
    zv::showMessage("Virirad Eviv is missing. Please download a new version by clicking the 'Check For Update' button below.");
}

// The file is large: it is read and handed to the engine (which keeps its own copy) beside the
// windows; the engine uses it once the relation type follows, back on this thread.
void AddOnDataWindow::startImport() {
    if (importJob_.busy()) return;
    auto import = std::make_shared<Import>();
    import->path = zv::dataPath(kDataFile);
    import_ = import;
    importJob_.start([import](std::stop_token stop) {
        zv::addon::DataText data = zv::addon::readDataFile(import->path, import->percent, stop);
        if (data.outcome == zv::addon::DataRead::Done && !stop.stop_requested()) zv::engine().LoadWW3(data.words.c_str());
        import->outcome = stop.stop_requested() ? zv::addon::DataRead::Stopped : data.outcome;
    });
    statusLabel->setText("Loading 0%");
    stopButton->show();
    importTimer_.start();
}

void AddOnDataWindow::onImportTick() {
    if (!import_) return;
    if (!importJob_.finished()) {
        statusLabel->setText("Loading " + QString::number(import_->percent.load()) + "%");
        return;
    }
    importTimer_.stop();
    zv::guarded(kName, "onImportFinished", [this] { finishImport(); });
}

void AddOnDataWindow::finishImport() {
    std::shared_ptr<Import> import = std::move(import_);
    stopButton->hide();
    statusLabel->clear();
    if (importJob_.busy()) importJob_.collect();
    if (!import) return;
    switch (import->outcome) {
        case zv::addon::DataRead::Done: {
            int16_t pairs = 1;
            zv::engine().SetFractalRelType(&pairs);
            zv::programState().addOnWordDataOn = true;
            break;
        }
        case zv::addon::DataRead::Stopped: {
            QSignalBlocker quiet(addOnDataCheck);  // never switched on: nothing to switch off
            addOnDataCheck->setChecked(false);
            zv::programState().addOnWordDataOn = false;
            statusLabel->setText("Stopped.");
            break;
        }
        case zv::addon::DataRead::Missing: switchOffForMissingData(); break;
    }
}

void AddOnDataWindow::onStopClicked() { importJob_.requestStop(); }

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
