// The Awareness Sequencer window ("Awareness Sequencer"): the twenty playlist rows (an awareness
// profile, a turn count and a scene each), the On/Off switch, Loop or End, clearing every row, the
// lists of profiles, scenes and saved playlists, the pick buttons that copy a list's choice into a
// row, and the playlist commands. The rows and the sequencer's state are the sequencer's
// (sequencer.h); the window shows them and every change of a cell also changes its row.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <array>

#include "platform/form.h"
#include "platform/picture_area.h"
#include "sequencer/sequencer.h"

class SequencerWindow : public zv::Form {
    Q_OBJECT
public:
    SequencerWindow();
    static constexpr int kRows = zv::sequencer::kRowCount;
    QCheckBox* onOffCheck;
    QRadioButton* loopOption;
    QRadioButton* endOption;
    zv::PictureArea* clearButton;
    QListWidget* profileList;
    QListWidget* sceneList;
    QListWidget* playlistList;
    // Row r (0 = the top row).
    std::array<zv::PictureArea*, kRows> profilePickButtons;
    std::array<QLineEdit*, kRows> profileCells;  // filled by picking only
    std::array<QLineEdit*, kRows> turnCells;
    std::array<QLineEdit*, kRows> sceneCells;    // filled by picking only
    std::array<zv::PictureArea*, kRows> scenePickButtons;
    zv::PictureArea* loadButton;
    zv::PictureArea* saveOverButton;
    zv::PictureArea* saveAsButton;
    zv::PictureArea* deleteButton;

    void onOnOffToggled();
    void onLoopChosen();
    void onEndChosen();
    void onClearClicked();
    void onProfileCellClicked(int row);
    void onTurnCellClicked(int row);
    void onSceneCellClicked(int row);
    void onTurnCellChanged(int row);
    void onProfilePicked(int row);
    void onScenePicked(int row);
    void onLoadPlaylistClicked();
    void onSaveOverPlaylistClicked();
    void onSaveAsPlaylistClicked();
    void onDeletePlaylistClicked();
    // The profile list read again from the profile file (a profile saved or deleted elsewhere), the
    // entry chosen kept while it is there, and the rows' marks set again.
    void listProfilesAfresh();

    // Why a turn cell's text is no count the row can take (the first such row's), quoting it; "" when
    // every cell holds a count or nothing. SAVE, SAVE AS and the switch-on stop on it, so nothing
    // the user did not type is stored or played.
    std::string untakenTurnCount() const;

protected:
    void onLoad() override;
    // A turn cell left holding no count is told, quoting it, and shows the row's count again.
    void onUnload(bool& keepLoaded) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string chosenPlaylist() const;
    // A profile cell whose profile the list does not offer shows so (red, with a tip saying why).
    void markMissingProfiles();
    // Tells that the named row's playlist is gone from the file and takes the row off.
    void takeGoneRow(const std::string& name);
    // Puts a text into a turn cell as the program's own: the row takes it as it is.
    void putTurnCell(int row, const std::string& text);

    // Each row's count before the user began typing in its cell (as the window opened or a
    // playlist loaded, or emptied by a click): in use while the cell holds a text that is no count.
    std::array<std::string, kRows> settledTurns_;
    bool puttingCells_ = false;
};

SequencerWindow& sequencerWindow();
