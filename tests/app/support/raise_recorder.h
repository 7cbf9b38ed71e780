// Records the raises of the windows it watches, in order (Qt's z-order change, which a raise sends
// also on a platform that cannot stack windows).
#pragma once

#include <QEvent>
#include <QObject>
#include <vector>

namespace zvtest {

class RaiseRecorder : public QObject {
public:
    std::vector<const QObject*> raised;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange) raised.push_back(watched);
        return false;
    }
};

}  // namespace zvtest
