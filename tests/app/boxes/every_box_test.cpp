// Every box of every window the program makes, found from Qt's widget tree of each window (so a
// box added later is walked too), typed into as a user types and then stored as a user stores it,
// judged by the files. Each odd input (a number erased, "-100", "1e5", "12abc", "2.5", a huge
// number, a pasted CR LF, LF or lone CR, each mark and each key text of the file the box goes to,
// a name that differs only in letter case from one saved) is typed into the box; then each way
// the window offers to store it is taken: a button whose caption says it stores (Save, Add, OK,
// Set, ...; a name asked for by the window that opens is given), the window's close, and the
// exit's save of the settings. The files of the data folders that changed are read back by the
// program's own readers, afresh from disk as a restart would. A case passes when the user was
// told the input is refused, in words that quote it, or when it reads back exactly while every
// other record of those files is as it was. Which ways store a box, and in which files, is found
// from the program too: a plain input is stored first, and the ways that keep it are the box's.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

#include "3d/dressing/color_picker_window.h"
#include "3d/head/face_editor_window.h"
#include "3d/shared/three_d_state.h"
#include "awareness/awareness_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/replace_reply_window.h"
#include "controls/storable_text.h"
#include "personality/default_replies_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/related_words_window.h"
#include "personality/relation_type_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/trivial_words_window.h"
#include "personality/word_weights_window.h"
#include "platform/datafolder.h"
#include "platform/list_choice.h"
#include "platform/picture_area.h"
#include "platform/qttext.h"
#include "scenes/scene_properties_window.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer_window.h"
#include "shell/intro_window.h"
#include "shell/main_window.h"
#include "shell/menu_windows.h"
#include "shell/room_wiring.h"
#include "shell/three_d_views_wiring.h"
#include "3d/avatars/avatar_state.h"
#include "shell/settings_store.h"
#include "web/quick_peek_window.h"
#include "web/word_picture_editor.h"
#include "zv/numbers.h"
#include "boxes/every_window.h"
#include "boxes/stored_records.h"
#include "windows_fixture.h"

namespace {

namespace fs = std::filesystem;
using zvtest::presenter;
using zvtest::boxes::boxText;
using zvtest::boxes::typableBoxes;
using zvtest::boxes::Record;
using zvtest::boxes::Records;

// ---- The data folders as files on disk --------------------------------------------------------

// A file as the walk last saw it: enough of its state to see a write (a rename over it gives it a
// new inode), and its bytes. The bytes of a file that did not change are shared with the look
// before, not copied: the data folders hold tens of megabytes, looked at after every store.
struct SeenFile {
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    std::shared_ptr<const std::string> bytesRead;
    const std::string& bytes() const { return *bytesRead; }
    bool operator==(const SeenFile& o) const {
        return inode == o.inode && size == o.size && modified == o.modified;
    }
};
using Folders = std::map<std::string, SeenFile>;  // by path under the documents folder

std::shared_ptr<const std::string> readBytes(const fs::path& path) {
    auto bytes = std::make_shared<std::string>();
    zv::readWholeFile(path.string(), *bytes);
    return bytes;
}

// The files under root; the bytes of each are read again only when it changed since `before`.
Folders lookAt(const fs::path& root, const Folders& before) {
    Folders now;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st{};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string path = fs::relative(it->path(), root).generic_string();
        SeenFile seen{st.st_ino, st.st_size, std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec, {}};
        const auto old = before.find(path);
        if (old != before.end() && old->second == seen) seen.bytesRead = old->second.bytesRead;
        else seen.bytesRead = readBytes(it->path());
        now.emplace(path, std::move(seen));
    }
    return now;
}

// The files whose bytes differ, were made or are gone.
std::vector<std::string> changedFiles(const Folders& before, const Folders& after) {
    std::vector<std::string> changed;
    for (const auto& [path, file] : after) {
        const auto old = before.find(path);
        if (old == before.end() || (old->second.bytesRead != file.bytesRead && old->second.bytes() != file.bytes()))
            changed.push_back(path);
    }
    for (const auto& [path, file] : before)
        if (!after.count(path)) changed.push_back(path);
    return changed;
}

