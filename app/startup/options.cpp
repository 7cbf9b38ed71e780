/*
 * Builds the options window and carries changes of its controls into the program-wide values,
 * telling the engine in the handlers where it holds the same setting. The constructor makes the
 * widgets and connects their signals last; Form_Load then fills the controls from the stored
 * values, and because the signals are already connected, check boxes, option buttons and text
 * boxes run their handlers during that fill. The order of steps in Form_Load therefore matters,
 * above all for learning and self talk. Closing the window only hides it unless the program is
 * shutting down.
 */
#include "startup/options.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPlainTextEdit>

#include "personality/tuning_windows.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/speech_voices.h"
#include "skins/chat_window.h"
#include "startup/main_interface.h"
#include "startup/main_menus.h"
#include "startup/module1.h"
#include "startup/settings_file.h"

namespace zv {

// Turns a list position into an interface and a number; modes count from 1, interface 5 voices
// from 0. With 2 modes, position 1 gives {4, 2} and position 2 gives {5, 0}; with none, position 0
// gives {5, 0}. The position must be that of a listed entry.
VoiceChoice voiceChoice(int position, int sapi4ModeCount) {
    if (position + 1 <= sapi4ModeCount) return {4, static_cast<int16_t>(position + 1)};
    return {5, static_cast<int16_t>(position - sapi4ModeCount)};
}

}  // namespace zv

POptions& pOptions() { return zv::form<POptions>(); }

namespace {

// Serves both as the form's name and as the window part of the name given to the guards around the
// handlers.
constexpr const char* kName = "POptions";

// Places in the design are twips; the window's widgets are placed in pixels.
using zv::twips;
// The square of a check box without its own text: 210 twips, which is 14 pixels at the 15 twips
// per pixel used for the window size.
QRect box(int left, int top) { return twips(left, top, 210, 210); }

// The labels the design's background picture carries, beside their controls.
QLabel* caption(QWidget* parent, const char* text, QRect place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    // The parent owns the label, so callers can ignore the returned pointer; only the caption that
    // needs word wrap uses it.
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(align);
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
    return label;
}

// The speech-interface-4 modes: this platform has no such interface, so none are listed.
int sapi4ModeCount() { return 0; }

// Shows the font dialog and then the colour dialog. A cancel in either gives nullopt, so a font
// confirmed before a cancelled colour is dropped as well and the caller never gets half a choice.
std::optional<POptions::FontChoice> qtFontChooser(const QFont& initial, const QColor& color) {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, initial, nullptr, "Font");
    if (!ok) return std::nullopt;
    QColor chosen = QColorDialog::getColor(color, nullptr, "Color");
    // Qt reports a cancelled colour dialog as an invalid colour, not through a flag as the font
    // dialog does.
    if (!chosen.isValid()) return std::nullopt;
    return POptions::FontChoice{font, chosen};
}

}  // namespace

// Returns a reference to the one stored chooser, so assigning to the result replaces the dialog
// for all later font choices.
POptions::FontChooser& POptions::fontChooser() {
    static FontChooser chooser = qtFontChooser;
    return chooser;
}

// Replaceable in the same way as fontChooser; the processors are counted when Check7_Click asks,
// not when the window is built.
std::function<int16_t()>& POptions::processorCount() {
    static std::function<int16_t()> count = [] { return Module1::NumberOfProcessors(); };
    return count;
}

