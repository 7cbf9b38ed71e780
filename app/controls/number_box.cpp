#include "controls/number_box.h"

#include <QList>
#include <cmath>

#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "zv/letters.h"
#include "zv/numbers.h"

namespace zv {

std::string numberBoxText(const QString& typed) {
    std::string text;
    for (const char32_t character : typed.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        const std::u16string_view units(reinterpret_cast<const char16_t*>(one.utf16()), static_cast<std::size_t>(one.size()));
        if (character < 0x20 || firstUnstorable(units).character != 0) text += "<" + characterCode(character) + ">";
        else text += fromQt(one);
    }
    return text;
}

namespace {

std::string bound(double value, bool whole) {
    return whole ? formatText("%.0f", value) : formatText("%.7g", value);
}

}  // namespace

BoxNumber readNumberBox(std::string_view text, const NumberBox& box) {
    const std::string range = std::string(box.whole ? "a whole number" : "a number") + " from " +
                              bound(box.lowest, box.whole) + " to " + bound(box.highest, box.whole) + ".";
    const std::string quoted = "\"" + std::string(text) + "\"";
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return {std::nullopt, "The " + box.what + " box is empty. Nothing was changed: type " + range};
    std::optional<double> number = wholeTextNumber(text);
    if (!number) return {std::nullopt, "The " + box.what + " " + quoted + " is not a number. Nothing was changed: type " + range};
    if (box.whole) number = std::nearbyint(*number);  // the default rounding takes halves to the even neighbour
    if (!(*number >= box.lowest && *number <= box.highest))
        return {std::nullopt, "The " + box.what + " " + quoted + " is out of range. Nothing was changed: type " + range};
    if (*number == 0) number = 0.0;  // "-0" is 0
    return {number, {}};
}

std::optional<double> takeNumberBox(std::string_view text, const NumberBox& box) {
    BoxNumber read = readNumberBox(text, box);
    if (!read.number) showMessage(read.refusal);
    return read.number;
}

}  // namespace zv
