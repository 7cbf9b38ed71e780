// The word-picture editor ("Image Editor"): the two switches (word pictures, stock photos), the
// pictures of the WordImages folder with a preview, and the words that bring each one up. It
// reads, tidies and writes WordImages\WordImages.Cfg and keeps the map text the replies use.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

class WordPictureEditor : public zv::Form {
    Q_OBJECT
public:
    WordPictureEditor();

    QCheckBox* wordPicturesCheck;
    QCheckBox* stockPhotosCheck;
    QListWidget* pictureList;  // the folder's pictures
    QLabel* preview;
    QLineEdit* wordsBox;       // the selected picture's words
    zv::PictureArea* saveButton;
    zv::PictureArea* paintingsButton;

    const std::string& selectedPicture() const { return selectedPicture_; }

    void onWordPicturesToggled();
    void onStockPhotosToggled();
    void onPictureChosen();
    void onSaveClicked();
    void onPaintingsClicked();

protected:
    void onLoad() override;

private:
    void selectPicture(const std::string& name);
    bool writeMap();

    std::string selectedPicture_;
};
WordPictureEditor& wordPictureEditor();
