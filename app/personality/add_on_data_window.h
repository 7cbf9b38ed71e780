// The add-on word data window ("ViriradEviv"): switches the engine between its own keyword
// relations and the word pairs of Data\tdat1.dt4 (the large file is read and handed to the engine
// on a thread of its own, with its progress on the status line and a Stop button), and sets how
// much those pairs weigh. "Check For Update" fetches a newer data file from the add-on service
// whose addresses are settings: the download keeps the windows responsive, shows its progress and
// can be stopped, and the data file is replaced only by a download that arrived whole.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <memory>
#include <string>

#include "controls/slider.h"
#include "platform/background_job.h"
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
    zv::PictureArea* stopButton;  // shown while the data is switched on or fetched
    zv::PictureArea* helpButton;
    void onAddOnDataToggled();
    void onAddOnWeightClicked();
    void onCheckForUpdateClicked();
    void onStopClicked();
    void onHelpClicked();
    bool importRunning() const { return importJob_.busy(); }
    bool updateRunning() const { return updateRunning_; }
    ~AddOnDataWindow() override;

protected:
    void onUnload(bool& keepLoaded) override;

private:
    struct Import;
    void startImport();
    void onImportTick();
    void finishImport();
    void switchOffForMissingData();
    void switchOffForUnreadableData(const std::string& path);
    void checkForUpdate();
    void downloadData(const std::string& versionText, int32_t announcedSize);
    bool updateRunning_ = false;
    bool stopRequested_ = false;  // of the update check or download
    zv::BackgroundJob importJob_;
    std::shared_ptr<Import> import_;
    QTimer importTimer_;
};
AddOnDataWindow& addOnDataWindow();
