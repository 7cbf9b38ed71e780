// The window layer's one conversion between program texts (Windows-1252 bytes) and Qt strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zv {

QString toQt(std::string_view cp1252Text);
std::string fromQt(const QString& text);

}  // namespace zv
