/*
 * Shows the sequencer's rows beside the lists they are filled from, and edits the one shared
 * SequencerState directly: a pick, a click, a typed count or a loaded playlist changes it at once,
 * and it outlives the window. Turn cells need more care, since they may hold text that is no
 * count: settledTurns_ keeps the text from before the typing for the row to fall back on, and
 * switching on, saving and closing check the cells first. Texts the program puts there go through
 * putTurnCell, so they are not taken for typing. When a row's profile or the profile list changes,
 * markMissingProfiles colours the cells anew.
 */
#include "sequencer/sequencer_window.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QSignalBlocker>
#include <algorithm>

#include "awareness/awareness_profiles.h"
#include "controls/save_as_window.h"
#include "program/profile_records.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "controls/number_box.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "sequencer/playlists.h"
#include "sequencer/save_playlist_window.h"
#include "zv/files.h"

namespace {
constexpr const char* kSequencerWindowName = "SequencerWindow";
namespace sq = zv::sequencer;
using zv::layoutRect;

// The steps between rows vary from 300 to 330, so the tops are listed instead of being worked out
// from one row height.
constexpr int kRowTops[SequencerWindow::kRows] = {990,  1320, 1635, 1950, 2280, 2610, 2925, 3240, 3555, 3885,
                                                  4200, 4515, 4815, 5145, 5460, 5775, 6090, 6420, 6735, 7050};

void caption(QWidget* parent, const char* text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
}

// A cell that is not typed into is read-only: its text comes from a pick button, a loaded playlist
// or the stored state.
QLineEdit* cell(QWidget* parent, int left, int top, int width, bool typed) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(layoutRect(left, top - 15, width, 315));
    box->setReadOnly(!typed);
    return box;
}

std::string playlistFile() { return zv::dataPath(sq::kPlaylistFile); }

// An outcome with an empty problem message shows nothing, so callers can pass on a success as well
// as a failure.
void tell(zv::records::FileOutcome outcome) {
    const std::string problem = zv::records::problemMessage(outcome, playlistFile());
    if (!problem.empty()) zv::showMessage(problem);
}

std::string chosenText(const QListWidget* list) {
    const QListWidgetItem* item = zv::chosenItem(list);
    return item ? zv::fromQt(item->text()) : std::string();
}

// r counts from 0 here, as the cell arrays do, unlike SequencerState::rowAt and the messages,
// which count from 1.
sq::Row& row(int r) { return sq::sequencerState().rows[static_cast<std::size_t>(r)]; }
}  // namespace

SequencerWindow& sequencerWindow() { return zv::form<SequencerWindow>(); }

