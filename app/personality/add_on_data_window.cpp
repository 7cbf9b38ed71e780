/*
 * Lets the user switch the add-on data on and off, set its weight and fetch a newer version.
 * Ticking the box starts a job that reads the file and hands it to the engine on its own thread,
 * while a timer on the window's thread shows the percentage and, once the job has finished, sets
 * the engine's relation type and the program-wide flag. The update check runs from the window's
 * own slot through version, size, offer and download. The two exclude each other: the box is
 * disabled during a check, and a check does not start while the job is busy. They share the Stop
 * button and the status line.
 */
#include "personality/add_on_data_window.h"

#include <QFileInfo>
#include <filesystem>
#include <QPointer>
#include <QSignalBlocker>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

#include "controls/pixel_slider.h"
#include "personality/add_on_data_update.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/web_fetch.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "zv/cp1252.h"

#include "zv/files.h"

namespace {
constexpr const char* kAddOnDataWindowName = "AddOnDataWindow";
using zv::tuning::caption;
constexpr const char* kDataFile = "Data\\tdat1.dt4";
// Also the longest a finished job normally waits to be noticed, about a tenth of a second.
constexpr int kImportTickMs = 100;
constexpr const char* kVersionRecord = "Data\\ecv.txt";

// The version record's text, or nothing when there is none; false when it is there but cannot be
// read (the user is told, and nothing is checked).
bool readVersionRecord(std::optional<std::string>& record) {
    std::string text;
    switch (zv::readWholeFileChecked(zv::dataPath(kVersionRecord), text)) {
        case zv::FileRead::Done: record = std::move(text); return true;
        // No record is a normal state, as before the first download: the check goes on and the
        // version counts as "0".
        case zv::FileRead::Missing: record.reset(); return true;
        // The caller's record is left untouched, and false ends the check before any request is
        // sent.
        case zv::FileRead::Unreadable: break;
    }
    zv::showMessage(zv::fileNotReadMessage(zv::dataPath(kVersionRecord)) + " No update was looked for.");
    return false;
}

// A small text of the add-on service, or nothing when the user stopped it or the service could not
// be reached (then `failure` says why).
std::optional<std::string> fetchServiceText(const std::string& address, const std::function<bool()>& goOn, QString& failure) {
    zv::web::FetchRequest request;
    request.url = QUrl(zv::toQt(address));
    // The answers expected here are a few digits, so a short time and 64 KB are ample, unlike the
    // limits in downloadData.
    request.limits.timeLimit = std::chrono::seconds(30);
    request.limits.maxBytes = 64 * 1024;
    request.onProgress = [goOn](qint64, qint64) { return goOn(); };
    const zv::web::FetchReply reply = zv::web::fetch(request);
    // A stop leaves `failure` empty. That is how the caller tells it from an unreachable service:
    // both return nothing, but only the second has words for the status line.
    if (reply.stopped) return std::nullopt;
    if (!reply.ok) {
        failure = "The add-on service could not be reached at " + zv::toQt(address) + ": " + reply.error;
        return std::nullopt;
    }
    return reply.body.toStdString();
}
}  // namespace

// The data being switched on: read and handed to the engine on the job's thread.
struct AddOnDataWindow::Import {
    std::string path;
    // Atomic because the job writes it while the timer's tick reads it. The outcome is a plain
    // field, so the window may read it only after the job has finished.
    std::atomic<int> percent{0};
    zv::addon::DataRead outcome = zv::addon::DataRead::Missing;
};

AddOnDataWindow& addOnDataWindow() { return zv::form<AddOnDataWindow>(); }

