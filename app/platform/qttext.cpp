/*
 * Converts text between Windows-1252 bytes and QString by way of UTF-16, passing explicit lengths
 * so neither direction here looks for a terminating zero.
 */
#include "platform/qttext.h"

#include "zv/cp1252.h"

namespace zv {

QString toQt(std::string_view cp1252Text) {
    std::u16string wide = cp1252ToUtf16(cp1252Text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string fromQt(const QString& text) {
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

}  // namespace zv
