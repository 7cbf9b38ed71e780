// The small window behind a list's SAVE AS: a caption, a bold box for the new entry's name and a
// raised Save area. Each list saves in its own way; the window shows the problem of a failed save
// and stays open, and hides once the entry is saved.
#pragma once

#include <QLineEdit>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

namespace zv {

// Sizes and places in pixels.
struct SaveAsShape {
    QSize clientSize;
    QString caption;
    QRect captionPlace;
    bool captionWraps = false;
    QRect nameBoxPlace;
    QRect savePlace;
    bool opensCentred = false;
};

// What a save came to. Not saved and no problem: the window stays as it is, without a word.
struct SaveAsOutcome {
    bool saved = false;
    std::string problem;
};

class SaveAsWindow : public Form {
    Q_OBJECT
public:
    // reportName names the window in error reports; the title is every such window's "Save Profile".
    SaveAsWindow(std::string reportName, const SaveAsShape& shape);
    QLineEdit* nameBox;
    PictureArea* saveButton;
    void onSaveClicked();

protected:
    virtual SaveAsOutcome saveUnder(const std::string& name) = 0;
};

}  // namespace zv
