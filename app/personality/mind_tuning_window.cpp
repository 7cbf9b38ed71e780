/*
 * Shows and changes the values that steer how the engine picks its replies, and loads, saves and
 * deletes them as named profiles in the Data folder. A moved slider writes its number as text into
 * the program's state and, when the engine is in use and a setter is given, passes it on at once.
 * Loading a profile fills the program's state first, then the controls, then the engine, and last
 * the note. LOAD and SAVE read the chosen file afresh and refuse one that is gone or damaged
 * before they act on it; the text format itself is left to the mind profile functions.
 */
#include "personality/mind_tuning_window.h"

#include <QFont>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "controls/pixel_slider.h"
#include "controls/save_as_window.h"
#include "controls/storable_text.h"
#include "personality/default_replies_window.h"
#include "personality/mind_profiles.h"
#include "personality/related_words_window.h"
#include "personality/relation_type_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/trivial_words_window.h"
#include "personality/tuning_window_parts.h"
#include "personality/personality_analyzer_window.h"
#include "personality/word_weights_window.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/window_placement.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {

using zv::tuning::caption;
using zv::tuning::number16;

constexpr const char* kMindTuningWindowName = "MindTuningWindow";
constexpr int kErrTypeMismatch = 13;

// A profile field as a 16-bit whole number; one that is not raises the conversion's error.
int16_t fieldNumber(const std::string& field) {
    if (auto n = zv::int16Value(field)) return *n;
    // Reached by a number that does not fit 16 bits, such as 40000; text that is no number at all
    // goes on to the type mismatch below.
    if (zv::numberValue(field)) ZV_RAISE(zv::kErrOverflow, "Overflow");
    ZV_RAISE(kErrTypeMismatch, "Type mismatch");
}

// The profile's file as the user is told of it: "Data\Calm.mtd".
std::string profileFile(const std::string& name) { return "Data\\" + name + ".mtd"; }

std::string profilePath(const std::string& name) {
    // The name becomes part of a path, so one that is not a plain file name is refused before any
    // path is built from it. The error is the one a missing file gives, so callers need no extra
    // case.
    if (!zv::isSafeFileName(name)) ZV_RAISE(zv::kErrFileNotFound, "Bad file name or number: " + name);
    return zv::dataPath(profileFile(name));
}

std::string readProfile(const std::string& name) {
    std::string text, why;
    std::string path = profilePath(name);
    // A missing file raises even during the start, where loadMindProfile skips the failing step
    // silently. Only a file that exists but cannot be read gets the spoken message below.
    switch (zv::readStoredText(path, text, &why)) {
        case zv::FileRead::Done: return text;
        case zv::FileRead::Missing: ZV_RAISE(zv::kErrFileNotFound, "File not found: " + path);
        case zv::FileRead::Unreadable: break;
    }
    // Before the start is through there is no error report: a profile that is there all the same is
    // told in plain words, so the user knows the tuning did not come from it, and nothing of it is
    // taken.
    if (!zv::programState().startupDone) {
        zv::tellUnreadFile(path, "The mind profile " + name, "The mind tuning keeps the values it had. The file is kept as it is.", why);
        // Empty text is enough to leave the tuning alone: mindProfileFields finds no profile line
        // in it and mindProfileNote finds no note, so loadMindProfile has nothing to take over.
        return {};
    }
    ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
}

// The program-wide value each profile field fills (fields 1 to 12).
std::string* fieldTarget(int field) {
    auto& v = zv::programState();
    switch (field) {
        case zv::kFieldMinimumRel: return &v.minimumRelevance;
        case zv::kFieldMasterRel: return &v.maximumRelevance;
        case zv::kFieldSameWord: return &v.sameWordValue;
        case zv::kFieldIndependence: return &v.independence;
        case zv::kFieldRelVar5:
        case zv::kFieldRelVar5 + 1:
        case zv::kFieldRelVar5 + 2:
        case zv::kFieldRelVar5 + 3:
        // The five fields share one array counted from 0: field 7 is kFieldRelVar5 + 2 and so
        // fills keptTuningValues[2].
        case zv::kFieldRelVar5 + 4: return &v.keptTuningValues[field - zv::kFieldRelVar5];
        case zv::kFieldRelatedWord: return &v.relatedWordValue;
        case zv::kFieldQuestFreq: return &v.questionFrequency;
        // The same value as field 3. Fields are taken in ascending order, so when a file holds 10
        // in field 3 and 12 in field 12, the 12 stays. buildMindProfile writes the same number in
        // both.
        case zv::kFieldSameWordAgain: return &v.sameWordValue;
        // The null pointer tells loadMindProfile that a field is not one of the twelve numbers,
        // which leaves the word-weights flag and the closing "Z1".
        default: return nullptr;
    }
}

}  // namespace

