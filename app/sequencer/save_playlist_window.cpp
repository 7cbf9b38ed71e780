#include "sequencer/save_playlist_window.h"

#include <QFont>
#include <QLabel>

#include "program/profile_records.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "sequencer/playlists.h"
#include "sequencer/sequencer_window.h"

namespace {
constexpr const char* kName = "SavePlaylistWindow";
namespace sq = zv::sequencer;
}  // namespace

SavePlaylistWindow& savePlaylistWindow() { return zv::form<SavePlaylistWindow>(); }

SavePlaylistWindow::SavePlaylistWindow() : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Save Profile");
    setFixedSize(3015 / 15, 1485 / 15);
    openCentred();
    auto* label = new QLabel("Name your playlist:", this);
    label->setGeometry(zv::layoutRect(525, 180, 2300, 390));
    playlistNameBox = new QLineEdit(this);
    playlistNameBox->setGeometry(zv::layoutRect(525, 660, 1995, 390));
    QFont bold = playlistNameBox->font();
    bold.setBold(true);
    playlistNameBox->setFont(bold);
    saveButton = zv::raisedButton(this, "Save", zv::layoutRect(1860, 1110, 1050, 285));
    saveButton->onClicked = zv::guardedSlot(kName, "onSaveClicked", [this] { onSaveClicked(); });
}

void SavePlaylistWindow::onSaveClicked() {
    const std::string name = zv::fromQt(playlistNameBox->text());
    const sq::SequencerState& s = sq::sequencerState();
    // An empty name could never be chosen in the list again.
    std::string problem = name.empty() ? "Please name the playlist." : sq::storeProblem(name, s);
    // A closed sequencer window is loaded first: its list then holds the playlists stored before.
    SequencerWindow& sequencer = sequencerWindow();
    if (problem.empty()) {
        const auto outcome = zv::records::append(zv::dataPath(sq::kPlaylistFile), sq::playlistBody(name, s));
        problem = zv::records::problemMessage(outcome, sq::kPlaylistFile);
    }
    if (!problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    sequencer.playlistList->addItem(zv::toQt(name));
    hide();
}
