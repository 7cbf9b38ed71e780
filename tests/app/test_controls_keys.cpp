// The typed boxes' rule: a key counts only when the box took both its press and its release.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <optional>
#include <string>
#include <vector>

#include "controls/keys_pressed_here.h"

namespace {

// One event the box gets: a press or release of `key` (a repeat when `repeat`), or the box losing
// the keyboard.
struct Step {
    enum Kind { Press, Release, FocusOut } kind;
    int key = 0;
    bool repeat = false;
};

std::vector<std::optional<int>> feed(const std::vector<Step>& steps) {
    zv::KeysPressedHere keys;
    std::vector<std::optional<int>> out;
    for (const Step& s : steps) {
        if (s.kind == Step::FocusOut) {
            QFocusEvent event(QEvent::FocusOut);
            out.push_back(keys.releasedHere(event));
            continue;
        }
        QKeyEvent event(s.kind == Step::Press ? QEvent::KeyPress : QEvent::KeyRelease, s.key, Qt::NoModifier,
                        QString(), s.repeat);
        out.push_back(keys.releasedHere(event));
    }
    return out;
}

TEST(KeysPressedHere, OnlyAKeyPressedAndReleasedInTheBoxCounts) {
    using S = Step;
    constexpr auto none = std::nullopt;
    const int enter = zv::kTypedEnterKey;
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::vector<std::optional<int>> results;
    } cases[] = {
        {"pressed and released here", {{S::Press, Qt::Key_Return}, {S::Release, Qt::Key_Return}}, {none, enter}},
        {"the keypad's Enter", {{S::Press, Qt::Key_Enter}, {S::Release, Qt::Key_Enter}}, {none, enter}},
        {"another key keeps its code", {{S::Press, Qt::Key_A}, {S::Release, Qt::Key_A}}, {none, int(Qt::Key_A)}},
        {"a release whose press went elsewhere", {{S::Release, Qt::Key_Return}}, {none}},
        {"pressed here, the box left, released back here",
         {{S::Press, Qt::Key_Return}, {S::FocusOut}, {S::Release, Qt::Key_Return}},
         {none, none, none}},
        {"a held key's repeats are neither presses nor releases",
         {{S::Press, Qt::Key_Return}, {S::Release, Qt::Key_Return, true}, {S::Press, Qt::Key_Return, true},
          {S::Release, Qt::Key_Return}},
         {none, none, none, enter}},
        {"one press, one release", {{S::Press, Qt::Key_Return}, {S::Release, Qt::Key_Return}, {S::Release, Qt::Key_Return}},
         {none, enter, none}},
        {"another key's press does not count for Enter",
         {{S::Press, Qt::Key_A}, {S::Release, Qt::Key_Return}, {S::Release, Qt::Key_A}},
         {none, none, int(Qt::Key_A)}},
    };
    for (const Case& c : cases) EXPECT_EQ(feed(c.steps), c.results) << c.name;
}

}  // namespace
