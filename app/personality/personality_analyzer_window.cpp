/*
 * Shows the memory text in an editable box and turns it into a word table, with the slow steps run
 * on a background thread. Each button handler fills a Work with copies of its input and hands it
 * to startWork, which starts the job and a polling timer. The timer's ticks show progress and,
 * once the job has ended, call finishWork, which moves the result into the box and table_ or
 * writes it to a file. The thread touches the Work alone, never the widgets or table_, and
 * tableView_ together with the job's state decides which buttons show.
 */
#include "personality/personality_analyzer_window.h"

#include <QInputDialog>
#include <QPalette>
#include <atomic>
#include <utility>

#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "zv/files.h"

namespace {
constexpr const char* kPersonalityAnalyzerWindowName = "PersonalityAnalyzerWindow";
// At 50 ms the progress display moves up to 20 times a second, and the end of a job is noticed
// about one tick late at most.
constexpr int kJobTickMs = 50;

QPushButton* button(QWidget* parent, const char* caption, QRect place) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(place);
    return b;
}
}  // namespace

// One piece of work on the job's thread: what it reads is copied in before it starts, what it
// makes is taken over by the window once it has ended.
struct PersonalityAnalyzerWindow::Work {
    enum class Kind { Count, Sort, WordFlags } kind = Kind::Count;
    std::string text;                      // Count: the text to count
    zv::wordcount::WordTable table;         // Sort and WordFlags: the rows; Count: the result
    void (*sort)(zv::wordcount::WordTable&) = nullptr;
    std::string wordList;                  // WordFlags: the part-of-speech list
    zv::wordcount::Percent percent{0};
    std::atomic<int64_t> rowsDone{0};
    // Stays unset when the work is cut short; finishWork takes an unset result to mean that
    // nothing may be replaced.
    std::optional<std::string> result;     // the table text, or the word-flag file's text
};

PersonalityAnalyzerWindow& personalityAnalyzerWindow() { return zv::form<PersonalityAnalyzerWindow>(); }

PersonalityAnalyzerWindow::PersonalityAnalyzerWindow()
    : zv::Form(kPersonalityAnalyzerWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Personality Analyzer");
    setFixedSize(534, 303);
    textBox = new QPlainTextEdit(this);
    textBox->setGeometry(8, 8, 518, 218);
    QFont courier("Courier New", 8);
    courier.setStyleHint(QFont::Monospace);
    textBox->setFont(courier);
    textBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    goButton = button(this, "GO", {8, 232, 60, 26});
    // Shares GO's rectangle on purpose: showView makes just one of the two visible, GO for the
    // text and Reset for the table.
    resetButton = button(this, "Reset", {8, 232, 60, 26});
    sortByFrequencyButton = button(this, "Sort by Freq", {74, 232, 96, 26});
    sortByLengthButton = button(this, "Sort by Length", {176, 232, 106, 26});
    searchButton = button(this, "Search", {288, 232, 70, 26});
    wordFlagsButton = button(this, "MOBY", {364, 232, 70, 26});
    stopButton = button(this, "Stop", {456, 232, 70, 26});
    pleaseWaitLabel = new QLabel(
        "One moment please... this may take  up to a few minutes depending on the size of your personality.", this);
    pleaseWaitLabel->setGeometry(8, 262, 370, 36);
    pleaseWaitLabel->setWordWrap(true);
    QPalette blue = pleaseWaitLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    pleaseWaitLabel->setPalette(blue);
    progressBar = new QProgressBar(this);
    progressBar->setGeometry(386, 264, 140, 14);
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    lookupRowLabel = new QLabel(this);
    lookupRowLabel->setGeometry(386, 282, 140, 18);
    // Cancel gives nullopt, while OK on an empty line gives an empty string; onSearchClicked
    // treats both alike.
    askSearchText = [this]() -> std::optional<std::string> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, "Personality Analyzer", "Enter search string:",
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok) return std::nullopt;
        return zv::fromQt(text);
    };
    jobTimer_.setInterval(kJobTickMs);
    connect(&jobTimer_, &QTimer::timeout, this, [this] { onJobTick(); });
    // Binds a member function to the window and wraps it in the guard under the handler's own
    // name, so each button below needs only its name and method.
    auto handler = [](const char* name, auto method, PersonalityAnalyzerWindow* w) {
        return zv::guardedSlot(kPersonalityAnalyzerWindowName, name, [w, method] { (w->*method)(); });
    };
    connect(goButton, &QPushButton::clicked, this, handler("onGoClicked", &PersonalityAnalyzerWindow::onGoClicked, this));
    connect(resetButton, &QPushButton::clicked, this,
            handler("onResetClicked", &PersonalityAnalyzerWindow::onResetClicked, this));
    connect(sortByFrequencyButton, &QPushButton::clicked, this,
            handler("onSortByFrequencyClicked", &PersonalityAnalyzerWindow::onSortByFrequencyClicked, this));
    connect(sortByLengthButton, &QPushButton::clicked, this,
            handler("onSortByLengthClicked", &PersonalityAnalyzerWindow::onSortByLengthClicked, this));
    connect(searchButton, &QPushButton::clicked, this,
            handler("onSearchClicked", &PersonalityAnalyzerWindow::onSearchClicked, this));
    connect(wordFlagsButton, &QPushButton::clicked, this,
            handler("onWordFlagsClicked", &PersonalityAnalyzerWindow::onWordFlagsClicked, this));
    connect(stopButton, &QPushButton::clicked, this,
            handler("onStopClicked", &PersonalityAnalyzerWindow::onStopClicked, this));
}

