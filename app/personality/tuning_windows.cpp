#include "personality/tuning_windows.h"

#include <QFont>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "controls/pixel_slider.h"
#include "personality/mind_profiles.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "startup/main_menus.h"
#include "startup/module1.h"
#include "startup/settings_file.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {

constexpr int kErrTypeMismatch = 13;

void hideUnlessShuttingDown(QWidget* w, int16_t& cancel) {
    if (!Module1::vars().ShuttingDown) {
        cancel = 1;
        w->hide();
    }
}

// The texts the design's background picture carries, as captions beside their controls.
QLabel* caption(QWidget* parent, const QString& text, QRect place, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

int16_t number16(const std::string& value) { return zv::int16Value(value).value_or(0); }

// A profile field as a 16-bit whole number; one that is not raises the conversion's error.
int16_t fieldNumber(const std::string& field) {
    if (auto n = zv::int16Value(field)) return *n;
    if (zv::numberValue(field)) ZV_RAISE(zv::kErrOverflow, "Overflow");
    ZV_RAISE(kErrTypeMismatch, "Type mismatch");
}

std::string profilePath(const std::string& name) {
    if (!zv::isSafeFileName(name)) ZV_RAISE(zv::kErrFileNotFound, "Bad file name or number: " + name);
    return Module1::dataPath("Data\\" + name + ".mtd");
}

std::string readProfile(const std::string& name) {
    std::string text;
    std::string path = profilePath(name);
    if (!zv::readWholeFile(path, text)) ZV_RAISE(zv::kErrFileNotFound, "File not found: " + path);
    return text;
}

zv::MindValues currentMindValues() {
    const auto& v = Module1::vars();
    zv::MindValues m;
    m.minimumRel = number16(v.MinimumRel);
    m.masterRel = number16(v.MasterRel);
    m.sameWord = number16(v.SameWord);
    m.independence = number16(v.Independence);
    const std::string* relVars[5] = {&v.RelVar5, &v.RelVar6, &v.RelVar7, &v.RelVar8, &v.RelVar9};
    for (int i = 0; i < 5; ++i) m.relVar[i] = number16(*relVars[i]);
    m.relatedWord = number16(v.RelatedWord);
    m.questFreq = number16(v.QuestFreq);
    m.wordWeightsOn = v.WordWeightsOn;
    return m;
}

// The program-wide value each profile field fills (fields 1 to 12).
std::string* fieldTarget(int field) {
    auto& v = Module1::vars();
    switch (field) {
        case zv::kFieldMinimumRel: return &v.MinimumRel;
        case zv::kFieldMasterRel: return &v.MasterRel;
        case zv::kFieldSameWord: return &v.SameWord;
        case zv::kFieldIndependence: return &v.Independence;
        case zv::kFieldRelVar5: return &v.RelVar5;
        case zv::kFieldRelVar5 + 1: return &v.RelVar6;
        case zv::kFieldRelVar5 + 2: return &v.RelVar7;
        case zv::kFieldRelVar5 + 3: return &v.RelVar8;
        case zv::kFieldRelVar5 + 4: return &v.RelVar9;
        case zv::kFieldRelatedWord: return &v.RelatedWord;
        case zv::kFieldQuestFreq: return &v.QuestFreq;
        case zv::kFieldSameWordAgain: return &v.SameWord;
        default: return nullptr;
    }
}

const char* kSaveAsNote =
    "Current settings reflect the values that were present when the program was last shut down. To "
    "load a profile please click on it and hit LOAD.";

}  // namespace

// ---------------------------------------------------------------------------------------------
// MindEd

MindEd& mindEd() { return zv::form<MindEd>(); }

