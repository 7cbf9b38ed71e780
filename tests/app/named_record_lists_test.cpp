// Every list of named records holds a name once: the awareness profiles, the playlists, the mind
// profiles, the text library and the personalities, each driven through its own window. One table
// of names (one that is there, with blanks at its ends, in another letter case, a new one) runs over
// every list, and so do a row whose record went from under it and DELETE on the row chosen.
#include <gtest/gtest.h>

#include <QListWidget>
#include <algorithm>
#include <functional>

#include "awareness/awareness_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/new_personality_window.h"
#include "personality/personality_chooser.h"
#include "personality/save_mind_profile_window.h"
#include "platform/qttext.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer_window.h"
#include "web/read_aloud.h"
#include "web/read_text_window.h"
#include "windows_fixture.h"
#include "zv/cp1252.h"
#include "zv/text.h"

namespace {

using zvtest::presenter;

constexpr const char* kSeed = "seed";

// One list and the window it lives in. Names are the names a row shows.
struct NamedList {
    const char* what;
    // Stores an entry of the name before the window opens; its content holds kSeed.
    std::function<void(const std::string&)> seed;
    std::function<QListWidget*()> list;
    // SAVE AS, Add or Create with the name typed.
    std::function<void(const QString&)> saveAs;
    // The entries stored under exactly that name, and whether one still holds the seed.
    std::function<int(const std::string&)> stored;
    std::function<bool(const std::string&)> holdsSeed;
    // Takes the entry away behind the window's back.
    std::function<void(const std::string&)> takeAway;
    std::function<void()> load;
    std::function<void()> del;  // none for a list without DELETE
    bool replaces = true;       // false: a name that is there is refused, never replaced
};

class NamedRecordLists : public zvtest::WindowsTest {
protected:
    // The rows in name order, less the personality in use (which the switch to a new one saves).
    std::vector<std::string> rows(QListWidget* list) {
        std::vector<std::string> names;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() != "Old") names.push_back(zv::fromQt(list->item(i)->text()));
        std::sort(names.begin(), names.end());
        return names;
    }
    void choose(QListWidget* list, const std::string& name) {
        for (int i = 0; i < list->count(); ++i)
            if (zv::fromQt(list->item(i)->text()) == name) return list->item(i)->setSelected(true);
        FAIL() << "no row " << name;
    }
    int asked() const {
        return static_cast<int>(std::count_if(presenter().shown.begin(), presenter().shown.end(), [](const auto& m) {
            return m.text.find("Do you want to replace it?") != std::string::npos;
        }));
    }
    int occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    bool exists(const std::string& relative) {
        // Exactly that name: the folder's listing, as a file system that tells case apart keeps it.
        const std::filesystem::path path = dataRoot / relative;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec))
            if (entry.path().filename() == path.filename()) return true;
        return false;
    }

    // A list whose records are the lines of one file: "Profile=<name>:<fields>," CR LF.
    NamedList recordFile(const char* what, const std::string& file, std::function<QListWidget*()> list,
                         std::function<void(const QString&)> saveAs, std::function<void()> load,
                         std::function<void()> del) {
        NamedList l;
        l.what = what;
        l.seed = [this, file](const std::string& name) {
            write(file, read(file) + "Profile=" + name + ":" + kSeed + ",\r\n");
        };
        l.list = std::move(list);
        l.saveAs = std::move(saveAs);
        l.stored = [this, file](const std::string& name) { return occurrences(read(file), "Profile=" + name + ":"); };
        l.holdsSeed = [this, file](const std::string& name) {
            return read(file).find("Profile=" + name + ":" + kSeed + ",") != std::string::npos;
        };
        l.takeAway = [this, file](const std::string& name) {
            std::string text = read(file);
            zv::replaceExact(text, "Profile=" + name + ":" + kSeed + ",\r\n", "");
            write(file, text);
        };
        l.load = std::move(load);
        l.del = std::move(del);
        return l;
    }
    // A list whose records are files of one folder, the row showing the name less the extension
    // (the text library shows it whole: extension "").
    NamedList folderFiles(const char* what, const std::string& folder, const std::string& extension,
                          std::function<std::string(const std::string&)> content, std::function<QListWidget*()> list,
                          std::function<void(const QString&)> saveAs, std::function<void()> load,
                          std::function<void()> del) {
        NamedList l;
        l.what = what;
        // Names are Windows-1252 in the program and UTF-8 on disk.
        l.seed = [this, folder, extension, content](const std::string& name) {
            write(folder + zv::cp1252ToUtf8(name) + extension, content(name));
        };
        l.list = std::move(list);
        l.saveAs = std::move(saveAs);
        l.stored = [this, folder, extension](const std::string& name) {
            return exists(folder + zv::cp1252ToUtf8(name) + extension) ? 1 : 0;
        };
        l.holdsSeed = [this, folder, extension](const std::string& name) {
            return read(folder + zv::cp1252ToUtf8(name) + extension).find(kSeed) != std::string::npos;
        };
        l.takeAway = [this, folder, extension](const std::string& name) {
            std::filesystem::remove(dataRoot / (folder + zv::cp1252ToUtf8(name) + extension));
        };
        l.load = std::move(load);
        l.del = std::move(del);
        return l;
    }

    std::vector<NamedList> lists() {
        std::vector<NamedList> all;
        all.push_back(recordFile(
            "awareness profiles", "Data/Profile.dat", [] { return awarenessWindow().profileList; },
            [](const QString& typed) {
                awarenessWindow().saveAsButton->onClicked();
                saveAwarenessProfileWindow().nameBox->setText(typed);
                saveAwarenessProfileWindow().saveButton->onClicked();
            },
            [] { awarenessWindow().loadButton->onClicked(); }, [] { awarenessWindow().deleteButton->onClicked(); }));
        all.push_back(recordFile(
            "playlists", "Data/Profile3.dat", [] { return sequencerWindow().playlistList; },
            [](const QString& typed) {
                sequencerWindow().saveAsButton->onClicked();
                savePlaylistWindow().nameBox->setText(typed);
                savePlaylistWindow().saveButton->onClicked();
            },
            [] { sequencerWindow().loadButton->onClicked(); }, [] { sequencerWindow().deleteButton->onClicked(); }));
        all.push_back(folderFiles(
            "mind profiles", "Data/", ".mtd",
            [](const std::string& name) {
                return "Profile=" + name + ":01,\r\n" + name + "NoteBegin--" + kSeed + "--" + name + "NoteEnd\r\n";
            },
            [] { return mindTuningWindow().profileList; },
            [](const QString& typed) {
                mindTuningWindow().saveProfileAsButton->onClicked();
                saveMindProfileWindow().nameBox->setText(typed);
                saveMindProfileWindow().saveButton->onClicked();
            },
            [] { mindTuningWindow().loadProfileButton->onClicked(); },
            [] {
                // DELETE asks before a profile's file goes: the user says Yes.
                presenter().answers.push_back(zv::MessageResult::Yes);
                mindTuningWindow().deleteProfileButton->onClicked();
                presenter().answers.clear();
            }));
        all.push_back(folderFiles(
            "text library", "TextFiles/", "", [](const std::string&) { return std::string(kSeed); },
            [] { return readTextWindow().fileList; },
            [this](const QString& typed) {
                // Add copies a file chosen elsewhere, named as typed, holding new text.
                const std::filesystem::path source = dataRoot / "elsewhere" / typed.toStdString();
                std::filesystem::create_directories(source.parent_path());
                std::ofstream(source, std::ios::binary) << "new text";
                ReadTextWindow::textFileChooser() = [source] { return QString::fromStdString(source.string()); };
                readTextWindow().addButton->onClicked();
            },
            [] { readTextWindow().readButton->onClicked(); }, [] { readTextWindow().deleteButton->onClicked(); }));
        NamedList personalities = folderFiles(
            "personalities", "Personalities/", ".mem", [](const std::string&) { return std::string(kSeed); },
            [] { return personalityChooser().personalityList; },
            [](const QString& typed) {
                newPersonalityWindow().nameBox->setText(typed);
                newPersonalityWindow().createButton->onClicked();
            },
            [] { personalityChooser().loadPersonalityButton->onClicked(); }, nullptr);
        // Replacing a personality would put a blank memory over what it learnt: the name is refused.
        personalities.replaces = false;
        all.push_back(std::move(personalities));
        return all;
    }
    // The name a list's rows show for a base name: the text library lists files whole.
    static std::string rowName(const NamedList& l, const std::string& base) {
        return std::string(l.what) == "text library" ? base + ".txt" : base;
    }

    std::function<QString()> savedChooser;
    zv::web::ReadAloudOutput savedOutput;
    void SetUp() override {
        WindowsTest::SetUp();
        savedChooser = ReadTextWindow::textFileChooser();
        savedOutput = zv::web::readAloudOutput();
        zv::web::readAloudOutput().speak = [](const std::string&) {};
        zv::web::readAloudOutput().cutOff = [] {};
        zv::programState().engineInUse = true;
        zv::programState().personalityName = "Old";
        write("Personalities/Old.mem", "Old memory.\r\n");
    }
    void TearDown() override {
        ReadTextWindow::textFileChooser() = savedChooser;
        zv::web::readAloudOutput() = savedOutput;
        WindowsTest::TearDown();
    }
    // A fresh data folder and fresh windows for the next case.
    void startAgain() {
        zv::destroyAllFormsForTests();
        std::filesystem::remove_all(dataRoot);
        std::filesystem::create_directories(dataRoot);
        write("Personalities/Old.mem", "Old memory.\r\n");
        presenter().shown.clear();
        presenter().answers.clear();
    }
};

