// The click of a list box: the entry the user chose. A list that only takes the keyboard focus
// makes its first entry current without choosing it; that must not count as a click, or tabbing
// into a list would load a scene or replace a note. A choice is a change of the selection, by
// mouse or by keys.
#pragma once

#include <QEvent>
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

namespace detail {
// Notes which entry was chosen when a click began, before the click changes the choice.
class ChoiceAtPress final : public QObject {
public:
    explicit ChoiceAtPress(QListWidget* list) : QObject(list), list_(list) { list->viewport()->installEventFilter(this); }
    QListWidgetItem* chosen() const { return chosen_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The second press of a double click is no new click on its entry.
        if (event->type() == QEvent::MouseButtonPress) chosen_ = chosenItem(list_);
        if (event->type() == QEvent::MouseButtonDblClick) chosen_ = nullptr;
        return false;
    }

private:
    QListWidget* list_;
    QListWidgetItem* chosen_ = nullptr;
};
}  // namespace detail

// Runs handler (wrap it in zv::guardedSlot) when the user clicks the entry already chosen: the
// click changes nothing, so connectChoiceChanged never hears it.
template <class Handler>
void connectChosenAgain(QListWidget* list, QObject* context, Handler handler) {
    auto* atPress = new detail::ChoiceAtPress(list);
    QObject::connect(list, &QListWidget::itemClicked, context, [list, atPress, handler](QListWidgetItem* item) {
        if (item && item == atPress->chosen() && item == chosenItem(list)) handler();
    });
}

}  // namespace zv
