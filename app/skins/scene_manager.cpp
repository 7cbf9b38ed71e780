#include "skins/scene_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "platform/guard.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "speech/sound_channels.h"
#include "startup/main_interface.h"
#include "startup/module1.h"

SceneManager& sceneManager() { return zv::form<SceneManager>(); }

SceneManager::SceneManager() : zv::Form("SceneManager") {
    setWindowTitle("Scenes");
    auto* layout = new QVBoxLayout(this);
    List1 = new QListWidget(this);
    ucSlider4 = new QSlider(Qt::Horizontal, this);
    ucSlider4->setRange(0, 100);
    ucSlider3 = new QSlider(Qt::Horizontal, this);
    ucSlider3->setRange(300, 2000);
    ucSlider3->setValue(700);
    Check1 = new QCheckBox("Trigger", this);
    Check3 = new QCheckBox("Sound", this);
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(ucSlider4),
                       static_cast<QWidget*>(ucSlider3), static_cast<QWidget*>(Check1),
                       static_cast<QWidget*>(Check3)})
        layout->addWidget(w);
    connect(ucSlider4, &QSlider::valueChanged, this,
            zv::guardedSlot("SceneManager", "ucSlider4_Change", [this] { ucSlider4_Change(); }));
    connect(ucSlider3, &QSlider::valueChanged, this,
            zv::guardedSlot("SceneManager", "ucSlider3_Change", [this] { ucSlider3_Change(); }));
    connect(Check1, &QCheckBox::toggled, this,
            zv::guardedSlot("SceneManager", "Check1_Click", [this] { Check1_Click(); }));
    connect(Check3, &QCheckBox::toggled, this,
            zv::guardedSlot("SceneManager", "Check3_Click", [this] { Check3_Click(); }));
    resize(260, 360);
}

void SceneManager::Form_Load() {
    auto& v = Module1::vars();
    std::string settings = zv::readSettingsFile(Module1::dataPath("Data\\Settings.dat"));
    if (auto scene = zv::settingsValue(settings, "SceneUI=")) v.CurrentSceneName = *scene;
    for (const char* folder : {"Scenes", "3DMedia\\Scenes"}) {
        QDir dir(QString::fromStdString(Module1::dataPath(folder)));
        for (const QFileInfo& f : dir.entryInfoList({"*.scn"}, QDir::Files, QDir::Name))
            List1->addItem(f.completeBaseName());
    }
}

void SceneManager::ucSlider4_Change() {
    uint16_t gain = zv::gainForPercent(ucSlider4->value());
    zv::setOutputGain(gain, gain);
}

void SceneManager::ucSlider3_Change() {
    if (!Module1::vars().StartupDone) return;
    MainInterface& main = mainInterface();
    int width = ucSlider3->value();
    main.resize(width, static_cast<int>(width / 1.325));
    ResetSkinForResize();
}

void SceneManager::Check1_Click() { Module1::vars().AutoTrig = Check1->isChecked(); }

void SceneManager::Check3_Click() {
    if (Check3->isChecked()) {
        Module1::vars().SoundOn = true;
    } else {
        Module1::vars().SoundOn = false;
        Module1::StopSound(-1);
    }
}

void SceneManager::ChooseSkin(const std::string& skinName) {
    // Until skin files are read, every skin name gives the main window its built-in layout.
    (void)skinName;
    mainInterface().applyBuiltInLayout();
}

void SceneManager::ResetSkinForResize() { mainInterface().applyBuiltInLayout(); }
