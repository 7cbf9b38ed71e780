/*
 * Builds the options dialog and keeps it in step with the shared program state. The constructor
 * places the controls and then connects them to handlers; onLoad fills them from
 * zv::programState(), and the handlers write changes back at once, with no separate apply step.
 * Some handlers also pass the change to the chat engine, several of them only while engineInUse is
 * set, or announce it through zv::programEvents(). Closing only hides the window unless the
 * program is shutting down. The dialogs and the processor count are replaceable functions held in
 * statics.
 */
#include "options/options_window.h"

#include <QColorDialog>
#include <QFontDialog>

#include "controls/storable_text.h"
#include "speech/voice_choice.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "speech/synthesised_speech.h"
#include "platform/system_info.h"
#include "program/chat_fonts.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "program/settings_file.h"

OptionsWindow& optionsWindow() { return zv::form<OptionsWindow>(); }

namespace {

constexpr const char* kOptionsWindowName = "OptionsWindow";

// Positions below are given in layout units; the window's widgets are placed in pixels.
using zv::layoutRect;
// A check box placed with this gets only a 210-unit square; its wording is a separate caption
// label beside it.
QRect box(int left, int top) { return layoutRect(left, top, 210, 210); }

// Captions beside their controls.
QLabel* caption(QWidget* parent, const char* text, QRect place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    // The parent owns the label, so callers can ignore the returned pointer or, as for "Seconds
    // Between Comments", use it to turn on word wrap.
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(align);
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
    return label;
}

// The mouth-shape interface's modes come first in both voice lists.
int speechInterface4ModeCount() { return zv::speech::programSpeech().modeCount(); }

// Runs the two dialogs one after the other. Cancelling the font ends the choice before the colour
// dialog opens, and the caller gets nothing to apply.
std::optional<OptionsWindow::FontChoice> fontThenColor(const QFont& initial, const QColor& color) {
    const std::optional<QFont> font = OptionsWindow::fontDialog()(initial);
    if (!font) return std::nullopt;
    // The font was chosen with OK: a cancel of the colour that follows takes only the colour back.
    return OptionsWindow::FontChoice{*font, OptionsWindow::colorDialog()(color).value_or(color)};
}

}  // namespace

// The returned reference lets a caller assign another chooser, which later font clicks then use.
// The default chooser fetches fontDialog() and colorDialog() at each call, so replacing either of
// those takes effect too.
OptionsWindow::FontChooser& OptionsWindow::fontChooser() {
    static FontChooser chooser = fontThenColor;
    return chooser;
}

std::function<std::optional<QFont>(const QFont&)>& OptionsWindow::fontDialog() {
    static std::function<std::optional<QFont>(const QFont&)> dialog = [](const QFont& initial) -> std::optional<QFont> {
        // getFont returns a font even after a cancel, so only this flag tells the two outcomes
        // apart.
        bool ok = false;
        QFont font = QFontDialog::getFont(&ok, initial, nullptr, "Font");
        if (!ok) return std::nullopt;
        return font;
    };
    return dialog;
}

std::function<std::optional<QColor>(const QColor&)>& OptionsWindow::colorDialog() {
    static std::function<std::optional<QColor>(const QColor&)> dialog = [](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, nullptr, "Color");
        // Qt reports a cancelled colour dialog as an invalid colour. It becomes an empty optional
        // here, which fontThenColor answers by keeping the initial colour.
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    return dialog;
}

// Replacing this function makes onMultiThreadingToggled see a different count. A caller needs two
// pairs of parentheses: the first fetches the function and the second runs it.
std::function<int16_t()>& OptionsWindow::processorCount() {
    static std::function<int16_t()> count = [] { return zv::countProcessors(); };
    return count;
}