SequencerWindow::SequencerWindow() : zv::Form(kSequencerWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Awareness Sequencer");
    setFixedSize(9870 / 15, 7800 / 15);
    openCentred();
    onOffCheck = new QCheckBox("On/Off", this);
    onOffCheck->setGeometry(layoutRect(270, 255, 1500, 300));
    loopOption = new QRadioButton("Loop", this);
    loopOption->setGeometry(layoutRect(4110, 255, 800, 300));
    endOption = new QRadioButton("End", this);
    endOption->setGeometry(layoutRect(4950, 255, 800, 300));
    clearButton = zv::raisedButton(this, "Clear", layoutRect(6390, 255, 1110, 300));

    caption(this, "Profiles", layoutRect(90, 690, 1215, 270));
    caption(this, "Profile", layoutRect(1845, 690, 1245, 270));
    caption(this, "Turns", layoutRect(3330, 690, 560, 270));
    caption(this, "Scene", layoutRect(3900, 690, 1590, 270));
    caption(this, "Scenes", layoutRect(6015, 690, 1410, 270));
    caption(this, "Playlists", layoutRect(7830, 690, 1440, 270));
    profileList = new QListWidget(this);
    profileList->setGeometry(layoutRect(90, 990, 1215, 6300));
    sceneList = new QListWidget(this);
    sceneList->setGeometry(layoutRect(6015, 975, 1410, 6300));
    playlistList = new QListWidget(this);
    playlistList->setGeometry(layoutRect(7830, 975, 1440, 2400));

    for (int r = 0; r < kRows; ++r) {
        const int top = kRowTops[r];
        profilePickButtons[r] = zv::raisedButton(this, ">", layoutRect(1350, top, 450, 285));
        profileCells[r] = cell(this, 1845, top, 1245, false);
        // Turn counts are short; the scene cell takes the room to show a scene's whole name.
        turnCells[r] = cell(this, 3465, top, 405, true);
        sceneCells[r] = cell(this, 3900, top, 1590, false);
        scenePickButtons[r] = zv::raisedButton(this, "<", layoutRect(5520, top, 450, 285));
        // The cells have no click signal of their own; the filter sees the mouse press and empties
        // the cell.
        for (QLineEdit* box : {profileCells[r], turnCells[r], sceneCells[r]}) box->installEventFilter(this);
        profilePickButtons[r]->onClicked =
            zv::guardedSlot(kSequencerWindowName, "onProfilePicked", [this, r] { onProfilePicked(r); });
        scenePickButtons[r]->onClicked = zv::guardedSlot(kSequencerWindowName, "onScenePicked", [this, r] { onScenePicked(r); });
        connect(turnCells[r], &QLineEdit::textChanged, this,
                zv::guardedSlot(kSequencerWindowName, "onTurnCellChanged", [this, r] { onTurnCellChanged(r); }));
    }
    loadButton = zv::raisedButton(this, "LOAD", layoutRect(8220, 3555, 1110, 300));
    saveOverButton = zv::raisedButton(this, "SAVE", layoutRect(8205, 3900, 1110, 300));
    saveAsButton = zv::raisedButton(this, "SAVE AS", layoutRect(8205, 4260, 1110, 300));
    deleteButton = zv::raisedButton(this, "DELETE", layoutRect(8220, 4605, 1110, 300));

    connect(onOffCheck, &QCheckBox::toggled, this, zv::guardedSlot(kSequencerWindowName, "onOnOffToggled", [this] { onOnOffToggled(); }));
    // A change of choice makes both radio buttons emit toggled, one going off and one going on.
    // Acting on the one going on sets the loop choice once.
    connect(loopOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on) zv::guarded(kSequencerWindowName, "onLoopChosen", [this] { onLoopChosen(); });
    });
    connect(endOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on) zv::guarded(kSequencerWindowName, "onEndChosen", [this] { onEndChosen(); });
    });
    const auto click = [this](zv::PictureArea* button, const char* handler, void (SequencerWindow::*fn)()) {
        button->onClicked = zv::guardedSlot(kSequencerWindowName, handler, [this, fn] { (this->*fn)(); });
    };
    click(clearButton, "onClearClicked", &SequencerWindow::onClearClicked);
    click(loadButton, "onLoadPlaylistClicked", &SequencerWindow::onLoadPlaylistClicked);
    click(saveOverButton, "onSaveOverPlaylistClicked", &SequencerWindow::onSaveOverPlaylistClicked);
    click(saveAsButton, "onSaveAsPlaylistClicked", &SequencerWindow::onSaveAsPlaylistClicked);
    click(deleteButton, "onDeletePlaylistClicked", &SequencerWindow::onDeletePlaylistClicked);
}

void SequencerWindow::onLoad() {
    zv::quietly([&] { listProfilesAfresh(); });
    zv::quietly([&] {
        for (const std::string& name : zv::listedNames("Scenes", ".scn")) sceneList->addItem(zv::toQt(name));
    });
    zv::quietly([&] {
        const std::optional<std::string> read = zv::records::readFile(playlistFile());
        if (!read)
            zv::tellUnreadFileOnce(playlistFile(), "The playlists file",
                                   "The list shows none of its playlists. The file is kept as it is.");
        const std::string text = read.value_or("");
        for (const std::string& name : zv::records::namesOnce(zv::records::listedNames(text)))
            playlistList->addItem(zv::toQt(name));
    });
    for (int r = 0; r < kRows; ++r) {
        zv::quietly([&] {
            profileCells[r]->setText(zv::toQt(row(r).profile));
            // This also sets the settled count, so a refused text typed later falls back to the
            // count the window opened with.
            putTurnCell(r, row(r).turns);
            sceneCells[r]->setText(zv::toQt(row(r).scene));
        });
    }
    const sq::SequencerState& s = sq::sequencerState();
    onOffCheck->setChecked(s.on);  // the window is not shown yet: this switches nothing
    (s.loop ? loopOption : endOption)->setChecked(true);
    markMissingProfiles();
}