AddOnDataWindow::AddOnDataWindow() : zv::Form(kAddOnDataWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("ViriradEviv");
    // Tall enough for the status line's longest words (a failed download's reason) on four lines.
    setFixedSize(360, 236);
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
    statusLabel->setGeometry(16, 160, 330, 68);
    statusLabel->setWordWrap(true);
    statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Addresses and error texts from a fetch are shown here, so they must appear as they are and
    // not be taken for rich text.
    statusLabel->setTextFormat(Qt::PlainText);
    // The toggled signal also fires when code calls setChecked, so the methods that untick the box
    // themselves block its signals first.
    connect(addOnDataCheck, &QCheckBox::toggled, this, zv::guardedSlot(kAddOnDataWindowName, "onAddOnDataToggled", [this] { onAddOnDataToggled(); }));
    connect(addOnWeightSlider, &zv::Slider::clicked, this,
            zv::guardedSlot(kAddOnDataWindowName, "onAddOnWeightClicked", [this] { onAddOnWeightClicked(); }));
    checkForUpdateButton->onClicked = zv::guardedSlot(kAddOnDataWindowName, "onCheckForUpdateClicked", [this] { onCheckForUpdateClicked(); });
    helpButton->onClicked = zv::guardedSlot(kAddOnDataWindowName, "onHelpClicked", [this] { onHelpClicked(); });
    stopButton->onClicked = zv::guardedSlot(kAddOnDataWindowName, "onStopClicked", [this] { onStopClicked(); });
    importTimer_.setInterval(kImportTickMs);
    connect(&importTimer_, &QTimer::timeout, this, [this] { onImportTick(); });
}

// Ends a running read and waits for its thread, so the job does not go on handing data to the
// engine after the window is gone.
AddOnDataWindow::~AddOnDataWindow() { importJob_.stopAndWait(); }

void AddOnDataWindow::onAddOnDataToggled() {
    auto& v = zv::programState();
    if (!addOnDataCheck->isChecked()) {
        // The job and the timer are ended before the engine is told. Otherwise a later tick could
        // still run finishImport and switch the data back on after the user switched it off.
        importJob_.stopAndWait();
        importTimer_.stop();
        stopButton->hide();
        v.addOnWordDataOn = false;
        // SetFractalRelType takes its value by pointer, hence the local variable. 0 goes with the
        // data switched off, 1 in finishImport with it switched on.
        int16_t keywords = 0;
        zv::engine().SetFractalRelType(&keywords);
        return;
    }
    // Only a place that holds nothing is missing data; anything else there is read, and told as
    // the reader finds it.
    std::error_code ec;
    // The link itself is examined, not its target, so a link that leads nowhere still counts as
    // something there and is left to the reader to report.
    if (!std::filesystem::exists(std::filesystem::symlink_status(zv::dataPath(kDataFile), ec))) {
        switchOffForMissingData();
        return;
    }
    // The program-wide flag is not set yet; finishImport sets it once the data has been read and
    // handed over.
    startImport();
}

void AddOnDataWindow::switchOffForUnreadableData(const std::string& path) {
    int16_t keywords = 0;
    zv::engine().SetFractalRelType(&keywords);
    zv::programState().addOnWordDataOn = false;
    {
        // With signals on, unticking would run onAddOnDataToggled and go through its switch-off
        // steps a second time.
        QSignalBlocker quiet(addOnDataCheck);
        addOnDataCheck->setChecked(false);
    }
    // Shown last, so the engine, the flag and the box already agree while the message is up.
    zv::tellUnreadFile(path, "The add-on data", "It stays switched off. The file is kept as it is.");
}

// Takes the same steps as for unreadable data, but sends the user to the update button. That works
// whatever the version record says, because updateOffered offers the data whenever the file is
// missing.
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
    // Owned by both the window and the job, so the job's copy stays valid even if import_ is
    // replaced or the window lets go of it.
    auto import = std::make_shared<Import>();
    import->path = zv::dataPath(kDataFile);
    import_ = import;
    // The job captures only the Import and not the window, so it touches no widget; the window
    // learns of its progress and outcome through the tick.
    importJob_.start([import](std::stop_token stop) {
        zv::addon::DataText data = zv::addon::readDataFile(import->path, import->percent, stop);
        // The stop is tested again before the hand-over, since it may arrive after the read. If it
        // comes during LoadWW3, the outcome below is still Stopped, and finishImport then does not
        // set the relation type that would put the text to use.
        if (data.outcome == zv::addon::DataRead::Done && !stop.stop_requested()) zv::engine().LoadWW3(data.words.c_str());
        import->outcome = stop.stop_requested() ? zv::addon::DataRead::Stopped : data.outcome;
    });
    // Shown at once, as the first tick comes only after the timer's interval.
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
    // Stopped before finishing, because finishImport may show a message, and a tick arriving
    // meanwhile must not start it again.
    importTimer_.stop();
    zv::guarded(kAddOnDataWindowName, "onImportFinished", [this] { finishImport(); });
}