// The connections stand after the starting texts and slider values on purpose: placed earlier,
// these placeholders could run the handlers and overwrite stored settings before Form_Load has
// shown them.
POptions::POptions() : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Options");
    // 6720 by 4920 twips, which makes 448 by 328 pixels.
    setFixedSize(6720 / 15, 4920 / 15);

    caption(this, "Bot's Name", twips(105, 300, 1500, 285));
    Text1 = new QLineEdit(this);
    Text1->setGeometry(twips(1680, 300, 990, 285));
    caption(this, "User's Name", twips(105, 765, 1500, 285));
    Text2 = new QLineEdit(this);
    Text2->setGeometry(twips(1650, 765, 990, 285));
    caption(this, "Zuva Voice", twips(2790, 240, 1560, 315), Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = new QComboBox(this);
    Combo1->setGeometry(twips(4395, 240, 2205, 315));
    caption(this, "User Voice", twips(2790, 825, 1560, 315), Qt::AlignRight | Qt::AlignVCenter);
    Combo2 = new QComboBox(this);
    Combo2->setGeometry(twips(4425, 825, 2190, 315));
    // The boxes are editable only so that they can show a prompt that is not an entry. NoInsert
    // keeps typed text from becoming an entry, which would add a position with no voice behind it
    // and mislead voiceChoice.
    for (auto [combo, text] : {std::pair{Combo1, "Set Zuva's Voice Here"}, std::pair{Combo2, "Set Your Voice Here"}}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(text);
    }

    Check5 = new QCheckBox(this);
    Check5->setGeometry(box(105, 1635));
    caption(this, "Talkative", twips(360, 1590, 1150, 300));
    Check6 = new QCheckBox(this);
    Check6->setGeometry(box(1560, 1635));
    caption(this, "AutoChat", twips(1815, 1590, 1150, 300));
    Check1 = new QCheckBox(this);
    Check1->setGeometry(box(3600, 1395));
    caption(this, "Chat with User Voice", twips(3855, 1350, 2800, 300));
    Check2 = new QCheckBox(this);
    Check2->setGeometry(box(3570, 1785));
    caption(this, "No Voices At All", twips(3825, 1740, 2800, 300));

    caption(this, "Seconds Between Comments", twips(105, 2100, 1850, 435), Qt::AlignRight | Qt::AlignVCenter)
        ->setWordWrap(true);
    Text3 = new QLineEdit(this);
    Text3->setGeometry(twips(1995, 2175, 345, 285));
    caption(this, "CURIOSITY", twips(4590, 2370, 1755, 270), Qt::AlignCenter);
    ucSlider4 = new zv::ucSlider(this);
    ucSlider4->readProperties({{"Min", 0}, {"Max", 99}, {"Value", 10}, {"Orientation", 0}});
    ucSlider4->placeAt(4590, 2070, 1755, 270);

    caption(this, "Elaborate Level", twips(105, 2985, 1850, 285), Qt::AlignRight | Qt::AlignVCenter);
    Option1 = new QRadioButton("1", this);
    Option1->setGeometry(twips(1995, 3000, 600, 285));
    Option2 = new QRadioButton("2", this);
    // Shifted right to leave room for the text: the buttons start at 1995, 2625 and 3300 and are
    // 600 wide, so none covers its neighbour.
    Option2->setGeometry(twips(2325 + 300, 3000, 600, 285));
    Option5 = new QRadioButton("R", this);
    Option5->setGeometry(twips(2700 + 600, 3000, 600, 285));

    caption(this, "Plugins", twips(0, 3390, 1950, 270), Qt::AlignCenter);
    Picture1 = zv::raisedButton(this, "Awareness", twips(0, 3675, 1950, 420));
    Picture2 = zv::raisedButton(this, "PRO", twips(0, 4095, 1950, 420));
    Command1 = new QPushButton("F", this);
    Command1->setGeometry(twips(2040, 3440, 255, 255));
    caption(this, "Zuva's Chat Font", twips(2370, 3410, 2400, 315));
    Command2 = new QPushButton("F", this);
    Command2->setGeometry(twips(2040, 3800, 255, 255));
    caption(this, "User's Chat Font", twips(2370, 3770, 2400, 315));
    Check4 = new QCheckBox(this);
    Check4->setGeometry(box(2025, 4155));
    caption(this, "Learning On/Off", twips(2280, 4110, 2400, 300));
    Check9 = new QCheckBox("Teaching On/Off", this);
    Check9->setGeometry(box(2025, 4455));
    caption(this, "Teaching Mode", twips(2280, 4410, 2400, 300));
    caption(this, "Bot Level:", twips(4950, 4575, 1170, 270), Qt::AlignRight | Qt::AlignVCenter);
    Label1 = new QLabel(this);
    Label1->setGeometry(twips(6150, 4575, 560, 270));
    QFont level("Sans Serif", 12);
    level.setBold(true);
    Label1->setFont(level);
    // Qt makes option buttons with the same parent exclude one another. This separate parent lets
    // Option3 and Option4 form their own group; directly on the window, choosing a memory type
    // would clear the reply mode.
    Picture3 = new QWidget(this);
    Picture3->setGeometry(twips(5085, 3930, 195, 495));

    Check3 = new QCheckBox("Phidgets ", this);
    Check3->setGeometry(twips(3660, 2610, 1215, 255));
    Check7 = new QCheckBox(this);
    Check7->setGeometry(box(4275, 3885));
    Check8 = new QCheckBox(this);
    Check8->setGeometry(box(75, 4575));
    Picture22 = zv::raisedButton(this, "?", twips(1650, 4545, 255, 270));
    Option3 = new QRadioButton(Picture3);
    Option3->setGeometry(twips(0, 0, 195, 165));
    Option4 = new QRadioButton(Picture3);
    Option4->setGeometry(twips(0, 330, 195, 165));
    // Hidden controls still work from code: Form_Load chooses Option3 or Option4 here to pass on
    // the memory type. The casts give the list a single element type, without which the loop would
    // not compile.
    for (QWidget* hidden : {static_cast<QWidget*>(Check3), static_cast<QWidget*>(Check7), static_cast<QWidget*>(Check8),
                            static_cast<QWidget*>(Picture22), static_cast<QWidget*>(Option3),
                            static_cast<QWidget*>(Option4)})
        hidden->hide();

    // Connects a signal to a handler without arguments. The signal's own argument is dropped, so a
    // handler reads the control itself, which already holds its new state.
    auto bind = [this](auto* control, auto signal, const char* procedure, void (POptions::*handler)()) {
        connect(control, signal, this, zv::guardedSlot(kName, procedure, [this, handler] { (this->*handler)(); }));
    };
    // toggled comes for changes made from code too, but only when the state really changes.
    // Unticking a box that is already clear runs no handler.
    bind(Check1, &QCheckBox::toggled, "Check1_Click", &POptions::Check1_Click);
    bind(Check2, &QCheckBox::toggled, "Check2_Click", &POptions::Check2_Click);
    bind(Check3, &QCheckBox::toggled, "Check3_Click", &POptions::Check3_Click);
    bind(Check4, &QCheckBox::toggled, "Check4_Click", &POptions::Check4_Click);
    bind(Check5, &QCheckBox::toggled, "Check5_Click", &POptions::Check5_Click);
    bind(Check6, &QCheckBox::toggled, "Check6_Click", &POptions::Check6_Click);
    bind(Check7, &QCheckBox::toggled, "Check7_Click", &POptions::Check7_Click);
    bind(Check8, &QCheckBox::toggled, "Check8_Click", &POptions::Check8_Click);
    bind(Check9, &QCheckBox::toggled, "Check9_Click", &POptions::Check9_Click);
    // Unlike toggled and textChanged, activated comes only when the user picks an entry. Filling
    // the lists in Form_Load therefore leaves the stored voices alone.
    bind(Combo1, &QComboBox::activated, "Combo1_Click", &POptions::Combo1_Click);
    bind(Combo2, &QComboBox::activated, "Combo2_Click", &POptions::Combo2_Click);
    bind(Command1, &QPushButton::clicked, "Command1_Click", &POptions::Command1_Click);
    bind(Command2, &QPushButton::clicked, "Command2_Click", &POptions::Command2_Click);
    bind(Text1, &QLineEdit::textChanged, "Text1_Change", &POptions::Text1_Change);
    bind(Text2, &QLineEdit::textChanged, "Text2_Change", &POptions::Text2_Change);
    bind(Text3, &QLineEdit::textChanged, "Text3_Change", &POptions::Text3_Change);
    bind(ucSlider4, &zv::ucSlider::Change, "ucSlider4_Change", &POptions::ucSlider4_Change);
    // An option button's click comes when it becomes the chosen one.
    auto bindOption = [this](QRadioButton* option, const char* procedure, void (POptions::*handler)()) {
        // Switching from Option1 to Option2 sends two signals, one for the button going off and
        // one for the button coming on. Only the second may run a handler, or the old mode would
        // be written as well.
        connect(option, &QRadioButton::toggled, this, [this, procedure, handler](bool on) {
            if (on) zv::guarded(kName, procedure, [this, handler] { (this->*handler)(); });
        });
    };
    bindOption(Option1, "Option1_Click", &POptions::Option1_Click);
    bindOption(Option2, "Option2_Click", &POptions::Option2_Click);
    bindOption(Option5, "Option5_Click", &POptions::Option5_Click);
    bindOption(Option3, "Option3_Click", &POptions::Option3_Click);
    bindOption(Option4, "Option4_Click", &POptions::Option4_Click);
    // Picture areas report clicks through a callback member instead of a Qt signal, so they are
    // assigned here and not passed to bind.
    Picture1->onClick = zv::guardedSlot(kName, "Picture1_Click", [this] { Picture1_Click(); });
    Picture2->onClick = zv::guardedSlot(kName, "Picture2_Click", [this] { Picture2_Click(); });
    Picture22->onClick = zv::guardedSlot(kName, "Picture22_Click", [this] { Picture22_Click(); });
}