MindEd::MindEd() : zv::Form("MindEd", nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("RuzoDuvir");
    setFixedSize(719, 434);
    constexpr const char* kName = "MindEd";

    caption(this, "Minimum Relevance", {29, 22, 176, 20}, true);
    ucSlider5 = zv::pixelSlider(this, 0, 150, 0, {29, 43, 176, 26});
    Picture15 = zv::raisedButton(this, "?", {223, 40, 26, 28});
    caption(this, "Stay On Topic", {28, 112, 176, 20}, true);
    ucSlider7 = zv::pixelSlider(this, 0, 50, 0, {28, 133, 176, 26});
    Picture9 = zv::raisedButton(this, "?", {219, 129, 26, 28});
    caption(this, "Related Topics", {30, 199, 176, 20}, true);
    ucSlider6 = zv::pixelSlider(this, 0, 50, 0, {30, 220, 176, 26});
    Picture14 = zv::raisedButton(this, "?", {216, 215, 26, 28});
    ucSlider1 = zv::pixelSlider(this, 0, 99, 0, {0, 0, 176, 26});
    ucSlider1->hide();
    ucSlider8 = zv::pixelSlider(this, 0, 20, 0, {0, 0, 176, 26});
    ucSlider8->hide();
    ucSlider13 = zv::pixelSlider(this, 30, 5000, 30, {0, 0, 176, 26});
    ucSlider13->hide();
    ucSlider9 = zv::pixelSlider(this, 1, 30, 1, {30, 496, 176, 26});

    Image6 = zv::raisedButton(this, "Related", {313, 33, 163, 27});
    Image9 = zv::raisedButton(this, "WordImage", {313, 72, 163, 32});
    Image10 = zv::raisedButton(this, "WordWeights", {307, 118, 163, 30});
    Check1 = new QCheckBox(this);
    Check1->setGeometry(314, 160, 14, 14);
    caption(this, "ENABLE WordWeights", {332, 157, 200, 20}, true);

    List2 = new QListWidget(this);
    List2->setGeometry(12, 276, 118, 95);
    Image1 = zv::raisedButton(this, "LOAD", {130, 275, 72, 22});
    Image2 = zv::raisedButton(this, "SAVE", {129, 299, 72, 22});
    Image3 = zv::raisedButton(this, "SAVE AS", {129, 327, 72, 22});
    Image4 = zv::raisedButton(this, "DELETE", {128, 354, 72, 22});
    caption(this, "Notes:", {320, 262, 100, 18}, true);
    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(320, 282, 385, 88);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    caption(this, "Last Relevance", {12, 384, 120, 20}, true);
    Label1 = new QLabel("0.0", this);
    Label1->setGeometry(51, 408, 65, 19);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSize(12);
    Label1->setFont(big);
    Picture2 = zv::raisedButton(this, "?", {144, 399, 26, 28});
    caption(this, "Maximum Seconds to Process:", {250, 401, 215, 20}, true);
    Text2 = new QLineEdit(this);
    Text2->setGeometry(471, 398, 36, 24);
    QFont arial("Arial", 12);
    arial.setBold(true);
    Text2->setFont(arial);
    caption(this, "Return immediately if Done", {520, 380, 190, 20}, true);
    Check2 = new QCheckBox(this);
    Check2->setGeometry(578, 410, 14, 14);
    Picture3 = zv::raisedButton(this, "?", {668, 399, 26, 28});

    Option1 = new QRadioButton("1", this);
    Option2 = new QRadioButton("2", this);
    Option3 = new QRadioButton("3", this);
    Command1 = new QPushButton("GetRecNumber", this);
    for (QWidget* hidden : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                            static_cast<QWidget*>(Option3), static_cast<QWidget*>(Command1)})
        hidden->hide();

    auto onChange = [this](zv::ucSlider* s, const char* procedure, void (MindEd::*handler)()) {
        connect(s, &zv::ucSlider::Change, this, zv::guardedSlot("MindEd", procedure, [this, handler] { (this->*handler)(); }));
    };
    onChange(ucSlider5, "ucSlider5_Change", &MindEd::ucSlider5_Change);
    onChange(ucSlider7, "ucSlider7_Change", &MindEd::ucSlider7_Change);
    onChange(ucSlider6, "ucSlider6_Change", &MindEd::ucSlider6_Change);
    onChange(ucSlider1, "ucSlider1_Change", &MindEd::ucSlider1_Change);
    onChange(ucSlider8, "ucSlider8_Change", &MindEd::ucSlider8_Change);
    onChange(ucSlider13, "ucSlider13_Change", &MindEd::ucSlider13_Change);
    onChange(ucSlider9, "ucSlider9_Change", &MindEd::ucSlider9_Change);
    connect(Check1, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check1_Click", [this] { Check1_Click(); }));
    connect(Check2, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check2_Click", [this] { Check2_Click(); }));
    connect(Text2, &QLineEdit::textChanged, this, zv::guardedSlot(kName, "Text2_Change", [this] { Text2_Change(); }));
    int16_t level = 1;
    for (QRadioButton* option : {Option1, Option2, Option3}) {
        const std::string procedure = "Option" + std::to_string(level) + "_Click";
        connect(option, &QRadioButton::toggled, this, [this, level, procedure](bool on) {
            if (on) zv::guarded("MindEd", procedure, [this, level] { Option_Click(level); });
        });
        ++level;
    }
    zv::onListClick(List2, this, zv::guardedSlot(kName, "List2_Click", [this] { List2_Click(); }));
    connect(Command1, &QPushButton::clicked, this, zv::guardedSlot(kName, "Command1_Click", [this] { Command1_Click(); }));
    Image1->onClick = zv::guardedSlot(kName, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(kName, "Image2_Click", [this] { Image2_Click(); });
    Image3->onClick = zv::guardedSlot(kName, "Image3_Click", [this] { Image3_Click(); });
    Image4->onClick = zv::guardedSlot(kName, "Image4_Click", [this] { Image4_Click(); });
    Image6->onClick = zv::guardedSlot(kName, "Image6_Click", [this] { Image6_Click(); });
    Image9->onClick = zv::guardedSlot(kName, "Image9_Click", [this] { Image9_Click(); });
    Image10->onClick = zv::guardedSlot(kName, "Image10_Click", [this] { Image10_Click(); });
    auto help = [this](zv::PictureArea* area, const char* procedure, std::string text) {
        area->onClick = zv::guardedSlot("MindEd", procedure, [text] { zv::msgBox(text); });
    };
    help(Picture15, "Picture15_Click",
         "A sentence in memory needs to return a value higher than this to even enter the running. Too "
         "low a value may return dumb answers. Too high a value may return no answers.");
    help(Picture9, "Picture9_Click", "Use this slider to make Zuva stay on topic.");
    help(Picture14, "Picture14_Click", "Use this slider to make Zuva talk about related topics.");
    help(Picture2, "Picture2_Click",
         "The number to the left is the relevance for the last outputed sentence from Zuva using the "
         "current Ruzo Duvir settings.");
    help(Picture3, "Picture3_Click",
         "Let Zuva know how long to think about your message. If she is done, then you can have her "
         "return her response immediately. Its good for big personalities that take a long time to "
         "process or if you want Zuva to respond in exact amounts of time. The more she processes the "
         "more of her memory is taken into account. If your just starting out 5 seconds is good. If "
         "your Zuva is huge! then you might want to consider balancing her thinking time with your "
         "patience.");
}

void MindEd::Form_Load() {
    auto& v = Module1::vars();
    using zv::quietly;
    quietly([&] { Check1->setChecked(v.WordWeightsOn); });
    quietly([&] { Check2->setChecked(v.ReturnImmediately); });
    quietly([&] { Text2->setText(QString::number(v.MessageDelay)); });
    quietly([&] {
        int master = std::clamp<int>(number16(v.MasterRel), ucSlider1->Min(), ucSlider1->Max());
        v.MasterRel = std::to_string(master);
        ucSlider1->setValue(master);
    });
    quietly([&] {
        int minimum = std::clamp<int>(number16(v.MinimumRel), ucSlider5->Min(), ucSlider5->Max());
        v.MinimumRel = std::to_string(minimum);
        ucSlider5->setValue(minimum);
    });
    quietly([&] { ucSlider6->setValue(number16(v.RelatedWord)); });
    quietly([&] { ucSlider7->setValue(number16(v.SameWord)); });
    quietly([&] { ucSlider8->setValue(number16(v.Independence)); });
    quietly([&] {
        if (v.Recursion == 1) Option1->setChecked(true);
        else if (v.Recursion == 2) Option2->setChecked(true);
        else if (v.Recursion == 3) Option3->setChecked(true);
    });
    quietly([&] { ucSlider13->setValue(number16(v.Scope)); });
    quietly([&] { Label1->clear(); });
    quietly([&] {
        for (const std::string& name : Module1::listedNames("Data", ".mtd")) List2->addItem(zv::toQt(name));
    });
}

void MindEd::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

namespace {
// A slider's value into its program-wide value and, while the engine is in use, to the engine.
void tuningValue(zv::ucSlider* s, std::string& target, void (zv::Engine::*setter)(const int16_t*)) {
    int16_t value = static_cast<int16_t>(s->Value());
    target = std::to_string(value);
    if (setter && Module1::vars().UseCPPEngine) (zv::engine().*setter)(&value);
}
}  // namespace

void MindEd::ucSlider5_Change() { tuningValue(ucSlider5, Module1::vars().MinimumRel, &zv::Engine::ChangeMinimumRelevance); }
void MindEd::ucSlider7_Change() { tuningValue(ucSlider7, Module1::vars().SameWord, &zv::Engine::ChangeSameWordValue); }
void MindEd::ucSlider6_Change() { tuningValue(ucSlider6, Module1::vars().RelatedWord, &zv::Engine::ChangeRelatedWordValue); }
void MindEd::ucSlider1_Change() { tuningValue(ucSlider1, Module1::vars().MasterRel, &zv::Engine::ChangeMaximumRelevance); }
void MindEd::ucSlider8_Change() { tuningValue(ucSlider8, Module1::vars().Independence, &zv::Engine::SetIndependence); }
void MindEd::ucSlider13_Change() { tuningValue(ucSlider13, Module1::vars().Scope, &zv::Engine::ChangeScopeValue); }
void MindEd::ucSlider9_Change() { tuningValue(ucSlider9, Module1::vars().RelVar9, nullptr); }

void MindEd::Check1_Click() {
    auto& v = Module1::vars();
    v.WordWeightsOn = Check1->isChecked();
    if (!v.UseCPPEngine) return;
    if (v.WordWeightsOn) zv::engine().WordWeightsEnable();
    else zv::engine().WordWeightsDisable();
}

void MindEd::Check2_Click() { Module1::vars().ReturnImmediately = Check2->isChecked(); }

void MindEd::Text2_Change() {
    const zv::NumberBoxEntry entry = zv::numberBoxEntry(zv::fromQt(Text2->text()), 8);
    if (entry.replacementText) Text2->setText(zv::toQt(*entry.replacementText));
    Module1::vars().MessageDelay = entry.value;
}

void MindEd::Option_Click(int16_t recursion) { Module1::vars().Recursion = recursion; }

std::string MindEd::selectedProfile() const {
    QListWidgetItem* item = zv::chosenItem(List2);
    return item ? zv::fromQt(item->text()) : std::string();
}

void MindEd::LoadMindProfile(const std::string& name) {
    if (name.empty()) return;
    auto& v = Module1::vars();
    // Until the greeting has run a failing step is skipped silently; afterwards it is reported.
    auto step = [&v](const std::function<void()>& statement) {
        if (v.StartupDone) zv::guarded("MindEd", "LoadMindProfile", statement);
        else zv::quietly(statement);
    };
    std::string text;
    step([&] { text = readProfile(name); });
    std::optional<std::vector<std::string>> fields = zv::mindProfileFields(text, name);
    if (fields) {
        for (int field = 1; field <= static_cast<int>(fields->size()); ++field) {
            const std::string& raw = (*fields)[field - 1];
            if (std::string* target = fieldTarget(field)) {
                step([&] { *target = std::to_string(fieldNumber(raw)); });
            } else if (field == zv::kFieldWordWeights) {
                if (auto flag = zv::mindProfileFlag(raw)) v.WordWeightsOn = *flag;
            }
        }
    }
    step([&] { ucSlider1->setValue(number16(v.MasterRel)); });
    step([&] { ucSlider5->setValue(number16(v.MinimumRel)); });
    step([&] { ucSlider6->setValue(number16(v.RelatedWord)); });
    step([&] { ucSlider7->setValue(number16(v.SameWord)); });
    step([&] { ucSlider8->setValue(number16(v.Independence)); });
    step([&] { Check1->setChecked(v.WordWeightsOn); });
    if (v.UseCPPEngine) {
        step([&] {
            int16_t n = number16(v.MasterRel);
            zv::engine().ChangeMaximumRelevance(&n);
        });
        step([&] {
            int16_t n = number16(v.MinimumRel);
            zv::engine().ChangeMinimumRelevance(&n);
        });
        step([&] {
            int16_t n = number16(v.SameWord);
            zv::engine().ChangeSameWordValue(&n);
        });
        step([&] {
            int16_t n = number16(v.RelatedWord);
            zv::engine().ChangeRelatedWordValue(&n);
        });
        step([&] {
            if (v.WordWeightsOn) zv::engine().WordWeightsEnable();
            else zv::engine().WordWeightsDisable();
        });
    }
    step([&] {
        zv::MindNote note = zv::mindProfileNote(text, name);
        if (note.found && !note.complete) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
        if (note.complete) Text1->setPlainText(zv::toQt(note.text));
    });
}

void MindEd::List2_Click() {
    const std::string name = selectedProfile();
    if (name.empty()) return;
    const std::string text = readProfile(name);
    zv::MindNote note = zv::mindProfileNote(text, name);
    if (note.found && !note.complete) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
    if (note.complete) Text1->setPlainText(zv::toQt(note.text));
}

void MindEd::Image1_Click() { LoadMindProfile(selectedProfile()); }

void MindEd::Image2_Click() {
    const std::string name = selectedProfile();
    if (name.empty()) return;
    if (zv::isDefaultMindProfile(name)) {
        zv::msgBox("Can't save over Default! Make a new one by clicking Save As.");
        return;
    }
    const std::string text = readProfile(name);
    if (text.find("Profile=" + name + ":") == std::string::npos) return;
    std::optional<std::string> rest = zv::withoutMindProfile(text, name);
    if (!rest) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
    const std::string note = zv::fromQt(Text1->toPlainText());
    const std::string path = profilePath(name);
    if (!zv::writeFileAtomic(path, *rest + zv::buildMindProfile(name, currentMindValues(), note)))
        ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
    zv::msgBox("Your profile has been saved.");
}

void MindEd::Image3_Click() {
    SaveMindProf& save = saveMindProf();
    save.Text1->clear();
    save.show();
}

void MindEd::Image4_Click() {
    const std::string name = selectedProfile();
    if (zv::isDefaultMindProfile(name)) {
        zv::msgBox("Can't delete Defaults.");
        return;
    }
    if (name.empty()) return;
    // A file that cannot be deleted is reported; Ignore still takes the entry off the list.
    zv::guarded("MindEd", "Image4_Click", [&name] {
        const std::string path = profilePath(name);
        if (std::remove(path.c_str()) != 0) ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
    });
    // The list then has no entry chosen, so a second DELETE takes nothing, and the neighbour that
    // becomes current does not put its note over the one shown.
    const QSignalBlocker quiet(List2);
    delete List2->takeItem(List2->row(zv::chosenItem(List2)));
    List2->clearSelection();
    List2->setCurrentRow(-1);
}

void MindEd::Image6_Click() { windowNotAvailable("Related"); }
void MindEd::Image9_Click() { windowNotAvailable("WordImage"); }
void MindEd::Image10_Click() { wordWeights().show(); }

void MindEd::Command1_Click() {
    char count[7] = {};
    zv::engine().GetRecNumber(count);
    zv::msgBox(count);
}

// ---------------------------------------------------------------------------------------------
// SaveMindProf

SaveMindProf& saveMindProf() { return zv::form<SaveMindProf>(); }

SaveMindProf::SaveMindProf() : zv::Form("SaveMindProf", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Save Profile");
    setFixedSize(198, 99);
    caption(this, "Name your profile (no special characters):", {8, 4, 182, 40});
    Text1 = new QLineEdit(this);
    Text1->setGeometry(30, 46, 142, 27);
    QFont bold = Text1->font();
    bold.setBold(true);
    Text1->setFont(bold);
    Picture1 = zv::raisedButton(this, "Save", {123, 75, 70, 19});
    Picture1->onClick = zv::guardedSlot("SaveMindProf", "Picture1_Click", [this] { Picture1_Click(); });
}

void SaveMindProf::Form_Load() { Text1->clear(); }

void SaveMindProf::Picture1_Click() {
    const std::string name = zv::fromQt(Text1->text());
    if (name.empty() || zv::isDefaultMindProfile(name)) return;
    // The name becomes a file name: one that could reach outside the data folder is refused.
    if (!zv::isSafeFileName(name)) {
        zv::msgBox("Please name the profile without special characters.");
        return;
    }
    MindEd& tuning = mindEd();
    std::string note = zv::fromQt(tuning.Text1->toPlainText());
    if (note == kSaveAsNote) note = " ";
    zv::quietly([&] {
        zv::writeFileAtomic(Module1::dataPath("Data\\" + name + ".mtd"),
                            zv::buildMindProfile(name, currentMindValues(), note));
    });
    zv::quietly([&] { tuning.List2->addItem(zv::toQt(name)); });
    hide();
}

// ---------------------------------------------------------------------------------------------
// ViriradEviv

ViriradEviv& viriradEviv() { return zv::form<ViriradEviv>(); }

ViriradEviv::ViriradEviv() : zv::Form("ViriradEviv", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("ViriradEviv");
    setFixedSize(360, 200);
    caption(this, "Virirad Eviv On/Off", {40, 20, 200, 20}, true);
    Check1 = new QCheckBox(this);
    Check1->setGeometry(16, 23, 14, 14);
    caption(this, "Value multiplier", {16, 56, 200, 20}, true);
    ucSlider4 = zv::pixelSlider(this, 0, 10, 0, {16, 78, 176, 26});
    Picture2 = zv::raisedButton(this, "?", {200, 76, 26, 28});
    Image1 = zv::raisedButton(this, "Check For Update", {16, 120, 176, 30});
    Label1 = new QLabel(this);
    Label1->setGeometry(16, 160, 330, 20);
    connect(Check1, &QCheckBox::toggled, this, zv::guardedSlot("ViriradEviv", "Check1_Click", [this] { Check1_Click(); }));
    connect(ucSlider4, &zv::ucSlider::Click, this,
            zv::guardedSlot("ViriradEviv", "ucSlider4_Click", [this] { ucSlider4_Click(); }));
    Image1->onClick = zv::guardedSlot("ViriradEviv", "Image1_Click", [this] { Image1_Click(); });
    Picture2->onClick = zv::guardedSlot("ViriradEviv", "Picture2_Click", [this] { Picture2_Click(); });
}

void ViriradEviv::Check1_Click() {
    auto& v = Module1::vars();
    if (!Check1->isChecked()) {
        v.ViriradEvivOn = false;
        int16_t keywords = 0;
        zv::engine().SetFractalRelType(&keywords);
        return;
    }
    std::string data;
    if (zv::readWholeFile(Module1::dataPath("Data\\tdat1.dt4"), data)) {
        v.ViriradEvivText = data.size() >= 2 ? data.substr(0, data.size() - 2) : std::string();
        zv::engine().LoadWW3(v.ViriradEvivText.c_str());
        int16_t pairs = 1;
        zv::engine().SetFractalRelType(&pairs);
        v.ViriradEvivOn = true;
        return;
    }
    int16_t keywords = 0;
    zv::engine().SetFractalRelType(&keywords);
    v.ViriradEvivOn = false;
    Check1->setChecked(false);
    zv::msgBox("Virirad Eviv is missing. Please download a new version by clicking the 'Check For Update' button below.");
}

void ViriradEviv::ucSlider4_Click() {
    auto& v = Module1::vars();
    v.ECValue = static_cast<int16_t>(ucSlider4->Value());
    zv::engine().SetWW3Multiplier(&v.ECValue);
}

void ViriradEviv::Image1_Click() { windowNotAvailable("Check For Update"); }

void ViriradEviv::Picture2_Click() {
    zv::msgBox(
        "The Virirad Eviv will let your Zuva understand many more words and many more relationships "
        "between them. It is a vast library of interconnected ideas, concepts, feelings, and "
        "awarenesses. For this reason Related Relevances & WordWieghts are bypassed (Zuva 3 PRO). All "
        "the other values are still taken into account. Use the slider as a value multiplier. The "
        "output value from the Virirad Eviv is multiplied by this number. 2 or 3 is usually good but "
        "go ahead and experiment. The other important value to keep in mind is the Stay On Topic "
        "slider in Ruzo Duvir.");
}

void ViriradEviv::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

// ---------------------------------------------------------------------------------------------
// WordWeights

WordWeights& wordWeights() { return zv::form<WordWeights>(); }

WordWeights::WordWeights() : zv::Form("WordWeights", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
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
    ucSlider1 = zv::pixelSlider(this, 1, 10, 1, {140, 128, 176, 26});
    caption(this,
            "Weight Value is the value that will determine how your Zuva's Personality-Net is weighed "
            "against the current sentence input by the user. ",
            {16, 160, 488, 40});
    caption(this, "Tips:", {16, 206, 100, 20}, true);
    caption(this, "- You should run Word Weights every few weeks to make sure Zuva us up to date. ", {16, 228, 488, 36});
    caption(this, "- If Zuva seems to be way off topic with Word Weights, try a lower Weight value.", {16, 266, 488, 20});
    caption(this, "- You can always turn off Word Weights by clicking the checkbox in Ruzo Duvir.", {16, 288, 488, 20});
    Image1 = zv::raisedButton(this, "Start", {16, 324, 160, 36});
    Label1 = new QLabel("Ready", this);
    Label1->setGeometry(190, 332, 310, 22);
    QFont arial("Arial", 11);
    arial.setBold(true);
    Label1->setFont(arial);
    connect(ucSlider1, &zv::ucSlider::Change, this,
            zv::guardedSlot("WordWeights", "ucSlider1_Change", [this] { ucSlider1_Change(); }));
    Image1->onClick = zv::guardedSlot("WordWeights", "Image1_Click", [this] { Image1_Click(); });
}

void WordWeights::Form_Load() {
    zv::quietly([this] { ucSlider1->setValue(Module1::vars().WordWeightValue); });
}

void WordWeights::ucSlider1_Change() {
    auto& v = Module1::vars();
    v.WordWeightValue = static_cast<int16_t>(ucSlider1->Value());
    zv::engine().SetWW3MultiplierB(&v.WordWeightValue);
}

void WordWeights::Image1_Click() { windowNotAvailable("Word Weights table builder"); }