void AddOnDataWindow::finishImport() {
    // Moving the pointer out leaves import_ empty, so a stray tick returns at its first line and
    // one import is not finished twice.
    std::shared_ptr<Import> import = std::move(import_);
    stopButton->hide();
    statusLabel->clear();
    // Collected before the outcome is acted on, since startImport and the update check both refuse
    // to start while the job is busy.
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
        // The file was there when the box was ticked, but it can vanish before the job opens it,
        // so the missing case is handled here as well.
        case zv::addon::DataRead::Missing: switchOffForMissingData(); break;
        case zv::addon::DataRead::Unreadable: switchOffForUnreadableData(import->path); break;
    }
}

void AddOnDataWindow::onStopClicked() {
    // One button serves both activities: the flag ends a fetch or download at its next progress
    // call, the request below ends an import. Neither waits here; the import's result still comes
    // through the tick.
    stopRequested_ = true;
    importJob_.requestStop();
}

void AddOnDataWindow::onAddOnWeightClicked() {
    auto& v = zv::programState();
    // The slider runs from 0 to 10, so the cast loses nothing. The weight is stored and sent even
    // while the data is off.
    v.addOnWordDataWeight = static_cast<int16_t>(addOnWeightSlider->value());
    zv::engine().SetWW3Multiplier(&v.addOnWordDataWeight);
}

// The data cannot be switched while it may be replaced, and one check runs at a time.
void AddOnDataWindow::onCheckForUpdateClicked() {
    if (updateRunning_ || importJob_.busy()) return;
    const auto& v = zv::programState();
    // The version and size come from one setting, the data from another. Both are tested before
    // anything starts, so a check cannot get as far as an offer and then have no place to download
    // from.
    const std::string versionAddress = zv::addon::resourceAddress(v.addOnVersionAddress, zv::addon::kVersionResource);
    const std::string dataAddress = zv::addon::resourceAddress(v.addOnDownloadAddress, zv::addon::kDataResource);
    if (versionAddress.empty() || dataAddress.empty()) {
        zv::showMessage("The add-on data service is not set up: give its addresses in " + zv::utf8ToCp1252(zv::dataPath("Data\\Settings.dat")) +
                        " as AddOnVersionAddress= and AddOnDownloadAddress=, while the program is closed.");
        return;
    }
    // The size address needs no test of its own, as it has the same base as the version address.
    for (const std::string& address : {versionAddress, dataAddress}) {
        if (!zv::web::isWebAddress(QUrl(zv::toQt(address)))) {
            zv::showMessage("The add-on data address " + address + " is no http or https address.");
            return;
        }
    }
    QPointer<AddOnDataWindow> self(this);
    updateRunning_ = true;
    // Must be cleared here: the same button also stops imports, and a flag left from one would end
    // this check at its first progress call.
    stopRequested_ = false;
    addOnDataCheck->setEnabled(false);
    stopButton->show();
    // Undoes the four settings above on every way out of the check, including the early returns
    // and an exception. The window may have been destroyed during a fetch or a message, so it is
    // reached through a QPointer and left alone when gone.
    struct Restore {
        QPointer<AddOnDataWindow> window;
        ~Restore() {
            if (!window) return;
            window->updateRunning_ = false;
            window->addOnDataCheck->setEnabled(true);
            window->stopButton->hide();
        }
    } restore{self};
    checkForUpdate();
}