// Copies the stored values into the controls. As v refers to the live state and the handlers write
// to it while this runs, a later step sees what earlier steps changed; keep that in mind when
// moving one.
void POptions::Form_Load() {
    auto& v = Module1::vars();
    using zv::quietly;
    // Both boxes list the voices in the same order. With no interface 4 modes ahead of them, an
    // entry's position is also its interface 5 voice position.
    quietly([this] {
        for (const zv::SpeechVoice& voice : zv::listSpeechVoices()) Combo1->addItem(zv::toQt(voice.name));
        for (const zv::SpeechVoice& voice : zv::listSpeechVoices()) Combo2->addItem(zv::toQt(voice.name));
        // Adding entries must not replace the box's own text.
        Combo1->setEditText("Set Zuva's Voice Here");
        Combo2->setEditText("Set Your Voice Here");
    });
    // With no voices the user is told, and the remaining settings are loaded all the same.
    quietly([this] {
        if (Combo1->count() == 0 || Combo2->count() == 0)
            zv::msgBox("No Speech Engines Found! Please Install SAPI4 or SAPI5 voices!", zv::MsgButtons::Ok, "Error!!",
                       zv::MsgIcon::Critical);
    });
    // Whole thousands, rounded down: 12,345 bytes show as 12 and anything under 1000 as 0.
    quietly([&] { Label1->setText(QString::number(v.MemoryText.size() / 1000)); });
    // Compared as a number, so "1" and "1.0" both count as on, while text that is not a number
    // counts as off. This must come before the self-talk step: ticking Check4 can enable learning
    // in the engine, and self talk has to switch it off afterwards.
    quietly([&] {
        if (zv::numberValue(v.LearningSetting) == 1.0) Check4->setChecked(true);
    });
    // Self talk can be chosen only while idle talk is on, so Check6 starts disabled. Ticking
    // Check5 runs Check5_Click, which also starts Timer3.
    quietly([&] {
        Check6->setEnabled(false);
        if (v.AutoTalkMode) {
            Check5->setChecked(true);
            Check6->setEnabled(true);
        }
    });
    quietly([&] {
        if (v.SelfTalkMode) Check6->setChecked(true);
    });
    quietly([&] { Check1->setChecked(v.ChatWithUserVoice); });
    quietly([&] { Check2->setChecked(v.TextOnly); });
    quietly([&] { Text2->setText(zv::toQt(v.UserName)); });
    quietly([&] { Text1->setText(zv::toQt(v.BotName)); });
    // Runs Text3_Change when the text differs from the box's. A stored "abc" thus ends up as 8 in
    // both the box and the setting.
    quietly([&] { Text3->setText(zv::toQt(v.SecsBetweenComments)); });
    quietly([&] {
        if (v.ReplyMode == "1") Option1->setChecked(true);
        else if (v.ReplyMode == "2") Option2->setChecked(true);
        else if (v.ReplyMode == "R") Option5->setChecked(true);
    });
    quietly([this] { Check3->setChecked(false); });
    // A stored frequency that is not a number, or does not fit 16 bits, is shown as 0.
    quietly([&] { ucSlider4->setValue(zv::int16Value(v.QuestFreq).value_or(0)); });
    quietly([&] {
        if (v.MemoryPriority == "Short") Option3->setChecked(true);
        else if (v.MemoryPriority == "Long") Option4->setChecked(true);
    });
}