// Controls are created, given their starting values and, where not offered, hidden before any
// signal is connected. The slider's starting value of 10, for example, therefore does not reach
// onQuestionFrequencyChanged and overwrite the stored setting.
OptionsWindow::OptionsWindow() : zv::Form(kOptionsWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Options");
    // Fifteen layout units make a pixel here: 6720 by 4920 units gives a fixed size of 448 by 328
    // pixels.
    setFixedSize(6720 / 15, 4920 / 15);

    caption(this, "Bot's Name", layoutRect(105, 300, 1500, 285));
    characterNameBox = new QLineEdit(this);
    characterNameBox->setGeometry(layoutRect(1680, 300, 990, 285));
    caption(this, "User's Name", layoutRect(105, 765, 1500, 285));
    userNameBox = new QLineEdit(this);
    userNameBox->setGeometry(layoutRect(1650, 765, 990, 285));
    // The voice boxes reach left to just after their captions, wide enough for their prompts and
    // the voices' names.
    caption(this, "Zuva Voice", layoutRect(2700, 240, 1080, 315), Qt::AlignRight | Qt::AlignVCenter);
    characterVoiceChooser = new QComboBox(this);
    characterVoiceChooser->setGeometry(layoutRect(3840, 240, 2790, 315));
    caption(this, "User Voice", layoutRect(2700, 825, 1080, 315), Qt::AlignRight | Qt::AlignVCenter);
    userVoiceChooser = new QComboBox(this);
    userVoiceChooser->setGeometry(layoutRect(3840, 825, 2790, 315));
    for (auto [combo, text] : {std::pair{characterVoiceChooser, "Set Zuva's Voice Here"}, std::pair{userVoiceChooser, "Set Your Voice Here"}}) {
        // Only an editable combo box can show a prompt that is not one of its entries, and
        // lineEdit() is null until this is set. NoInsert stops typed text from becoming an entry,
        // which would add a position that stands for no voice.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(text);
        combo->lineEdit()->setCursorPosition(0);  // a box narrower than its text shows its start
    }

    talkativeCheck = new QCheckBox(this);
    talkativeCheck->setGeometry(box(105, 1635));
    caption(this, "Talkative", layoutRect(360, 1590, 1150, 300));
    selfTalkCheck = new QCheckBox(this);
    selfTalkCheck->setGeometry(box(1560, 1635));
    caption(this, "AutoChat", layoutRect(1815, 1590, 1150, 300));
    chatWithUserVoiceCheck = new QCheckBox(this);
    chatWithUserVoiceCheck->setGeometry(box(3600, 1395));
    caption(this, "Chat with User Voice", layoutRect(3855, 1350, 2800, 300));
    noVoicesCheck = new QCheckBox(this);
    noVoicesCheck->setGeometry(box(3570, 1785));
    caption(this, "No Voices At All", layoutRect(3825, 1740, 2800, 300));

    caption(this, "Seconds Between Comments", layoutRect(105, 2100, 1850, 435), Qt::AlignRight | Qt::AlignVCenter)
        ->setWordWrap(true);
    secondsBetweenCommentsBox = new QLineEdit(this);
    secondsBetweenCommentsBox->setGeometry(layoutRect(1995, 2175, 345, 285));
    caption(this, "CURIOSITY", layoutRect(4590, 2370, 1755, 270), Qt::AlignCenter);
    questionFrequencySlider = new zv::Slider(this);
    // The value 10 stands only until onLoad puts the stored frequency in its place.
    questionFrequencySlider->readProperties({{"Min", 0}, {"Max", 99}, {"Value", 10}, {"Orientation", 0}});
    questionFrequencySlider->placeAt(4590, 2070, 1755, 270);

    caption(this, "Elaborate Level", layoutRect(105, 2985, 1850, 285), Qt::AlignRight | Qt::AlignVCenter);
    oneReplyOption = new QRadioButton("1", this);
    oneReplyOption->setGeometry(layoutRect(1995, 3000, 600, 285));
    twoRepliesOption = new QRadioButton("2", this);
    // The added 300 moves this button clear of the first, which covers 1995 to 2595: this one runs
    // from 2625 to 3225. The third starts at 2700 + 600 = 3300 for the same reason.
    twoRepliesOption->setGeometry(layoutRect(2325 + 300, 3000, 600, 285));
    randomRepliesOption = new QRadioButton("R", this);
    randomRepliesOption->setGeometry(layoutRect(2700 + 600, 3000, 600, 285));

    caption(this, "Plugins", layoutRect(0, 3390, 1950, 270), Qt::AlignCenter);
    awarenessPicture = zv::raisedButton(this, "Awareness", layoutRect(0, 3675, 1950, 420));
    mindTuningPicture = zv::raisedButton(this, "PRO", layoutRect(0, 4095, 1950, 420));
    characterFontButton = new QPushButton("F", this);
    characterFontButton->setGeometry(layoutRect(2040, 3440, 255, 255));
    caption(this, "Zuva's Chat Font", layoutRect(2370, 3410, 2400, 315));
    userFontButton = new QPushButton("F", this);
    userFontButton->setGeometry(layoutRect(2040, 3800, 255, 255));
    caption(this, "User's Chat Font", layoutRect(2370, 3770, 2400, 315));
    learningCheck = new QCheckBox(this);
    learningCheck->setGeometry(box(2025, 4155));
    caption(this, "Learning On/Off", layoutRect(2280, 4110, 2400, 300));
    teachingCheck = new QCheckBox("Teaching On/Off", this);
    teachingCheck->setGeometry(box(2025, 4455));
    caption(this, "Teaching Mode", layoutRect(2280, 4410, 2400, 300));
    caption(this, "Bot Level:", layoutRect(4950, 4575, 1170, 270), Qt::AlignRight | Qt::AlignVCenter);
    memorySizeLabel = new QLabel(this);
    memorySizeLabel->setGeometry(layoutRect(6150, 4575, 560, 270));
    QFont level("Sans Serif", 12);
    level.setBold(true);
    memorySizeLabel->setFont(level);
    // Radio buttons with the same parent exclude one another. A frame of their own keeps the two
    // memory options apart from the three reply options; with a shared parent, choosing a memory
    // type would clear the reply choice.
    memoryTypeFrame = new QWidget(this);
    memoryTypeFrame->setGeometry(layoutRect(5085, 3930, 195, 495));

    sensorBoardCheck = new QCheckBox("Phidgets ", this);
    sensorBoardCheck->setGeometry(layoutRect(3660, 2610, 1215, 255));
    multiThreadingCheck = new QCheckBox(this);
    multiThreadingCheck->setGeometry(box(4275, 3885));
    suggestibleCheck = new QCheckBox(this);
    suggestibleCheck->setGeometry(box(75, 4575));
    suggestibleHelpPicture = zv::raisedButton(this, "?", layoutRect(1650, 4545, 255, 270));
    shortMemoryOption = new QRadioButton(memoryTypeFrame);
    shortMemoryOption->setGeometry(layoutRect(0, 0, 195, 165));
    longMemoryOption = new QRadioButton(memoryTypeFrame);
    longMemoryOption->setGeometry(layoutRect(0, 330, 195, 165));
    // An explicit hide keeps these out of sight when the window itself is shown. They are still
    // created and connected, and onLoad still sets some of them, so their handlers can run without
    // a click. The casts give the list one common element type.
    for (QWidget* hidden : {static_cast<QWidget*>(sensorBoardCheck), static_cast<QWidget*>(multiThreadingCheck), static_cast<QWidget*>(suggestibleCheck),
                            static_cast<QWidget*>(suggestibleHelpPicture), static_cast<QWidget*>(shortMemoryOption),
                            static_cast<QWidget*>(longMemoryOption)})
        hidden->hide();

    // Each handler reports failures under its own name.
    auto bind = [this](auto* control, auto signal, const char* handlerName, void (OptionsWindow::*handler)()) {
        // The handlers take no arguments, so whatever the signal carries is dropped and the
        // handler reads the new state from its control. Passing this as the context ends the
        // connection when the window is destroyed.
        connect(control, signal, this, zv::guardedSlot(kOptionsWindowName, handlerName, [this, handler] { (this->*handler)(); }));
    };
    // toggled also fires when code changes a box, not only on a click, so these handlers must cope
    // with changes made by onLoad or by another handler.
    bind(chatWithUserVoiceCheck, &QCheckBox::toggled,
         "onChatWithUserVoiceToggled", &OptionsWindow::onChatWithUserVoiceToggled);
    bind(noVoicesCheck, &QCheckBox::toggled, "onNoVoicesToggled", &OptionsWindow::onNoVoicesToggled);
    bind(sensorBoardCheck, &QCheckBox::toggled, "onSensorBoardToggled", &OptionsWindow::onSensorBoardToggled);
    bind(learningCheck, &QCheckBox::toggled, "onLearningToggled", &OptionsWindow::onLearningToggled);
    bind(talkativeCheck, &QCheckBox::toggled, "onTalkativeToggled", &OptionsWindow::onTalkativeToggled);
    bind(selfTalkCheck, &QCheckBox::toggled, "onSelfTalkToggled", &OptionsWindow::onSelfTalkToggled);
    bind(multiThreadingCheck, &QCheckBox::toggled, "onMultiThreadingToggled", &OptionsWindow::onMultiThreadingToggled);
    bind(suggestibleCheck, &QCheckBox::toggled, "onSuggestibleToggled", &OptionsWindow::onSuggestibleToggled);
    bind(teachingCheck, &QCheckBox::toggled, "onTeachingToggled", &OptionsWindow::onTeachingToggled);
    // activated fires only when the user picks an entry, so filling the list in onLoad does not
    // choose a voice.
    bind(characterVoiceChooser, &QComboBox::activated,
         "onCharacterVoiceChosen", &OptionsWindow::onCharacterVoiceChosen);
    bind(userVoiceChooser, &QComboBox::activated, "onUserVoiceChosen", &OptionsWindow::onUserVoiceChosen);
    bind(characterFontButton, &QPushButton::clicked, "onCharacterFontClicked", &OptionsWindow::onCharacterFontClicked);
    bind(userFontButton, &QPushButton::clicked, "onUserFontClicked", &OptionsWindow::onUserFontClicked);
    // textChanged, unlike textEdited, also reports text set by code. It comes with each edit
    // rather than when typing ends, so the handlers see half-typed names and numbers.
    bind(characterNameBox, &QLineEdit::textChanged, "onCharacterNameChanged", &OptionsWindow::onCharacterNameChanged);
    bind(userNameBox, &QLineEdit::textChanged, "onUserNameChanged", &OptionsWindow::onUserNameChanged);
    bind(secondsBetweenCommentsBox, &QLineEdit::textChanged,
         "onSecondsBetweenCommentsChanged", &OptionsWindow::onSecondsBetweenCommentsChanged);
    bind(questionFrequencySlider, &zv::Slider::valueChanged,
         "onQuestionFrequencyChanged", &OptionsWindow::onQuestionFrequencyChanged);
    // An option button's click comes when it becomes the chosen one.
    auto bindOption = [this](QRadioButton* option, const char* handlerName, void (OptionsWindow::*handler)()) {
        connect(option, &QRadioButton::toggled, this, [this, handlerName, handler](bool on) {
            // Moving from "1" to "2" toggles both buttons. Without this test the button being
            // cleared would run its handler as well, and the old mode could be written over the
            // new one.
            if (on) zv::guarded(kOptionsWindowName, handlerName, [this, handler] { (this->*handler)(); });
        });
    };
    bindOption(oneReplyOption, "onOneReplyChosen", &OptionsWindow::onOneReplyChosen);
    bindOption(twoRepliesOption, "onTwoRepliesChosen", &OptionsWindow::onTwoRepliesChosen);
    bindOption(randomRepliesOption, "onRandomRepliesChosen", &OptionsWindow::onRandomRepliesChosen);
    bindOption(shortMemoryOption, "onShortMemoryChosen", &OptionsWindow::onShortMemoryChosen);
    bindOption(longMemoryOption, "onLongMemoryChosen", &OptionsWindow::onLongMemoryChosen);
    // The pictures report clicks through a callback member instead of a Qt signal, so bind does
    // not fit them.
    awarenessPicture->onClicked = zv::guardedSlot(kOptionsWindowName, "onAwarenessClicked", [this] { onAwarenessClicked(); });
    mindTuningPicture->onClicked = zv::guardedSlot(kOptionsWindowName, "onMindTuningClicked", [this] { onMindTuningClicked(); });
    suggestibleHelpPicture->onClicked = zv::guardedSlot(
        kOptionsWindowName, "onSuggestibleHelpClicked", [this] { onSuggestibleHelpClicked(); });
}

