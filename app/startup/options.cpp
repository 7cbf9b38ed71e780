#include "startup/options.h"

#include <QButtonGroup>
#include <QFormLayout>

#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/speech_voices.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/settings_file.h"

POptions& pOptions() { return zv::form<POptions>(); }

namespace {
template <class Widget, class Signal, class Handler>
void bind(POptions* w, Widget* control, Signal signal, const char* procedure, Handler handler) {
    QObject::connect(control, signal, w, zv::guardedSlot("POptions", procedure, handler));
}
}  // namespace

POptions::POptions() : zv::Form("POptions") {
    setWindowTitle("Options");
    auto* layout = new QFormLayout(this);
    List1 = new QListWidget(this);
    List2 = new QListWidget(this);
    ucSlider4 = new QSlider(Qt::Horizontal, this);
    ucSlider4->setRange(0, 99);
    ucSlider4->setValue(10);
    Check1 = new QCheckBox("Speak my lines", this);
    Check4 = new QCheckBox("Learning", this);
    Check5 = new QCheckBox("Talk by itself", this);
    Check7 = new QCheckBox("Multi-threaded", this);
    Check7->hide();
    Check8 = new QCheckBox("Suggestible", this);
    Check9 = new QCheckBox("Teaching", this);
    Text1 = new QLineEdit(this);
    Text2 = new QLineEdit(this);
    Text3 = new QLineEdit(this);
    Option1 = new QRadioButton("One reply", this);
    Option2 = new QRadioButton("Two replies", this);
    Option5 = new QRadioButton("Random", this);
    Option3 = new QRadioButton("Short memory", this);
    Option4 = new QRadioButton("Long memory", this);
    auto* replyModes = new QButtonGroup(this);
    for (QRadioButton* b : {Option1, Option2, Option5}) replyModes->addButton(b);
    auto* memoryModes = new QButtonGroup(this);
    for (QRadioButton* b : {Option3, Option4}) memoryModes->addButton(b);

    layout->addRow("Character's voice", List1);
    layout->addRow("Your voice", List2);
    layout->addRow("Character's name", Text1);
    layout->addRow("Your name", Text2);
    layout->addRow("Seconds between comments", Text3);
    layout->addRow("Question frequency", ucSlider4);
    for (QWidget* w : {static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check4),
                       static_cast<QWidget*>(Check5), static_cast<QWidget*>(Check8),
                       static_cast<QWidget*>(Check9), static_cast<QWidget*>(Option1),
                       static_cast<QWidget*>(Option2), static_cast<QWidget*>(Option5),
                       static_cast<QWidget*>(Option3), static_cast<QWidget*>(Option4)})
        layout->addRow(w);

    bind(this, ucSlider4, &QSlider::valueChanged, "ucSlider4_Change", [this] { ucSlider4_Change(); });
    bind(this, Check1, &QCheckBox::toggled, "Check1_Click", [this] { Check1_Click(); });
    bind(this, Check4, &QCheckBox::toggled, "Check4_Click", [this] { Check4_Click(); });
    bind(this, Check5, &QCheckBox::toggled, "Check5_Click", [this] { Check5_Click(); });
    bind(this, Check8, &QCheckBox::toggled, "Check8_Click", [this] { Check8_Click(); });
    bind(this, Check9, &QCheckBox::toggled, "Check9_Click", [this] { Check9_Click(); });
    bind(this, Text1, &QLineEdit::textChanged, "Text1_Change", [this] { Text1_Change(); });
    bind(this, Text2, &QLineEdit::textChanged, "Text2_Change", [this] { Text2_Change(); });
    bind(this, Text3, &QLineEdit::textChanged, "Text3_Change", [this] { Text3_Change(); });
    auto whenPressed = [](auto handler) {
        return [handler](bool on) {
            if (on) handler();
        };
    };
    bind(this, Option1, &QRadioButton::toggled, "Option1_Click", whenPressed([this] { Option1_Click(); }));
    bind(this, Option2, &QRadioButton::toggled, "Option2_Click", whenPressed([this] { Option2_Click(); }));
    bind(this, Option5, &QRadioButton::toggled, "Option5_Click", whenPressed([this] { Option5_Click(); }));
    bind(this, Option3, &QRadioButton::toggled, "Option3_Click", whenPressed([this] { Option3_Click(); }));
    bind(this, Option4, &QRadioButton::toggled, "Option4_Click", whenPressed([this] { Option4_Click(); }));
}