void POptions::Form_Unload(int16_t& cancel) {
    // The window keeps its state between showings; only the exit lets it go.
    auto& v = Module1::vars();
    // At exit cancel stays as it came in, so the close goes through, and the main window is not
    // touched any more.
    if (v.ShuttingDown) return;
    cancel = 1;
    // Makes sure the idle-talk timer is running again once the window is out of the way.
    if (v.AutoTalkMode) mainInterface().Timer3->setEnabled(true);
    hide();
}

void POptions::Check1_Click() { Module1::vars().ChatWithUserVoice = Check1->isChecked(); }
void POptions::Check2_Click() { Module1::vars().TextOnly = Check2->isChecked(); }

void POptions::Check3_Click() {
    // The sensor board's tick counter belongs to the scene animation, which is not part of this
    // version; the switch itself is kept.
    Module1::vars().SensorOn = Check3->isChecked();
}

// The setting is stored as text whether or not the engine is in use; the engine is told only when
// it is.
void POptions::Check4_Click() {
    auto& v = Module1::vars();
    const bool on = Check4->isChecked();
    v.LearningSetting = on ? "1" : "0";
    if (!v.UseCPPEngine) return;
    if (on) zv::engine().LearningEnable();
    else zv::engine().LearningDisable();
}

void POptions::Check5_Click() {
    auto& v = Module1::vars();
    MainInterface& main = mainInterface();
    if (Check5->isChecked()) {
        v.AutoTalkMode = true;
        main.Timer3->setEnabled(true);
        // With self talk on, the two speakers change places and learning is switched off in the
        // engine; without it, the speaker is set to the user. Any other speaker name is left alone
        // during the swap.
        if (v.SelfTalkMode) {
            zv::engine().LearningDisable();
            // The else matters: with two separate tests "User" would become "Zuva" and then turn
            // straight back into "User".
            if (v.CurrentSpeaker == "User") v.CurrentSpeaker = "Zuva";
            else if (v.CurrentSpeaker == "Zuva") v.CurrentSpeaker = "User";
        } else {
            v.CurrentSpeaker = "User";
        }
        Check6->setEnabled(true);
    } else {
        v.AutoTalkMode = false;
        main.Timer3->setEnabled(false);
        v.CurrentSpeaker = "Zuva";
        v.SelfTalkMode = false;
        Check6->setEnabled(false);
    }
}

