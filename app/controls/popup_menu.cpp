/*
 * Runs a popup menu over a list of captions and hands back the caption chosen. chooseFrom fills
 * the current menu through addItem, waits inside exec for a choice, and turns the number exec
 * returns into text with the caption table. It then swaps the used menu for an empty one, so items
 * do not pile up. The menu is held by a guarded pointer because a window that owns it while it is
 * open can destroy it.
 */
#include "controls/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include "controls/blanks.h"
#include "platform/qttext.h"

namespace zv {

namespace {

quint64 nextMenuNumber() {
    // Counted across all controls from 1, so 0 never names a created menu.
    static quint64 counter = 0;
    return ++counter;
}

}  // namespace

DynamicPopupMenu::DynamicPopupMenu(QObject* parent) : QObject(parent) { createMenu(); }

DynamicPopupMenu::~DynamicPopupMenu() { destroyMenu(); }

void DynamicPopupMenu::createMenu() {
    menu_ = new QMenu();
    menuNumber_ = nextMenuNumber();
}

void DynamicPopupMenu::destroyMenu() {
    delete menu_.data();
    menu_ = nullptr;
}

std::string DynamicPopupMenu::chooseFrom(const std::string& items) {
    if (isBlank(items)) return {};
    // Numbers keep their gaps: "A,,B" adds items 1 and 3, and choosing B looks up 3.
    for (const MenuPiece& piece : menuPieces(items)) addItem(piece.id, piece.caption);
    const int32_t chosen = exec(-1, -1, nullptr);
    std::string result = itemCaption(chosen);
    destroyMenu();
    createMenu();
    return result;
}

void DynamicPopupMenu::addItem(int32_t id, const std::string& caption, bool isDefault, bool checked,
                               int32_t state, const QPixmap& uncheckedPicture,
                               const QPixmap& checkedPicture) {
    if (!menu_) createMenu();
    QAction* action = nullptr;
    if (caption == kSeparatorCaption) {
        action = menu_->addSeparator();
    } else {
        action = menu_->addAction(toQt(caption));
        if (checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const QPixmap& picture = checked ? checkedPicture : uncheckedPicture;
        if (!picture.isNull()) action->setIcon(QIcon(picture));
    }
    action->setData(id);
    if (isDefault) menu_->setDefaultAction(action);
    if (state == 1 || state == 2) action->setEnabled(false);
    captions_.store(id, caption);
}

void DynamicPopupMenu::removeItemAt(int position) {
    if (!menu_) return;
    const QList<QAction*> actions = menu_->actions();
    if (position < 0 || position >= actions.size()) return;
    QAction* action = actions[position];
    menu_->removeAction(action);
    // Removing an action only detaches it, so it is deleted here; its caption stays in the table.
    delete action;
}

int32_t DynamicPopupMenu::exec(int x, int y, QWidget* anchor) {
    if (!menu_) createMenu();
    // A list of nothing but empty pieces gives a menu without items: nothing to show or choose.
    if (menu_->actions().isEmpty()) return 0;
    // The active window owns the menu while it is open; without one the menu shows unowned.
    QWidget* owner = QApplication::activeWindow();
    // The flags are passed again because setParent without them would turn the popup into an
    // embedded child widget.
    menu_->setParent(owner, menu_->windowFlags());
    QPoint at;
    if (anchor != nullptr) {
        at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    } else {
        const QPoint cursor = QCursor::pos();
        at = QPoint(x == -1 ? cursor.x() : x, y == -1 ? cursor.y() : y);
    }
    // exec runs its own event loop, in which the menu can be deleted; this pointer then becomes
    // null.
    QPointer<QMenu> shown = menu_;
    QAction* chosen = shown->exec(at);
    int32_t id = 0;
    if (shown && chosen != nullptr) id = chosen->data().toInt();
    // The owner may have gone while the menu was open; the menu went with it then.
    if (shown) shown->setParent(nullptr, shown->windowFlags());
    return id;
}

}  // namespace zv