MindTuningWindow& mindTuningWindow() { return zv::form<MindTuningWindow>(); }

// Creates the controls with their starting values first and connects them afterwards, so that
// building the window does not run a change handler and overwrite the program's values with those
// starting values. The program's own values come in with onLoad.
MindTuningWindow::MindTuningWindow() : zv::Form(kMindTuningWindowName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Mind Tuning");
    setFixedSize(719, 434);

    caption(this, "Minimum Relevance", {29, 22, 176, 20}, true);
    minimumRelevanceSlider = zv::pixelSlider(this, 0, 150, 0, {29, 43, 176, 26});
    minimumRelevanceHelpButton = zv::raisedButton(this, "?", {223, 40, 26, 28});
    caption(this, "Stay On Topic", {28, 112, 176, 20}, true);
    stayOnTopicSlider = zv::pixelSlider(this, 0, 50, 0, {28, 133, 176, 26});
    stayOnTopicHelpButton = zv::raisedButton(this, "?", {219, 129, 26, 28});
    caption(this, "Related Topics", {30, 199, 176, 20}, true);
    relatedTopicsSlider = zv::pixelSlider(this, 0, 50, 0, {30, 220, 176, 26});
    relatedTopicsHelpButton = zv::raisedButton(this, "?", {216, 215, 26, 28});
    // This slider and the next two are hidden but still do work: onLoad and loadMindProfile set
    // some or all of them, and their change handlers carry the value into the program's state and
    // to the engine. Removing one would cut that route.
    maximumRelevanceSlider = zv::pixelSlider(this, 0, 99, 0, {0, 0, 176, 26});
    maximumRelevanceSlider->hide();
    independenceSlider = zv::pixelSlider(this, 0, 20, 0, {0, 0, 176, 26});
    independenceSlider->hide();
    scopeSlider = zv::pixelSlider(this, 30, 5000, 30, {0, 0, 176, 26});
    scopeSlider->hide();
    // Placed at 496, below the window's fixed height of 434, so it is out of sight without being
    // hidden.
    relVar9Slider = zv::pixelSlider(this, 1, 30, 1, {30, 496, 176, 26});

    relatedWordsButton = zv::raisedButton(this, "Related", {313, 33, 163, 27});
    wordPicturesButton = zv::raisedButton(this, "WordImage", {313, 72, 163, 32});
    wordWeightsButton = zv::raisedButton(this, "WordWeights", {307, 118, 163, 30});
    // The tools no other window opens have their place beside the editors.
    trivialWordsButton = zv::raisedButton(this, "Trivial Words", {520, 33, 163, 27});
    defaultRepliesButton = zv::raisedButton(this, "Default Replies", {520, 72, 163, 32});
    relationTypesButton = zv::raisedButton(this, "Relation Types", {520, 118, 163, 30});
    analyzerButton = zv::raisedButton(this, "Personality Analyzer", {520, 160, 163, 27});
    // The editors these buttons open stand off them where the screen has room, so the next one can
    // be opened without moving a window first.
    zv::setKeptClear(*this, [this] {
        // Worked out in screen coordinates each time it is asked for, so it follows the window
        // when that is moved. The empty rectangle takes on the first button's area, and each
        // further button widens it. Measured in the window, the seven buttons reach from 307 to
        // 683 across and from 33 to 187 down, so one block of 376 by 154 covers them with the gaps
        // between.
        QRect block;
        for (const QWidget* button : {relatedWordsButton, wordPicturesButton, wordWeightsButton, trivialWordsButton,
                                      defaultRepliesButton, relationTypesButton, analyzerButton})
            block |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        return std::vector<QRect>{block};
    });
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

    // The recursion choices are hidden too; they are there to hold the level that onLoad checks.
    // Choosing one switches off its neighbour, because radio buttons with the same parent exclude
    // each other.
    for (int16_t level = 1; level <= 3; ++level) {
        QRadioButton* option = new QRadioButton(QString::number(level), this);
        option->hide();
        connect(option, &QRadioButton::toggled, this, [this, level](bool on) {
            // Toggled comes from the button switched off as well as from the one switched on.
            // Without this test the old level could be stored after the new one, depending on
            // which signal came last.
            if (on) zv::guarded(kMindTuningWindowName, "onRecursionChosen", [this, level] { onRecursionChosen(level); });
        });
        recursionOptions[level - 1] = option;
    }

    // The procedure name goes to guardedSlot together with the window's name, so it must be kept
    // equal to the handler's name by hand when a handler is renamed.
    auto onChange = [this](zv::Slider* s, const char* procedure, void (MindTuningWindow::*handler)()) {
        connect(s, &zv::Slider::valueChanged, this, zv::guardedSlot(kMindTuningWindowName, procedure, [this, handler] { (this->*handler)(); }));
    };
    onChange(minimumRelevanceSlider, "onMinimumRelevanceChanged", &MindTuningWindow::onMinimumRelevanceChanged);
    onChange(stayOnTopicSlider, "onStayOnTopicChanged", &MindTuningWindow::onStayOnTopicChanged);
    onChange(relatedTopicsSlider, "onRelatedTopicsChanged", &MindTuningWindow::onRelatedTopicsChanged);
    onChange(maximumRelevanceSlider, "onMaximumRelevanceChanged", &MindTuningWindow::onMaximumRelevanceChanged);
    onChange(independenceSlider, "onIndependenceChanged", &MindTuningWindow::onIndependenceChanged);
    onChange(scopeSlider, "onScopeChanged", &MindTuningWindow::onScopeChanged);
    onChange(relVar9Slider, "onRelVar9Changed", &MindTuningWindow::onRelVar9Changed);
    connect(wordWeightsCheck, &QCheckBox::toggled, this, zv::guardedSlot(kMindTuningWindowName, "onWordWeightsToggled", [this] { onWordWeightsToggled(); }));
    connect(returnImmediatelyCheck, &QCheckBox::toggled, this, zv::guardedSlot(kMindTuningWindowName, "onReturnImmediatelyToggled", [this] { onReturnImmediatelyToggled(); }));
    connect(maximumSecondsBox, &QLineEdit::textChanged, this, zv::guardedSlot(kMindTuningWindowName, "onMaximumSecondsChanged", [this] { onMaximumSecondsChanged(); }));
    zv::connectChoiceChanged(profileList, this, zv::guardedSlot(kMindTuningWindowName, "onProfileChosen", [this] { onProfileChosen(); }));
    loadProfileButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onLoadProfileClicked", [this] { onLoadProfileClicked(); });
    saveProfileButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onSaveProfileClicked", [this] { onSaveProfileClicked(); });
    saveProfileAsButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onSaveProfileAsClicked", [this] { onSaveProfileAsClicked(); });
    deleteProfileButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onDeleteProfileClicked", [this] { onDeleteProfileClicked(); });
    relatedWordsButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onRelatedWordsClicked", [this] { onRelatedWordsClicked(); });
    wordPicturesButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onWordPicturesClicked", [this] { onWordPicturesClicked(); });
    wordWeightsButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onWordWeightsClicked", [this] { onWordWeightsClicked(); });
    trivialWordsButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onTrivialWordsClicked", [this] { onTrivialWordsClicked(); });
    defaultRepliesButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onDefaultRepliesClicked", [this] { onDefaultRepliesClicked(); });
    relationTypesButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onRelationTypesClicked", [this] { onRelationTypesClicked(); });
    analyzerButton->onClicked = zv::guardedSlot(kMindTuningWindowName, "onAnalyzerClicked", [this] { onAnalyzerClicked(); });
    // The text is copied into the click handler, which runs long after the constructor and its
    // local variables are gone.
    auto help = [](zv::PictureArea* area, const char* procedure, std::string text) {
        area->onClicked = zv::guardedSlot(kMindTuningWindowName, procedure, [text] { zv::showMessage(text); });
    };
    help(minimumRelevanceHelpButton, "onMinimumRelevanceHelpClicked",
         "A sentence in memory needs to return a value higher than this to even enter the running. Too "
         "low a value may return dumb answers. Too high a value may return no answers.");
    help(stayOnTopicHelpButton, "onStayOnTopicHelpClicked", "Use this slider to make Zuva stay on topic.");
    help(relatedTopicsHelpButton, "onRelatedTopicsHelpClicked", "Use this slider to make Zuva talk about related topics.");
    help(lastRelevanceHelpButton, "onLastRelevanceHelpClicked",
         "The number to the left is the relevance for the last outputed sentence from Zuva using the "
         "current Mind Tuning settings.");
    help(thinkingTimeHelpButton, "onThinkingTimeHelpClicked",
         "Let Zuva know how long to think about your message. If she is done, then you can have her "
         "return her response immediately. Its good for big personalities that take a long time to "
         "process or if you want Zuva to respond in exact amounts of time. The more she processes the "
         "more of her memory is taken into account. If your just starting out 5 seconds is good. If "
         "your Zuva is huge! then you might want to consider balancing her thinking time with your "
         "patience.");
}

