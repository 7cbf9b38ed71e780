#include "personality/relation_picture_window.h"

#include "platform/built_in_layout.h"

RelationPictureWindow& relationPictureWindow() { return zv::form<RelationPictureWindow>(); }

RelationPictureWindow::RelationPictureWindow() : zv::Form("RelationPictureWindow", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("FractalShow");
    setFixedSize(12000 / 15, 8985 / 15);
    pictureBox = new QLabel(this);
    // The whole window and no more: a picture box a pixel larger would cut the picture's edges.
    pictureBox->setGeometry(rect());
    pictureBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Made smaller to stand whole on a small screen, it shows what of the picture it has room for.
void RelationPictureWindow::resizeEvent(QResizeEvent* event) {
    zv::Form::resizeEvent(event);
    pictureBox->setGeometry(rect());
}
