/*
 * Builds a fixed layout of lists, radio buttons and check boxes, and passes what the user picks to
 * a UserDressingRoom object, which holds the state. The constructor makes the controls and
 * connects them; onLoad has that object load, fills two lists from its controls and calls refresh.
 * That copies the state the other way, from the object onto the controls. The index of a button or
 * box ties it to a hair style or garment.
 */
#include "3d/dressing/user_dressing_window.h"

#include <QGroupBox>
#include <QLabel>

#include "3d/dressing/dressing_widgets.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"

namespace {

constexpr const char* kUserDressingRoomWindowName = "UserDressingRoomWindow";
constexpr int kUserClientWidth = 7860, kUserClientHeight = 7785;  // layout units

constexpr const char* kUserGarmentCaptions[5] = {"Jeans", "Jacket", "T-Shirt", "Sneakers", "Shoes"};
// The options from the top: long (style 1), short (2), messy (3).
constexpr const char* kHairTypeCaptions[3] = {"Long Hair", "Short Hair", "Messy"};

// Both widgets are children of frame, so Qt deletes them with it.
QListWidget* column(QWidget* frame, const char* text, int left, QLabel** caption = nullptr) {
    auto* label = new QLabel(text, frame);
    label->setGeometry(zv::layoutRect(left, 330, 1740, 270));
    auto* list = new QListWidget(frame);
    list->setGeometry(zv::layoutRect(left, 630, 1740, 4500));
    if (caption) *caption = label;
    return list;
}

}  // namespace

// The rules object is made in the initialiser list because the slots connected in the body, and
// connectChoiceLists, refer to it.
UserDressingRoomWindow::UserDressingRoomWindow()
    : zv::Form(kUserDressingRoomWindowName, nullptr, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      rules_(std::make_unique<zv::dressing::UserDressingRoom>(zv::dressing::dressingActions())) {
    using zv::layoutRect;
    setWindowTitle("Dressing Room User");
    // Fifteen layout units make one pixel here: 7860 by 7785 becomes 524 by 519.
    resize(kUserClientWidth / 15, kUserClientHeight / 15);

    auto* boy = new QGroupBox("Boy", this);
    boy->setGeometry(layoutRect(120, 120, 7620, 5400));
    skinSetList = column(boy, "Skin", 180);
    hairColorList = column(boy, "Hair Color", 2040);
    auto* hairType = new QLabel("Hair Type", boy);
    hairType->setGeometry(layoutRect(3900, 330, 1740, 270));
    for (int i = 0; i < 3; ++i) {
        hairTypeOptions[i] = new QRadioButton(kHairTypeCaptions[i], boy);
        hairTypeOptions[i]->setGeometry(layoutRect(3900, 660 + i * 420, 1740, 330));
        connect(hairTypeOptions[i], &QRadioButton::toggled, this,
                zv::guardedSlot(kUserDressingRoomWindowName, "onHairTypeChosen", [this, i](bool on) {
                    // Choosing Messy after Long Hair toggles two buttons: index 0 goes off, index
                    // 2 goes on. Only the second is passed on, as style 3.
                    if (on) rules().onHairTypeChosen(i + 1);
                }));
    }
    // Nothing here chooses his iris (he wears the one the appearance file names): a list that
    // would only ever stand empty is not shown.
    QLabel* irisCaption = nullptr;
    irisList = column(boy, "Iris Color", 5760, &irisCaption);
    irisCaption->hide();
    irisList->hide();

    for (int i = 0; i < 5; ++i) {
        garmentBoxes[i] = new QCheckBox(kUserGarmentCaptions[i], this);
        garmentBoxes[i]->setGeometry(layoutRect(240 + i * 1500, 5760, 1440, 330));
        const zv::dressing::UserGarment g = zv::dressing::kUserGarmentRow[i];
        // Unlike the radio buttons, a box reports both ways, since unticking is a choice too.
        connect(garmentBoxes[i], &QCheckBox::toggled, this,
                zv::guardedSlot(kUserDressingRoomWindowName, "onGarmentToggled", [this, g](bool on) { rules().onGarmentToggled(g, on); }));
    }
    zv::dressing::connectChoiceLists(this, kUserDressingRoomWindowName, skinSetList, hairColorList, rules());
}

void UserDressingRoomWindow::onLoad() {
    rules().load();
    zv::dressing::fillList(skinSetList, rules().controls().skinSets);
    zv::dressing::fillList(hairColorList, rules().controls().hairColors);
    refresh();
}

void UserDressingRoomWindow::refresh() {
    const zv::dressing::UserControls& c = rules().controls();
    for (int i = 0; i < 5; ++i)
        zv::dressing::setQuietly(garmentBoxes[i], rules().garmentTicked(zv::dressing::kUserGarmentRow[i]));
    // Styles count from 1, so a hairTypeShown of 2 ticks index 1; a value outside 1 to 3 passes
    // false for all three.
    for (int i = 0; i < 3; ++i) zv::dressing::setQuietly(hairTypeOptions[i], c.hairTypeShown == i + 1);
    zv::dressing::showChosen(skinSetList, c.skinSetChosen);
    zv::dressing::showChosen(hairColorList, c.hairColorChosen);
}

UserDressingRoomWindow& userDressingRoomWindow() { return zv::form<UserDressingRoomWindow>(); }

bool userDressingRoomWindowVisible() { return zv::formShown<UserDressingRoomWindow>(); }
