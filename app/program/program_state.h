// The values every part of the program shares: what Settings.dat stores (the base class), the
// settings text as it was read at start, where the data folder is, and how far the program is
// through its start and its exit. Texts are Windows-1252 bytes.
#pragma once

#include <optional>
#include <string>

#include "program/settings_file.h"

namespace zv {

struct ProgramState : SettingsValues {
    // Settings.dat as read at start; the engine and the chat fonts take their keys from it.
    std::string settingsText;
    // Settings.dat was there at start but could not be read: it is never overwritten.
    bool settingsFileUnreadable = false;
    // Folders that could not be written at start (the data folder's Data and Personalities, the
    // room's 3DMedia\Data); said once then, so the saves into them stay silent.
    bool dataFolderUnwritable = false;
    bool personalitiesFolderUnwritable = false;
    bool roomDataFolderUnwritable = false;

    // The documents folder and the data folder in it, "<documents>/Zuva4Std/" (ending in "/"); the
    // room's folder is beside the data folder. A run whose data folder cannot be made works on a copy
    // in a folder of its own (standInFolder), and these name that copy.
    std::string documentsFolder;
    std::string dataFolder;
    // The user's own documents folder, where a file she saves by choice (the chat log) starts: the
    // documents folder above, except in a run on a copy, which is removed when the program ends.
    std::string usersDocumentsFolder;
    // The folder of that copy; empty in every other run.
    std::string standInFolder;

    // Replies are shown and not spoken (the Options window's switch; not saved).
    bool textOnly = false;

    // The chat boxes' fonts as they were last set (at start, by the Options window's font buttons),
    // kept here so the settings are saved without asking the boxes. Unset until then: a box
    // shows the default chat font (defaultChatFont).
    std::optional<FontSpec> characterFont;  // the character's reply boxes
    std::optional<FontSpec> userFont;       // the user's input boxes
    // The Options window's hidden multi-threading box; stored, never read back.
    bool multiThreadingTicked = false;

    bool startingUp = false;    // from the splash window until the start-up load is through
    bool startupLoaded = false;  // the start-up load is through: the run has settings and learning to keep
    bool startupDone = false;   // the greeting has been given
    bool shuttingDown = false;  // the exit has begun: windows let themselves be unloaded
};

ProgramState& programState();
// Back to the values at program start (tests).
void resetProgramStateForTests();

}  // namespace zv