// ---- Windows, boxes and the ways to store them -----------------------------------------------

// Every window, opened as a user opens it: the room built as its menu entry builds it (its level
// editor works on the built room), the rule editor through its list's Edit with a rule chosen.
std::vector<std::function<QWidget&()>> walkedWindows() {
    std::vector<std::function<QWidget&()>> windows = zvtest::boxes::everyWindow();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const std::function<QWidget&()> open = windows[i];
        windows[i] = [i, open]() -> QWidget& {
            if (i < static_cast<std::size_t>(kMenuWindowCount) && static_cast<MenuWindow>(i) == MenuWindow::Room3d &&
                !zv::room::roomStarted()) {
                QWidget& window = open();
                window.show();
                zv::room::buildRoom();
                return window;
            }
            if (auto* editor = zv::formIfLoaded<EditReplyRuleWindow>(); editor && editor->isVisible()) return open();
            QWidget& window = open();
            if (!qobject_cast<EditReplyRuleWindow*>(&window)) return window;
            QWidget& rules = menuWindow(MenuWindow::ReplyRules);
            rules.show();
            QApplication::processEvents();
            for (QListWidget* list : rules.findChildren<QListWidget*>())
                if (list->count() > 0 && !zv::chosenItem(list))
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      list->visualItemRect(list->item(0)).center());
            for (zv::PictureArea* area : rules.findChildren<zv::PictureArea*>())
                if (area->text() == "Edit") QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, area->rect().center());
            return editReplyRuleWindow();
        };
    }
    return windows;
}

bool multiLine(QWidget* box) { return !qobject_cast<QLineEdit*>(box); }

// A caption that says its button stores what the window holds.
bool storesByCaption(QString caption) {
    caption = caption.remove('&').simplified().toLower();
    for (const char* verb : {"save", "add", "ok", "set", "create", "change", "do it", "associate", "apply", "update"})
        if (caption == verb || caption.startsWith(QString(verb) + " ")) return true;
    return false;
}

// A button's caption: its text, or for a click area over a caption painted in the window's
// picture, the name it gives for what it does.
QString captionOf(QWidget* button) {
    if (auto* b = qobject_cast<QAbstractButton*>(button)) return b->text();
    const QString text = qobject_cast<QLabel*>(button)->text();
    return text.isEmpty() ? button->accessibleName() : text;
}

// What a user clicks to store: the window's buttons and click areas whose caption says so.
std::vector<QWidget*> storeButtons(QWidget& window) {
    std::vector<QWidget*> buttons;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisibleTo(&window) && button->isEnabled() && storesByCaption(button->text())) buttons.push_back(button);
    for (zv::PictureArea* area : window.findChildren<zv::PictureArea*>())
        if (area->isVisibleTo(&window) && area->isEnabled() && area->onClicked && storesByCaption(captionOf(area)))
            buttons.push_back(area);
    return buttons;
}


// A click as the user gives it: pressed and released over the button.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QApplication::processEvents();
}

