// The small window behind a list's SAVE AS: a caption, a bold box for the new entry's name and a
// raised Save area. Each list saves in its own way; the window shows the problem of a failed save
// and stays open, and hides once the entry is saved. The name reaches the list without the blanks
// typed at its ends; a name holding a letter the files cannot store is refused before it. Also
// what the lists of named entries share on screen: a name is one row,
// a name that is there is replaced only when the user says so, and a row is taken off quietly.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "controls/storable_text.h"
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

// The shape of the Save As window of a list whose entries are records of one data file: "Name your
// <what>:" over the name box, Save below it at the right, opening centred. Those windows differ only
// in their size, the caption's width and Save's top, in layout units (layoutRect).
SaveAsShape recordSaveAsShape(const QString& what, QSize formSize, int captionWidth, int saveTop);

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
    // name has no blanks at its ends.
    virtual SaveAsOutcome saveUnder(const std::string& name) = 0;
};

// The row of the list whose name is name, or nullptr. Names are compared as every list of named
// records compares them (zv::equalsNoCase, as zv::records::sameName).
QListWidgetItem* rowNamed(const QListWidget* list, const std::string& name);
// The names of the list's rows, in order.
std::vector<std::string> rowNames(const QListWidget* list);
// Adds a row for name unless the list has one.
void addRowOnce(QListWidget* list, const std::string& name);
// Takes the row off the list without choosing another, so a second DELETE takes nothing and the
// neighbour's choice handler does not run.
void takeRow(QListWidget* list, QListWidgetItem* row);
// Asks before an entry that is there is replaced: "There is already a <what> called <name>. ...";
// true when the user says Yes.
bool askToReplace(const std::string& what, const std::string& name);

}  // namespace zv