void OptionsWindow::onLoad() {
    auto& v = zv::programState();
    using zv::quietly;
    quietly([this] {
        zv::speech::SpeechEngine& speech = zv::speech::programSpeech();
        // Modes count from 1 and go in before the named voices, in the same order in both lists,
        // because the voice handlers pass the entry's position and the mode count to voiceChoice.
        // With 3 modes and 2 voices, entries 0 to 2 are modes 1 to 3, and entries 3 and 4 are the
        // voices.
        for (int mode = 1; mode <= speech.modeCount(); ++mode) {
            characterVoiceChooser->addItem(zv::toQt(speech.modeName(mode)));
            userVoiceChooser->addItem(zv::toQt(speech.modeName(mode)));
        }
        for (const std::string& name : speech.voiceNames()) characterVoiceChooser->addItem(zv::toQt(name));
        for (const std::string& name : speech.voiceNames()) userVoiceChooser->addItem(zv::toQt(name));
        // Adding entries must not replace the box's own text.
        characterVoiceChooser->setEditText("Set Zuva's Voice Here");
        // Qt makes the first entry added to an empty box current and copies its text into the edit
        // line, so both prompts have to be written again after the lists are filled.
        userVoiceChooser->setEditText("Set Your Voice Here");
        characterVoiceChooser->lineEdit()->setCursorPosition(0);
        userVoiceChooser->lineEdit()->setCursorPosition(0);
    });
    quietly([this] {
        // Modes and named voices both feed these lists, so an empty list means that neither kind
        // was added.
        if (characterVoiceChooser->count() == 0 || userVoiceChooser->count() == 0)
            zv::showMessage("No Speech Engines Found! Please Install SAPI4 or SAPI5 voices!", zv::MessageButtons::Ok, "Error!!",
                       zv::MessageIcon::Critical);
    });
    // Shown in whole thousands with the remainder cut off: a size of 2999 gives 2, and anything
    // under 1000 gives 0.
    quietly([this] { memorySizeLabel->setText(QString::number(zv::memoryCopy().size() / 1000)); });
    quietly([&] {
        // The setting is text, as onLearningToggled writes it, and is compared as a number. A
        // value other than 1 does not tick the box.
        if (zv::numberValue(v.learningSetting) == 1.0) learningCheck->setChecked(true);
    });
    quietly([&] {
        // AutoChat depends on Talkative, so it starts disabled and is released only when talkative
        // is on. onTalkativeToggled applies the same rule to later changes.
        selfTalkCheck->setEnabled(false);
        if (v.talkativeOn) {
            talkativeCheck->setChecked(true);
            selfTalkCheck->setEnabled(true);
        }
    });
    quietly([&] {
        if (v.selfTalkOn) selfTalkCheck->setChecked(true);
    });
    quietly([&] { chatWithUserVoiceCheck->setChecked(v.userVoiceOn); });
    quietly([this] { noVoicesCheck->setChecked(zv::programState().textOnly); });
    quietly([&] { userNameBox->setText(zv::toQt(v.userName)); });
    quietly([&] { characterNameBox->setText(zv::toQt(v.characterName)); });
    quietly([&] { secondsBetweenCommentsBox->setText(zv::toQt(v.secondsBetweenComments)); });
    // Only text that reads as a 16-bit integer is passed on as the settled number; for other text
    // this step is skipped.
    if (const auto seconds = zv::int16Value(v.secondsBetweenComments)) secondsBetweenComments_.settle(*seconds);
    quietly([&] {
        // A reply mode other than these three selects no option.
        if (v.replyMode == zv::ReplyMode::One) oneReplyOption->setChecked(true);
        else if (v.replyMode == zv::ReplyMode::Two) twoRepliesOption->setChecked(true);
        else if (v.replyMode == zv::ReplyMode::Random) randomRepliesOption->setChecked(true);
    });
    quietly([this] { sensorBoardCheck->setChecked(false); });
    // A stored frequency that cannot be read as a number counts as 0, the low end of the slider.
    quietly([&] { questionFrequencySlider->setValue(zv::int16Value(v.questionFrequency).value_or(0)); });
    quietly([&] {
        // The match is exact, so other text selects neither option. These are the texts the two
        // memory handlers store.
        if (v.memoryPriority == "Short") shortMemoryOption->setChecked(true);
        else if (v.memoryPriority == "Long") longMemoryOption->setChecked(true);
    });
}

