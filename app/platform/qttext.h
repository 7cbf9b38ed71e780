// The window layer's one conversion between program texts (Windows-1252 bytes) and Qt strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zv {

QString toQt(std::string_view cp1252Text);
std::string fromQt(const QString& text);

// Why a name typed in a window cannot be stored, for the user, naming the first letter that the
// program's files (Windows-1252) have no place for: fromQt would keep it as "?". "" when every
// letter fits.
std::string unstorableLetterProblem(const QString& typed);

}  // namespace zv
