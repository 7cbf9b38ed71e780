// The large view of a relation type's picture ("FractalShow"): the picture at its own size from
// the top-left corner.
#pragma once

#include <QLabel>

#include "platform/form.h"

class RelationPictureWindow : public zv::Form {
    Q_OBJECT
public:
    RelationPictureWindow();
    QLabel* pictureBox;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
RelationPictureWindow& relationPictureWindow();
