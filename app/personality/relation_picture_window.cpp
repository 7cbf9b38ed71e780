#include "personality/relation_picture_window.h"

#include "platform/built_in_layout.h"

RelationPictureWindow& relationPictureWindow() { return zv::form<RelationPictureWindow>(); }

RelationPictureWindow::RelationPictureWindow() : zv::Form("RelationPictureWindow", nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("FractalShow");
    setFixedSize(12000 / 15, 8985 / 15);
    pictureBox = new QLabel(this);
    pictureBox->setGeometry(zv::twips(0, 0, 12015, 9015));
    pictureBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
