#include "web/read_text_window.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <algorithm>
#include <filesystem>

#include "controls/save_as_window.h"
#include "controls/storable_text.h"
#include "platform/built_in_layout.h"
#include "platform/freed_memory.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/program_state.h"
#include "web/read_aloud.h"
#include "web/speech_text.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {
constexpr const char* kReadTextWindowName = "ReadTextWindow";

// The rewrite's output box lies below the painted area of the original layout; the window is
// taller so that it shows.
constexpr int kClientWidth = 11985 / 15;
constexpr int kClientHeight = (4275 + 1875 + 150) / 15;

// A library file, its name looked up in any letter case.
std::string libraryPath(const std::string& name) { return zv::dataPath("TextFiles\\" + name); }

bool fileThere(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Why a file's bytes give her nothing to read aloud, in words that follow "The file <name>"; empty
// when there is something to read. Read would otherwise say nothing at all.
std::string nothingToReadProblem(std::string_view bytes) {
    if (bytes.empty()) return "is empty";
    if (!zv::web::isReadableText(bytes)) return "holds no text to read (it may be a program, a picture or an archive)";
    const std::string said = zv::web::sayableText(bytes);
    const bool words = std::any_of(said.begin(), said.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!words) return "holds no words she can read aloud (she reads the letters a to z and digits)";
    return {};
}

// The library's one order, at the start and after an Add: by name, letter case aside. A name is
// one row whatever its case; names that differ only in a letter the order ignores keep the order
// they came in.
void addInNameOrder(QListWidget* list, const std::string& name) {
    if (zv::rowNamed(list, name)) return;  // one row a name, whatever its letter case
    const QString row = zv::toQt(name);
    int place = list->count();
    for (int i = 0; i < list->count(); ++i) {
        if (QString::compare(list->item(i)->text(), row, Qt::CaseInsensitive) > 0) {
            place = i;
            break;
        }
    }
    list->insertItem(place, row);
}
}  // namespace

ReadTextWindow& readTextWindow() { return zv::form<ReadTextWindow>(); }

ReadTextWindow::ReadTextWindow()
    : zv::Form(kReadTextWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle("Read Text");
    setFixedSize(kClientWidth, kClientHeight);
    openCentred();

    fileList = new QListWidget(this);
    fileList->setGeometry(zv::layoutRect(345, 495, 2355, 3180));
    textBox = new QPlainTextEdit(this);
    textBox->setGeometry(zv::layoutRect(5460, 750, 4635, 3000));
    rewriteBox = new QPlainTextEdit(this);
    rewriteBox->setGeometry(zv::layoutRect(5475, 4275, 4635, 1875));

    auto button = [this](const char* caption, QRect place, const char* handler, void (ReadTextWindow::*slot)()) {
        zv::PictureArea* area = zv::raisedButton(this, caption, place);
        area->onClicked = zv::guardedSlot(kReadTextWindowName, handler, [this, slot] { (this->*slot)(); });
        return area;
    };
    addButton = button("Add", zv::layoutRect(3240, 330, 1740, 810), "onAddClicked", &ReadTextWindow::onAddClicked);
    readButton = button("Read", zv::layoutRect(3225, 1170, 1815, 825), "onReadClicked", &ReadTextWindow::onReadClicked);
    stopButton = button("Stop", zv::layoutRect(3225, 2100, 1815, 780), "onStopClicked", &ReadTextWindow::onStopClicked);
    deleteButton = button("Delete", zv::layoutRect(3240, 3000, 1815, 780), "onDeleteClicked", &ReadTextWindow::onDeleteClicked);
    speakButton = button("Speak", zv::layoutRect(10365, 1245, 1470, 690), "onSpeakClicked", &ReadTextWindow::onSpeakClicked);
    clearButton = button("Clear", zv::layoutRect(10365, 2085, 1470, 690), "onClearClicked", &ReadTextWindow::onClearClicked);
    rewriteButton = button("Rewrite", zv::layoutRect(10485, 2970, 1215, 495), "onRewriteClicked", &ReadTextWindow::onRewriteClicked);
}