// Brings the program's values into the controls. Setting a control can run its change handler,
// which writes the value back and tells the engine when that is in use, so filling the window is
// not a mere display step. Each step has its own quietly: a value that does not convert leaves its
// control as it was and the others are still set.
void MindTuningWindow::onLoad() {
    auto& v = zv::programState();
    using zv::quietly;
    quietly([&] { wordWeightsCheck->setChecked(v.wordWeightsOn); });
    quietly([&] { returnImmediatelyCheck->setChecked(v.replyAsSoonAsReady); });
    quietly([&] { maximumSecondsBox->setText(QString::number(v.replyTimeLimitSeconds)); });
    // Done after the box is filled, because filling it runs onMaximumSecondsChanged, which works
    // on the same maximumSeconds_.
    maximumSeconds_.settle(v.replyTimeLimitSeconds);
    quietly([&] {
        // A stored value outside the slider's range is pulled to the nearest end, so 120 becomes
        // 99 on this slider from 0 to 99. The corrected number is stored here as well, which keeps
        // the program's value right even when the slider already stands there and its handler does
        // not run.
        int master = std::clamp<int>(number16(v.maximumRelevance), maximumRelevanceSlider->minimum(), maximumRelevanceSlider->maximum());
        v.maximumRelevance = std::to_string(master);
        maximumRelevanceSlider->setValue(master);
    });
    quietly([&] {
        // Same order as for the maximum, with this slider's own range of 0 to 150: a stored 200
        // becomes 150 in the program's state and on the slider.
        int minimum = std::clamp<int>(number16(v.minimumRelevance), minimumRelevanceSlider->minimum(), minimumRelevanceSlider->maximum());
        v.minimumRelevance = std::to_string(minimum);
        minimumRelevanceSlider->setValue(minimum);
    });
    quietly([&] { relatedTopicsSlider->setValue(number16(v.relatedWordValue)); });
    quietly([&] { stayOnTopicSlider->setValue(number16(v.sameWordValue)); });
    quietly([&] { independenceSlider->setValue(number16(v.independence)); });
    quietly([&] {
        // The range test guards the array index: level 2 checks recursionOptions[1], while a level
        // of 0 or 4 leaves the buttons as they are.
        if (v.recursionLevel >= 1 && v.recursionLevel <= 3) recursionOptions[v.recursionLevel - 1]->setChecked(true);
    });
    quietly([&] { scopeSlider->setValue(number16(v.searchScope)); });
    // Takes away the "0.0" the constructor put there, so no figure is shown before there is a
    // relevance to show.
    quietly([&] { lastRelevanceLabel->clear(); });
    quietly([&] {
        // Rows are added without clearing the list first, so running this twice on the same window
        // would list the profiles twice.
        for (const std::string& name : zv::records::namesOnce(zv::listedNames("Data", ".mtd")))
            profileList->addItem(zv::toQt(name));
    });
}

