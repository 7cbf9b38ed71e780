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

std::string unstorableLetterProblem(const QString& typed) {
    const Unstorable found = firstUnstorable(
        std::u16string_view(reinterpret_cast<const char16_t*>(typed.utf16()), static_cast<std::size_t>(typed.size())));
    if (found.character == 0) return {};
    return "The name cannot hold the letter " + characterCode(found.character) + " (letter " +
           std::to_string(found.place + 1) +
           " of the name): the program's files keep only Western European letters. Please choose another name.";
}

}  // namespace zv