// While it is set up, a dialog that waits for its answer (a file or font chooser) is cancelled as
// soon as it shows, as a user would who has no file to give.
class CancelWaitingDialogs {
public:
    CancelWaitingDialogs() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

std::set<QWidget*> shownWindows() {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

// ---- What the user types ----------------------------------------------------------------------

struct OddInput {
    std::string name;
    QString typed;
    bool pasted = false;
    // For a name that differs only in letter case from one saved: that name. Asked whether to
    // replace it, the user says No.
    std::string savedName = {};
};

std::vector<OddInput> commonInputs() {
    std::vector<OddInput> inputs = {
        {"erased", "7\b"},
        {"-100", "-100"},
        {"1e5", "1e5"},
        {"12abc", "12abc"},
        {"2.5", "2.5"},
        {"huge", "99999999999999999999"},
        {"CR LF", "zq\r\nzq7", true},
        {"LF alone", "zq\nzq7", true},
        {"CR alone", "zq\rzq7", true},
    };
    for (const char* mark : {"#", "%", "$", "|", "{", "}", ",", ":", "=", ";", "\"", "/", "\\"})
        inputs.push_back({mark, QString("a") + mark + "b"});
    return inputs;
}

void emptyBox(QWidget* box) {
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
    }
}

bool toldQuoting(const QString& text) {
    // An empty box cannot be quoted: any words said are about it.
    if (text.isEmpty()) return !presenter().shown.empty();
    const std::string quoted = zv::quotedAsTyped(text);
    for (const auto& message : presenter().shown)
        if (message.text.find(quoted) != std::string::npos) return true;
    return false;
}

// The box emptied as a user empties it, then the input typed or pasted; after each step the box
// shows what was typed so far, or the user was told why not, quoting it. Empty when that holds.
std::string typeInto(QWidget* box, const OddInput& input) {
    emptyBox(box);
    presenter().shown.clear();
    QString expected;
    const auto check = [&]() -> std::string {
        QApplication::processEvents();
        const QString shown = boxText(box);
        // A multi-line box shows a CR LF, or a CR alone, as one line break.
        QString wanted = expected;
        if (multiLine(box)) wanted.replace("\r\n", "\n").replace('\r', '\n');
        if (shown == wanted || toldQuoting(expected)) return {};
        return "typed " + zv::quotedAsTyped(expected) + ", the box shows " + zv::quotedAsTyped(shown) +
               (presenter().shown.empty() ? " and nothing was said" : ", and was told: " + presenter().shown.back().text);
    };
    if (input.pasted) {
        expected = input.typed;
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->insert(input.typed);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->insertPlainText(input.typed);
        else qobject_cast<QTextEdit*>(box)->insertPlainText(input.typed);
        return check();
    }
    for (const QChar c : input.typed) {
        if (c == u'\b') {
            QTest::keyClick(box, Qt::Key_Backspace);
            expected.chop(1);
        } else {
            QTest::keyClicks(box, QString(c));
            expected += c;
        }
        if (std::string fault = check(); !fault.empty()) return fault;
    }
    return {};
}

// ---- Judging a store by the files -------------------------------------------------------------

// The text as the files keep it, for comparing with a field read back: a multi-line box's line
// breaks are CR LF in the files.
std::string asStored(const QString& text, bool lines) {
    QString stored = text;
    if (lines) stored.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
    return zv::fromQt(stored);
}

bool holds(const Record& record, const std::string& typed) {
    return record.key == typed || std::find(record.fields.begin(), record.fields.end(), typed) != record.fields.end();
}

// Whether some part of the record holds the text, whole or not (a text stored other than as typed).
bool mentions(const Record& record, const std::string& text) {
    if (record.key.find(text) != std::string::npos) return true;
    for (const std::string& field : record.fields)
        if (field.find(text) != std::string::npos) return true;
    return false;
}

// What the changed files hold now that they did not, and what they no longer hold, record by
// record as the program reads them.
struct RecordChanges {
    std::vector<std::pair<std::string, Record>> added, removed;  // with their file
    std::vector<std::string> unread;                            // changed files the walk cannot read
};

RecordChanges recordChanges(const Folders& before, const Folders& after) {
    RecordChanges changes;
    for (const std::string& path : changedFiles(before, after)) {
        const zvtest::boxes::FileKind* kind = zvtest::boxes::kindOf(path);
        if (!kind) {
            changes.unread.push_back(path);
            continue;
        }
        const auto old = before.find(path);
        const auto now = after.find(path);
        Records was = old == before.end() ? Records{} : kind->read(path, old->second.bytes());
        Records is = now == after.end() ? Records{} : kind->read(path, now->second.bytes());
        for (const Record& r : is) {
            auto same = std::find(was.begin(), was.end(), r);
            if (same != was.end()) was.erase(same);
            else changes.added.emplace_back(path, r);
        }
        for (const Record& r : was) changes.removed.emplace_back(path, r);
    }
    return changes;
}

std::string described(const Record& r) {
    std::string text = zv::quotedAsTyped(zv::toQt(r.key)) + ":";
    for (const std::string& f : r.fields) text += " " + zv::quotedAsTyped(zv::toQt(f));
    return text.size() > 300 ? text.substr(0, 300) + "..." : text;
}

// The fault of a store whose input was not refused, or "" when the input reads back exactly and
// nothing else changed. `stored`: the box's text as its files keep it.
// `keeping`: the files the box's stores reach, as they are now (a text stored again as it was
// changes no byte).
std::string fileFault(const RecordChanges& changes, const std::string& stored, const Folders& keeping) {
    if (!changes.unread.empty()) return "changed " + changes.unread.front() + ", which the walk has no reader for";
    if (changes.added.empty() && changes.removed.empty()) {
        for (const auto& [path, file] : keeping)
            for (const Record& r : zvtest::boxes::kindOf(path)->read(path, file.bytes()))
                if (holds(r, stored)) return {};
        return "nothing was stored and nothing was said";
    }
    for (const auto& [path, record] : changes.added)
        if (!holds(record, stored))
            return path + " holds the record " + described(record) + ", which does not read back as typed";
    // A record edited is one record out and one in; a record out with none in its place is lost.
    std::map<std::string, int> balance;
    for (const auto& [path, record] : changes.added) ++balance[path];
    for (const auto& [path, record] : changes.removed)
        if (--balance[path] < 0) return path + " lost the record " + described(record);
    return {};
}

// ---- The walk ---------------------------------------------------------------------------------

class EveryStoredBox : public zvtest::WindowsTest {
protected:
    fs::path documents;
    fs::path roomRoot;