TEST_F(NamedRecordLists, ANameIsOneRowAndIsReplacedOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> typed;  // from the name that is there
        zv::MessageResult answer;
        bool sameName;              // the typed name is the one there
        const char* there;          // the name there
    } cases[] = {
        {"the name that is there, answered No", [](const std::string& n) { return n; }, zv::MessageResult::No, true, "Calm"},
        {"the name that is there, answered Yes", [](const std::string& n) { return n; }, zv::MessageResult::Yes, true, "Calm"},
        {"a blank after it", [](const std::string& n) { return n + " "; }, zv::MessageResult::Yes, true, "Calm"},
        {"blanks at both ends", [](const std::string& n) { return "  " + n + " "; }, zv::MessageResult::Yes, true, "Calm"},
        {"another letter case", [](const std::string& n) { return zv::lowerCase(n); }, zv::MessageResult::Yes, true, "Calm"},
        {"another case of letters beyond ASCII",
         [](const std::string& n) {
             std::string upper = n;
             zv::replaceExact(upper, "\xE7" "a\xEFve", "\xC7" "A\xCFVE");  // "çaïve" there, "ÇAÏVE" typed
             return upper;
         },
         zv::MessageResult::Yes, true, "\xE7" "a\xEFve"},
        {"a new name with blanks",
         [](const std::string& n) {
             std::string rain = n;
             zv::replaceExact(rain, "Calm", "Rain");
             return " " + rain + " ";
         },
         zv::MessageResult::Yes, false, "Calm"},
    };
    for (const NamedList& l : lists()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.what) + ": " + c.what);
            startAgain();
            const std::string calm = rowName(l, c.there);
            l.seed(calm);
            QListWidget* list = l.list();
            presenter().answers.push_back(c.answer);
            l.saveAs(zv::toQt(c.typed(calm)));
            const bool asks = c.sameName && l.replaces;
            EXPECT_EQ(asked(), asks ? 1 : 0);
            // The row and the entry are the one there, under its own name; nothing of the typed form.
            const std::string rain = rowName(l, "Rain");
            const std::vector<std::string> expected =
                c.sameName ? std::vector<std::string>{calm} : std::vector<std::string>{calm, rain};
            EXPECT_EQ(rows(list), expected);
            EXPECT_EQ(l.stored(calm), 1);
            EXPECT_EQ(l.stored(c.typed(calm)), c.typed(calm) == calm ? 1 : 0);
            const bool replaced = asks && c.answer == zv::MessageResult::Yes;
            EXPECT_EQ(l.holdsSeed(calm), !replaced);
            if (!c.sameName) {
                EXPECT_EQ(l.stored(rain), 1);
            }
            if (c.sameName && !l.replaces) {
                EXPECT_TRUE(shownText("There is already a personality called"));
            }
        }
    }
}

