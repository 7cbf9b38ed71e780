/*
 * Makes the captioned sliders and sets sliders, buttons and lists from stored values without their
 * signals reaching a handler. A list is filled first and its chosen entry shown afterwards, since
 * filling drops any selection.
 */
#include "3d/dressing/dressing_widgets.h"

#include <QLabel>
#include <QSignalBlocker>

#include "platform/built_in_layout.h"

namespace zv::dressing {

// Caption and slider take 600 units together: at top 300 the slider runs from 540 to 900, just
// clear of a second one placed at 930. The parent owns both widgets.
QSlider* captionedSlider(QWidget* parent, const char* caption, int left, int top, int width) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(zv::layoutRect(left, top, width, 240));
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setGeometry(zv::layoutRect(left, top + 240, width, 360));
    s->setRange(0, 100);
    s->setSingleStep(1);
    s->setPageStep(5);
    return s;
}

// The slider limits the value to its range, so 120 shows as 100 and the caller is not told.
void setQuietly(QSlider* slider, int value) {
    QSignalBlocker quiet(slider);
    slider->setValue(value);
}

void setQuietly(QAbstractButton* button, bool ticked) {
    QSignalBlocker quiet(button);
    button->setChecked(ticked);
}

void showChosen(QListWidget* list, const std::string& entry) {
    QSignalBlocker quiet(list);
    const QList<QListWidgetItem*> found =
        entry.empty() ? QList<QListWidgetItem*>() : list->findItems(zv::toQt(entry), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) return list->setCurrentItem(found.front());
    // Both calls are needed to leave neither a highlighted entry nor a current one.
    list->clearSelection();
    list->setCurrentRow(-1);
}

void fillList(QListWidget* list, const std::vector<std::string>& entries) {
    list->clear();
    for (const std::string& entry : entries) list->addItem(zv::toQt(entry));
}

}  // namespace zv::dressing
