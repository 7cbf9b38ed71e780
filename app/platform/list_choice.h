// The click of a list box: the entry the user chose. A list that only takes the keyboard focus
// makes its first entry current without choosing it; that must not count as a click, or tabbing
// into a list would load a scene or replace a note. A choice is a change of the selection, by
// mouse or by keys.
#pragma once

#include <QListWidget>

namespace zv {

// The chosen entry, or nullptr when none is chosen.
inline QListWidgetItem* chosenItem(const QListWidget* list) {
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.front();
}

// Runs handler (wrap it in zv::guardedSlot) whenever the choice changes.
template <class Handler>
void connectChoiceChanged(QListWidget* list, QObject* context, Handler handler) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, context, handler);
}

}  // namespace zv