std::function<QString()>& ReadTextWindow::textFileChooser() {
    static std::function<QString()> chooser = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(), "Images Files (*.txt;) (*.txt)");
    };
    return chooser;
}

std::function<double()>& ReadTextWindow::rewriteRandom() {
    static std::function<double()> random = [] { return QRandomGenerator::global()->generateDouble(); };
    return random;
}

QString ReadTextWindow::libraryFolder() const { return QString::fromStdString(zv::dataPath("TextFiles")); }

// The chosen row's name; empty when no row is chosen.
std::string ReadTextWindow::chosenFile() const {
    const QListWidgetItem* item = zv::chosenItem(fileList);
    return item ? zv::fromQt(item->text()) : std::string();
}

// The text of the chosen row's file. A file gone from the library is told and its row goes; one
// that cannot be read is told and its row stays.
std::optional<std::string> ReadTextWindow::chosenFileText() {
    const std::string name = chosenFile();
    const std::string path = libraryPath(name);
    std::string text;
    const zv::FileRead read = fileThere(path) ? zv::readWholeFileChecked(path, text) : zv::FileRead::Missing;
    if (read == zv::FileRead::Done) return text;
    if (read == zv::FileRead::Missing) {
        zv::showMessage(zv::records::goneMessage("text file", name, "the library"));
        zv::takeRow(fileList, zv::chosenItem(fileList));
    } else {
        zv::showMessage("The file " + name + " could not be read (" + zv::utf8ToCp1252(path) + ": " + zv::fileReadProblem(path) + ").");
    }
    return std::nullopt;
}

void ReadTextWindow::onLoad() {
    const QString folder = libraryFolder();
    if (folder.isEmpty()) return;
    QDir dir(folder);
    if (!dir.exists()) {
        QDir().mkpath(folder);
        return;
    }
    fileList->clear();
    dir.setNameFilters({QStringLiteral("*.txt")});
    dir.setFilter(QDir::Files);
    // In name order whatever the file system lists first, so the library reads the same at every start.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dir.entryList()) addInNameOrder(fileList, zv::fromQt(name));
}

void ReadTextWindow::onUnload(bool& keepLoaded) {
    // The window keeps its list and boxes until the program ends.
    if (zv::programState().shuttingDown) return;
    keepLoaded = true;
    hide();
}

void ReadTextWindow::onAddClicked() {
    const QString source = textFileChooser()();
    if (source.isEmpty()) return;
    if (!zv::storableOrTold(QFileInfo(source).fileName())) return;
    const std::string typed = zv::records::cleanName(zv::fromQt(QFileInfo(source).fileName()));
    // The library lists its texts by their file names, one a row.
    if (const std::string problem = zv::fileNameProblem(typed, "file name"); !problem.empty()) {
        zv::showMessage(problem + " The file was not added.");
        return;
    }
    if (!zv::isSafeFileName(typed)) return;
    std::string bytes;
    if (zv::readWholeFileChecked(source.toStdString(), bytes) != zv::FileRead::Done) {
        zv::showMessage("The file " + typed + " could not be read (" + zv::utf8ToCp1252(source.toStdString()) + ": " +
                        zv::fileReadProblem(source.toStdString()) + "), so it was not added.");
        return;
    }
    if (const std::string problem = nothingToReadProblem(bytes); !problem.empty()) {
        zv::showMessage("The file " + typed + " " + problem + ", so it was not added.");
        return;
    }
    // The library holds a name once: a file of that name is replaced only when the user says so.
    std::optional<std::string> existing = zv::records::findName(zv::rowNames(fileList), typed);
    if (!existing && fileThere(libraryPath(typed)))
        existing = zv::fromQt(QFileInfo(QString::fromStdString(libraryPath(typed))).fileName());
    if (existing && !zv::askToReplace("text file", *existing)) return;
    const std::string name = existing.value_or(typed);
    if (!zv::writeDataFile("TextFiles\\" + name, bytes)) {
        zv::showMessage(zv::fileNotWrittenMessage(libraryPath(name)) + " It was not added to the library.");
        return;
    }
    addInNameOrder(fileList, name);
}