    void SetUp() override {
        WindowsTest::SetUp();
        zv::room::resetRoomForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        documents = dataRoot.parent_path();
        roomRoot = documents / "Zuva4Pro";
        zv::programState().documentsFolder = documents.string();
        fs::remove_all(roomRoot);
        // The data folders as a first start installs them, so every window finds the files it
        // offers and stores into.
        ASSERT_TRUE(zv::installDataTree(zv::bundledDataFolders(), dataRoot.string(), zv::kDataFolderMarks).whole());
        ASSERT_TRUE(zv::installDataTree(zv::bundledRoomFolders(), roomRoot.string(), zv::kRoomFolderMarks).whole());
    }
    void TearDown() override {
        zv::room::resetRoomForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        WindowsTest::TearDown();
        fs::remove_all(roomRoot);
    }
};

// A box of a window: the window's opener, the tab pages in front (tab widget, page), and its place
// among the window's boxes as they then show. A window that unloads at its close is made again
// when it is opened next, with boxes of its own: the walk finds them by place.
struct BoxPlace {
    std::size_t window;
    std::vector<std::pair<int, int>> pages;
    std::size_t index;
};

class Walk {
public:
    Walk(const fs::path& documents) : documents_(documents), windows_(walkedWindows()) {}

    QWidget& open(const BoxPlace& place) {
        QWidget& window = windows_[place.window]();
        window.show();
        QApplication::processEvents();
        const QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
        for (const auto& [tab, page] : place.pages) tabs[tab]->setCurrentIndex(page);
        QApplication::processEvents();
        return window;
    }
    QWidget* boxAt(const BoxPlace& place) {
        QWidget& window = open(place);
        const std::vector<QWidget*> boxes = typableBoxes(window);
        return place.index < boxes.size() ? boxes[place.index] : nullptr;
    }

    std::size_t windowCount() const { return windows_.size(); }

