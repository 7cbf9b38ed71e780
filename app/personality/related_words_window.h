// The related-words editor ("Related"): the loaded personality's related-words table as a grid of
// one row per word. The user renames words, changes, adds and removes related items, deletes a
// word, teaches a pair with a line such as animal=dog, and writes the table to or reads it from a
// comma-separated file. Every change goes into the program's copy of the table and, whole, to the
// engine; the window keeps no copy of its own.
#pragma once

#include <QLineEdit>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/keys_pressed_here.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class RelatedWordsWindow : public zv::Form {
    Q_OBJECT
public:
    RelatedWordsWindow();
    QTableWidget* wordsGrid;       // the word, then its related items; the last column stays empty
    QLineEdit* chosenCellBox;      // the chosen cell's text, or "Empty"
    QLineEdit* newTextBox;         // what the chosen cell becomes
    QLineEdit* teachingBox;        // a line such as animal=dog, taken when Enter is released
    zv::PictureArea* changeButton;
    zv::PictureArea* deleteButton;
    zv::PictureArea* importButton;  // "Load Excel"
    zv::PictureArea* exportButton;  // "Save Excel"

    // Shows the program's related-words text afresh.
    void fillGrid();
    // The same after the table was replaced whole (another personality): no cell stays chosen,
    // since the choice named a word of the table before.
    void showTableAfresh();
    // The same after a pair was taught elsewhere (in the chat) while the window is open: the rows
    // may have moved, so no cell stays chosen; the text typed for a change stays.
    void showTaughtPairs();
    // The grid's texts as shown: its headers and the cells of each row.
    std::vector<std::string> headers() const { return headers_; }
    std::vector<std::vector<std::string>> shownRows() const;

    void onCellClicked(int row, int column);
    void onChangeClicked();
    void onDeleteClicked();
    void onTeachingLineEntered();
    void onImportClicked();
    void onExportClicked();

    // Ask which file to read or write; an empty answer means cancelled. Tests replace them.
    static std::function<std::string()>& openFileChooser();
    static std::function<std::string()>& saveFileChooser();

protected:
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Choice {
        int row = 0;
        int column = 0;
        std::string word;  // the row's word when it was chosen
        std::string text;  // the cell's text when it was chosen
        bool empty = false;
    };
    std::optional<Choice> choice_;  // none until a cell has been clicked
    std::vector<std::string> headers_;
    // Enter taken only when pressed in the box: the press that closes the box's own message (or
    // a save dialog) lets go in the box.
    zv::KeysPressedHere teachingKeys_;

    void setCell(int row, int column, const std::string& text);
    void importFile(const std::string& path);
};
RelatedWordsWindow& relatedWordsWindow();
