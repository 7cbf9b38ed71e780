// The rule every typed box of the program keeps: a key counts only when it was pressed in the box
// and released there. Enter that chooses a menu item or closes a message box is pressed in that
// window, and its release, which then lands in a typed box, is no line of the user's.
#pragma once

#include <QEvent>
#include <optional>
#include <set>

namespace zv {

// Enter, either key, comes out as this code, the one the key-up steps test.
inline constexpr int kTypedEnterKey = 13;

class KeysPressedHere {
public:
    // Feed it every event the box gets. Returns the released key (its Qt key, Enter as
    // kTypedEnterKey) when `event` is the release of a key whose press came to this box, nothing
    // otherwise. Repeats of a held key are
    // not releases; leaving the box forgets the keys held, whose releases then land elsewhere.
    std::optional<int> releasedHere(const QEvent& event);

private:
    std::set<int> pressed_;
};

}  // namespace zv
