// Saving Settings.dat from the program's state alone: no window is read, and none is made.
#pragma once

namespace zv {

// Writes Settings.dat and then the engine's last replies, each under its own error report. A
// settings file that could not be read at start is kept as it is, and the save says so. A text
// this run has already written to the file is not written again (the exit saves three times).
void saveSettings();

// Forgets what this run has written (tests).
void resetSettingsStoreForTests();

}  // namespace zv