void MindTuningWindow::onUnload(bool& keepLoaded) {
    zv::closeTypedNumberBox(maximumSecondsBox, maximumSeconds_);
    // The flag is passed on by reference, so the helper decides whether closing the window keeps
    // it loaded.
    zv::tuning::hideUnlessShuttingDown(this, keepLoaded);
}

namespace {
// A slider's value into its program-wide value and, while the engine is in use, to the engine.
void tuningValue(zv::Slider* s, std::string& target, void (zv::Engine::*setter)(const int16_t*)) {
    // The engine's setters take a pointer, hence the local copy, which lives until the call
    // returns. The narrowing loses nothing, since the widest slider here ends at 5000.
    int16_t value = static_cast<int16_t>(s->value());
    target = std::to_string(value);
    // With a null setter the value is only kept by the program. While the engine is not in use the
    // value waits in the program's state, which was filled just before.
    if (setter && zv::programState().engineInUse) (zv::engine().*setter)(&value);
}
}  // namespace

void MindTuningWindow::onMinimumRelevanceChanged() { tuningValue(minimumRelevanceSlider, zv::programState().minimumRelevance, &zv::Engine::ChangeMinimumRelevance); }
// The "Stay On Topic" slider works on the same-word value, which a profile holds in fields 3 and
// 12; "Related Topics" below works on the related-word value, field 10.
void MindTuningWindow::onStayOnTopicChanged() { tuningValue(stayOnTopicSlider, zv::programState().sameWordValue, &zv::Engine::ChangeSameWordValue); }
void MindTuningWindow::onRelatedTopicsChanged() { tuningValue(relatedTopicsSlider, zv::programState().relatedWordValue, &zv::Engine::ChangeRelatedWordValue); }
void MindTuningWindow::onMaximumRelevanceChanged() { tuningValue(maximumRelevanceSlider, zv::programState().maximumRelevance, &zv::Engine::ChangeMaximumRelevance); }
void MindTuningWindow::onIndependenceChanged() { tuningValue(independenceSlider, zv::programState().independence, &zv::Engine::SetIndependence); }
void MindTuningWindow::onScopeChanged() { tuningValue(scopeSlider, zv::programState().searchScope, &zv::Engine::ChangeScopeValue); }
// Index 4 is the place field 9 of a profile fills. The engine is given nothing here, as the null
// setter shows.
void MindTuningWindow::onRelVar9Changed() { tuningValue(relVar9Slider, zv::programState().keptTuningValues[4], nullptr); }