// Settles the turn cells before the window goes, because the state stays in use without it. With a
// settled count of 5 and the text 5x, the cell and the row go back to 5 and the user is told so.
// All refused cells are put back, but only the first refusal is told, so closing brings up one
// notice at most. keepLoaded is left as it came: a refused text does not hold the window open.
void SequencerWindow::onUnload(bool& keepLoaded) {
    (void)keepLoaded;
    std::string told;
    for (int r = 0; r < kRows; ++r) {
        const sq::TurnCellEntry entry = sq::turnCellEntry(r + 1, zv::numberBoxText(turnCells[r]->text()));
        if (entry.count) {
            // The row already has this count from the typing; here it becomes the one to fall back
            // on.
            settledTurns_[static_cast<std::size_t>(r)] = *entry.count;
            continue;
        }
        const std::string& kept = settledTurns_[static_cast<std::size_t>(r)];
        if (told.empty())
            told = entry.refusal + (kept.empty() ? " The row keeps no count." : " The row keeps the count " + kept + ".");
        putTurnCell(r, kept);
    }
    if (!told.empty()) zv::showNoticeAsWindowCloses(told, this);
}

// Gives the refusal of the first turn cell, from the top, whose text is no count, or an empty
// string when all can be used. Callers must ask before they store or play the rows, because the
// row itself holds the settled count meanwhile and would not show that the cell says something
// else.
std::string SequencerWindow::untakenTurnCount() const {
    for (int r = 0; r < kRows; ++r) {
        const sq::TurnCellEntry entry = sq::turnCellEntry(r + 1, zv::numberBoxText(turnCells[r]->text()));
        if (!entry.count) return entry.refusal;
    }
    return {};
}

void SequencerWindow::putTurnCell(int r, const std::string& text) {
    // setText emits textChanged before it returns, which runs onTurnCellChanged; the flag makes
    // that call leave the row alone. The row and its settled count are then set to the text as
    // given, without the turn cell's rule, so an odd count from a stored playlist stays visible in
    // the cell and is refused when the rows are saved or played.
    puttingCells_ = true;
    turnCells[r]->setText(zv::toQt(text));
    puttingCells_ = false;
    row(r).turns = text;
    settledTurns_[static_cast<std::size_t>(r)] = text;
}

void SequencerWindow::listProfilesAfresh() {
    // The choice is remembered by name, since clearing the list deletes its items. A profile that
    // has gone from the file leaves nothing chosen.
    const std::string chosen = chosenText(profileList);
    const std::string text = zv::records::readFile(zv::dataPath(zv::awareness::kProfileFile)).value_or("");
    {
        // Without the blocker the list would signal selection changes for the half-filled list.
        const QSignalBlocker quiet(profileList);
        profileList->clear();
        for (const std::string& name : zv::awareness::profileNames(text)) profileList->addItem(zv::toQt(name));
        if (QListWidgetItem* again = chosen.empty() ? nullptr : zv::rowNamed(profileList, chosen)) again->setSelected(true);
    }
    // Which rows count as missing depends on the names just listed, so the marks must follow the
    // refill.
    markMissingProfiles();
}

void SequencerWindow::markMissingProfiles() {
    const std::vector<std::string> offered = zv::rowNames(profileList);
    const std::vector<int> missing = sq::rowsWithoutProfile(sq::sequencerState(), offered);
    for (int r = 0; r < kRows; ++r) {
        QLineEdit* box = profileCells[r];
        // The missing rows are numbered from 1 and the cells from 0: row number 3 marks cell 2.
        const bool gone = std::find(missing.begin(), missing.end(), r + 1) != missing.end();
        QPalette palette = box->palette();
        // The colour is set in both cases, so a row whose profile is back, or whose cell was
        // emptied, loses its red again. The normal colour comes from the window's palette, as the
        // cell's own may still be red.
        palette.setColor(QPalette::Text, gone ? QColor(Qt::red) : this->palette().color(QPalette::Text));
        box->setPalette(palette);
        box->setToolTip(gone ? zv::toQt("There is no awareness profile \"" + row(r).profile +
                                        "\" any more: this row goes on with the awareness as it is.")
                             : QString());
    }
}

bool SequencerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int r = 0; r < kRows; ++r) {
            if (watched == profileCells[r]) zv::guarded(kSequencerWindowName, "onProfileCellClicked", [&] { onProfileCellClicked(r); });
            else if (watched == turnCells[r]) zv::guarded(kSequencerWindowName, "onTurnCellClicked", [&] { onTurnCellClicked(r); });
            else if (watched == sceneCells[r]) zv::guarded(kSequencerWindowName, "onSceneCellClicked", [&] { onSceneCellClicked(r); });
        }
    }
    // The press is not swallowed here: the form's own filter decides whether the cell still
    // receives it after being emptied.
    return zv::Form::eventFilter(watched, event);
}