void OptionsWindow::onUnload(bool& keepLoaded) {
    // The window keeps its state between showings; only the exit lets it go.
    auto& v = zv::programState();
    // Comes before the shutdown test, so the seconds box is dealt with whether the window is kept
    // or let go.
    zv::closeTypedNumberBox(secondsBetweenCommentsBox, secondsBetweenComments_);
    if (v.shuttingDown) return;
    keepLoaded = true;
    // Closing the window while talkative is on asks for idle talk to be switched on. Nothing is
    // announced when talkative is off, nor at exit, where the return above comes first.
    if (v.talkativeOn) zv::programEvents().idleTalkSwitched(true);
    hide();
}

void OptionsWindow::onChatWithUserVoiceToggled() { zv::programState().userVoiceOn = chatWithUserVoiceCheck->isChecked(); }
void OptionsWindow::onNoVoicesToggled() { zv::programState().textOnly = noVoicesCheck->isChecked(); }

void OptionsWindow::onSensorBoardToggled() {
    // The scene's main animation follows a sensor board's hits while this is on; no board is bound
    // yet, so nothing raises them.
    zv::programEvents().sensorBoardSwitched(sensorBoardCheck->isChecked());
}

void OptionsWindow::onLearningToggled() {
    auto& v = zv::programState();
    const bool on = learningCheck->isChecked();
    // Stored before the engine test, so the choice is kept even when no engine is in use. onLoad
    // and onSelfTalkToggled read it back later.
    v.learningSetting = on ? "1" : "0";
    if (!v.engineInUse) return;
    if (on) zv::engine().LearningEnable();
    else zv::engine().LearningDisable();
}

void OptionsWindow::onTalkativeToggled() {
    auto& v = zv::programState();
    v.talkativeOn = talkativeCheck->isChecked();
    // The self-talk flag does not outlast talkative mode: switching talkative off clears it.
    // Switching on with the flag still set turns learning off, as onSelfTalkToggled does.
    if (!v.talkativeOn) v.selfTalkOn = false;
    else if (v.selfTalkOn) zv::engine().LearningDisable();
    // Announced after both flags are settled, so a listener that reads the program state finds the
    // new values.
    zv::programEvents().talkativeChanged(v.talkativeOn);
    selfTalkCheck->setEnabled(v.talkativeOn);
}

void OptionsWindow::onSelfTalkToggled() {
    auto& v = zv::programState();
    // Ticking the box turns learning off in the engine but leaves learningSetting alone, so the
    // user's own choice survives. With "1" stored, unticking turns learning on again; with "0" it
    // stays off.
    if (selfTalkCheck->isChecked()) {
        v.selfTalkOn = true;
        zv::engine().LearningDisable();
    } else {
        v.selfTalkOn = false;
        if (zv::numberValue(v.learningSetting) == 1.0) zv::engine().LearningEnable();
    }
}

void OptionsWindow::onMultiThreadingToggled() {
    zv::programState().multiThreadingTicked = multiThreadingCheck->isChecked();
    if (!multiThreadingCheck->isChecked()) {
        zv::engine().MultiThreadDisable();
        return;
    }
    // The count must be above 2: 3 processors enable threading, while 2 fall through to the
    // refusal below.
    if (processorCount()() > 2) {
        zv::engine().MultiThreadEnable();
        return;
    }
    // Clearing the box fires toggled and re-enters this handler, which sets multiThreadingTicked
    // back to false and disables threading before the message appears. Without this the flag
    // written at the top would stay true.
    multiThreadingCheck->setChecked(false);
    zv::showMessage("Multi-threading only available in Quad cores.");
    zv::engine().MultiThreadDisable();
}

void OptionsWindow::onSuggestibleToggled() {
    auto& v = zv::programState();
    v.suggestibleOn = suggestibleCheck->isChecked();
    if (v.suggestibleOn) zv::engine().SuggestibleOn();
    else zv::engine().SuggestibleOff();
}

void OptionsWindow::onTeachingToggled() { zv::programState().askAboutUnknownWordsOn = teachingCheck->isChecked(); }

void OptionsWindow::onCharacterVoiceChosen() {
    auto& v = zv::programState();
    // The entry's position and the mode count together give an interface version and a number
    // within it. For version 4 the number is a mouth-shape mode, otherwise a viseme voice
    // position. Only the matching field is written, so the other interface keeps its last choice.
    zv::VoiceChoice choice = zv::voiceChoice(characterVoiceChooser->currentIndex(), speechInterface4ModeCount());
    v.characterVoice.speechInterface = choice.version;
    if (choice.version == 4) {
        v.characterVoice.mouthShapeMode = choice.number;
        // The character's choice is also stored as a default in text form, one for each interface;
        // onUserVoiceChosen stores no such default.
        v.defaultCharacterVoiceModeV4 = std::to_string(choice.number);
    } else {
        v.characterVoice.visemeVoicePosition = choice.number;
        v.defaultCharacterVoicePositionV5 = std::to_string(choice.number);
    }
}

void OptionsWindow::onUserVoiceChosen() {
    auto& v = zv::programState();
    zv::VoiceChoice choice = zv::voiceChoice(userVoiceChooser->currentIndex(), speechInterface4ModeCount());
    v.userVoice.speechInterface = choice.version;
    if (choice.version == 4) v.userVoice.mouthShapeMode = choice.number;
    else v.userVoice.visemeVoicePosition = choice.number;
}

void OptionsWindow::chooseChatFont(bool userFont) {
    const auto& v = zv::programState();
    // A speaker without a chosen font starts from the default chat font.
    const zv::FontSpec inUse = (userFont ? v.userFont : v.characterFont).value_or(zv::defaultChatFont());
    QFont initial = zv::qtFontOf(inUse);
    // Underline and strike-out come from the last accepted choice, not from the font in use. Both
    // speakers share these two members, so an underline accepted for one is preselected when the
    // dialog opens for the other.
    initial.setUnderline(dialogUnderline_);
    initial.setStrikeOut(dialogStrikeOut_);
    std::optional<FontChoice> chosen = fontChooser()(initial, zv::textColorOf(inUse));
    if (!chosen) return;  // a cancel changes nothing
    dialogUnderline_ = chosen->font.underline();
    dialogStrikeOut_ = chosen->font.strikeOut();
    // The choice is announced, not stored: program state is read-only in this method, and applying
    // the font is left to the listeners.
    zv::programEvents().chatFontChosen(userFont, chosen->font, chosen->color);
}