PersonalityAnalyzerWindow::~PersonalityAnalyzerWindow() { job_.stopAndWait(); }

// The source is one static shared by the whole program and returned by reference, so it can be
// assigned before any window exists. It is an empty function until then.
std::function<std::string()>& PersonalityAnalyzerWindow::wordList() {
    static std::function<std::string()> source;
    return source;
}

void PersonalityAnalyzerWindow::onLoad() { showPersonalityAfresh(); }

// The job is stopped before work_ is dropped, so a result that was ready but not yet taken over is
// discarded and cannot overwrite the new memory text at a later tick.
void PersonalityAnalyzerWindow::showPersonalityAfresh() {
    job_.stopAndWait();
    work_.reset();
    jobTimer_.stop();
    table_.clear();
    textBox->setPlainText(zv::toQt(zv::wordcount::withoutMemoryMarker(zv::memoryCopy())));
    tableView_ = false;
    showView();
}

// Closing stops what runs; the window is made afresh at its next opening.
void PersonalityAnalyzerWindow::onUnload(bool&) { job_.stopAndWait(); }

// Reads job_.busy(), so call it after a job has been started or collected, not before; otherwise
// the buttons show the previous state. The word-flag lookup shows no please-wait text, as its row
// number is displayed instead.
void PersonalityAnalyzerWindow::showView() {
    const bool table = tableView_;
    const bool running = job_.busy();
    goButton->setVisible(!table);
    resetButton->setVisible(table);
    sortByFrequencyButton->setVisible(table);
    sortByLengthButton->setVisible(table);
    searchButton->setVisible(table);
    for (QPushButton* b : {goButton, resetButton, sortByFrequencyButton, sortByLengthButton, searchButton, wordFlagsButton})
        b->setEnabled(!running);
    stopButton->setVisible(running);
    progressBar->setVisible(running);
    pleaseWaitLabel->setVisible(running && work_ && work_->kind != Work::Kind::WordFlags);
}

// Takes over a filled Work and does nothing if a job is still running. The order matters: the job
// starts before showView, which has to see it as busy to disable the buttons and show Stop.
void PersonalityAnalyzerWindow::startWork(std::shared_ptr<Work> work) {
    if (job_.busy()) return;  // one operation at a time: the buttons are disabled meanwhile
    work_ = work;
    progressBar->setValue(0);
    // The lambda holds its own share of the Work, so the data outlives a reset of work_ while the
    // thread still uses it.
    job_.start([work](std::stop_token stop) {
        using namespace zv::wordcount;
        switch (work->kind) {
            case Work::Kind::Count:
                if (std::optional<WordTable> table = countWords(work->text, work->percent, stop)) {
                    work->table = std::move(*table);
                    work->result = tableText(work->table, work->percent, stop);
                }
                break;
            case Work::Kind::Sort:
                // The sort gets no stop token, so a Stop pressed during it takes effect only when
                // tableText runs afterwards.
                work->sort(work->table);
                work->result = tableText(work->table, work->percent, stop);
                break;
            case Work::Kind::WordFlags:
                work->result = wordFlagText(work->table, WordFlags(work->wordList), work->rowsDone, stop);
                break;
        }
    });
    jobTimer_.start();
    if (work->kind == Work::Kind::Count) tableView_ = true;  // its buttons show while it counts
    showView();
}

void PersonalityAnalyzerWindow::onJobTick() {
    if (!work_) return;
    if (work_->kind == Work::Kind::WordFlags) lookupRowLabel->setText(QString::number(work_->rowsDone.load()));
    else progressBar->setValue(work_->percent.load());
    if (job_.finished()) {
        // Stopped before finishWork, which may open a message box, so that no further ticks arrive
        // for a job already dealt with.
        jobTimer_.stop();
        zv::guarded(kPersonalityAnalyzerWindowName, "onWorkFinished", [this] { finishWork(); });
    }
}

