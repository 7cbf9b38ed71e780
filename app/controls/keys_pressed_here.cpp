#include "controls/keys_pressed_here.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <map>

namespace zv {
namespace {

// When each key was last let go, by the window system's clock (0: an event made by the program,
// which carries no time).
std::map<int, quint64>& lastReleases() {
    static std::map<int, quint64> times;
    return times;
}

bool isKeyEvent(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

void noteRelease(const QKeyEvent& key) {
    if (key.type() == QEvent::KeyRelease && key.timestamp() != 0) lastReleases()[key.key()] = key.timestamp();
}

bool actsOnItsOwn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

// Keys that press the button, check box or menu item holding the keyboard, and in a typed box are
// letters like any other.
bool pressesWhatHasTheKeyboard(int key) { return key == Qt::Key_Space || key == Qt::Key_Select; }

// Where typed letters go: every editable text control of Qt's enables input methods, and only those.
bool takesTypedText(const QObject* receiver) {
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

// The window system hands a key to the window first, which passes it on to the widget holding its
// keyboard: Space is judged there, where it lands.
bool actsIn(const QObject* receiver, int key) {
    if (actsOnItsOwn(key)) return true;
    return pressesWhatHasTheKeyboard(key) && receiver->isWidgetType() && !takesTypedText(receiver);
}

constexpr const char* kWatchName = "ProgramKeyWatch";

class ProgramKeyWatch final : public QObject {
public:
    explicit ProgramKeyWatch(QObject* parent) : QObject(parent) { setObjectName(kWatchName); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!isKeyEvent(*event)) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Asked before the note: a release is a repeat only by its mark.
        const bool repeat = KeysPressedHere::isRepeat(key);
        noteRelease(key);
        return repeat && actsIn(receiver, key.key());
    }
};

}  // namespace

void KeysPressedHere::watchProgram(QCoreApplication& app) {
    if (app.findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly)) return;
    app.installEventFilter(new ProgramKeyWatch(&app));
}

bool KeysPressedHere::isRepeat(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return true;
    if (event.type() != QEvent::KeyPress || event.timestamp() == 0) return false;
    const auto last = lastReleases().find(event.key());
    return last != lastReleases().end() && last->second == event.timestamp();
}

std::optional<int> KeysPressedHere::releasedHere(const QEvent& event) {
    if (event.type() == QEvent::FocusOut) {
        pressed_.clear();
        return std::nullopt;
    }
    if (!isKeyEvent(event)) return std::nullopt;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const bool repeat = isRepeat(key);
    noteRelease(key);
    if (event.type() == QEvent::KeyPress) {
        if (!repeat) pressed_.insert(key.key());
        return std::nullopt;
    }
    // The first release after the press acts, even a repeat's unmarked one while the key is still
    // held: the presses that follow it are repeats, so nothing more comes of that one press.
    if (repeat || pressed_.erase(key.key()) == 0) return std::nullopt;
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ? kEnterKey : key.key();
}

bool returnTakesLine(const QEvent& event, const std::function<void()>& take) {
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    if (!KeysPressedHere::isRepeat(key)) take();
    return true;
}

}  // namespace zv
