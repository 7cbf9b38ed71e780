#include "controls/keys_pressed_here.h"

#include <QKeyEvent>

namespace zv {

std::optional<int> KeysPressedHere::releasedHere(const QEvent& event) {
    switch (event.type()) {
        case QEvent::FocusOut: pressed_.clear(); return std::nullopt;
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(event);
            if (!key.isAutoRepeat()) pressed_.insert(key.key());
            return std::nullopt;
        }
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(event);
            if (key.isAutoRepeat() || pressed_.erase(key.key()) == 0) return std::nullopt;
            return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ? kTypedEnterKey : key.key();
        }
        default: return std::nullopt;
    }
}

}  // namespace zv
