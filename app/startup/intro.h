// The intro window: the intro text, a "do not show again" box and the continue picture.
#pragma once

#include <QCheckBox>
#include <QPlainTextEdit>

#include "platform/form.h"
#include "platform/picture_area.h"

class Intro : public zv::Form {
    Q_OBJECT
public:
    Intro();
    QPlainTextEdit* Text1;
    QCheckBox* Check1;
    zv::PictureArea* Image1;  // continue

    void Check1_Click();
    void Image1_Click();

protected:
    void Form_Load() override;
};

Intro& intro();
