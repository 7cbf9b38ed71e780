// What the engine tuning windows share: their captions, the close that only hides, and the tuning
// values as a mind profile stores them. Used by the tuning windows' own files only.
#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>

#include "personality/mind_profiles.h"

namespace zv::tuning {

// Captions drawn beside their controls.
QLabel* caption(QWidget* parent, const QString& text, QRect place, bool bold = false);

// Closing the window only hides it, except while the program shuts down.
void hideUnlessShuttingDown(QWidget* window, bool& keepLoaded);

// A stored tuning value as a 16-bit whole number; anything else counts as 0.
int16_t number16(const std::string& value);

// The program's tuning values as a profile stores them.
MindValues currentMindValues();

// A mind profile's note as the note box shows it and as the file keeps it: the file's lines end in
// CR LF, the box's in a line feed.
std::string storedNote(const QString& shown);
QString shownNote(const std::string& stored);

}  // namespace zv::tuning
