// The user's dressing room: a tool window beside the room in which the user dresses their own
// avatar. A thin window over UserDressingRoom (user_dressing.h).
#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <array>
#include <memory>

#include "3d/dressing/user_dressing.h"
#include "platform/form.h"

class UserDressingRoomWindow : public zv::Form {
    Q_OBJECT
public:
    UserDressingRoomWindow();

    QListWidget* skinSetList;
    QListWidget* hairColorList;
    std::array<QRadioButton*, 3> hairTypeOptions;  // long, short, messy (styles 1, 2, 3)
    QListWidget* irisList;                          // hidden: nothing fills it, the iris is the stored one
    std::array<QCheckBox*, 5> garmentBoxes;         // in kUserGarmentRow's order

    zv::dressing::UserDressingRoom& rules() { return *rules_; }

protected:
    void onLoad() override;

private:
    void refresh();

    std::unique_ptr<zv::dressing::UserDressingRoom> rules_;
};

UserDressingRoomWindow& userDressingRoomWindow();
bool userDressingRoomWindowVisible();  // without making the window
