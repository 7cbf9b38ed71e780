#include "personality/personality_chooser.h"

#include <QFont>
#include <QShowEvent>
#include <QSignalBlocker>
#include <filesystem>

#include "controls/save_as_window.h"
#include "controls/storable_text.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "zv/files.h"
#include "zv/text.h"
#include "zv/paths.h"

namespace {
constexpr const char* kPersonalityChooserName = "PersonalityChooser";

using zv::layoutRect;

// A personality's file, named by a name that must be a plain file name.
std::string personalityFile(const std::string& name, const char* extension) {
    if (!zv::isSafeFileName(name)) ZV_RAISE(zv::kErrFileNotFound, "Bad file name or number: " + name);
    return "Personalities\\" + name + extension;
}
}  // namespace

PersonalityChooser& personalityChooser() { return zv::form<PersonalityChooser>(); }

PersonalityChooser::PersonalityChooser() : zv::Form(kPersonalityChooserName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Choose Personality");
    setFixedSize(5325 / 15, 5070 / 15);
    personalityList = new QListWidget(this);
    personalityList->setGeometry(layoutRect(315, 645, 1875, 2340));
    personalityList->setFont(QFont("Arial", 12, QFont::Bold));
    noteBox = new QPlainTextEdit(this);
    noteBox->setGeometry(layoutRect(2385, 660, 2565, 2325));
    noteBox->setFont(QFont("Arial", 9, QFont::Bold));
    noteBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* loaded = new QLabel("Loaded:", this);
    loaded->setGeometry(layoutRect(2385, 210, 1380, 255));
    loaded->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    loadedPersonalityLabel = new QLabel(this);
    loadedPersonalityLabel->setGeometry(layoutRect(3795, 210, 1455, 255));
    loadedPersonalityLabel->setFrameShape(QFrame::Box);
    loadedPersonalityLabel->setFont(QFont("Arial", 8, QFont::Bold));
    auto* minutes = new QLabel("Autosave every (minutes):", this);
    minutes->setGeometry(layoutRect(315, 3240, 2880, 375));
    minutes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    autosaveMinutesBox = new QLineEdit(this);
    autosaveMinutesBox->setGeometry(layoutRect(3240, 3240, 480, 375));
    autosaveMinutesBox->setFont(QFont("Sans Serif", 12, QFont::Bold));
    loadPersonalityButton = zv::raisedButton(this, "Load Personality", layoutRect(960, 3840, 1710, 825));
    saveNoteButton = zv::raisedButton(this, "Save Note", layoutRect(2760, 3840, 1650, 810));
    autosaveTimer = new zv::Timer(this, kPersonalityChooserName, "onAutosaveTick", 60000, true);
    autosaveTimer->setTickHandler([this] { onAutosaveTick(); });

    zv::connectChoiceChanged(personalityList, this, zv::guardedSlot(kPersonalityChooserName, "onPersonalityChosen", [this] { onPersonalityChosen(); }));
    connect(noteBox, &QPlainTextEdit::textChanged, this, zv::guardedSlot(kPersonalityChooserName, "onNoteChanged", [this] { onNoteChanged(); }));
    connect(autosaveMinutesBox, &QLineEdit::textChanged, this, zv::guardedSlot(kPersonalityChooserName, "onAutosaveMinutesChanged", [this] { onAutosaveMinutesChanged(); }));
    loadPersonalityButton->onClicked = zv::guardedSlot(kPersonalityChooserName, "onLoadPersonalityClicked", [this] { onLoadPersonalityClicked(); });
    saveNoteButton->onClicked = zv::guardedSlot(kPersonalityChooserName, "onSaveNoteClicked", [this] { onSaveNoteClicked(); });
}

void PersonalityChooser::onLoad() {
    auto& v = zv::programState();
    zv::programEvents().userInterruptedChanged(true);
    zv::quietly([this] { listPersonalities(); });
    zv::quietly([this] { showLoadedPersonality(); });
    zv::quietly([&v, this] { autosaveMinutesBox->setText(QString::number(v.autosaveMinutes)); });
    autosaveMinutes_.settle(v.autosaveMinutes);
}

void PersonalityChooser::showLoadedPersonality() {
    const std::string& name = zv::programState().personalityName;
    loadedPersonalityLabel->setText(zv::toQt(name));
    showNoteOf(name);
}

void PersonalityChooser::showNoteOf(const std::string& name) {
    noteOwner_ = name;
    noteBox->clear();
    // A box that is empty already sends no change, and the note kept may be another personality's.
    zv::personalityTexts().note.clear();
    zv::loadPersonalityNote(name);
}

void PersonalityChooser::listPersonalities() {
    // The name chosen stays chosen, and its note, which the user may be editing, is not read again.
    const QListWidgetItem* chosen = zv::chosenItem(personalityList);
    const QString chosenName = chosen ? chosen->text() : QString();
    QSignalBlocker quiet(personalityList);
    personalityList->clear();
    for (const std::string& name : zv::records::namesOnce(zv::listedNames("Personalities", ".mem")))
        personalityList->addItem(zv::toQt(name));
    if (chosenName.isEmpty()) return;
    const QList<QListWidgetItem*> found = personalityList->findItems(chosenName, Qt::MatchExactly);
    if (!found.isEmpty()) personalityList->setCurrentItem(found.front());
}

