// The small DONE! note shown after a reply was replaced; a click anywhere on it closes it.
#pragma once

#include "platform/form.h"

class ReplaceDoneWindow : public zv::Form {
    Q_OBJECT
public:
    ReplaceDoneWindow();
    void onClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
ReplaceDoneWindow& replaceDoneWindow();
