#include "personality/tuning_windows.h"

#include <QVBoxLayout>

#include "personality/personality_files.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "startup/module1.h"
#include "startup/settings_file.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {
void hideUnlessShuttingDown(QWidget* w, int16_t& cancel) {
    if (!Module1::vars().ShuttingDown) {
        cancel = 1;
        w->hide();
    }
}
}  // namespace

namespace zv {
std::optional<MindProfileValues> readMindProfile(std::string_view fileText, const std::string& name,
                                                 const MindProfileValues& start) {
    std::size_t at = fileText.find(name + ":");
    if (name.empty() || at == std::string_view::npos) return std::nullopt;
    at += name.size() + 1;
    MindProfileValues v = start;
    int16_t* fields[12] = {&v.MinimumRel, &v.MasterRel,   &v.SameWord,  &v.Independence,
                           &v.RelVar[5],  &v.RelVar[6],   &v.RelVar[7], &v.RelVar[8],
                           &v.RelVar[9],  &v.RelatedWord, &v.QuestFreq, &v.SameWord};
    auto nextField = [&]() -> std::optional<std::string_view> {
        std::size_t comma = fileText.find(',', at);
        if (comma == std::string_view::npos) return std::nullopt;
        std::string_view field = fileText.substr(at, comma - at);
        at = comma + 1;
        return field;
    };
    for (int16_t* target : fields) {
        auto field = nextField();
        if (!field) return v;
        if (auto n = int16Value(*field)) *target = *n;
    }
    if (auto flag = nextField()) {
        if (*flag == "01") v.WordWeightsOn = true;
        else if (*flag == "00") v.WordWeightsOn = false;
    }
    return v;
}
}  // namespace zv

MindEd& mindEd() { return zv::form<MindEd>(); }

MindEd::MindEd() : zv::Form("MindEd") {
    setWindowTitle("RuzoDuvir");
    Label1 = new QLabel("0.0", this);
}

void MindEd::LoadMindProfile(const std::string& name) {
    if (name.empty() || !zv::isSafeFileName(name)) return;
    auto& v = Module1::vars();
    std::string text;
    zv::readWholeFile(Module1::dataPath("Data\\" + name + ".mtd"), text);
    zv::MindProfileValues start;
    auto number = [](const std::string& s) { return zv::int16Value(s).value_or(0); };
    start.MinimumRel = number(v.MinimumRel);
    start.MasterRel = number(v.MasterRel);
    start.SameWord = number(v.SameWord);
    start.Independence = number(v.Independence);
    start.RelatedWord = number(v.RelatedWord);
    start.QuestFreq = number(v.QuestFreq);
    if (auto p = zv::readMindProfile(text, name, start)) {
        v.MinimumRel = std::to_string(p->MinimumRel);
        v.MasterRel = std::to_string(p->MasterRel);
        v.SameWord = std::to_string(p->SameWord);
        v.Independence = std::to_string(p->Independence);
        v.RelVar5 = std::to_string(p->RelVar[5]);
        v.RelVar6 = std::to_string(p->RelVar[6]);
        v.RelVar7 = std::to_string(p->RelVar[7]);
        v.RelVar8 = std::to_string(p->RelVar[8]);
        v.RelVar9 = std::to_string(p->RelVar[9]);
        v.RelatedWord = std::to_string(p->RelatedWord);
        v.QuestFreq = std::to_string(p->QuestFreq);
        if (p->WordWeightsOn) v.WordWeightsOn = *p->WordWeightsOn;
    }
    if (!v.UseCPPEngine) return;
    int16_t master = number(v.MasterRel), minimum = number(v.MinimumRel);
    int16_t same = number(v.SameWord), related = number(v.RelatedWord);
    zv::engine().ChangeMaximumRelevance(&master);
    zv::engine().ChangeMinimumRelevance(&minimum);
    zv::engine().ChangeSameWordValue(&same);
    zv::engine().ChangeRelatedWordValue(&related);
    if (v.WordWeightsOn) zv::engine().WordWeightsEnable();
    else zv::engine().WordWeightsDisable();
}

void MindEd::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

ViriradEviv& viriradEviv() { return zv::form<ViriradEviv>(); }

ViriradEviv::ViriradEviv() : zv::Form("ViriradEviv") {
    setWindowTitle("Virirad Eviv");
    auto* layout = new QVBoxLayout(this);
    ucSlider4 = new QSlider(Qt::Horizontal, this);
    ucSlider4->setRange(1, 100);
    Check1 = new QCheckBox("Use the add-on data", this);
    layout->addWidget(ucSlider4);
    layout->addWidget(Check1);
    connect(Check1, &QCheckBox::toggled, this,
            zv::guardedSlot("ViriradEviv", "Check1_Click", [this] { Check1_Click(); }));
}

void ViriradEviv::Check1_Click() {
    if (!Check1->isChecked()) return;
    auto& v = Module1::vars();
    std::string data;
    if (zv::readWholeFile(Module1::dataPath("Data\\tdat1.dt4"), data)) {
        data = data.size() >= 2 ? data.substr(0, data.size() - 2) : std::string();
        zv::engine().LoadWW3(data.c_str());
        int16_t related = 1;
        zv::engine().SetFractalRelType(&related);
        v.ViriradEvivOn = true;
    } else {
        int16_t none = 0;
        zv::engine().SetFractalRelType(&none);
        v.ViriradEvivOn = false;
        Check1->setChecked(false);
    }
}

void ViriradEviv::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

WordWeights& wordWeights() { return zv::form<WordWeights>(); }

WordWeights::WordWeights() : zv::Form("WordWeights") {
    setWindowTitle("Word Weights");
    auto* layout = new QVBoxLayout(this);
    ucSlider1 = new QSlider(Qt::Horizontal, this);
    ucSlider1->setRange(1, 100);
    layout->addWidget(ucSlider1);
    connect(ucSlider1, &QSlider::valueChanged, this,
            zv::guardedSlot("WordWeights", "ucSlider1_Change", [this] { ucSlider1_Change(); }));
}

void WordWeights::ucSlider1_Change() {
    auto& v = Module1::vars();
    v.WordWeightValue = static_cast<int16_t>(ucSlider1->value());
    zv::engine().SetWW3MultiplierB(&v.WordWeightValue);
}

void WordWeights::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

LoadPersonality& loadPersonality() { return zv::form<LoadPersonality>(); }

LoadPersonality::LoadPersonality() : zv::Form("LoadPersonality") {
    setWindowTitle("Choose Personality");
    auto* layout = new QVBoxLayout(this);
    Text2 = new QLineEdit(this);
    layout->addWidget(Text2);
    connect(Text2, &QLineEdit::textChanged, this,
            zv::guardedSlot("LoadPersonality", "Text2_Change", [this] { Text2_Change(); }));
    SavePersonalityTimer = new zv::Timer(this, "LoadPersonality", "SavePersonalityTimer", 60000, false);
    SavePersonalityTimer->onTimer([this] { SavePersonalityTimer_Timer(); });
}

void LoadPersonality::Text2_Change() {
    auto& v = Module1::vars();
    if (auto n = zv::int32Value(zv::fromQt(Text2->text()))) {
        v.SavePersonalityValue = *n;
    } else {
        v.SavePersonalityValue = 2;
        Text2->setText("2");
    }
}

void LoadPersonality::SavePersonalityTimer_Timer() {
    if (++SaveCount > Module1::vars().SavePersonalityValue) {
        SaveCount = 0;
        Module1::SavePersonality();
    }
}

void LoadPersonality::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }
