/*
 * Runs four tuning windows over one shared program state: the MindEd sliders with their profile
 * list, the dialog that saves a profile under a new name, the add-on word data switch and the word
 * weight value. A slider's handler writes its value into the program state and, where it has a
 * setter, on to the engine; the MindEd handlers do the latter only while engineInUse is set.
 * Loading a profile fills the program state from the file's fields and then sets controls and
 * engine from it. Saving reads the program state, not the controls, so the handlers must keep it
 * current.
 */
#include "personality/tuning_windows.h"

#include <QFont>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "controls/pixel_slider.h"
#include "menu/menu_services.h"
#include "personality/mind_profiles.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "startup/module1.h"
#include "startup/settings_file.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {

constexpr int kErrTypeMismatch = 13;

// Outside shutdown the window object and its controls stay in memory, so the profile list and the
// note are still there when it is shown again. During shutdown cancel is left as the caller set
// it.
void hideUnlessShuttingDown(QWidget* w, int16_t& cancel) {
    if (!Module1::programState().shuttingDown) {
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

// Used where a bad value must not stop the work: text that gives no 16-bit number becomes 0
// without an error. Profile fields go through fieldNumber instead, which raises.
int16_t number16(const std::string& value) { return zv::int16Value(value).value_or(0); }

// A profile field as a 16-bit whole number; one that is not raises the conversion's error.
int16_t fieldNumber(const std::string& field) {
    // The second test separates two failures. A field such as 40000 is a number but exceeds 32767,
    // so it raises the overflow error; a field such as "abc" is no number at all and raises the
    // type mismatch.
    if (auto n = zv::int16Value(field)) return *n;
    if (zv::numberValue(field)) ZV_RAISE(zv::kErrOverflow, "Overflow");
    ZV_RAISE(kErrTypeMismatch, "Type mismatch");
}

// The name is checked before it becomes part of a path, so reading, saving over and deleting a
// profile all raise on a refused name before they touch the disk. A profile called Work gives the
// file Work.mtd in the Data folder.
std::string profilePath(const std::string& name) {
    if (!zv::isSafeFileName(name)) ZV_RAISE(zv::kErrFileNotFound, "Bad file name or number: " + name);
    return Module1::dataPath("Data\\" + name + ".mtd");
}

// Returns the whole file, which the callers then search for the profile's own part. A file that
// cannot be read raises, so an empty result means an empty file.
std::string readProfile(const std::string& name) {
    std::string text;
    std::string path = profilePath(name);
    if (!zv::readWholeFile(path, text)) ZV_RAISE(zv::kErrFileNotFound, "File not found: " + path);
    return text;
}

// Takes the values from the program state rather than from the sliders, so a profile also gets
// values whose sliders are out of view. The search scope, the recursion level and the reply time
// limit are not among them and stay out of profiles.
zv::MindValues currentMindValues() {
    const auto& v = Module1::programState();
    zv::MindValues m;
    m.minimumRel = number16(v.minimumRelevance);
    m.masterRel = number16(v.maximumRelevance);
    m.sameWord = number16(v.sameWordValue);
    m.independence = number16(v.independence);
    // The order of this array ties relVar[0] to keptTuningValue5 and so on up to relVar[4] and
    // keptTuningValue9. fieldTarget relies on the same order when it counts up from kFieldRelVar5,
    // so a change to one needs the same change to the other.
    const std::string* relVars[5] = {&v.keptTuningValue5, &v.keptTuningValue6, &v.keptTuningValue7, &v.keptTuningValue8, &v.keptTuningValue9};
    for (int i = 0; i < 5; ++i) m.relVar[i] = number16(*relVars[i]);
    m.relatedWord = number16(v.relatedWordValue);
    m.questFreq = number16(v.questionFrequency);
    m.wordWeightsOn = v.wordWeightsOn;
    return m;
}

// The program-wide value each profile field fills (fields 1 to 12).
std::string* fieldTarget(int field) {
    auto& v = Module1::programState();
    switch (field) {
        case zv::kFieldMinimumRel: return &v.minimumRelevance;
        case zv::kFieldMasterRel: return &v.maximumRelevance;
        case zv::kFieldSameWord: return &v.sameWordValue;
        case zv::kFieldIndependence: return &v.independence;
        case zv::kFieldRelVar5: return &v.keptTuningValue5;
        case zv::kFieldRelVar5 + 1: return &v.keptTuningValue6;
        case zv::kFieldRelVar5 + 2: return &v.keptTuningValue7;
        case zv::kFieldRelVar5 + 3: return &v.keptTuningValue8;
        case zv::kFieldRelVar5 + 4: return &v.keptTuningValue9;
        case zv::kFieldRelatedWord: return &v.relatedWordValue;
        case zv::kFieldQuestFreq: return &v.questionFrequency;
        // Shares its target with kFieldSameWord. loadMindProfile walks the fields in ascending
        // order, so when both convert, the one with the higher number decides the final value.
        case zv::kFieldSameWordAgain: return &v.sameWordValue;
        // Null means the field has no text value to fill. loadMindProfile then checks whether it
        // is the word weights flag and otherwise passes over it.
        default: return nullptr;
    }
}

// onSaveClicked compares the note box with this text character by character, so any change here
// must match the text that is put in the box.
const char* kSaveAsNote =
    "Current settings reflect the values that were present when the program was last shut down. To "
    "load a profile please click on it and hit LOAD.";

}  // namespace

// ---------------------------------------------------------------------------------------------
// MindEd

MindTuningWindow& mindTuningWindow() { return zv::form<MindTuningWindow>(); }

// Creates all the controls first and connects them at the end, so the starting values given here
// reach neither the program state nor the engine. The real values are set in onLoad, when the
// handlers are already connected.
MindTuningWindow::MindTuningWindow() : zv::Form("MindEd", nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("RuzoDuvir");
    setFixedSize(719, 434);
    constexpr const char* kName = "MindEd";

    caption(this, "Minimum Relevance", {29, 22, 176, 20}, true);
    minimumRelevanceSlider = zv::pixelSlider(this, 0, 150, 0, {29, 43, 176, 26});
    minimumRelevanceHelpButton = zv::raisedButton(this, "?", {223, 40, 26, 28});
    caption(this, "Stay On Topic", {28, 112, 176, 20}, true);
    stayOnTopicSlider = zv::pixelSlider(this, 0, 50, 0, {28, 133, 176, 26});
    stayOnTopicHelpButton = zv::raisedButton(this, "?", {219, 129, 26, 28});
    caption(this, "Related Topics", {30, 199, 176, 20}, true);
    relatedTopicsSlider = zv::pixelSlider(this, 0, 50, 0, {30, 220, 176, 26});
    relatedTopicsHelpButton = zv::raisedButton(this, "?", {216, 215, 26, 28});
    // This slider and the independence and scope sliders are hidden but still work: onLoad sets
    // them from the program state, and their change handlers pass the value on just as the visible
    // ones do.
    maximumRelevanceSlider = zv::pixelSlider(this, 0, 99, 0, {0, 0, 176, 26});
    maximumRelevanceSlider->hide();
    independenceSlider = zv::pixelSlider(this, 0, 20, 0, {0, 0, 176, 26});
    independenceSlider->hide();
    scopeSlider = zv::pixelSlider(this, 30, 5000, 30, {0, 0, 176, 26});
    scopeSlider->hide();
    // Its top edge at 496 lies below the window's fixed height of 434, so it is out of view
    // without being hidden.
    relVar9Slider = zv::pixelSlider(this, 1, 30, 1, {30, 496, 176, 26});

    relatedWordsButton = zv::raisedButton(this, "Related", {313, 33, 163, 27});
    wordPicturesButton = zv::raisedButton(this, "WordImage", {313, 72, 163, 32});
    wordWeightsButton = zv::raisedButton(this, "WordWeights", {307, 118, 163, 30});
    wordWeightsCheck = new QCheckBox(this);
    wordWeightsCheck->setGeometry(314, 160, 14, 14);
    caption(this, "ENABLE WordWeights", {332, 157, 200, 20}, true);

    profileList = new QListWidget(this);
    profileList->setGeometry(12, 276, 118, 95);
    loadProfileButton = zv::raisedButton(this, "LOAD", {130, 275, 72, 22});
    saveProfileButton = zv::raisedButton(this, "SAVE", {129, 299, 72, 22});
    saveProfileAsButton = zv::raisedButton(this, "SAVE AS", {129, 327, 72, 22});
    deleteProfileButton = zv::raisedButton(this, "DELETE", {128, 354, 72, 22});
    caption(this, "Notes:", {320, 262, 100, 18}, true);
    profileNoteBox = new QPlainTextEdit(this);
    profileNoteBox->setGeometry(320, 282, 385, 88);
    profileNoteBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    caption(this, "Last Relevance", {12, 384, 120, 20}, true);
    lastRelevanceLabel = new QLabel("0.0", this);
    lastRelevanceLabel->setGeometry(51, 408, 65, 19);
    QFont big = lastRelevanceLabel->font();
    big.setBold(true);
    big.setPointSize(12);
    lastRelevanceLabel->setFont(big);
    lastRelevanceHelpButton = zv::raisedButton(this, "?", {144, 399, 26, 28});
    caption(this, "Maximum Seconds to Process:", {250, 401, 215, 20}, true);
    maximumSecondsBox = new QLineEdit(this);
    maximumSecondsBox->setGeometry(471, 398, 36, 24);
    QFont arial("Arial", 12);
    arial.setBold(true);
    maximumSecondsBox->setFont(arial);
    caption(this, "Return immediately if Done", {520, 380, 190, 20}, true);
    returnImmediatelyCheck = new QCheckBox(this);
    returnImmediatelyCheck->setGeometry(578, 410, 14, 14);
    thinkingTimeHelpButton = zv::raisedButton(this, "?", {668, 399, 26, 28});

    recursionOneOption = new QRadioButton("1", this);
    recursionTwoOption = new QRadioButton("2", this);
    recursionThreeOption = new QRadioButton("3", this);
    candidateCountButton = new QPushButton("GetRecNumber", this);
    // The list in a range-based for needs elements of one type, so each pointer is cast to
    // QWidget* to let radio buttons and a push button share the loop.
    for (QWidget* hidden : {static_cast<QWidget*>(recursionOneOption), static_cast<QWidget*>(recursionTwoOption),
                            static_cast<QWidget*>(recursionThreeOption), static_cast<QWidget*>(candidateCountButton)})
        hidden->hide();

    auto onChange = [this](zv::Slider* s, const char* procedure, void (MindTuningWindow::*handler)()) {
        // The lambda keeps its own copies of this and handler, because it runs long after onChange
        // and the constructor have returned. The procedure name goes to guardedSlot with the
        // window's name.
        connect(s, &zv::Slider::valueChanged, this, zv::guardedSlot("MindEd", procedure, [this, handler] { (this->*handler)(); }));
    };
    onChange(minimumRelevanceSlider, "ucSlider5_Change", &MindTuningWindow::onMinimumRelevanceChanged);
    onChange(stayOnTopicSlider, "ucSlider7_Change", &MindTuningWindow::onStayOnTopicChanged);
    onChange(relatedTopicsSlider, "ucSlider6_Change", &MindTuningWindow::onRelatedTopicsChanged);
    onChange(maximumRelevanceSlider, "ucSlider1_Change", &MindTuningWindow::onMaximumRelevanceChanged);
    onChange(independenceSlider, "ucSlider8_Change", &MindTuningWindow::onIndependenceChanged);
    onChange(scopeSlider, "ucSlider13_Change", &MindTuningWindow::onScopeChanged);
    onChange(relVar9Slider, "ucSlider9_Change", &MindTuningWindow::onRelVar9Changed);
    connect(wordWeightsCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check1_Click", [this] { onWordWeightsToggled(); }));
    connect(returnImmediatelyCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check2_Click", [this] { onReturnImmediatelyToggled(); }));
    connect(maximumSecondsBox, &QLineEdit::textChanged, this, zv::guardedSlot(kName, "Text2_Change", [this] { onMaximumSecondsChanged(); }));
    int16_t level = 1;
    for (QRadioButton* option : {recursionOneOption, recursionTwoOption, recursionThreeOption}) {
        const std::string procedure = "Option" + std::to_string(level) + "_Click";
        // Choosing one option switches another off, and both emit toggled. Only the one that turns
        // on may set the level, otherwise the option being left could write its own number last.
        // Each lambda holds its own copy of level, so the three options keep 1, 2 and 3 although
        // the loop goes on counting.
        connect(option, &QRadioButton::toggled, this, [this, level, procedure](bool on) {
            if (on) zv::guarded("MindEd", procedure, [this, level] { onRecursionChosen(level); });
        });
        ++level;
    }
    zv::connectChoiceChanged(profileList, this, zv::guardedSlot(kName, "List2_Click", [this] { onProfileChosen(); }));
    connect(candidateCountButton, &QPushButton::clicked, this, zv::guardedSlot(kName, "Command1_Click", [this] { onCandidateCountClicked(); }));
    loadProfileButton->onClicked = zv::guardedSlot(kName, "Image1_Click", [this] { onLoadProfileClicked(); });
    saveProfileButton->onClicked = zv::guardedSlot(kName, "Image2_Click", [this] { onSaveProfileClicked(); });
    saveProfileAsButton->onClicked = zv::guardedSlot(kName, "Image3_Click", [this] { onSaveProfileAsClicked(); });
    deleteProfileButton->onClicked = zv::guardedSlot(kName, "Image4_Click", [this] { onDeleteProfileClicked(); });
    relatedWordsButton->onClicked = zv::guardedSlot(kName, "Image6_Click", [this] { onRelatedWordsClicked(); });
    wordPicturesButton->onClicked = zv::guardedSlot(kName, "Image9_Click", [this] { onWordPicturesClicked(); });
    wordWeightsButton->onClicked = zv::guardedSlot(kName, "Image10_Click", [this] { onWordWeightsClicked(); });
    // The text is taken by value and copied into the slot, since it is shown only on a later
    // click, when the constructor's temporary strings are gone.
    auto help = [this](zv::PictureArea* area, const char* procedure, std::string text) {
        area->onClicked = zv::guardedSlot("MindEd", procedure, [text] { zv::showMessage(text); });
    };
    help(minimumRelevanceHelpButton, "Picture15_Click",
         "A sentence in memory needs to return a value higher than this to even enter the running. Too "
         "low a value may return dumb answers. Too high a value may return no answers.");
    help(stayOnTopicHelpButton, "Picture9_Click", "Use this slider to make Zuva stay on topic.");
    help(relatedTopicsHelpButton, "Picture14_Click", "Use this slider to make Zuva talk about related topics.");
    help(lastRelevanceHelpButton, "Picture2_Click",
         "The number to the left is the relevance for the last outputed sentence from Zuva using the "
         "current Ruzo Duvir settings.");
    help(thinkingTimeHelpButton, "Picture3_Click",
         "Let Zuva know how long to think about your message. If she is done, then you can have her "
         "return her response immediately. Its good for big personalities that take a long time to "
         "process or if you want Zuva to respond in exact amounts of time. The more she processes the "
         "more of her memory is taken into account. If your just starting out 5 seconds is good. If "
         "your Zuva is huge! then you might want to consider balancing her thinking time with your "
         "patience.");
}

// Fills the controls from the program state. Each step has its own quietly, so one that fails is
// skipped and the others still run. The handlers are already connected, so a control that changes
// here also writes its value back and, while the engine is in use, sends it there.
void MindTuningWindow::onLoad() {
    auto& v = Module1::programState();
    using zv::quietly;
    quietly([&] { wordWeightsCheck->setChecked(v.wordWeightsOn); });
    quietly([&] { returnImmediatelyCheck->setChecked(v.replyAsSoonAsReady); });
    quietly([&] { maximumSecondsBox->setText(QString::number(v.replyTimeLimitSeconds)); });
    quietly([&] {
        // Brings the stored text into the slider's range before use: with a maximum of 99, "120"
        // becomes 99, and text that is no number becomes 0. The type is spelled out for clamp
        // because number16 gives a 16-bit value and the limits are compared as int.
        int master = std::clamp<int>(number16(v.maximumRelevance), maximumRelevanceSlider->minimum(), maximumRelevanceSlider->maximum());
        // Stored here directly, so that the program state holds the corrected value even if the
        // slider already stands there and has no change to report.
        v.maximumRelevance = std::to_string(master);
        maximumRelevanceSlider->setValue(master);
    });
    quietly([&] {
        // The same correction with this slider's own range of 0 to 150: a stored "200" becomes
        // 150.
        int minimum = std::clamp<int>(number16(v.minimumRelevance), minimumRelevanceSlider->minimum(), minimumRelevanceSlider->maximum());
        v.minimumRelevance = std::to_string(minimum);
        minimumRelevanceSlider->setValue(minimum);
    });
    quietly([&] { relatedTopicsSlider->setValue(number16(v.relatedWordValue)); });
    quietly([&] { stayOnTopicSlider->setValue(number16(v.sameWordValue)); });
    quietly([&] { independenceSlider->setValue(number16(v.independence)); });
    quietly([&] {
        // Checking an option runs onRecursionChosen, which stores the same level again. A level
        // outside 1 to 3 checks none of them.
        if (v.recursionLevel == 1) recursionOneOption->setChecked(true);
        else if (v.recursionLevel == 2) recursionTwoOption->setChecked(true);
        else if (v.recursionLevel == 3) recursionThreeOption->setChecked(true);
    });
    quietly([&] { scopeSlider->setValue(number16(v.searchScope)); });
    quietly([&] { lastRelevanceLabel->clear(); });
    quietly([&] {
        for (const std::string& name : Module1::listedNames("Data", ".mtd")) profileList->addItem(zv::toQt(name));
    });
}

void MindTuningWindow::onUnload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

namespace {
// A slider's value into its program-wide value and, while the engine is in use, to the engine.
void tuningValue(zv::Slider* s, std::string& target, void (zv::Engine::*setter)(const int16_t*)) {
    // The cast loses nothing for the ranges set in the constructor, whose largest limit is 5000.
    // The setter takes a pointer, and value lives until the call returns.
    int16_t value = static_cast<int16_t>(s->value());
    target = std::to_string(value);
    // The program state is updated in any case, so a value chosen while the engine is not in use
    // is still there to be saved or passed on later. A null setter, as onRelVar9Changed gives,
    // keeps the value in the program state alone.
    if (setter && Module1::programState().engineInUse) (zv::engine().*setter)(&value);
}
}  // namespace

// The slider handlers differ only in the slider, the program value and the engine setter they tie
// together, so a wrong pairing here would send one slider's value to another setting. They also
// run when onLoad or loadMindProfile moves a slider.
void MindTuningWindow::onMinimumRelevanceChanged() { tuningValue(minimumRelevanceSlider, Module1::programState().minimumRelevance, &zv::Engine::ChangeMinimumRelevance); }
void MindTuningWindow::onStayOnTopicChanged() { tuningValue(stayOnTopicSlider, Module1::programState().sameWordValue, &zv::Engine::ChangeSameWordValue); }
void MindTuningWindow::onRelatedTopicsChanged() { tuningValue(relatedTopicsSlider, Module1::programState().relatedWordValue, &zv::Engine::ChangeRelatedWordValue); }
void MindTuningWindow::onMaximumRelevanceChanged() { tuningValue(maximumRelevanceSlider, Module1::programState().maximumRelevance, &zv::Engine::ChangeMaximumRelevance); }
void MindTuningWindow::onIndependenceChanged() { tuningValue(independenceSlider, Module1::programState().independence, &zv::Engine::SetIndependence); }
void MindTuningWindow::onScopeChanged() { tuningValue(scopeSlider, Module1::programState().searchScope, &zv::Engine::ChangeScopeValue); }
void MindTuningWindow::onRelVar9Changed() { tuningValue(relVar9Slider, Module1::programState().keptTuningValue9, nullptr); }

void MindTuningWindow::onWordWeightsToggled() {
    auto& v = Module1::programState();
    // Stored before the engine test, so the choice is kept, and goes into saved profiles, even
    // while the engine is not in use.
    v.wordWeightsOn = wordWeightsCheck->isChecked();
    if (!v.engineInUse) return;
    if (v.wordWeightsOn) zv::engine().WordWeightsEnable();
    else zv::engine().WordWeightsDisable();
}

void MindTuningWindow::onReturnImmediatelyToggled() { Module1::programState().replyAsSoonAsReady = returnImmediatelyCheck->isChecked(); }

void MindTuningWindow::onMaximumSecondsChanged() {
    const zv::NumberBoxEntry entry = zv::numberBoxEntry(zv::fromQt(maximumSecondsBox->text()), 8);
    // Setting a different text emits textChanged again, so this handler runs a second time,
    // nested, on the replacement. The outer call then goes on and stores the value from its own
    // entry last, which means an entry's value and its replacement text have to agree.
    if (entry.replacementText) maximumSecondsBox->setText(zv::toQt(*entry.replacementText));
    Module1::programState().replyTimeLimitSeconds = entry.value;
}

void MindTuningWindow::onRecursionChosen(int16_t recursion) { Module1::programState().recursionLevel = recursion; }

// Returns an empty string when no entry is chosen. Callers test for that before they touch a file,
// since an empty name stands for no profile.
std::string MindTuningWindow::selectedProfile() const {
    QListWidgetItem* item = zv::chosenItem(profileList);
    return item ? zv::fromQt(item->text()) : std::string();
}

// Loads in a fixed order: file to program state, program state to controls, then to the engine,
// and the note last. Each part is a step of its own, so a single bad field leaves its old value in
// place while the rest of the profile still loads. An empty name changes nothing.
void MindTuningWindow::loadMindProfile(const std::string& name) {
    if (name.empty()) return;
    auto& v = Module1::programState();
    // Until the greeting has run a failing step is skipped silently; afterwards it is reported.
    auto step = [&v](const std::function<void()>& statement) {
        // startupDone is looked up at each step, not once at the beginning, because the lambda
        // holds a reference to the program state.
        if (v.startupDone) zv::guarded("MindEd", "LoadMindProfile", statement);
        else zv::quietly(statement);
    };
    std::string text;
    // If the read fails, text stays empty and the later steps still run on it; the sliders are
    // then set from whatever the program state holds.
    step([&] { text = readProfile(name); });
    std::optional<std::vector<std::string>> fields = zv::mindProfileFields(text, name);
    if (fields) {
        // Fields are numbered from 1 while the vector starts at 0, so field 1 is element 0. The
        // loop ends at the number of fields found, so a shorter profile leaves the remaining
        // values as they were.
        for (int field = 1; field <= static_cast<int>(fields->size()); ++field) {
            const std::string& raw = (*fields)[field - 1];
            if (std::string* target = fieldTarget(field)) {
                // The conversion comes before the assignment, so a field that raises leaves the
                // target unchanged. Writing the number back as text keeps the program state in the
                // form that number16 reads.
                step([&] { *target = std::to_string(fieldNumber(raw)); });
            } else if (field == zv::kFieldWordWeights) {
                // A field that cannot be read as a flag gives no value, and the present setting
                // stays.
                if (auto flag = zv::mindProfileFlag(raw)) v.wordWeightsOn = *flag;
            }
        }
    }
    // Runs after all the fields are in. A slider that moves calls its change handler, which writes
    // the slider's own position back to the program state, so the engine calls further down read
    // the value left by that handler.
    step([&] { maximumRelevanceSlider->setValue(number16(v.maximumRelevance)); });
    step([&] { minimumRelevanceSlider->setValue(number16(v.minimumRelevance)); });
    step([&] { relatedTopicsSlider->setValue(number16(v.relatedWordValue)); });
    step([&] { stayOnTopicSlider->setValue(number16(v.sameWordValue)); });
    step([&] { independenceSlider->setValue(number16(v.independence)); });
    step([&] { wordWeightsCheck->setChecked(v.wordWeightsOn); });
    // Hands these values to the engine directly, whether or not a control changed above. A loaded
    // value equal to the slider's present position may cause no change signal, yet the engine
    // still receives it here.
    if (v.engineInUse) {
        step([&] {
            // The setter wants the address of a 16-bit number while the program state holds text,
            // so the value is converted into a local that lasts for the call.
            int16_t n = number16(v.maximumRelevance);
            zv::engine().ChangeMaximumRelevance(&n);
        });
        step([&] {
            int16_t n = number16(v.minimumRelevance);
            zv::engine().ChangeMinimumRelevance(&n);
        });
        step([&] {
            int16_t n = number16(v.sameWordValue);
            zv::engine().ChangeSameWordValue(&n);
        });
        step([&] {
            int16_t n = number16(v.relatedWordValue);
            zv::engine().ChangeRelatedWordValue(&n);
        });
        step([&] {
            if (v.wordWeightsOn) zv::engine().WordWeightsEnable();
            else zv::engine().WordWeightsDisable();
        });
    }
    step([&] {
        zv::MindNote note = zv::mindProfileNote(text, name);
        // There are three outcomes: a note that begins but does not end properly raises an error,
        // a complete one replaces the text in the box, and a profile without a note leaves the box
        // as it is.
        if (note.found && !note.complete) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
        if (note.complete) profileNoteBox->setPlainText(zv::toQt(note.text));
    });
}

// Choosing an entry only previews its note; the tuning values change when LOAD is clicked. Errors
// raised here or in readProfile go to the guardedSlot that wraps the list's connection.
void MindTuningWindow::onProfileChosen() {
    const std::string name = selectedProfile();
    if (name.empty()) return;
    const std::string text = readProfile(name);
    zv::MindNote note = zv::mindProfileNote(text, name);
    if (note.found && !note.complete) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
    if (note.complete) profileNoteBox->setPlainText(zv::toQt(note.text));
}

void MindTuningWindow::onLoadProfileClicked() { loadMindProfile(selectedProfile()); }

// Replaces the chosen profile's part of its file with the current program values and the text in
// the note box. Whatever else the file holds is kept. The default profile is refused with a
// message.
void MindTuningWindow::onSaveProfileClicked() {
    const std::string name = selectedProfile();
    if (name.empty()) return;
    if (zv::isDefaultMindProfile(name)) {
        zv::showMessage("Can't save over Default! Make a new one by clicking Save As.");
        return;
    }
    const std::string text = readProfile(name);
    // For a profile named Work the file must contain "Profile=Work:". Without that marker there is
    // no part to replace, so the method ends without writing.
    if (text.find("Profile=" + name + ":") == std::string::npos) return;
    std::optional<std::string> rest = zv::withoutMindProfile(text, name);
    if (!rest) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
    const std::string note = zv::fromQt(profileNoteBox->toPlainText());
    const std::string path = profilePath(name);
    // The text kept from the file comes first and the rebuilt profile is added at its end. A
    // failed write raises, so the message below appears only after the file has been written.
    if (!zv::writeFileAtomic(path, *rest + zv::buildMindProfile(name, currentMindValues(), note)))
        ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
    zv::showMessage("Your profile has been saved.");
}

void MindTuningWindow::onSaveProfileAsClicked() {
    SaveMindProfileWindow& save = saveMindProfileWindow();
    // The dialog is only hidden after a save and would otherwise still show the last name typed.
    // The saving itself happens in its own onSaveClicked.
    save.profileNameBox->clear();
    save.show();
}

void MindTuningWindow::onDeleteProfileClicked() {
    const std::string name = selectedProfile();
    if (zv::isDefaultMindProfile(name)) {
        zv::showMessage("Can't delete Defaults.");
        return;
    }
    if (name.empty()) return;
    // A file that cannot be deleted is reported; Ignore still takes the entry off the list.
    zv::guarded("MindEd", "Image4_Click", [&name] {
        // profilePath raises on a refused name before remove is reached, so nothing is deleted in
        // that case.
        const std::string path = profilePath(name);
        if (std::remove(path.c_str()) != 0) ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
    });
    // The list then has no entry chosen, so a second DELETE takes nothing, and the neighbour that
    // becomes current does not put its note over the one shown.
    const QSignalBlocker quiet(profileList);
    // takeItem hands ownership of the entry to the caller, so it has to be deleted here; the list
    // no longer frees it. The signal blocker must already be in place, because taking the entry
    // can make a neighbour current.
    delete profileList->takeItem(profileList->row(zv::chosenItem(profileList)));
    profileList->clearSelection();
    profileList->setCurrentRow(-1);
}

void MindTuningWindow::onRelatedWordsClicked() { windowNotAvailable("Related"); }
void MindTuningWindow::onWordPicturesClicked() { windowNotAvailable("WordImage"); }
void MindTuningWindow::onWordWeightsClicked() { wordWeightsWindow().show(); }

void MindTuningWindow::onCandidateCountClicked() {
    // The engine writes its answer as text into this buffer, which has room for six characters and
    // the closing zero. Filling it with zeros first means that showMessage finds an end even after
    // a shorter answer.
    char count[7] = {};
    zv::engine().GetRecNumber(count);
    zv::showMessage(count);
}

// ---------------------------------------------------------------------------------------------
// SaveMindProf

SaveMindProfileWindow& saveMindProfileWindow() { return zv::form<SaveMindProfileWindow>(); }

SaveMindProfileWindow::SaveMindProfileWindow() : zv::Form("SaveMindProf", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Save Profile");
    setFixedSize(198, 99);
    caption(this, "Name your profile (no special characters):", {8, 4, 182, 40});
    profileNameBox = new QLineEdit(this);
    profileNameBox->setGeometry(30, 46, 142, 27);
    QFont bold = profileNameBox->font();
    bold.setBold(true);
    profileNameBox->setFont(bold);
    saveButton = zv::raisedButton(this, "Save", {123, 75, 70, 19});
    saveButton->onClicked = zv::guardedSlot("SaveMindProf", "Picture1_Click", [this] { onSaveClicked(); });
}

void SaveMindProfileWindow::onLoad() { profileNameBox->clear(); }

// Builds a new profile from the name typed here, the current program values and the note box of
// the MindEd window. An empty or default name does nothing and leaves this dialog open for another
// try.
void SaveMindProfileWindow::onSaveClicked() {
    const std::string name = zv::fromQt(profileNameBox->text());
    if (name.empty() || zv::isDefaultMindProfile(name)) return;
    // The name becomes a file name: one that could reach outside the data folder is refused.
    if (!zv::isSafeFileName(name)) {
        zv::showMessage("Please name the profile without special characters.");
        return;
    }
    MindTuningWindow& tuning = mindTuningWindow();
    std::string note = zv::fromQt(tuning.profileNoteBox->toPlainText());
    // The standing hint is no note of the user's, so a single space is stored in its place. Any
    // edit to the hint makes the comparison fail, and the edited text is then saved as the note.
    if (note == kSaveAsNote) note = " ";
    zv::quietly([&] {
        zv::writeFileAtomic(Module1::dataPath("Data\\" + name + ".mtd"),
                            zv::buildMindProfile(name, currentMindValues(), note));
    });
    // The entry's text is the profile name itself, which selectedProfile later returns and
    // profilePath turns back into the file name, so nothing may be added to it for display.
    zv::quietly([&] { tuning.profileList->addItem(zv::toQt(name)); });
    hide();
}

// ---------------------------------------------------------------------------------------------
// ViriradEviv

AddOnDataWindow& addOnDataWindow() { return zv::form<AddOnDataWindow>(); }

AddOnDataWindow::AddOnDataWindow() : zv::Form("ViriradEviv", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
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
    connect(addOnDataCheck, &QCheckBox::toggled, this, zv::guardedSlot("ViriradEviv", "Check1_Click", [this] { onAddOnDataToggled(); }));
    // Follows the slider's clicked signal, where the MindEd sliders use valueChanged, so the
    // multiplier is sent on a click rather than on each change of value.
    connect(addOnWeightSlider, &zv::Slider::clicked, this,
            zv::guardedSlot("ViriradEviv", "ucSlider4_Click", [this] { onAddOnWeightClicked(); }));
    checkForUpdateButton->onClicked = zv::guardedSlot("ViriradEviv", "Image1_Click", [this] { onCheckForUpdateClicked(); });
    helpButton->onClicked = zv::guardedSlot("ViriradEviv", "Picture2_Click", [this] { onHelpClicked(); });
}

// Switches the add-on word data on or off. The engine gets relation type 0 for off and 1 for on,
// and addOnWordDataOn is kept in step with it. The data is read from the file again each time the
// box is checked.
void AddOnDataWindow::onAddOnDataToggled() {
    auto& v = Module1::programState();
    if (!addOnDataCheck->isChecked()) {
        v.addOnWordDataOn = false;
        int16_t keywords = 0;
        zv::engine().SetFractalRelType(&keywords);
        return;
    }
    std::string data;
    if (zv::readWholeFile(Module1::dataPath("Data\\tdat1.dt4"), data)) {
        // Drops the last two bytes of the file: 10 bytes leave the first 8. The size test keeps
        // the subtraction from wrapping around for a file of 0 or 1 byte, which gives an empty
        // text.
        v.addOnWordDataText = data.size() >= 2 ? data.substr(0, data.size() - 2) : std::string();
        // The pointer refers to the copy in the program state, not to the local data, which is
        // gone when this handler returns. The data is loaded before the relation type that uses it
        // is switched on.
        zv::engine().LoadWW3(v.addOnWordDataText.c_str());
        int16_t pairs = 1;
        zv::engine().SetFractalRelType(&pairs);
        v.addOnWordDataOn = true;
        return;
    }
    int16_t keywords = 0;
    zv::engine().SetFractalRelType(&keywords);
    v.addOnWordDataOn = false;
    // Unchecking the box emits toggled, so this handler runs again, nested, through its off branch
    // and sets the same off values once more. Only then does the message appear.
    addOnDataCheck->setChecked(false);
    zv::showMessage("Virirad Eviv is missing. Please download a new version by clicking the 'Check For Update' button below.");
}

void AddOnDataWindow::onAddOnWeightClicked() {
    auto& v = Module1::programState();
    v.addOnWordDataWeight = static_cast<int16_t>(addOnWeightSlider->value());
    // Passes the address of the stored value itself, so the program state has to be updated first.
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

void AddOnDataWindow::onUnload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

// ---------------------------------------------------------------------------------------------
// WordWeights

WordWeightsWindow& wordWeightsWindow() { return zv::form<WordWeightsWindow>(); }

WordWeightsWindow::WordWeightsWindow() : zv::Form("WordWeights", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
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
    weightValueSlider = zv::pixelSlider(this, 1, 10, 1, {140, 128, 176, 26});
    caption(this,
            "Weight Value is the value that will determine how your Zuva's Personality-Net is weighed "
            "against the current sentence input by the user. ",
            {16, 160, 488, 40});
    caption(this, "Tips:", {16, 206, 100, 20}, true);
    caption(this, "- You should run Word Weights every few weeks to make sure Zuva us up to date. ", {16, 228, 488, 36});
    caption(this, "- If Zuva seems to be way off topic with Word Weights, try a lower Weight value.", {16, 266, 488, 20});
    caption(this, "- You can always turn off Word Weights by clicking the checkbox in Ruzo Duvir.", {16, 288, 488, 20});
    startButton = zv::raisedButton(this, "Start", {16, 324, 160, 36});
    statusLabel = new QLabel("Ready", this);
    statusLabel->setGeometry(190, 332, 310, 22);
    QFont arial("Arial", 11);
    arial.setBold(true);
    statusLabel->setFont(arial);
    connect(weightValueSlider, &zv::Slider::valueChanged, this,
            zv::guardedSlot("WordWeights", "ucSlider1_Change", [this] { onWeightValueChanged(); }));
    startButton->onClicked = zv::guardedSlot("WordWeights", "Image1_Click", [this] { onStartClicked(); });
}

void WordWeightsWindow::onLoad() {
    // If this moves the slider, onWeightValueChanged runs and stores the slider's position as the
    // multiplier.
    zv::quietly([this] { weightValueSlider->setValue(Module1::programState().wordWeightMultiplier); });
}

void WordWeightsWindow::onWeightValueChanged() {
    auto& v = Module1::programState();
    // The slider's range of 1 to 10 fits 16 bits, and it rules out a multiplier of 0. The engine
    // then reads the number from the program state's own field, so this assignment has to come
    // before the call.
    v.wordWeightMultiplier = static_cast<int16_t>(weightValueSlider->value());
    zv::engine().SetWW3MultiplierB(&v.wordWeightMultiplier);
}

void WordWeightsWindow::onStartClicked() { windowNotAvailable("Word Weights table builder"); }
