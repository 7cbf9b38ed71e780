// Typing into a window's hidden typed box the ways the keys come, and reading back the user's
// lines of the chat log, for tests of the typed line.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace zvtest {

// How keys reach the box: one after the other, each handled as it comes; all at once, queued
// before the program runs any step of them, as a busy machine hands them over; or rolled, each
// pressed before the one before it is let go.
enum class KeyWay { OneByOne, AllAtOnce, Rolled };

inline QKeyEvent* typedKeyEvent(QEvent::Type type, QChar c) {
    const QChar upper = c.toUpper();
    int key = Qt::Key_Space;
    if (upper >= 'A' && upper <= 'Z') key = Qt::Key_A + (upper.unicode() - 'A');
    else if (c >= '0' && c <= '9') key = Qt::Key_0 + (c.unicode() - '0');
    else if (c == '\n') key = Qt::Key_Return;
    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    return new QKeyEvent(type, key, mods, c == '\n' ? QString("\r") : QString(c));
}

// Types `text` ("\n" for Return) into the box the way given.
inline void typeKeys(QWidget* box, const QString& text, KeyWay way) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (way == KeyWay::Rolled) {
            std::unique_ptr<QKeyEvent> press(typedKeyEvent(QEvent::KeyPress, text[i]));
            QApplication::sendEvent(box, press.get());
            if (i > 0) {
                std::unique_ptr<QKeyEvent> release(typedKeyEvent(QEvent::KeyRelease, text[i - 1]));
                QApplication::sendEvent(box, release.get());
            }
            continue;
        }
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent* event = typedKeyEvent(type, text[i]);
            if (way == KeyWay::AllAtOnce) {
                QCoreApplication::postEvent(box, event);
            } else {
                QApplication::sendEvent(box, event);
                delete event;
            }
        }
    }
    if (way == KeyWay::Rolled && !text.isEmpty()) {
        std::unique_ptr<QKeyEvent> release(typedKeyEvent(QEvent::KeyRelease, text.back()));
        QApplication::sendEvent(box, release.get());
    }
}

// The user's lines of the chat log, in order.
inline std::vector<std::string> userLines(const std::string& log, const std::string& user) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find("\r\n", at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        if (line.starts_with(user + ": ")) lines.push_back(line.substr(user.size() + 2));
        at = end + 2;
    }
    return lines;
}

}  // namespace zvtest
