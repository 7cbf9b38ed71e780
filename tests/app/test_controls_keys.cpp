// The program's key rule: a key acts once per press the user made in that place; a held key's
// repeats (release and press pairs of one instant, which Qt marks as repeats only when it has
// already read the pair's press) never act.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/keys_pressed_here.h"

namespace {

// One event the box gets: a press or release of `key` at `time` on the window system's clock (0
// for one the program made), marked as a repeat when `repeat`, or the box losing the keyboard.
struct Step {
    enum Kind { Press, Release, FocusOut } kind;
    int key = 0;
    quint64 time = 0;
    bool repeat = false;
};

QString textTypedBy(int key) {
    if (key == Qt::Key_A) return QStringLiteral("a");
    if (key == Qt::Key_Space) return QStringLiteral(" ");
    return {};
}

std::unique_ptr<QKeyEvent> keyEvent(const Step& s) {
    auto event = std::make_unique<QKeyEvent>(s.kind == Step::Press ? QEvent::KeyPress : QEvent::KeyRelease, s.key,
                                             Qt::NoModifier, s.kind == Step::Press ? textTypedBy(s.key) : QString(),
                                             s.repeat);
    event->setTimestamp(s.time);
    return event;
}

// Each table's times lie apart from every other's: the rule remembers when each key was let go.
std::vector<std::optional<int>> feed(const std::vector<Step>& steps) {
    zv::KeysPressedHere keys;
    std::vector<std::optional<int>> out;
    for (const Step& s : steps) {
        if (s.kind == Step::FocusOut) {
            QFocusEvent event(QEvent::FocusOut);
            out.push_back(keys.releasedHere(event));
            continue;
        }
        out.push_back(keys.releasedHere(*keyEvent(s)));
    }
    return out;
}

TEST(KeysPressedHere, OnlyAKeyPressedAndReleasedInTheBoxCountsOncePerPress) {
    using S = Step;
    constexpr auto none = std::nullopt;
    const int enter = zv::KeysPressedHere::kEnterKey;
    const int ret = Qt::Key_Return;
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::vector<std::optional<int>> results;
    } cases[] = {
        {"pressed and released here", {{S::Press, ret}, {S::Release, ret}}, {none, enter}},
        {"the keypad's Enter", {{S::Press, Qt::Key_Enter}, {S::Release, Qt::Key_Enter}}, {none, enter}},
        {"another key keeps its code", {{S::Press, Qt::Key_A}, {S::Release, Qt::Key_A}}, {none, int(Qt::Key_A)}},
        {"a release whose press went elsewhere", {{S::Release, ret}}, {none}},
        {"pressed here, the box left, released back here",
         {{S::Press, ret}, {S::FocusOut}, {S::Release, ret}},
         {none, none, none}},
        {"a held key's marked repeats are neither presses nor releases",
         {{S::Press, ret, 0}, {S::Release, ret, 0, true}, {S::Press, ret, 0, true}, {S::Release, ret}},
         {none, none, none, enter}},
        {"one press, one release", {{S::Press, ret}, {S::Release, ret}, {S::Release, ret}}, {none, enter, none}},
        {"another key's press does not count for Enter",
         {{S::Press, Qt::Key_A}, {S::Release, ret}, {S::Release, Qt::Key_A}},
         {none, none, int(Qt::Key_A)}},
        {"a held Enter, every other repeat unmarked: the first release acts, nothing after it",
         {{S::Press, ret, 1000},
          {S::Release, ret, 1660}, {S::Press, ret, 1660},
          {S::Release, ret, 1700, true}, {S::Press, ret, 1700, true},
          {S::Release, ret, 1740}, {S::Press, ret, 1740},
          {S::Release, ret, 1760}},
         {none, enter, none, none, none, none, none, none}},
        {"a held Enter whose first repeats are marked acts on its first unmarked release",
         {{S::Press, ret, 2000},
          {S::Release, ret, 2660, true}, {S::Press, ret, 2660, true},
          {S::Release, ret, 2700}, {S::Press, ret, 2700},
          {S::Release, ret, 2720}},
         {none, none, none, enter, none, none}},
        {"a held Enter whose press went elsewhere",
         {{S::Release, ret, 3660}, {S::Press, ret, 3660}, {S::Release, ret, 3700}, {S::Press, ret, 3700},
          {S::Release, ret, 3720}},
         {none, none, none, none, none}},
        {"Enter pressed twice, quickly", {{S::Press, ret, 4000}, {S::Release, ret, 4080}, {S::Press, ret, 4150},
                                          {S::Release, ret, 4230}},
         {none, enter, none, enter}},
        {"keys the program makes carry no time, and each press of theirs counts",
         {{S::Press, ret}, {S::Release, ret}, {S::Press, ret}, {S::Release, ret}},
         {none, enter, none, enter}},
    };
    for (const Case& c : cases) EXPECT_EQ(feed(c.steps), c.results) << c.name;
}