TEST_F(NamedRecordLists, ARowWhoseEntryIsGoneIsToldPlainlyAndGoes) {
    for (const NamedList& l : lists()) {
        SCOPED_TRACE(l.what);
        startAgain();
        const std::string calm = rowName(l, "Calm");
        const std::string rain = rowName(l, "Rain");
        l.seed(calm);
        l.seed(rain);
        QListWidget* list = l.list();
        l.takeAway(calm);
        choose(list, calm);
        l.load();
        if (presenter().shown.empty()) {
            ADD_FAILURE() << "nothing was told";
            continue;
        }
        EXPECT_NE(presenter().shown.front().text.find("Calm"), std::string::npos);
        EXPECT_NE(presenter().shown.front().text.find("is no longer in"), std::string::npos) << presenter().shown.front().text;
        for (const auto& m : presenter().shown) EXPECT_EQ(m.text.find("Location:"), std::string::npos) << m.text;
        EXPECT_EQ(rows(list), std::vector<std::string>{rain});
        EXPECT_EQ(l.stored(rain), 1);
        EXPECT_TRUE(l.holdsSeed(rain));
    }
}

TEST_F(NamedRecordLists, DeleteRemovesTheEntryOfTheRowChosenAndNoOther) {
    for (const NamedList& l : lists()) {
        if (!l.del) continue;
        SCOPED_TRACE(l.what);
        startAgain();
        const std::string calm = rowName(l, "Calm");
        const std::string mine = rowName(l, "Mine");
        l.seed(calm);
        QListWidget* list = l.list();
        // The user's own entry, saved after the window listed the first: its row is the one chosen.
        l.saveAs(zv::toQt(mine));
        choose(list, mine);
        l.del();
        // Nothing is chosen afterwards: a second click (a double click on DELETE) deletes nothing.
        EXPECT_TRUE(list->selectedItems().isEmpty());
        l.del();
        EXPECT_EQ(l.stored(mine), 0);
        EXPECT_EQ(l.stored(calm), 1);
        EXPECT_TRUE(l.holdsSeed(calm));
        EXPECT_EQ(rows(list), std::vector<std::string>{calm});
        // A row whose entry went already: deleting it is told, and the row goes all the same.
        l.takeAway(calm);
        choose(list, calm);
        l.del();
        EXPECT_TRUE(rows(list).empty());
        for (const auto& m : presenter().shown) EXPECT_EQ(m.text.find("Location:"), std::string::npos) << m.text;
    }
}

