// The widgets both dressing room windows are made of, and how they are set from the rules'
// controls without raising a handler.
#pragma once

#include <QAbstractButton>
#include <QListWidget>
#include <QSlider>
#include <string>
#include <vector>

#include "platform/guard.h"
#include "platform/qttext.h"

namespace zv::dressing {

// A caption at `left`, `top` (layout units, in `parent`) and below it a slider from 0 to 100 of `width`.
QSlider* captionedSlider(QWidget* parent, const char* caption, int left, int top, int width);

// The control shows `value` (ticked) without raising its handler.
void setQuietly(QSlider* slider, int value);
void setQuietly(QAbstractButton* button, bool ticked);

// The list holds `entries` and nothing else.
void fillList(QListWidget* list, const std::vector<std::string>& entries);
// The list shows the entry of that text chosen, or none for "" or a text it does not hold, without
// raising a handler.
void showChosen(QListWidget* list, const std::string& entry);

// A click on an entry of the skin set list or of the hair colour list hands the entry's text to
// the room's rules; a throw is reported under the window's name.
template <class Rules>
void connectChoiceLists(QObject* window, const char* windowName, QListWidget* skinSets, QListWidget* hairColors,
                        Rules& rules) {
    QObject::connect(skinSets, &QListWidget::itemClicked, window,
                     zv::guardedSlot(windowName, "onSkinSetClicked", [&rules](QListWidgetItem* item) {
                         rules.onSkinSetChosen(zv::fromQt(item->text()));
                     }));
    QObject::connect(hairColors, &QListWidget::itemClicked, window,
                     zv::guardedSlot(windowName, "onHairColorClicked", [&rules](QListWidgetItem* item) {
                         rules.onHairColorChosen(zv::fromQt(item->text()));
                     }));
}

}  // namespace zv::dressing
