/*
 * Turns the text of a number box into a number or a refusal sentence, and keeps the fallback
 * number of a box that is read while it is typed. readNumberBox holds the checks; takeNumberBox
 * adds a message box, and TypedNumberBox runs the same checks on a change and at the close. The
 * two functions that take a QLineEdit fetch its text through numberBoxText, ask the rule, and
 * write a replacement back with the box's signals blocked.
 */
#include "controls/number_box.h"

#include <QList>
#include <QSignalBlocker>
#include <cmath>

#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "zv/letters.h"
#include "zv/numbers.h"

namespace zv {

std::string numberBoxText(const QString& typed) {
    std::string text;
    // Works on whole code points, not UTF-16 units, so a character stored as a surrogate pair is
    // written as one code instead of two halves.
    const QList<uint> characters = typed.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const auto character = static_cast<char32_t>(characters[i]);
        // A line break reads as one, as every refusal quotes it: CR LF, or a CR or an LF alone.
        if (character == U'\r' || character == U'\n') {
            text += "<line break>";
            if (character == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n') ++i;
            continue;
        }
        const QString one = QString::fromUcs4(&character, 1);
        const std::u16string_view units(reinterpret_cast<const char16_t*>(one.utf16()), static_cast<std::size_t>(one.size()));
        if (character < 0x20 || firstUnstorable(units).character != 0) text += "<" + characterCode(character) + ">";
        else text += fromQt(one);
    }
    return text;
}

namespace {

// The whole format never turns to an exponent: twenty million prints as 20000000, where %.7g would
// give 2e+07.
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
    // A fraction in a box of whole numbers is refused, not rounded: the box would show one number
    // and the program keep another.
    if (box.whole && *number != std::trunc(*number))
        return {std::nullopt, "The " + box.what + " " + quoted + " is not a whole number. Nothing was changed: type " + range};
    // Written as a negated "inside" test, so a NaN, which fails both comparisons, is refused as
    // well.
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

std::string TypedNumberBox::settledText() const { return bound(settled_, rule_.whole); }

// Typing never moves settled_. With 50 settled, typing 7 puts 7 in use, and erasing it puts 50
// back in use while the box stays empty for the user to go on.
TypedNumberBox::Change TypedNumberBox::changed(std::string_view text, bool typedByUser) {
    const BoxNumber read = readNumberBox(text, rule_);
    if (read.number) {
        // A number the program put there is the one to come back to; one being typed is not yet.
        if (!typedByUser) settled_ = *read.number;
        return {*read.number, std::nullopt};
    }
    if (typedByUser) return {settled_, std::nullopt};
    return {settled_, settledText()};
}

std::string TypedNumberBox::closing(std::string_view text) {
    const BoxNumber read = readNumberBox(text, rule_);
    if (read.number) {
        settled_ = *read.number;
        return {};
    }
    return read.refusal + " It stays " + settledText() + ".";
}

double typedNumberBoxChanged(QLineEdit* box, TypedNumberBox& rule) {
    const TypedNumberBox::Change change = rule.changed(numberBoxText(box->text()), box->isVisible());
    if (change.boxText) {
        // Without the blocker, setText would raise textChanged from inside the handling of a
        // change.
        const QSignalBlocker quiet(box);
        box->setText(toQt(*change.boxText));
    }
    return change.inUse;
}

void closeTypedNumberBox(QLineEdit* box, TypedNumberBox& rule) {
    const std::string refusal = rule.closing(numberBoxText(box->text()));
    if (refusal.empty()) return;
    {
        const QSignalBlocker quiet(box);
        box->setText(toQt(rule.settledText()));
    }
    // The blocker's scope has ended, so the box's signals work again while the notice is shown.
    showNoticeAsWindowCloses(refusal, box);
}

}  // namespace zv