void OptionsWindow::onCharacterFontClicked() { chooseChatFont(false); }
void OptionsWindow::onUserFontClicked() { chooseChatFont(true); }

void OptionsWindow::onOneReplyChosen() { zv::programState().replyMode = zv::ReplyMode::One; }
void OptionsWindow::onTwoRepliesChosen() { zv::programState().replyMode = zv::ReplyMode::Two; }
void OptionsWindow::onRandomRepliesChosen() { zv::programState().replyMode = zv::ReplyMode::Random; }

void OptionsWindow::onShortMemoryChosen() {
    auto& v = zv::programState();
    // The stored text and the engine's code differ: "Short" in the program state, "shrt" for the
    // engine. The text is stored even when no engine is in use.
    v.memoryPriority = "Short";
    if (v.engineInUse) zv::engine().SetMemoryType("shrt");
}

void OptionsWindow::onLongMemoryChosen() {
    auto& v = zv::programState();
    v.memoryPriority = "Long";
    if (v.engineInUse) zv::engine().SetMemoryType("long");
}

// The options window only asks by enumerator; opening the editor is left to whoever listens for
// windowWanted.
void OptionsWindow::onAwarenessClicked() { zv::programEvents().windowWanted(MenuWindow::AwarenessEditor); }
void OptionsWindow::onMindTuningClicked() { zv::programEvents().windowWanted(MenuWindow::MindTuning); }

void OptionsWindow::onSuggestibleHelpClicked() {
    zv::showMessage(std::string("This feature will make Zuva ask questions like ") + "\"Am I a nice girlfriend?\"" +
               " It lets you shape her thinking a little more. Good for started personalities. If she is pretty "
               "advanced its good to turn it off.");
}

void OptionsWindow::onCharacterNameChanged() {
    auto& v = zv::programState();
    // Both checks return true when they refuse the text, and both are given the last accepted
    // name. Leaving early keeps a refused name out of the program state and the engine.
    if (zv::refuseUnstorableLetter(characterNameBox, v.characterName, "name")) return;
    // The name is a line of the settings file: a pasted line break would end it there.
    if (zv::refuseRecordBreak(characterNameBox, v.characterName, "name", "", "the settings file")) return;
    v.characterName = zv::fromQt(characterNameBox->text());
    // The pointer leads into the name held by the program state, not into a temporary made from
    // the box's text.
    if (v.engineInUse) zv::engine().SetBotsName(v.characterName.c_str());
}

void OptionsWindow::onUserNameChanged() {
    auto& v = zv::programState();
    // Same order as for the character's name: both checks, then the program state, then the engine
    // if one is in use.
    if (zv::refuseUnstorableLetter(userNameBox, v.userName, "name")) return;
    // The name is a line of the settings file: a pasted line break would end it there.
    if (zv::refuseRecordBreak(userNameBox, v.userName, "name", "", "the settings file")) return;
    v.userName = zv::fromQt(userNameBox->text());
    if (v.engineInUse) zv::engine().SetUsersName(v.userName.c_str());
}

void OptionsWindow::onSecondsBetweenCommentsChanged() {
    const double seconds = zv::typedNumberBoxChanged(secondsBetweenCommentsBox, secondsBetweenComments_);
    // The cast drops any fraction, so 7.5 is stored as "7". The value is kept as text, the form
    // onLoad puts back into the box.
    zv::programState().secondsBetweenComments = std::to_string(static_cast<int16_t>(seconds));
}

void OptionsWindow::onQuestionFrequencyChanged() {
    auto& v = zv::programState();
    // The engine takes the address of a 16-bit integer, hence the local variable. The slider's
    // range of 0 to 99 fits it without loss.
    int16_t questions = static_cast<int16_t>(questionFrequencySlider->value());
    v.questionFrequency = std::to_string(questions);
    if (v.engineInUse) zv::engine().ChangeQuestionFrequencyValue(&questions);
}