void ReadTextWindow::onReadClicked() {
    readChosenFile();
    readingOver();
}

void ReadTextWindow::onSpeakClicked() {
    speakTextBox();
    readingOver();
}

// A reading returns once it has been heard, stopped or replaced. Its copies of the text and the
// audio made of it are freed by then, but the allocator would keep them for good: a stopped
// reading of a book kept tens of megabytes.
void ReadTextWindow::readingOver() { zv::releaseFreedMemory(); }

void ReadTextWindow::readChosenFile() {
    if (chosenFile().empty()) {
        zv::showMessage("Please select a text file to read from the list or add one.");
        return;
    }
    const std::optional<std::string> text = chosenFileText();
    if (!text) return;
    // A file emptied since it was added, or put in the folder by hand, is told, not read as silence.
    if (const std::string problem = nothingToReadProblem(*text); !problem.empty()) {
        zv::showMessage("The file " + chosenFile() + " " + problem + ".");
        return;
    }
    readOut(zv::web::sayableText(*text));
}

void ReadTextWindow::onStopClicked() { zv::web::cutReadingOff(); }

void ReadTextWindow::onDeleteClicked() {
    QListWidgetItem* item = zv::chosenItem(fileList);
    if (!item) {
        zv::showMessage("Please choose a file to delete from the list.");
        return;
    }
    const std::string name = zv::fromQt(item->text());
    const std::string path = libraryPath(name);
    std::error_code ec;
    if (!fileThere(path)) {
        zv::showMessage(zv::records::goneMessage("text file", name, "the library"));
    } else if (!std::filesystem::remove(path, ec)) {
        zv::showMessage("The file " + name + " could not be deleted from the library, so it stays.");
        return;
    }
    zv::takeRow(fileList, item);
}

void ReadTextWindow::speakTextBox() {
    const QString text = textBox->toPlainText();
    if (text.isEmpty()) return;
    readOut(zv::web::sayableText(zv::fromQt(text)));
}

// A reading asked for while Pause holds the speech waits for Resume; the user is told why she
// hears nothing.
void ReadTextWindow::readOut(const std::string& text) {
    const bool held = zv::web::readingPaused();
    zv::web::readAloud(text);
    if (held) zv::showMessage(std::string(zv::web::kReadingPausedMessage));
}

void ReadTextWindow::onClearClicked() { textBox->clear(); }

void ReadTextWindow::onRewriteClicked() {
    const QString text = textBox->toPlainText();
    if (text.isEmpty()) return;
    rewriteBox->clear();
    auto chain = zv::web::buildMarkovChain(zv::fromQt(text), 1);
    if (!chain) {
        zv::showMessage(std::string(zv::web::kNoMarkovChainsMessage));
        return;
    }
    chain_ = std::make_shared<const zv::web::MarkovChain>(std::move(*chain));
    // A rewrite asked for while one is being written takes its place.
    const unsigned serial = ++rewriteSerial_;
    const auto walking = chain_;
    QPointer<ReadTextWindow> self(this);
    zv::web::MarkovBox box;
    box.append = [self](std::string_view piece) {
        if (!self) return;
        self->rewriteBox->moveCursor(QTextCursor::End);
        self->rewriteBox->insertPlainText(zv::toQt(piece));
    };
    box.keepGoing = [self, serial] {
        zv::processPendingEvents();
        return self && self->rewriteSerial_ == serial;
    };
    zv::web::writeMarkovText(*walking, box, rewriteRandom());
}