void POptions::Form_Load() {
    auto& v = Module1::vars();
    for (const zv::SpeechVoice& voice : zv::listSpeechVoices()) {
        List1->addItem(QString::fromStdString(voice.name));
        List2->addItem(QString::fromStdString(voice.name));
    }
    if (List1->count() == 0 && List2->count() == 0)
        zv::msgBox("No Speech Engines Found! Please Install SAPI4 or SAPI5 voices!", zv::MsgButtons::Ok,
                   "Error!!");
    Check4->setChecked(v.LearningSetting == "1");
    Check5->setChecked(v.AutoTalkMode);
    Check1->setChecked(v.ChatWithUserVoice);
    Text1->setText(zv::toQt(v.BotName));
    Text2->setText(zv::toQt(v.UserName));
    Text3->setText(zv::toQt(v.SecsBetweenComments));
    if (v.ReplyMode == "2") Option2->setChecked(true);
    else if (v.ReplyMode == "R") Option5->setChecked(true);
    else if (v.ReplyMode == "1") Option1->setChecked(true);
    if (auto q = zv::int16Value(v.QuestFreq); q && *q >= 0 && *q <= 99) ucSlider4->setValue(*q);
    if (v.MemoryPriority == "Long") Option4->setChecked(true);
    else if (v.MemoryPriority == "Short") Option3->setChecked(true);
}

void POptions::Form_Unload(int16_t& cancel) {
    // The window keeps its state between showings; only the exit lets it go.
    if (!Module1::vars().ShuttingDown) {
        cancel = 1;
        hide();
    }
}

void POptions::ucSlider4_Change() {
    auto& v = Module1::vars();
    int16_t value = static_cast<int16_t>(ucSlider4->value());
    v.QuestFreq = std::to_string(value);
    if (v.UseCPPEngine) zv::engine().ChangeQuestionFrequencyValue(&value);
}

void POptions::Check1_Click() { Module1::vars().ChatWithUserVoice = Check1->isChecked(); }

void POptions::Check4_Click() {
    auto& v = Module1::vars();
    v.LearningSetting = Check4->isChecked() ? "1" : "0";
    if (!v.UseCPPEngine) return;
    if (Check4->isChecked()) zv::engine().LearningEnable();
    else zv::engine().LearningDisable();
}

void POptions::Check5_Click() {
    auto& v = Module1::vars();
    MainInterface& main = mainInterface();
    if (Check5->isChecked()) {
        v.AutoTalkMode = true;
        main.Timer3->setEnabled(true);
        if (v.SelfTalkMode) {
            zv::engine().LearningDisable();
            v.CurrentSpeaker = v.CurrentSpeaker == "User" ? v.BotName : "User";
        } else {
            v.CurrentSpeaker = "User";
        }
    } else {
        v.AutoTalkMode = false;
        main.Timer3->setEnabled(false);
        v.CurrentSpeaker = "Zuva";
        v.SelfTalkMode = false;
    }
}

void POptions::Check8_Click() {
    auto& v = Module1::vars();
    v.Suggestible = Check8->isChecked();
    if (v.Suggestible) zv::engine().SuggestibleOn();
    else zv::engine().SuggestibleOff();
}

void POptions::Check9_Click() { Module1::vars().TeachingOn = Check9->isChecked(); }

void POptions::Text1_Change() {
    auto& v = Module1::vars();
    v.BotName = zv::fromQt(Text1->text());
    if (v.UseCPPEngine) zv::engine().SetBotsName(v.BotName.c_str());
}

void POptions::Text2_Change() {
    auto& v = Module1::vars();
    v.UserName = zv::fromQt(Text2->text());
    if (v.UseCPPEngine) zv::engine().SetUsersName(v.UserName.c_str());
}

void POptions::Text3_Change() {
    auto& v = Module1::vars();
    std::string text = zv::fromQt(Text3->text());
    if (auto n = zv::int16Value(text)) {
        v.SecsBetweenComments = std::to_string(*n);
    } else {
        v.SecsBetweenComments = "8";
        Text3->setText("8");
    }
}

void POptions::Option1_Click() { Module1::vars().ReplyMode = "1"; }
void POptions::Option2_Click() { Module1::vars().ReplyMode = "2"; }
void POptions::Option5_Click() { Module1::vars().ReplyMode = "R"; }

void POptions::Option3_Click() {
    auto& v = Module1::vars();
    v.MemoryPriority = "Short";
    if (v.UseCPPEngine) zv::engine().SetMemoryType("shrt");
}

void POptions::Option4_Click() {
    auto& v = Module1::vars();
    v.MemoryPriority = "Long";
    if (v.UseCPPEngine) zv::engine().SetMemoryType("long");
}
