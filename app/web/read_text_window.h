// The "Read Text" window: a small library of text files in the data folder's TextFiles folder,
// read aloud by the character, a box of typed text read aloud or rewritten by the Markov
// generator into a second box. Closing only hides it.
#pragma once

#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"
#include "web/markov.h"

class ReadTextWindow : public zv::Form {
    Q_OBJECT
public:
    ReadTextWindow();

    QListWidget* fileList;
    QPlainTextEdit* textBox;
    QPlainTextEdit* rewriteBox;  // the Markov rewrite of textBox
    zv::PictureArea* addButton;
    zv::PictureArea* readButton;
    zv::PictureArea* stopButton;
    zv::PictureArea* deleteButton;
    zv::PictureArea* speakButton;
    zv::PictureArea* clearButton;
    zv::PictureArea* rewriteButton;

    void onAddClicked();
    void onReadClicked();
    void onStopClicked();
    void onDeleteClicked();
    void onSpeakClicked();
    void onClearClicked();
    void onRewriteClicked();

    // The open-file dialog of Add: the chosen path, or empty when cancelled. Tests replace it.
    static std::function<QString()>& textFileChooser();
    // Random numbers of the rewrite, uniform in [0, 1). Tests replace them.
    static std::function<double()>& rewriteRandom();

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    QString libraryFolder() const;
    std::string chosenFile() const;
    std::optional<std::string> chosenFileText();
    void readChosenFile();
    void speakTextBox();
    void readOut(const std::string& text);
    void readingOver();
    std::shared_ptr<const zv::web::MarkovChain> chain_;
    unsigned rewriteSerial_ = 0;
};
ReadTextWindow& readTextWindow();