void SequencerWindow::onOnOffToggled() {
    // Ticking the box while the window loads only shows the state; going on would start a running
    // playlist again at row 1.
    if (!isVisible()) return;
    sq::SequencerState& s = sq::sequencerState();
    if (!onOffCheck->isChecked()) {
        sq::switchOff(s);
        return;
    }
    // While a cell reads 5x its row still holds the settled count, so switchOn would accept it and
    // play a count the user does not see.
    if (const std::string untaken = untakenTurnCount(); !untaken.empty()) {
        zv::showMessage(untaken);
        // Taking the tick away emits toggled again and runs this method a second time, which takes
        // the switch-off branch. The box and the state thus both end up off.
        onOffCheck->setChecked(false);
        return;
    }
    // A value here is the reason for a refusal; nullopt means the playlist has started and row 1's
    // profile has been applied.
    if (const auto refusal = sq::switchOn(s, sq::programSequencerServices())) {
        zv::showMessage(*refusal);
        onOffCheck->setChecked(false);
    }
}

void SequencerWindow::onLoopChosen() { sq::sequencerState().loop = true; }
void SequencerWindow::onEndChosen() { sq::sequencerState().loop = false; }

void SequencerWindow::onClearClicked() {
    for (auto* cells : {&profileCells, &sceneCells})
        for (QLineEdit* box : *cells) box->clear();
    for (int r = 0; r < kRows; ++r) putTurnCell(r, "");
    // The on switch, the row number and the running row's copied count stay. A playlist in
    // progress therefore finishes that count and then meets empty rows.
    sq::clearRows(sq::sequencerState());
    markMissingProfiles();
}

void SequencerWindow::onProfileCellClicked(int r) {
    profileCells[r]->clear();
    row(r).profile.clear();
    // An emptied row names no profile, so a red mark on it has to go.
    markMissingProfiles();
}

// Emptying the cell also empties the settled count: after a click on a cell with 5, typing x
// leaves the row with no count, not with 5.
void SequencerWindow::onTurnCellClicked(int r) { putTurnCell(r, ""); }

void SequencerWindow::onSceneCellClicked(int r) {
    sceneCells[r]->clear();
    row(r).scene.clear();
}

void SequencerWindow::onTurnCellChanged(int r) {
    // The program's own texts (the window's load, a playlist) are put by putTurnCell; a change made
    // while the window is not shown is the program's too.
    if (puttingCells_ || !isVisible()) return;
    // The cell keeps what was typed: a count is in use at once; while the text is no count (half
    // typed, letters, out of range) the count of before the typing is, so a digit typed on the way
    // to a refused text never counts. The text is refused where it would be stored or played.
    const sq::TurnCellEntry entry = sq::turnCellEntry(r + 1, zv::numberBoxText(turnCells[r]->text()));
    // With a settled count of 5, typing 12 gives the row 12, and going on to 12x gives it 5 again,
    // not 12. An emptied cell is an accepted count and does not fall back. settledTurns_ is left
    // alone here, so it still holds the text from before the typing.
    row(r).turns = entry.count.value_or(settledTurns_[static_cast<std::size_t>(r)]);
}

void SequencerWindow::onProfilePicked(int r) {
    const std::string name = chosenText(profileList);
    // With nothing chosen in the list the row keeps its profile; emptying it is done by clicking
    // the cell.
    if (name.empty()) return;
    profileCells[r]->setText(zv::toQt(name));
    row(r).profile = name;
    markMissingProfiles();
}

void SequencerWindow::onScenePicked(int r) {
    const std::string name = chosenText(sceneList);
    if (name.empty()) return;
    sceneCells[r]->setText(zv::toQt(name));
    row(r).scene = name;
}

std::string SequencerWindow::chosenPlaylist() const { return chosenText(playlistList); }

