// The one rule of every box whose number a button takes (Set, OK): the button reads the text the
// box holds when it is pressed. An empty box, a text that is no number and a number outside the
// box's range are refused in plain words that quote what was typed, and nothing is applied. Typing
// alone applies nothing, so a digit typed and erased never counts.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// A box's text as the rules read and quote it: Windows-1252 text in which a letter the files have
// no place for, or a control character, is written by its code ("<U+03A9>"), so a refusal shows
// what was typed, not "?".
std::string numberBoxText(const QString& typed);

// What a box takes: `what` names its value in messages ("grass amount"); a whole-number box takes
// a fraction to the nearest whole number, halves to the even one.
struct NumberBox {
    std::string what;
    bool whole = true;
    double lowest = 0;
    double highest = 0;
};

// The number the box's text stands for, or, when there is none, why, for the user.
struct BoxNumber {
    std::optional<double> number;
    std::string refusal;
};
BoxNumber readNumberBox(std::string_view text, const NumberBox& box);
// The same, telling the user why a text is refused: nothing then.
std::optional<double> takeNumberBox(std::string_view text, const NumberBox& box);

}  // namespace zv