// A key held on `to` from `from` as the X server sends it: the press, three repeats (one marked,
// two not) and the release.
void holdKeyOn(QWidget* to, int key, quint64 from) {
    using S = Step;
    for (const Step& s : {Step{S::Press, key, from}, Step{S::Release, key, from + 660}, Step{S::Press, key, from + 660},
                          Step{S::Release, key, from + 700, true}, Step{S::Press, key, from + 700, true},
                          Step{S::Release, key, from + 740}, Step{S::Press, key, from + 740},
                          Step{S::Release, key, from + 760}}) {
        QApplication::sendEvent(to, keyEvent(s).get());
    }
}

// The same, delivered as the window system delivers keys: to the window, which hands them on to
// the widget holding its keyboard.
void holdKeyThroughWindow(QWidget* to, int key, quint64 from) {
    to->setFocus();
    using S = Step;
    for (const Step& s : {Step{S::Press, key, from}, Step{S::Release, key, from + 660}, Step{S::Press, key, from + 660},
                          Step{S::Release, key, from + 700, true}, Step{S::Press, key, from + 700, true},
                          Step{S::Release, key, from + 740}, Step{S::Press, key, from + 740},
                          Step{S::Release, key, from + 760}}) {
        QApplication::sendEvent(to->window()->windowHandle(), keyEvent(s).get());
    }
}

// Qt's buttons and dialogs act on every press of Enter or Esc they get, repeat or not; with the
// program's watch they get only the user's.
TEST(KeysPressedHere, TheProgramsWatchLetsNoRepeatOfEnterOrEscActAnywhere) {
    zv::KeysPressedHere::watchProgram(*qApp);
    auto hold = holdKeyOn;
    QDialog dialog;
    auto* button = new QPushButton("OK", &dialog);
    button->setAutoDefault(true);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    int rejects = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&] { ++rejects; });
    dialog.show();
    hold(button, Qt::Key_Return, 10000);
    EXPECT_EQ(clicks, 1);
    hold(button, Qt::Key_Enter, 20000);
    EXPECT_EQ(clicks, 2);
    dialog.show();
    hold(&dialog, Qt::Key_Escape, 30000);
    EXPECT_EQ(rejects, 1);
    // Other keys, held, type on.
    QLineEdit box;
    box.show();
    hold(&box, Qt::Key_A, 40000);
    EXPECT_EQ(box.text().toStdString(), "aaaa");
}

// Space presses whatever button or check box has the keyboard, on each unmarked press and release
// Qt gets: held, it acts once, as Enter does. In a typed box it is a letter and types on.
TEST(KeysPressedHere, AHeldSpacePressesOnceAndTypesOnInATypedBox) {
    zv::KeysPressedHere::watchProgram(*qApp);
    QDialog dialog;
    auto* check = new QCheckBox("Talkative", &dialog);
    auto* radio = new QRadioButton("One", &dialog);
    auto* button = new QPushButton("Apply", &dialog);
    button->setAutoDefault(false);
    int toggles = 0, radioToggles = 0, clicks = 0;
    QObject::connect(check, &QCheckBox::toggled, [&] { ++toggles; });
    QObject::connect(radio, &QRadioButton::toggled, [&] { ++radioToggles; });
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    dialog.show();
    struct Hold {
        std::string name;
        QWidget* on;
        quint64 from;
        const int* count;
    } holds[] = {
        {"the check box", check, 50000, &toggles},
        {"the radio button", radio, 51000, &radioToggles},
        {"the button", button, 52000, &clicks},
    };
    for (const Hold& h : holds) {
        holdKeyThroughWindow(h.on, Qt::Key_Space, h.from);
        EXPECT_EQ(*h.count, 1) << h.name;
    }
    // Held twice, the check box is back where it was.
    holdKeyThroughWindow(check, Qt::Key_Space, 53000);
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(check->isChecked());

    QLineEdit line;
    line.show();
    holdKeyThroughWindow(&line, Qt::Key_Space, 55000);
    EXPECT_EQ(line.text().toStdString(), "    ");
    QPlainTextEdit page;
    page.show();
    holdKeyThroughWindow(&page, Qt::Key_Space, 56000);
    EXPECT_EQ(page.toPlainText().toStdString(), "    ");
}

}  // namespace