void MindTuningWindow::onWordWeightsToggled() {
    auto& v = zv::programState();
    // Stored before the engine is looked at, so a switch made while it is not in use is still
    // kept.
    v.wordWeightsOn = wordWeightsCheck->isChecked();
    if (!v.engineInUse) return;
    if (v.wordWeightsOn) zv::engine().WordWeightsEnable();
    else zv::engine().WordWeightsDisable();
}

void MindTuningWindow::onReturnImmediatelyToggled() { zv::programState().replyAsSoonAsReady = returnImmediatelyCheck->isChecked(); }

void MindTuningWindow::onMaximumSecondsChanged() {
    zv::programState().replyTimeLimitSeconds = static_cast<int16_t>(zv::typedNumberBoxChanged(maximumSecondsBox, maximumSeconds_));
}

void MindTuningWindow::onRecursionChosen(int16_t recursion) { zv::programState().recursionLevel = recursion; }

std::string MindTuningWindow::selectedProfile() const {
    // No chosen row gives an empty name, and the profile handlers test for that before they touch
    // a file.
    QListWidgetItem* item = zv::chosenItem(profileList);
    return item ? zv::fromQt(item->text()) : std::string();
}

// Takes a profile over in a fixed order: file text, program values, controls, engine, note. The
// later steps read the program's values rather than the file, so they must come after the fields.
// A failed step does not stop the next one, and values without a usable field simply stay as they
// were.
void MindTuningWindow::loadMindProfile(const std::string& name) {
    if (name.empty()) return;
    auto& v = zv::programState();
    // Until the greeting has run a failing step is skipped silently; afterwards it is reported.
    auto step = [&v](const std::function<void()>& statement) {
        // Each statement is guarded on its own, so one bad field costs that field and not the rest
        // of the load.
        if (v.startupDone) zv::guarded(kMindTuningWindowName, "loadMindProfile", statement);
        else zv::quietly(statement);
    };
    std::string text;
    // When this fails the text stays empty, so no field is found. The steps below then set the
    // controls and the engine to the values already in use.
    step([&] { text = readProfile(name); });
    std::optional<std::vector<std::string>> fields = zv::mindProfileFields(text, name);
    if (fields) {
        // Fields are numbered from 1 and the vector from 0, so field 10 is the text at index 9 and
        // goes to the related-word value. A short line has fewer fields, and the values beyond its
        // end are left alone.
        for (int field = 1; field <= static_cast<int>(fields->size()); ++field) {
            const std::string& raw = (*fields)[field - 1];
            if (std::string* target = fieldTarget(field)) {
                // The text is read as a number and written again, which drops the profile's
                // leading zero: "07" is kept as "7". A field that does not convert raises before
                // the assignment, so the old value survives.
                step([&] { *target = std::to_string(fieldNumber(raw)); });
            } else if (field == zv::kFieldWordWeights) {
                // "01" and "00" set the switch and other text leaves it as it is. The last field,
                // "Z1", matches neither branch and is passed over.
                if (auto flag = zv::mindProfileFlag(raw)) v.wordWeightsOn = *flag;
            }
        }
    }
    // From here on the controls are set, and their handlers may already pass values to the engine.
    // Independence has no step of its own further down, so its slider's handler is its way there.
    step([&] { maximumRelevanceSlider->setValue(number16(v.maximumRelevance)); });
    step([&] { minimumRelevanceSlider->setValue(number16(v.minimumRelevance)); });
    step([&] { relatedTopicsSlider->setValue(number16(v.relatedWordValue)); });
    step([&] { stayOnTopicSlider->setValue(number16(v.sameWordValue)); });
    step([&] { independenceSlider->setValue(number16(v.independence)); });
    step([&] { wordWeightsCheck->setChecked(v.wordWeightsOn); });
    // Told outright, because a control that already shows the loaded value need not report a
    // change, and the engine would then not hear of it.
    if (v.engineInUse) {
        step([&] {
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
        // By now the values are already in use; only the note is given up. The LOAD button does
        // not get this far with such a file, since chosenProfileText refuses it, so this serves
        // the other callers.
        if (note.found && !note.complete) ZV_RAISE(zv::kErrGeneral, "Invalid procedure call or argument");
        // shownNote turns the stored form into what the box shows, and saving goes the other way
        // through storedNote. A profile without a note leaves the box's text alone.
        if (note.complete) profileNoteBox->setPlainText(zv::tuning::shownNote(note.text));
    });
}

// The chosen profile's file text; a file that is gone or cannot be read as a profile is told in
// plain words and its row taken off (the file itself is left as it is).
std::optional<std::string> MindTuningWindow::chosenProfileText(const std::string& name) {
    std::string text;
    const std::string file = profileFile(name);
    // A name that is not a plain file name gets an empty path, which counts as a missing file
    // below without the disk being asked.
    const std::string path = zv::isSafeFileName(name) ? zv::dataPath(file) : std::string();
    std::string why;
    const zv::FileRead read = path.empty() ? zv::FileRead::Missing : zv::readStoredText(path, text, &why);
    std::string problem;
    if (read == zv::FileRead::Missing) {
        problem = zv::records::goneMessage("profile", name, "the Data folder");
    } else if (read == zv::FileRead::Unreadable) {
        problem = "The file " + zv::utf8ToCp1252(path) + " could not be read (" + why + "). The profile " + name +
                  " was taken off the list.";
    } else if (const std::string broken = zv::mindProfileProblem(text, name); !broken.empty()) {
        // The file could be read but its content is damaged, for example a note without its end
        // marker or "abc" where a number belongs. An empty answer from mindProfileProblem leaves
        // the problem empty too, and the text is returned.
        problem = "The profile " + name + " cannot be read: " + broken + ". It was taken off the list; its file " +
                  file + " is left as it is.";
    }
    if (problem.empty()) return text;
    zv::showMessage(problem);
    // The row is looked up by name once the message is closed, so a row number taken earlier is
    // not relied on.
    zv::takeRow(profileList, zv::rowNamed(profileList, name));
    return std::nullopt;
}

// Choosing a row only previews the note; the program's values and the engine change with LOAD. If
// the profile has no note, the box keeps the text it had.
void MindTuningWindow::onProfileChosen() {
    const std::string name = selectedProfile();
    if (name.empty()) return;
    const std::optional<std::string> text = chosenProfileText(name);
    if (!text) return;
    zv::MindNote note = zv::mindProfileNote(*text, name);
    if (note.complete) profileNoteBox->setPlainText(zv::tuning::shownNote(note.text));
}

void MindTuningWindow::onLoadProfileClicked() {
    const std::string name = selectedProfile();
    // The text is used only as a check here, as loadMindProfile reads the file itself. Checking
    // first means a profile with one bad number is refused whole instead of being taken over in
    // part.
    if (name.empty() || !chosenProfileText(name)) return;
    loadMindProfile(name);
}

// Replaces the profile's line and note inside its own file and keeps any other text found there.
// Every check comes before the write, so a refusal leaves the file untouched.
void MindTuningWindow::onSaveProfileClicked() {
    const std::string name = selectedProfile();
    if (name.empty()) return;
    if (zv::isDefaultMindProfile(name)) {
        zv::showMessage("Can't save over Default! Make a new one by clicking Save As.");
        return;
    }
    const std::optional<std::string> text = chosenProfileText(name);
    if (!text) return;
    // The name is not empty here, so this means the file has no profile line. With that settled, a
    // failure of withoutMindProfile below comes down to the note block, which is what its message
    // tells the user.
    if (!zv::mindProfileFields(*text, name)) return;
    const std::string file = profileFile(name);
    std::optional<std::string> rest = zv::withoutMindProfile(*text, name);
    if (!rest) {
        zv::showMessage("The profile " + name + " has no note in " + file + ", so it was not saved over. Save As keeps the values under a new name.");
        return;
    }
    if (!zv::storableOrTold(profileNoteBox->toPlainText(), "note")) return;
    const std::string note = zv::tuning::storedNote(profileNoteBox->toPlainText());
    // The check runs on the stored form, as that is what goes into the file. For the profile Calm,
    // a note holding "--CalmNoteEnd" would be read back only up to that point.
    if (const std::string problem = zv::mindNoteProblem(note, name); !problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    // The rebuilt profile goes after the remaining text. That text is either empty or ends with a
    // line break, so "Profile=" starts a line, which the readers require in order to find it.
    if (!zv::writeFileAtomic(profilePath(name), *rest + zv::buildMindProfile(name, zv::tuning::currentMindValues(), note))) {
        zv::showMessage(zv::fileNotWrittenMessage(profilePath(name)) + " It keeps what it held before.");
        return;
    }
    zv::showMessage("Your profile has been saved.");
}

void MindTuningWindow::onSaveProfileAsClicked() {
    SaveMindProfileWindow& save = saveMindProfileWindow();
    // Emptied before it is shown, so a name typed for an earlier save is not offered again.
    save.nameBox->clear();
    save.show();
}

void MindTuningWindow::onDeleteProfileClicked() {
    const std::string name = selectedProfile();
    if (zv::isDefaultMindProfile(name)) {
        zv::showMessage("Can't delete Defaults.");
        return;
    }
    if (name.empty()) return;
    const std::string path = profilePath(name);
    std::error_code ec;
    // Given an error code, exists answers false instead of throwing when the file cannot be
    // queried.
    const bool there = std::filesystem::exists(path, ec);
    if (there) {
        // A profile deleted is gone for good: the user says so first, as for an awareness profile.
        const zv::MessageResult answer =
            zv::showMessage("Delete the mind profile \"" + name + "\"? Its file " + profileFile(name) + " is removed for good.",
                            zv::MessageButtons::YesNo, "Delete Profile?");
        if (answer != zv::MessageResult::Yes) return;
        // Remove also answers false, but without an error, when the file vanished while the
        // question was open. That counts as deleted and the row goes; only a real error keeps it.
        if (!std::filesystem::remove(path, ec) && ec) {
            // The profile is still there, so its row stays.
            zv::showMessage("The file " + profileFile(name) + " could not be deleted, so the profile " + name + " stays.");
            return;
        }
    } else {
        zv::showMessage(zv::records::goneMessage("profile", name, "the Data folder"));
    }
    // The list then has no entry chosen, so a second DELETE takes nothing, and the neighbour that
    // becomes current does not put its note over the one shown.
    zv::takeRow(profileList, zv::chosenItem(profileList));
}

// The editors are reached through their accessor functions, so this window holds no pointer to
// them and need not look after their lifetime.
void MindTuningWindow::onRelatedWordsClicked() { relatedWordsWindow().show(); }
void MindTuningWindow::onWordPicturesClicked() { showWordPictureEditor(); }
void MindTuningWindow::onWordWeightsClicked() { wordWeightsWindow().show(); }
void MindTuningWindow::onTrivialWordsClicked() { trivialWordsWindow().show(); }
void MindTuningWindow::onDefaultRepliesClicked() { defaultRepliesWindow().show(); }
void MindTuningWindow::onRelationTypesClicked() { relationTypeWindow().show(); }
void MindTuningWindow::onAnalyzerClicked() { personalityAnalyzerWindow().show(); }