    // Every box of the window w, once, with the place to find it again.
    std::vector<BoxPlace> boxesOf(std::size_t w) {
        std::vector<BoxPlace> places;
        std::set<QWidget*> seen;
        BoxPlace place{w, {}, 0};
        QWidget& window = open(place);
        const auto collect = [&](const std::vector<std::pair<int, int>>& pages) {
            const std::vector<QWidget*> boxes = typableBoxes(window);
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (seen.insert(boxes[i]).second) places.push_back({w, pages, i});
        };
        collect({});
        // Boxes on the other pages of a tabbed window are found with their page in front.
        const QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
        for (int t = 0; t < tabs.size(); ++t) {
            for (int page = 0; page < tabs[t]->count(); ++page) {
                tabs[t]->setCurrentIndex(page);
                QApplication::processEvents();
                collect({{t, page}});
            }
            tabs[t]->setCurrentIndex(0);
        }
        closeAll();
        return places;
    }

    // Every window closed, as a user leaves them before opening the next (the main window only
    // hidden: its close is the program's end).
    void closeAll() {
        for (QWidget* shown : shownWindows()) {
            if (qobject_cast<MainWindow*>(shown)) shown->hide();
            else shown->close();
        }
        QApplication::processEvents();
    }

    std::string where(const BoxPlace& place) {
        QWidget& window = open(place);
        QWidget* box = boxAt(place);
        const QPoint at = box ? box->mapTo(&window, QPoint(0, 0)) : QPoint();
        return zv::fromQt(window.objectName()) + " box " + std::to_string(place.index) + " (" +
               (box ? box->metaObject()->className() : "gone") + " at " + std::to_string(at.x()) + "," +
               std::to_string(at.y()) + ")";
    }

    // The ways the box's window offers to store: each store button (by its place among them and
    // its caption), then "close".
    struct Way {
        std::size_t button = 0;  // with the close, the number of store buttons
        std::string name;
    };
    std::vector<Way> storeWays(const BoxPlace& place) {
        std::vector<Way> ways;
        for (QWidget* button : storeButtons(open(place))) ways.push_back({ways.size(), zv::fromQt(captionOf(button))});
        ways.push_back({ways.size(), "close"});
        return ways;
    }

    // Stores the box's text the given way: the button clicked (a window it opens asking for a name
    // is given a new one and its store button clicked), the window closed, and the settings saved
    // as the exit saves them.
    void store(const BoxPlace& place, const Way& way, zv::MessageResult answer = zv::MessageResult::Yes) {
        QPointer<QWidget> window = &open(place);
        const std::vector<QWidget*> buttons = storeButtons(*window);
        if (way.button < buttons.size()) {
            QWidget* button = buttons[way.button];
            const std::set<QWidget*> before = shownWindows();
            // A user who stores answers Yes to the question whether to (save the note, replace
            // the profile of that name), unless told otherwise.
            presenter().answers.assign(4, answer);
            {
                CancelWaitingDialogs cancel;
                click(button);
            }
            for (QWidget* opened : shownWindows()) {
                if (before.count(opened)) continue;
                answerOpenedWindow(*opened);
            }
            presenter().answers.clear();
        }
        // A window its own button closed (and unloaded) is closed already.
        if (window && window->isVisible()) window->close();
        QApplication::processEvents();
        zv::saveSettings();
    }

    Folders look(const Folders& before) { return lookAt(documents_, before); }

private:
    // A window the store opened (a name for SAVE AS): a new name typed into its box and stored.
    void answerOpenedWindow(QWidget& opened) {
        const std::vector<QWidget*> boxes = typableBoxes(opened);
        const std::vector<QWidget*> buttons = storeButtons(opened);
        if (boxes.size() == 1 && !buttons.empty()) {
            emptyBox(boxes[0]);
            QTest::keyClicks(boxes[0], newName());
            CancelWaitingDialogs cancel;
            click(buttons.front());
        }
        if (opened.isVisible()) opened.close();
        QApplication::processEvents();
    }

