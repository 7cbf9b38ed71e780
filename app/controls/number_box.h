// The one rule of every box whose number a button takes (Set, OK): the button reads the text the
// box holds when it is pressed. An empty box, a text that is no number and a number outside the
// box's range are refused in plain words that quote what was typed, and nothing is applied. Typing
// alone applies nothing, so a digit typed and erased never counts.
//
// A box no button reads (its number is in use as it is typed) follows the same rule with its
// window's close as the moment the user is done: see TypedNumberBox.
#pragma once

#include <QLineEdit>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// A box's text as the rules read and quote it: Windows-1252 text in which a letter the files have
// no place for, or a control character, is written by its code ("<U+03A9>") and a line break (CR
// LF, or a CR or an LF alone) as "<line break>", so a refusal shows what was typed, not "?".
std::string numberBoxText(const QString& typed);

// What a box takes: `what` names its value in messages ("grass amount"); a whole-number box refuses
// a fraction as it refuses any text that is no number it takes.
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

// A box whose number is in use while it is typed, with no button to read it. While the user's text
// is a number the rule takes, that number is in use; while it is not (emptied, half typed, no
// number) the number in use before the typing began is, so a digit typed and erased is never kept.
// When the window closes, a box that holds no such number is refused in plain words quoting what
// was typed, and shows the number in use again. A text the program puts in the box (a setting read
// at the start) is in use at once when the rule takes it; otherwise the number in use stays and the
// box shows it.
class TypedNumberBox {
public:
    TypedNumberBox(NumberBox rule, double inUse) : rule_(std::move(rule)), settled_(inUse) {}

    // The box's text changed, typed by the user or put there by the program: the number now in use,
    // and the text the box is to show instead when it must change.
    struct Change {
        double inUse = 0;
        std::optional<std::string> boxText;
    };
    Change changed(std::string_view text, bool typedByUser);
    // The window closes: the refusal to tell (empty when the box's number is taken), after which
    // the box shows settledText().
    std::string closing(std::string_view text);
    // The program shows the number in use in the box without a change being raised.
    void settle(double inUse) { settled_ = inUse; }
    // The number the box falls back to, and its text.
    double settled() const { return settled_; }
    std::string settledText() const;

private:
    NumberBox rule_;
    double settled_;
};
// The same over the box itself: a change read while the box is on show counts as typed.
double typedNumberBoxChanged(QLineEdit* box, TypedNumberBox& rule);
// Tells the user of a box the close does not take, in a notice that leaves the keyboard where it is
// (she may be typing in another window by then), and shows the number in use in it again.
void closeTypedNumberBox(QLineEdit* box, TypedNumberBox& rule);

}  // namespace zv