// A letter the files cannot store is refused where the name is typed, by its code, and nothing is
// stored or asked: it would be kept as "?" and every such name would be one.
TEST_F(NamedRecordLists, ALetterTheFilesCannotStoreIsRefusedWhereItIsTyped) {
    for (const NamedList& l : lists()) {
        SCOPED_TRACE(l.what);
        startAgain();
        const std::string calm = rowName(l, "Calm");
        l.seed(calm);
        QListWidget* list = l.list();
        const QString omega = QString::fromUtf16(u"\u03A9mega") + (rowName(l, "") == ".txt" ? ".txt" : "");
        const QString sigma = QString::fromUtf16(u"\u03A3mega") + (rowName(l, "") == ".txt" ? ".txt" : "");
        presenter().answers.push_back(zv::MessageResult::Yes);
        l.saveAs(omega);
        l.saveAs(sigma);
        EXPECT_TRUE(shownText("cannot hold the letter U+03A9 (letter 1 of the name)"));
        EXPECT_TRUE(shownText("cannot hold the letter U+03A3"));
        EXPECT_EQ(asked(), 0);
        EXPECT_EQ(rows(list), std::vector<std::string>{calm});
        EXPECT_EQ(l.stored(rowName(l, "?mega")), 0);
        EXPECT_TRUE(l.holdsSeed(calm));
        for (const auto& m : presenter().shown) EXPECT_EQ(m.text.find("Location:"), std::string::npos) << m.text;
    }
}

// A file written before names were kept once may hold one name in two letter cases: the list shows
// it once, as the first of them.
TEST_F(NamedRecordLists, ANameHeldInTwoCasesIsOneRow) {
    for (const NamedList& l : lists()) {
        for (const char* other : {"cALM", "\xC7" "A\xCFVE"}) {
            SCOPED_TRACE(std::string(l.what) + ": " + other);
            startAgain();
            const bool accented = std::string(other) != "cALM";
            const std::string first = rowName(l, accented ? "\xE7" "a\xEFve" : "Calm");
            const std::string second = rowName(l, other);
            l.seed(first);
            l.seed(second);
            const std::vector<std::string> shown = rows(l.list());
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0] == first || shown[0] == second) << shown[0];
        }
    }
}

}  // namespace