    fs::path documents_;
    std::vector<std::function<QWidget&()>> windows_;
    // A name not given before, of capital letters after "Walk": no plain input the walk types
    // ("Wqz", "27") is part of it, so a record found holding that input holds it for the box.
    QString newName() {
        QString name = "Walk";
        for (int n = ++names_; n > 0; n /= 26) name += QChar('A' + n % 26);
        return name;
    }
    int names_ = 0;
};

// A name a record or file of the kind at path holds that the walk did not make, with the case of
// each letter turned: "Calm" gives "cALM". Nothing when there is none with a letter.
std::optional<std::pair<QString, std::string>> otherCaseOfASavedName(const std::string& path, const Folders& files) {
    const zvtest::boxes::FileKind* kind = zvtest::boxes::kindOf(path);
    if (!kind || !kind->namesOnce) return std::nullopt;
    for (const auto& [file, seen] : files) {
        if (!kind->holds(file)) continue;
        for (const Record& r : kind->read(file, seen.bytes())) {
            const QString name = zv::toQt(r.key);
            if (name.toLower() == name.toUpper()) continue;
            QString turned;
            for (const QChar c : name) turned += c.isUpper() ? c.toLower() : c.toUpper();
            return std::pair{turned, r.key};
        }
    }
    return std::nullopt;
}

struct Outcome {
    bool refused = false;
    std::string fault;
    RecordChanges changes;
};

// Puts text into a box as a user replaces what it holds.
void replaceText(QWidget* box, const QString& text) {
    emptyBox(box);
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->insert(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->insertPlainText(text);
    else qobject_cast<QTextEdit*>(box)->insertPlainText(text);
}

// The windows are walked in a few groups, each a test of its own, so that they run side by side:
// group g walks every window whose place in walkedWindows' list leaves g when divided by kGroups.
// (A test a window would cost more in setting up the data folders than most windows' walks.)
constexpr std::size_t kGroups = 6;
class EveryBoxOfSomeWindows : public EveryStoredBox, public ::testing::WithParamInterface<std::size_t> {};

// The walk finds the boxes from the windows themselves: a window that lost its boxes, or a list of
// windows that lost some, fails here.
TEST_F(EveryStoredBox, TheWalkFindsTheBoxesOfEveryWindow) {
    Walk walk(documents);
    std::size_t boxes = 0;
    for (std::size_t w = 0; w < walk.windowCount(); ++w) boxes += walk.boxesOf(w).size();
    EXPECT_GT(boxes, 60u);
}

TEST_P(EveryBoxOfSomeWindows, WhatIsTypedIntoAnyBoxAndStoredIsRefusedQuotingItOrReadsBackExactlyFromItsFile) {
    const bool verbose = std::getenv("ZV_WALK_VERBOSE") != nullptr;
    Walk walk(documents);
    // The files as installed: the names saved before the walk.
    const Folders installed = walk.look({});
    std::vector<BoxPlace> places;
    for (std::size_t w = GetParam(); w < walk.windowCount(); w += kGroups) {
        const std::vector<BoxPlace> more = walk.boxesOf(w);
        places.insert(places.end(), more.begin(), more.end());
    }
    Folders files = walk.look(installed);

    std::vector<std::string> faults;
    std::size_t stored = 0, cases = 0;
    for (const BoxPlace& place : places) {
        walk.closeAll();
        zv::saveSettings();
        files = walk.look(files);
        QWidget* box = walk.boxAt(place);
        if (!box) continue;
        const bool lines = multiLine(box);
        const std::string where = walk.where(place);

        // The window's other boxes: a store may need them filled (a rule needs its answer too).
        // Each holds what it held when the walk came to this box, or the plain text given it.
        std::vector<std::size_t> others;
        std::vector<QString> seeds;
        {
            const std::vector<QWidget*> boxes = typableBoxes(walk.open(place));
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                seeds.push_back(boxText(boxes[i]));
                if (i != place.index) others.push_back(i);
            }
        }
        std::vector<QString> company = seeds;
        bool chooseRows = false;
        // Gives the other boxes their company texts; when one changed, what that stored at every
        // change reaches the files before the box's own case starts.
        const auto keepCompany = [&] {
            QWidget& window = walk.open(place);
            const std::vector<QWidget*> boxes = typableBoxes(window);
            bool changed = false;
            // A store that works on the entry chosen in a list (SAVE over a profile, a note for a
            // personality) gets the first entry chosen, as a user chooses one.
            if (chooseRows)
                for (QListWidget* list : window.findChildren<QListWidget*>())
                    if (list->isVisibleTo(&window) && list->isEnabled() && list->count() > 0 && !zv::chosenItem(list)) {
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          list->visualItemRect(list->item(0)).center());
                        QApplication::processEvents();
                        changed = true;
                    }
            for (std::size_t i : others) {
                if (i >= boxes.size() || i >= company.size() || boxText(boxes[i]) == company[i]) continue;
                replaceText(boxes[i], company[i]);
                changed = true;
            }
            if (!changed) return;
            zv::saveSettings();
            files = walk.look(files);
        };

        // The files the box's stores reach (found as a plain input is stored).
        std::set<std::string> reached;
        const auto run = [&](const OddInput& input, const Walk::Way& way) {
            Outcome outcome;
            keepCompany();
            QWidget* now = walk.boxAt(place);
            if (!now) return outcome;
            outcome.fault = typeInto(now, input);
            // What was typed, as a refusal as it was typed quotes it (the box may show the text it
            // went back to), and what the box holds when it is stored.
            QString asTyped = input.typed;
            while (asTyped.contains('\b')) asTyped.remove(std::max<qsizetype>(0, asTyped.indexOf('\b') - 1), 2);
            const QString typed = boxText(now);
            walk.store(place, way, input.savedName.empty() ? zv::MessageResult::Yes : zv::MessageResult::No);
            const Folders after = walk.look(files);
            outcome.refused = toldQuoting(typed) || (asTyped != typed && toldQuoting(asTyped));
            outcome.changes = recordChanges(files, after);
            files = after;
            if (outcome.fault.empty() && !input.savedName.empty()) {
                // The name reaches the record or file of the name saved: the user is asked first
                // (and said No) or refused, and nothing changes.
                bool asked = outcome.refused;
                for (const auto& m : presenter().shown) asked |= m.text.find(input.savedName) != std::string::npos;
                const bool unchanged = outcome.changes.added.empty() && outcome.changes.removed.empty() &&
                                       outcome.changes.unread.empty();
                if (!asked || !unchanged)
                    outcome.fault = "typed " + zv::quotedAsTyped(typed) + " beside the saved " + input.savedName +
                                    ", stored by " + way.name + ": " +
                                    (asked ? "the user said No, and still the files changed" : "nothing asked before it was stored");
            } else if (outcome.fault.empty() && typed.isEmpty() && outcome.changes.added.empty() &&
                       outcome.changes.removed.empty() && outcome.changes.unread.empty()) {
                // Nothing typed, nothing stored: every record is as it was.
            } else if (outcome.fault.empty() && !outcome.refused) {
                Folders keeping;
                for (const std::string& path : reached)
                    if (after.count(path) && zvtest::boxes::kindOf(path)) keeping.emplace(path, after.at(path));
                std::string fault = fileFault(outcome.changes, asStored(typed, lines), keeping);
                // A refusal that does not quote what was typed leaves the user guessing which text it means.
                if (!fault.empty() && outcome.changes.added.empty() && !presenter().shown.empty())
                    fault = "nothing was stored, and the words told do not quote it: " + presenter().shown.back().text;
                if (!fault.empty()) outcome.fault = "typed " + zv::quotedAsTyped(typed) + ", stored by " + way.name + ": " + fault;
            }
            if (verbose) {
                std::fprintf(stderr, "[walk]   %s %s: refused %d, %s\n", way.name.c_str(), input.name.c_str(), outcome.refused,
                             outcome.fault.c_str());
                for (const auto& m : presenter().shown) std::fprintf(stderr, "[walk]     told: %s\n", m.text.c_str());
                for (const auto& [path, r] : outcome.changes.added)
                    std::fprintf(stderr, "[walk]     + %s %s\n", path.c_str(), described(r).c_str());
                for (const auto& [path, r] : outcome.changes.removed)
                    std::fprintf(stderr, "[walk]     - %s %s\n", path.c_str(), described(r).c_str());
                for (const auto& path : outcome.changes.unread) std::fprintf(stderr, "[walk]     ? %s\n", path.c_str());
            }
            return outcome;
        };

        // The ways that store a plain input, and the files they store it in; when none does with
        // the other boxes as they are, their empty ones are given a plain text.
        std::vector<Walk::Way> ways;
        // A box whose text is a record's name (or a file's): the names saved before it.
        std::optional<std::string> namesIn;
        for (const char* filler : {"", "Fill", "5"}) {
            for (std::size_t i : others)
                if (seeds[i].isEmpty()) company[i] = filler;
            chooseRows = *filler != 0;
            for (const Walk::Way& way : walk.storeWays(place)) {
                for (const char* plain : {"Wqz", "27"}) {
                    const Outcome o = run({std::string("plain ") + plain, plain}, way);
                    // The input stored, as typed or not.
                    bool kept = !o.changes.unread.empty();
                    for (const auto& [path, record] : o.changes.added) {
                        kept |= mentions(record, plain);
                        if (record.key == plain) namesIn = path;
                    }
                    if (o.refused || !kept) continue;
                    ways.push_back(way);
                    for (const auto& [path, record] : o.changes.added) reached.insert(path);
                    for (const std::string& path : o.changes.unread) reached.insert(path);
                    break;
                }
            }
            if (!ways.empty()) break;
        }
        std::fprintf(stderr, "[walk] %s: %zu ways store it", where.c_str(), ways.size());
        for (const Walk::Way& way : ways) std::fprintf(stderr, " [%s]", way.name.c_str());
        for (const std::string& path : reached)
            std::fprintf(stderr, " -> %s%s", path.c_str(), zvtest::boxes::kindOf(path) ? "" : " (no reader)");
        std::fprintf(stderr, "\n");

        if (!ways.empty()) {
            ++stored;
            std::vector<OddInput> inputs = commonInputs();
            for (const std::string& path : reached)
                if (const auto* kind = zvtest::boxes::kindOf(path))
                    for (const std::string& key : kind->keyTexts) inputs.push_back({"key " + key, zv::toQt(key)});
            // A name saved before, in other letters' case.
            if (namesIn)
                if (const auto other = otherCaseOfASavedName(*namesIn, installed))
                    inputs.push_back({"a saved name in other case", other->first, false, other->second});
            for (const Walk::Way& way : ways) {
                for (const OddInput& input : inputs) {
                    ++cases;
                    const Outcome o = run(input, way);
                    if (!o.fault.empty()) faults.push_back(where + " (" + input.name + "): " + o.fault);
                }
            }
        }
        // Every box of the window as it was, so the next box's store finds them holding what they held.
        company = seeds;
        chooseRows = false;
        others.push_back(place.index);
        keepCompany();
    }
    std::fprintf(stderr, "[walk] %zu boxes, %zu stored, %zu cases\n", places.size(), stored, cases);
    for (const std::string& fault : faults) std::fprintf(stderr, "[walk] FAULT %s\n", fault.c_str());
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Groups, EveryBoxOfSomeWindows, ::testing::Range<std::size_t>(0, kGroups));

}  // namespace