// Loaded hidden at start-up for its autosave clock, the window lists the folder again each time it
// is shown, so a personality made or copied in since is offered.
void PersonalityChooser::showEvent(QShowEvent* event) {
    zv::Form::showEvent(event);
    zv::quietly([this] { listPersonalities(); });
}

void PersonalityChooser::onUnload(bool& keepLoaded) {
    (void)keepLoaded;
    zv::closeTypedNumberBox(autosaveMinutesBox, autosaveMinutes_);
    zv::programEvents().userInterruptedChanged(false);
}

void PersonalityChooser::onPersonalityChosen() {
    QListWidgetItem* item = zv::chosenItem(personalityList);
    if (!item) return;
    showNoteOf(zv::fromQt(item->text()));
}

void PersonalityChooser::onNoteChanged() {
    std::string& note = zv::personalityTexts().note;
    if (zv::refuseUnstorableLetter(noteBox, note, "note")) return;
    // The note file keeps its lines with CR LF, as every file of a personality.
    note = zv::fromQt(noteBox->toPlainText());
    zv::replaceExact(note, "\n", "\r\n");
}

void PersonalityChooser::onAutosaveMinutesChanged() {
    zv::programState().autosaveMinutes = static_cast<int32_t>(zv::typedNumberBoxChanged(autosaveMinutesBox, autosaveMinutes_));
}

void PersonalityChooser::onLoadPersonalityClicked() {
    auto& v = zv::programState();
    using zv::quietly;
    quietly([this] { autosaveTimer->setEnabled(false); });
    QListWidgetItem* item = zv::chosenItem(personalityList);
    if (!item) {
        quietly([] { zv::showMessage("Please choose a personality."); });
        quietly([this] { autosaveTimer->setEnabled(true); });
        return;
    }
    const std::string name = zv::fromQt(item->text());
    // A personality whose memory went from the folder since it was listed is told, and its row goes.
    std::error_code gone;
    if (!std::filesystem::exists(zv::dataPath(personalityFile(name, ".mem")), gone)) {
        quietly([&] { zv::showMessage(zv::records::goneMessage("personality", name, "the Personalities folder")); });
        zv::takeRow(personalityList, item);
        quietly([this] { autosaveTimer->setEnabled(true); });
        return;
    }
    if (zv::showMessage("Do you want to load " + name + "?", zv::MessageButtons::YesNo, "Load?") != zv::MessageResult::Yes) {
        quietly([this] { autosaveTimer->setEnabled(true); });
        return;
    }
    // The user may keep the personality in use when its save fails, and lose nothing.
    bool goOn = true;
    quietly([&] { goOn = zv::savePersonalityBeforeLoading(name); });
    if (!goOn) {
        quietly([this] { autosaveTimer->setEnabled(true); });
        return;
    }
    std::optional<std::string> memory;
    quietly([&] { memory = zv::readMemoryToLoad(name); });
    if (!memory) {
        quietly([this] { autosaveTimer->setEnabled(true); });
        return;
    }
    quietly([&] {
        v.personalityName = name;
        zv::usePersonalityMemory(*memory);
    });
    quietly([this] { showLoadedPersonality(); });
    quietly([&] {
        autosaveTimer->setEnabled(true);
        minutesSinceAutosave = 0;
    });
}

// The note goes to the personality whose note the box shows, which need not be the one in use: a
// note written for another would replace that one's and leave its own unmade.
void PersonalityChooser::onSaveNoteClicked() {
    const std::string name = noteOwner_;
    if (name.empty()) {
        zv::showMessage("Please choose a personality.");
        return;
    }
    // A personality whose files went from the folder since it was listed gets no note of its own.
    std::error_code gone;
    if (name != zv::programState().personalityName &&
        !std::filesystem::exists(zv::dataPath(personalityFile(name, ".mem")), gone)) {
        zv::showMessage(zv::records::goneMessage("personality", name, "the Personalities folder") + " The note was not saved.");
        for (QListWidgetItem* row : personalityList->findItems(zv::toQt(name), Qt::MatchExactly)) zv::takeRow(personalityList, row);
        return;
    }
    if (zv::showMessage("Do you want to save the note for " + name + " Personality?", zv::MessageButtons::YesNo,
                   "Save Note?") != zv::MessageResult::Yes)
        return;
    const std::string path = personalityFile(name, ".not");
    // Like every personality file, the note ends with a line end of its own.
    if (!zv::writeDataFile(path, zv::personalityTexts().note + "\r\n"))
        zv::showMessage(zv::fileNotWrittenMessage(zv::dataPath(path)) + " The note was not saved.");
}

void PersonalityChooser::onAutosaveTick() {
    ++minutesSinceAutosave;
    if (minutesSinceAutosave > zv::programState().autosaveMinutes) {
        minutesSinceAutosave = 0;
        zv::autosavePersonality();
    }
}