// Self talk switches learning off in the engine but leaves LearningSetting as it was. That kept
// value decides, when self talk ends, whether learning comes back: "1" enables it again, "0"
// leaves it off.
void POptions::Check6_Click() {
    auto& v = Module1::vars();
    if (Check6->isChecked()) {
        v.SelfTalkMode = true;
        zv::engine().LearningDisable();
    } else {
        v.SelfTalkMode = false;
        if (zv::numberValue(v.LearningSetting) == 1.0) zv::engine().LearningEnable();
    }
}

// Needs more than 2 processors: 3 pass, 2 are refused with a message.
void POptions::Check7_Click() {
    if (!Check7->isChecked()) {
        zv::engine().MultiThreadDisable();
        return;
    }
    if (processorCount()() > 2) {
        zv::engine().MultiThreadEnable();
        return;
    }
    // Clearing the tick runs this handler again before the message appears. The inner call takes
    // the unticked branch, disables multi-threading and returns, and then the outer call goes on.
    Check7->setChecked(false);
    zv::msgBox("Multi-threading only available in Quad cores.");
    zv::engine().MultiThreadDisable();
}

void POptions::Check8_Click() {
    auto& v = Module1::vars();
    v.Suggestible = Check8->isChecked();
    if (v.Suggestible) zv::engine().SuggestibleOn();
    else zv::engine().SuggestibleOff();
}

void POptions::Check9_Click() { Module1::vars().TeachingOn = Check9->isChecked(); }

// Only the number of the chosen interface changes; the other interface keeps its last voice.
// Picking the third entry with no interface 4 modes sets version 5, voice 2 and the text "2" in
// DefaultVoice5, which the settings file stores beside the number.
void POptions::Combo1_Click() {
    auto& v = Module1::vars();
    zv::VoiceChoice choice = zv::voiceChoice(Combo1->currentIndex(), sapi4ModeCount());
    v.ZSapiVers = choice.version;
    if (choice.version == 4) {
        v.ZSapi4Voice = choice.number;
        v.DefaultVoice4 = std::to_string(choice.number);
    } else {
        v.ZSapi5Voice = choice.number;
        v.DefaultVoice5 = std::to_string(choice.number);
    }
}

