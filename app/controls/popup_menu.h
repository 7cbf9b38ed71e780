// The program's popup-menu control: a menu built from a comma-separated list of captions, shown at
// the mouse pointer, that answers with the chosen caption. The menu is rebuilt empty after every
// use. It has no limit on the number of items, and with no active window it shows unowned.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <cstdint>
#include <string>

#include "controls/popup_logic.h"

namespace zv {

class DynamicPopupMenu : public QObject {
    Q_OBJECT
public:
    explicit DynamicPopupMenu(QObject* parent = nullptr);
    ~DynamicPopupMenu() override;

    // Names the current menu; a new menu gets a new number.
    quint64 menuNumber() const { return menuNumber_; }
    // Shows the items of the list (Windows-1252 captions) and returns the chosen caption, "" when
    // the list is blank or the menu was dismissed, "UNKNOWN" when the chosen item has no caption.
    std::string chooseFrom(const std::string& items);

    // The building blocks chooseFrom uses, and the menu itself (while it is open it is also the
    // application's active popup).
    void addItem(int32_t id, const std::string& caption, bool isDefault = false, bool checked = false,
                 int32_t state = 0, const QPixmap& uncheckedPicture = {},
                 const QPixmap& checkedPicture = {});
    void removeItemAt(int position);
    // Shows the menu with its top left at (x, y) on the screen (-1: the pointer's), or below
    // anchor when one is given; waits for the choice and returns its number, 0 when dismissed.
    int32_t exec(int x = -1, int y = -1, QWidget* anchor = nullptr);
    std::string itemCaption(int32_t id) const { return captions_.lookup(id); }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption) { caption_ = caption; }
    QMenu* menu() const { return menu_; }

private:
    void createMenu();
    void destroyMenu();

    QPointer<QMenu> menu_;
    quint64 menuNumber_ = 0;
    CaptionTable captions_;
    std::string caption_;
};

}  // namespace zv
