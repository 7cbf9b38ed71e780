// The personality analyser ("Personality Analyzer"): shows the memory text, counts its distinct
// words into a table that can be sorted and searched, and writes the words' part-of-speech flags
// to Data\localPOS.txt. Counting, sorting and looking up run on a thread of their own, one at a
// time, with a progress bar and a Stop button; closing the window stops them.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "personality/word_frequency.h"
#include "platform/background_job.h"
#include "platform/form.h"

class PersonalityAnalyzerWindow : public zv::Form {
    Q_OBJECT
public:
    PersonalityAnalyzerWindow();
    ~PersonalityAnalyzerWindow() override;
    QPlainTextEdit* textBox;  // the memory text, later the word table
    QPushButton* goButton;
    QPushButton* resetButton;
    QPushButton* sortByFrequencyButton;
    QPushButton* sortByLengthButton;
    QPushButton* searchButton;
    QPushButton* wordFlagsButton;
    QPushButton* stopButton;  // shown while a count, sort or lookup runs
    QProgressBar* progressBar;
    QLabel* pleaseWaitLabel;
    QLabel* lookupRowLabel;  // the row whose flags are being looked up
    // Asks for the text to search for; nothing when the user cancels. Tests replace it.
    std::function<std::optional<std::string>()> askSearchText;
    // The part-of-speech list the word flags are looked up in (Data\Mobypos.txt as read at start);
    // the shell sets where it comes from.
    static std::function<std::string()>& wordList();

    void onGoClicked();
    void onResetClicked();
    void onSortByFrequencyClicked();
    void onSortByLengthClicked();
    void onSearchClicked();
    void onWordFlagsClicked();
    void onStopClicked();
    // Another personality was loaded: what runs stops and the box shows its memory, as at opening.
    void showPersonalityAfresh();
    bool busy() const { return job_.busy(); }
    const zv::wordcount::WordTable& table() const { return table_; }

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    struct Work;
    void startWork(std::shared_ptr<Work> work);
    void onJobTick();
    void finishWork();
    void showView();  // the buttons of the text or the table view, as tableView_ says
    void sortTable(void (*sort)(zv::wordcount::WordTable&));

    zv::wordcount::WordTable table_;
    bool tableView_ = false;
    zv::BackgroundJob job_;
    std::shared_ptr<Work> work_;
    QTimer jobTimer_;
};
PersonalityAnalyzerWindow& personalityAnalyzerWindow();