void PersonalityAnalyzerWindow::finishWork() {
    // Moving work_ out leaves it null, so a result is taken over only once.
    std::shared_ptr<Work> work = std::move(work_);
    // Collecting comes before either showView call below; until then the job may still count as
    // busy and the buttons would stay disabled.
    if (job_.busy()) job_.collect();
    if (!work || !work->result) {  // stopped: the box and the table stay as they were
        // startWork switched to the table view early for a count, so a stopped count switches back
        // and GO returns. A stopped sort keeps the table view, since its old table is still shown.
        if (!work || work->kind == Work::Kind::Count) tableView_ = false;
        showView();
        return;
    }
    showView();
    if (work->kind == Work::Kind::WordFlags) {
        const std::string path = zv::dataPath("Data\\localPOS.txt");
        if (!zv::writeFileAtomic(path, *work->result))
            zv::showMessage(zv::fileNotWrittenMessage(path) + " The word flags were not saved.");
        return;
    }
    table_ = std::move(work->table);
    textBox->setPlainText(zv::toQt(*work->result));
}

void PersonalityAnalyzerWindow::onGoClicked() {
    auto work = std::make_shared<Work>();
    work->kind = Work::Kind::Count;
    work->text = zv::fromQt(textBox->toPlainText());  // as the box holds it now: the user may have edited it
    // The box gives its lines with LF alone; the count reads CR LF line ends, as the memory has them.
    std::string crlf;
    crlf.reserve(work->text.size() + work->text.size() / 16);
    for (char c : work->text) {
        // Any CR already there is dropped and one is put before each LF, so "a\nb" and "a\r\nb"
        // both become "a\r\nb" and no CR is doubled.
        if (c == '\r') continue;
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    work->text = std::move(crlf);
    startWork(work);
}

void PersonalityAnalyzerWindow::sortTable(void (*sort)(zv::wordcount::WordTable&)) {
    auto work = std::make_shared<Work>();
    work->kind = Work::Kind::Sort;
    work->sort = sort;
    // The sort works on a copy, so table_ keeps its order and still matches the box if the sort is
    // stopped.
    work->table = table_;
    startWork(work);
}

void PersonalityAnalyzerWindow::onSortByFrequencyClicked() { sortTable(&zv::wordcount::sortByFrequency); }

void PersonalityAnalyzerWindow::onSortByLengthClicked() { sortTable(&zv::wordcount::sortByLength); }

void PersonalityAnalyzerWindow::onResetClicked() {
    job_.stopAndWait();
    work_.reset();
    jobTimer_.stop();
    table_.clear();
    textBox->setPlainText(zv::toQt(zv::memoryCopy()));  // this time with its end marker
    tableView_ = false;
    showView();
}

// Selects the first match from the top of the box, ignoring case, so repeating a search finds the
// same place again. A cancelled or empty search moves the cursor to the start and clears the
// selection.
void PersonalityAnalyzerWindow::onSearchClicked() {
    const std::optional<std::string> wanted = askSearchText();
    QTextCursor cursor(textBox->document());
    if (!wanted || wanted->empty()) {
        textBox->setTextCursor(cursor);
        return;
    }
    const QString needle = zv::toQt(*wanted);
    const int at = textBox->toPlainText().indexOf(needle, 0, Qt::CaseInsensitive);
    if (at < 0) {
        zv::showMessage("Not found.");
        return;
    }
    // The first call sets the anchor and the second drags the cursor with it kept: a three-letter
    // word found at 10 is selected from 10 to 13.
    cursor.setPosition(at);
    cursor.setPosition(at + static_cast<int>(needle.size()), QTextCursor::KeepAnchor);
    textBox->setTextCursor(cursor);
    textBox->ensureCursorVisible();
}

void PersonalityAnalyzerWindow::onWordFlagsClicked() {
    auto work = std::make_shared<Work>();
    work->kind = Work::Kind::WordFlags;
    work->table = table_;
    // An unset source gives an empty list, because calling an empty std::function would throw. The
    // list is fetched here, on the window's thread, before the job starts.
    work->wordList = wordList() ? wordList()() : std::string();
    startWork(work);
}

// Only asks the job to stop and returns at once; the next tick that finds it ended calls
// finishWork, which restores the buttons.
void PersonalityAnalyzerWindow::onStopClicked() { job_.requestStop(); }