void AddOnDataWindow::checkForUpdate() {
    const auto& v = zv::programState();
    QPointer<AddOnDataWindow> self(this);
    // Holds a QPointer instead of `this`, so a progress call after the window is gone answers
    // false and does not read a destroyed member.
    auto goOn = [self] { return self && !self->stopRequested_; };
    std::optional<std::string> record;
    if (!readVersionRecord(record)) return;
    const std::string local = zv::addon::localVersionForCheck(record);
    // An unreachable service is told on the status line, as a failed download is.
    QString failure;
    const std::optional<std::string> versionText =
        fetchServiceText(zv::addon::resourceAddress(v.addOnVersionAddress, zv::addon::kVersionResource), goOn, failure);
    // The window is tested before its label is used, because it may have gone while the fetch ran.
    if (self && !failure.isEmpty()) statusLabel->setText(failure);
    if (!versionText || !self) return;
    // `failure` is still empty here: a failed version fetch also returned no text and ended the
    // check above. Words found in it afterwards therefore belong to the size.
    const std::optional<std::string> sizeText =
        fetchServiceText(zv::addon::resourceAddress(v.addOnVersionAddress, zv::addon::kSizeResource), goOn, failure);
    if (self && !failure.isEmpty()) statusLabel->setText(failure);
    if (!sizeText || !self) return;
    const zv::addon::ServiceAnswer remote = zv::addon::checkedServiceAnswer(*versionText, *sizeText);
    if (!remote.problem.empty()) {
        statusLabel->setText("Check failed.");
        zv::showMessage(remote.problem);
        return;
    }
    // With "3" on record and 3 from the service, the chip is up to date only if the data file is
    // there; without the file the same version is offered again.
    if (!zv::addon::updateOffered(local, remote.version, zv::fileExists(zv::dataPath(kDataFile)))) {
        statusLabel->setText("Chip is up to date.");
        return;
    }
    const zv::MessageResult answer = zv::showMessage(zv::addon::offerText(remote.size), zv::MessageButtons::OkCancel,
                                                     "Update?", zv::MessageIcon::Question);
    // The window is tested once more, as it can go away while the question is open.
    if (answer != zv::MessageResult::Ok || !self) return;
    // The version text is passed on as received, with any blanks or line end; localVersion trims
    // it when the record is next read.
    downloadData(*versionText, remote.size);
}

// The data goes to a temporary file beside the one in use and replaces it only when it arrived
// whole; the version record follows only then, so a failed download is offered again next time.
void AddOnDataWindow::downloadData(const std::string& versionText, int32_t announcedSize) {
    const auto& v = zv::programState();
    QPointer<AddOnDataWindow> self(this);
    zv::web::FetchRequest request;
    request.url = QUrl(zv::toQt(zv::addon::resourceAddress(v.addOnDownloadAddress, zv::addon::kDataResource)));
    request.limits.timeLimit = std::chrono::minutes(30);
    // An announced size is also the most that may come; with none announced, kMaxDataBytes is the
    // limit.
    request.limits.maxBytes = zv::addon::dataByteLimit(announcedSize);
    request.onProgress = [self, announcedSize](qint64 received, qint64) {
        if (!self) return false;
        const std::string progress = zv::addon::downloadProgressText(received, announcedSize);
        // Without an announced size the progress text is empty, and the status line keeps what it
        // showed before.
        if (!progress.empty()) self->statusLabel->setText(zv::toQt(progress));
        return !self->stopRequested_;
    };
    // The callback judges the temporary file by its size on disk, and an empty answer lets it
    // replace the data file. With 1000 bytes announced and 990 there, it returns the reason for
    // refusing.
    const zv::web::FetchReply reply =
        zv::web::download(request, zv::toQt(zv::dataPath(kDataFile)), [announcedSize](const QString& tempPath) {
            return zv::toQt(zv::addon::downloadedDataProblem(QFileInfo(tempPath).size(), announcedSize));
        });
    if (!self) return;
    // Tested before `ok`, so a download the user stopped is told as stopped and not as failed.
    if (reply.stopped) {
        statusLabel->setText("Download stopped.");
        return;
    }
    if (!reply.ok) {  // told on the status line; the data in use stays as it was
        statusLabel->setText("Download failed: " + reply.error);
        return;
    }
    if (!zv::writeFileAtomic(zv::dataPath(kVersionRecord), versionText)) {
        // The new data is in place; without its version the same update is offered again.
        statusLabel->setText("Update Complete");
        zv::showMessage(zv::fileNotWrittenMessage(zv::dataPath(kVersionRecord)) +
                        " The new data is in use, but the update will be offered again.");
        return;
    }
    statusLabel->setText("Update Complete");
}


void AddOnDataWindow::onHelpClicked() {
    zv::showMessage(
        "The Virirad Eviv will let your Zuva understand many more words and many more relationships "
        "between them. It is a vast library of interconnected ideas, concepts, feelings, and "
        "awarenesses. For this reason Related Relevances & WordWieghts are bypassed (Zuva 3 PRO). All "
        "the other values are still taken into account. Use the slider as a value multiplier. The "
        "output value from the Virirad Eviv is multiplied by this number. 2 or 3 is usually good but "
        "go ahead and experiment. The other important value to keep in mind is the Stay On Topic "
        "slider in Mind Tuning.");
}

// This method does not itself end a running import; the destructor does that.
void AddOnDataWindow::onUnload(bool& keepLoaded) { zv::tuning::hideUnlessShuttingDown(this, keepLoaded); }
