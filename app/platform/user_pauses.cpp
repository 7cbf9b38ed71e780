/*
 * Keeps one program-wide record of the last input, fed by an event filter on the application
 * object, and works out the remaining wait from it.
 */
#include "platform/user_pauses.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "platform/timer.h"

namespace zv {

namespace {

UserPauses& programPauses() {
    static UserPauses pauses;
    return pauses;
}

class UserInputWatch final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel: programPauses().acted(steadyMs()); break;
            default: break;
        }
        // False lets the event go on to its receiver.
        return false;
    }
};

}  // namespace

void watchUserPauses() {
    static QPointer<UserInputWatch> watch;
    if (watch || !qApp) return;
    watch = new UserInputWatch();
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

int64_t msUntilUserPause() {
    watchUserPauses();
    // With input at 5000 ms and the question asked at 5300, the answer is 700.
    return programPauses().msUntilPause(steadyMs());
}

}  // namespace zv