void SequencerWindow::onLoadPlaylistClicked() {
    const std::string name = chosenPlaylist();
    if (name.empty()) return;
    const std::optional<std::string> text = zv::records::readFile(playlistFile());
    // Both ways out, here and for a playlist that is no longer in the file, come before the first
    // cell is changed, so a failed load leaves the rows as they were.
    if (!text) return tell(zv::records::FileOutcome::Unreadable);
    const auto fields = sq::readPlaylist(*text, name);
    if (!fields) return takeGoneRow(name);
    for (int r = 0; r < kRows; ++r) {
        profileCells[r]->setText(zv::toQt((*fields)[r]));
        // The value is read back from the cell, so the state holds exactly what the window shows.
        row(r).profile = zv::fromQt(profileCells[r]->text());
    }
    // Row 1 takes fields 0, 20 and 40. The counts go through putTurnCell, or the change handler
    // would treat them as typed.
    for (int r = 0; r < kRows; ++r) putTurnCell(r, (*fields)[kRows + r]);
    for (int r = 0; r < kRows; ++r) {
        sceneCells[r]->setText(zv::toQt((*fields)[2 * kRows + r]));
        row(r).scene = zv::fromQt(sceneCells[r]->text());
    }
    // The test asks whether there is a choice, not which one: a stored End gives false and is
    // still applied, while nullopt leaves the present choice.
    if (const std::optional<bool> loop = sq::loopChoice((*fields)[3 * kRows])) {
        (*loop ? loopOption : endOption)->setChecked(true);
        // A button that was already chosen emits no signal, so the state is set here as well and
        // does not depend on the handlers.
        sq::sequencerState().loop = *loop;
    }
    // A playlist kept while a profile it names was still there says which rows lost theirs.
    listProfilesAfresh();
    // This has to follow the refill of the profile list, so that the rows are compared with the
    // profiles stored now. The playlist stays loaded whatever the message says.
    const std::string missing = sq::missingProfilesMessage(
        name, sq::sequencerState(), sq::rowsWithoutProfile(sq::sequencerState(), zv::rowNames(profileList)));
    if (!missing.empty()) zv::showMessage(missing);
}

void SequencerWindow::onSaveOverPlaylistClicked() {
    const std::string name = chosenPlaylist();
    // The cells matter only when a playlist is chosen; without one, the user hears about the
    // choice and not about a cell.
    if (const std::string untaken = untakenTurnCount(); !name.empty() && !untaken.empty()) {
        zv::showMessage(untaken);
        return;
    }
    if (!name.empty()) {
        // A comma inside a profile or scene name would shift the fields after it, so the rows are
        // checked before the record is built.
        const std::string problem = sq::storeProblem(name, sq::sequencerState());
        if (!problem.empty()) {
            zv::showMessage(problem);
            return;
        }
        // A record that went from the file since it was listed is stored anew, so nothing is lost.
        return tell(zv::records::store(playlistFile(), name, sq::playlistBody(name, sq::sequencerState())));
    }
    // Reached with no playlist chosen: saveOver gets no name, and the outcome it gives for that is
    // what the user is told.
    tell(zv::records::saveOver(playlistFile(), std::nullopt, {}));
}

void SequencerWindow::onSaveAsPlaylistClicked() {
    // Refusing here spares the user from naming a playlist that cannot be stored. The save window
    // asks again, since the cells can change while it is open.
    if (const std::string untaken = untakenTurnCount(); !untaken.empty()) {
        zv::showMessage(untaken);
        return;
    }
    SavePlaylistWindow& dialog = savePlaylistWindow();
    dialog.show();
    dialog.raise();
}

void SequencerWindow::onDeletePlaylistClicked() {
    QListWidgetItem* item = zv::chosenItem(playlistList);
    const std::string name = item ? zv::fromQt(item->text()) : std::string();
    if (name.empty()) return;
    const zv::records::RowRemoval removal = zv::records::removeRow(playlistFile(), name);
    // This outcome is handled before tell, as takeGoneRow brings its own message and takes the row
    // out itself.
    if (removal.outcome == zv::records::FileOutcome::NotFound) return takeGoneRow(name);
    tell(removal.outcome);
    // Whether the row goes is decided by removeRow and not by the message, so the list keeps a
    // playlist whose record could not be removed.
    if (removal.rowGoes) zv::takeRow(playlistList, item);
}

// Shared by LOAD and DELETE for a playlist that is listed but no longer in the file. The row is
// looked up by name, so callers need not hold its item.
void SequencerWindow::takeGoneRow(const std::string& name) {
    zv::showMessage(zv::records::goneMessage("playlist", name, sq::kPlaylistFile));
    zv::takeRow(playlistList, zv::rowNamed(playlistList, name));
}