// Works as Combo1_Click does, except that the user's voice has no default-voice text to keep in
// step.
void POptions::Combo2_Click() {
    auto& v = Module1::vars();
    zv::VoiceChoice choice = zv::voiceChoice(Combo2->currentIndex(), sapi4ModeCount());
    v.USapiVers = choice.version;
    if (choice.version == 4) v.USapi4Voice = choice.number;
    else v.USapi5Voice = choice.number;
}

// Offers the main window's font and colour as the start and applies the choice to both boxes, so
// that the two windows look alike. The remembered underline and strikethrough serve both font
// buttons: an underline confirmed for one is the start for the other.
void POptions::chooseChatFont(QPlainTextEdit* mainBox, QPlainTextEdit* chatBox) {
    QFont initial = mainBox->font();
    initial.setUnderline(dialogUnderline_);
    initial.setStrikeOut(dialogStrikeOut_);
    std::optional<FontChoice> chosen = fontChooser()(initial, mainBox->palette().color(QPalette::Text));
    if (!chosen) return;  // a cancel changes nothing
    dialogUnderline_ = chosen->font.underline();
    dialogStrikeOut_ = chosen->font.strikeOut();
    for (QPlainTextEdit* target : {mainBox, chatBox}) {
        // Works on a copy of the box's own font, so attributes the dialog's choice does not cover
        // stay as they were in each box.
        QFont font = target->font();
        font.setFamily(chosen->font.family());
        font.setPointSizeF(chosen->font.pointSizeF());
        font.setBold(chosen->font.bold());
        font.setItalic(chosen->font.italic());
        font.setUnderline(chosen->font.underline());
        font.setStrikeOut(chosen->font.strikeOut());
        target->setFont(font);
        // The text colour is part of the palette, which is copied, changed and set back; its other
        // colours remain.
        QPalette palette = target->palette();
        palette.setColor(QPalette::Text, chosen->color);
        target->setPalette(palette);
    }
}

void POptions::Command1_Click() { chooseChatFont(mainInterface().Text1, chatWindow().Text1); }
void POptions::Command2_Click() { chooseChatFont(mainInterface().Text2, chatWindow().Text2); }

void POptions::Option1_Click() { Module1::vars().ReplyMode = "1"; }
void POptions::Option2_Click() { Module1::vars().ReplyMode = "2"; }
void POptions::Option5_Click() { Module1::vars().ReplyMode = "R"; }

// The program keeps "Short", while the engine is given the four-letter form "shrt". The settings
// file carries lines in both spellings.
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

// Windows are opened by name, not by the caption on the button: the one labelled "PRO" opens
// "MindEd".
void POptions::Picture1_Click() { MainMenus::services().show("Awareness"); }
void POptions::Picture2_Click() { MainMenus::services().show("MindEd"); }

void POptions::Picture22_Click() {
    zv::msgBox(std::string("This feature will make Zuva ask questions like ") + "\"Am I a nice girlfriend?\"" +
               " It lets you shape her thinking a little more. Good for started personalities. If she is pretty "
               "advanced its good to turn it off.");
}

// Runs at every keystroke, so the engine also receives the unfinished names in between. The
// pointer passed on is valid only until BotName changes again.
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

// Stores the seconds as a number in text form. Clearing the box stores 8 but leaves it empty, so
// the user can go on typing.
void POptions::Text3_Change() {
    const zv::NumberBoxEntry entry = zv::numberBoxEntry(zv::fromQt(Text3->text()), 8);
    // Setting the text runs this handler again. Typing "12x" puts "8" in the box, the inner call
    // accepts it, and the outer call then stores the same 8, so the recursion ends after one step.
    if (entry.replacementText) Text3->setText(zv::toQt(*entry.replacementText));
    Module1::vars().SecsBetweenComments = std::to_string(entry.value);
}

// The slider's range of 0 to 99 fits 16 bits, so the cast loses nothing. The engine takes the
// number by address, here that of a local that ends with the handler.
void POptions::ucSlider4_Change() {
    auto& v = Module1::vars();
    int16_t questions = static_cast<int16_t>(ucSlider4->Value());
    v.QuestFreq = std::to_string(questions);
    if (v.UseCPPEngine) zv::engine().ChangeQuestionFrequencyValue(&questions);
}
