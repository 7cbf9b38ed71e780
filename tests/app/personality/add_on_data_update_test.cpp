// The add-on data update: the rules of the version and size texts, the offer and the progress
// line, and the window's check and download against a local server: an up-to-date data file, a
// cancelled offer, a whole download that replaces the data and its version record, and downloads
// that fail, come short or are stopped and leave both as they were.
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "personality/add_on_data_update.h"
#include "personality/add_on_data_window.h"
#include "../support/local_http_server.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

using namespace zv::addon;
using zv::MessageResult;

// The two readers differ on purpose. localVersion gives text and is lenient with the record on
// disk: no record counts as "0", and "3.7" is cut to "3". remoteVersion gives a number and refuses
// the same kind of fraction from the service. Both drop surrounding blanks and line ends.
TEST(AddOnDataRules, VersionAndSizeTexts) {
    EXPECT_EQ(localVersion(std::nullopt), "0");
    EXPECT_EQ(localVersion("3.7\r\n"), "3");
    EXPECT_EQ(localVersion(" 12 "), "12");
    EXPECT_EQ(localVersion("three"), std::nullopt);
    // A version is digits and nothing else: a fraction or an exponent is not rounded into one.
    const struct {
        const char* text;
        // The range is that of int16_t, so 32767 is the last version accepted. The value has to be
        // checked before it is narrowed: 70000 cut to 16 bits would become 4464 and pass for a
        // real version.
        std::optional<int16_t> version;
    } versions[] = {
        {"4\r\n", 4}, {" 12 ", 12}, {"0", 0}, {"32767", 32767}, {"007", 7},
        {"2.5", std::nullopt}, {"7.5", std::nullopt}, {"7.0", std::nullopt}, {"1e3", std::nullopt},
        {"+4", std::nullopt}, {"-2", std::nullopt}, {"32768", std::nullopt}, {"70000", std::nullopt},
        {"", std::nullopt}, {"4 5", std::nullopt}, {"<html>", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& v : versions) EXPECT_EQ(remoteVersion(v.text), v.version) << v.text;
    EXPECT_EQ(remoteSize("62914560\n"), 62914560);
    // An empty size text is no size at all, which is different from a "0" the service really sent;
    // the next test accepts that one as "no size announced".
    EXPECT_EQ(remoteSize(""), std::nullopt);
}

// What the service said is checked before anything is offered, and what is wrong is told plainly.
TEST(AddOnDataRules, TheServiceAnswerIsANumberAndAPlausibleSize) {
    struct Case {
        const char* version;
        const char* size;
        const char* problem;  // a piece of the message, or "" when the answer is good
        // The two numbers are compared only in rows whose problem is empty, so the zeros in the
        // refused rows assert nothing.
        int16_t versionNumber;
        // The size ends up in 32 bits, yet the message for 9000000000 must show the whole figure,
        // so the text has to be judged before narrowing. Cut to 32 bits it would read 410065408,
        // which looks like a believable size.
        int32_t sizeNumber;
    } cases[] = {
        {"4\r\n", "62914560\n", "", 4, 62914560},
        {"4", "0", "", 4, 0},  // no size announced
        {"4", "100", "", 4, 100},
        {"<html>", "100", "did not say which version it has", 0, 0},
        {"-2", "100", "did not say which version it has", 0, 0},
        {"7.5\r\n", "100", "(its answer \"7.5\" is not a whole version number)", 0, 0},
        {"1e3", "100", "(its answer \"1e3\" is not a whole version number)", 0, 0},
        {"<!DOCTYPE html><html><body>Not found</body></html>", "100", "(its answer is no version number)", 0, 0},
        {"4\x01", "100", "(its answer is no version number)", 0, 0},
        {"4", "big", "did not say how big its data is", 0, 0},
        {"4", "", "did not say how big its data is", 0, 0},
        {"4", "-5", "announced a size that cannot be right (-5 bytes", 0, 0},
        {"4", "9000000000", "announced a size that cannot be right (9000000000 bytes", 0, 0},
    };
    for (const Case& c : cases) {
        const ServiceAnswer answer = checkedServiceAnswer(c.version, c.size);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(answer.problem, "") << c.version << " " << c.size;
            EXPECT_EQ(answer.version, c.versionNumber);
            EXPECT_EQ(answer.size, c.sizeNumber);
        } else {
            // Only a piece of the message is matched. The rows with "7.5" and "1e3" expect the
            // answer to be quoted back, while a whole HTML page or a control character must be
            // refused without being quoted.
            EXPECT_NE(answer.problem.find(c.problem), std::string::npos) << answer.problem;
            EXPECT_NE(answer.problem.find("Nothing was downloaded"), std::string::npos) << answer.problem;
        }
    }
    // Where localVersion gives nothing for "three", this form falls back to "0", so a damaged
    // record leads to an offer for version 1 or later instead of blocking the check.
    EXPECT_EQ(localVersionForCheck("three"), "0");
    EXPECT_EQ(localVersionForCheck("3.7"), "3");
}

// The unit follows the size, with the singular for exactly one: 62914560 / 1048576 = 60 Megabytes.
// The 5000 case does not settle the divisor of a Kilobyte, since 5000 / 1000 is 5 and 5000 / 1024
// is 4.88, which also rounds to 5.
TEST(AddOnDataRules, TheOfferStatesTheAnnouncedSize) {
    const std::string question = "There is a new update. Would you like to download now?";
    EXPECT_EQ(offerText(62914560), question + " The current chip is 60 Megabytes big.");
    EXPECT_EQ(offerText(1048576), question + " The current chip is 1 Megabyte big.");
    EXPECT_EQ(offerText(100), question + " The current chip is 100 bytes big.");
    EXPECT_EQ(offerText(1), question + " The current chip is 1 byte big.");
    EXPECT_EQ(offerText(5000), question + " The current chip is 5 Kilobytes big.");
    // Zero stands for a size that was not announced, so the sentence about the size is left out
    // altogether.
    EXPECT_EQ(offerText(0), question);
}

// The local version is text and the remote one a number, so they must be compared as numbers. A
// missing data file is offered even at equal versions (3 and 3), and an older remote version (3
// against 4) is not offered over a present file.
TEST(AddOnDataRules, OffersANewerVersionOrAMissingFile) {
    struct Case {
        const char* local;
        int16_t remote;
        bool present;
        bool offered;
    } cases[] = {{"3", 3, true, false}, {"0", 1, true, true}, {"3", 3, false, true}, {"4", 3, true, false}};
    for (const Case& c : cases) EXPECT_EQ(updateOffered(c.local, c.remote, c.present), c.offered) << c.local << c.remote;
}

TEST(AddOnDataRules, AddressesProgressAndTheCheckOfWhatArrived) {
    // Exactly one slash joins base and resource, whether or not the base ends in one; a blank base
    // gives an empty address.
    EXPECT_EQ(resourceAddress("https://h.test/base/", kDataResource), "https://h.test/base/EC1/tdat1.dt4");
    EXPECT_EQ(resourceAddress("http://h.test", kVersionResource), "http://h.test/ecvnew.txt");
    EXPECT_EQ(resourceAddress("  ", kSizeResource), "");
    EXPECT_EQ(downloadProgressText(50, 200), "Downloading 25%");
    EXPECT_EQ(downloadProgressText(200, 200), "Downloading 100%");
    // With a total of 0 there is no percentage to work out, so the progress text is empty.
    EXPECT_EQ(downloadProgressText(50, 0), "");
    EXPECT_EQ(downloadedDataProblem(200, 200), "");
    // An announced size of 0 means there is nothing to compare with, so 10 bytes pass. An empty
    // download is refused even then, and 199 of 200 bytes is refused as short.
    EXPECT_EQ(downloadedDataProblem(10, 0), "");
    EXPECT_NE(downloadedDataProblem(0, 0), "");
    EXPECT_NE(downloadedDataProblem(199, 200), "");
    EXPECT_EQ(dataByteLimit(200), 200);
    // The announced size caps the download; without one the cap is kMaxDataBytes, so the transfer
    // is bounded either way.
    EXPECT_EQ(dataByteLimit(0), kMaxDataBytes);
}

class AddOnUpdate : public zvtest::WindowsTest {
protected:
    zv::test::ClearProxyVariables noProxy;
    zv::test::LocalHttpServer server;
    // 3000 + 2 = 3002 bytes, the figure some tests below announce as a literal; change both
    // together.
    const std::string data = std::string(3000, 'p') + "\r\n";

    void SetUp() override {
        WindowsTest::SetUp();
        std::filesystem::create_directories(dataRoot / "Data");
        auto& v = zv::programState();
        // One base has no trailing slash and the other has one, so the window's requests reach the
        // routes in serve only if both forms are joined properly.
        v.addOnVersionAddress = server.url("/svc").toString().toStdString();
        v.addOnDownloadAddress = server.url("/files/").toString().toStdString();
    }
    // The announced size is independent of the body, so a test can announce more than it serves. A
    // test that needs another answer for the data sets that route again after this call, and
    // relies on the later route winning.
    void serve(const std::string& version, const std::string& size, const std::string& body) {
        server.route("/svc/ecvnew.txt", {200, QByteArray::fromStdString(version)});
        server.route("/svc/ecsize.txt", {200, QByteArray::fromStdString(size)});
        server.route("/files/EC1/tdat1.dt4", {200, QByteArray::fromStdString(body)});
    }
    bool fetched(const char* path) const {
        // The server's list of requests is not cleared here, so a true result may stem from any
        // earlier request in the same test.
        for (const QByteArray& line : server.requests())
            if (line.contains(path)) return true;
        return false;
    }
    // No file but the data and the version record is left in Data: no temporary files.
    std::vector<std::string> dataFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dataRoot / "Data")) names.push_back(e.path().filename());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AddOnUpdate, AnUpToDateDataFileIsNotFetched) {
    write("Data/ecv.txt", "3");
    write("Data/tdat1.dt4", "old");
    serve("3", "3002", data);
    auto& w = loadedWindow<AddOnDataWindow>(true);
    w.onCheckForUpdateClicked();
    EXPECT_EQ(w.statusLabel->text(), "Chip is up to date.");
    EXPECT_FALSE(fetched("tdat1.dt4"));
    EXPECT_TRUE(presenter().shown.empty());
    EXPECT_EQ(dataFolder(), (std::vector<std::string>{"ecv.txt", "tdat1.dt4"}));
    EXPECT_TRUE(w.addOnDataCheck->isEnabled());
}

TEST_F(AddOnUpdate, ACancelledOfferChangesNothing) {
    serve("1", "3002", data);
    // The answer has to be queued before the check starts, because the offer is shown and answered
    // inside onCheckForUpdateClicked. With no record on disk the local version is "0", so version
    // 1 is offered.
    presenter().answers.push_back(MessageResult::Cancel);
    auto& w = loadedWindow<AddOnDataWindow>(true);
    w.onCheckForUpdateClicked();
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].caption, "Update?");
    EXPECT_FALSE(fetched("tdat1.dt4"));
    EXPECT_TRUE(dataFolder().empty());
}

TEST_F(AddOnUpdate, AWholeDownloadReplacesTheDataAndItsVersion) {
    write("Data/ecv.txt", "2");
    write("Data/tdat1.dt4", "old");
    serve("3\r\n", std::to_string(data.size()), data);
    presenter().answers.push_back(MessageResult::Ok);
    auto& w = loadedWindow<AddOnDataWindow>(true);
    w.onCheckForUpdateClicked();
    EXPECT_EQ(read("Data/tdat1.dt4"), data);
    // The record holds the same text the service sent, line end included; localVersion reads it as
    // "3" at the next check.
    EXPECT_EQ(read("Data/ecv.txt"), "3\r\n");
    EXPECT_EQ(w.statusLabel->text(), "Update Complete");
    EXPECT_EQ(dataFolder(), (std::vector<std::string>{"ecv.txt", "tdat1.dt4"}));
    EXPECT_TRUE(w.addOnDataCheck->isEnabled());
    EXPECT_TRUE(w.stopButton->isHidden());
}

TEST_F(AddOnUpdate, AFailedOrShortDownloadKeepsTheDataAndItsVersion) {
    struct Case {
        const char* name;
        std::string size;
        // The "short" row announces 3012 bytes and delivers 3002 with status 200, so only the size
        // check can catch it. The "missing" row delivers a body of exactly the announced size with
        // 404, so only the status can.
        int status;
    } cases[] = {{"short", std::to_string(data.size() + 10), 200}, {"missing", std::to_string(data.size()), 404}};
    for (const Case& c : cases) {
        // Both files are written afresh in each round, so that a round is not judged by what the
        // one before left behind.
        write("Data/ecv.txt", "2");
        write("Data/tdat1.dt4", "old");
        serve("3", c.size, data);
        server.route("/files/EC1/tdat1.dt4", {c.status, QByteArray::fromStdString(data)});
        presenter().answers.push_back(MessageResult::Ok);
        auto& w = loadedWindow<AddOnDataWindow>(true);
        w.onCheckForUpdateClicked();
        EXPECT_EQ(read("Data/tdat1.dt4"), "old") << c.name;
        EXPECT_EQ(read("Data/ecv.txt"), "2") << c.name;
        EXPECT_TRUE(w.statusLabel->text().startsWith("Download failed")) << c.name;
        EXPECT_EQ(dataFolder(), (std::vector<std::string>{"ecv.txt", "tdat1.dt4"})) << c.name;
    }
}

// The status line's longest words, a failed download's reason with its address, show whole
// inside the window.
TEST_F(AddOnUpdate, TheStatusLineShowsItsWordsWhole) {
    auto& w = loadedWindow<AddOnDataWindow>(true);
    const std::vector<QString> texts = {
        "Download failed: the answer is larger than 1500005 bytes",
        "Download failed: redirected to an address that is not http or https",
        "Download failed: Error transferring http://127.0.0.1:40123/files/EC1/tdat1.dt4 - server replied: Not Found",
        "Download failed: too many redirects (the server sends the request round in a loop)",
    };
    for (const QString& text : texts) {
        w.statusLabel->setText(text);
        const QRect inWindow = w.statusLabel->geometry();
        EXPECT_TRUE(w.rect().contains(inWindow)) << text.toStdString();
        // The text is measured as wrapped at the label's own content width. The height of 10000 is
        // just ample room, so the result is the height the text really needs.
        const QRect needed = w.statusLabel->fontMetrics().boundingRect(
            QRect(0, 0, w.statusLabel->contentsRect().width(), 10000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.height(), w.statusLabel->contentsRect().height()) << text.toStdString();
        EXPECT_TRUE(w.statusLabel->wordWrap() || needed.width() <= w.statusLabel->contentsRect().width())
            << text.toStdString();
    }
}

TEST_F(AddOnUpdate, AStoppedDownloadKeepsTheDataAndItsVersion) {
    write("Data/tdat1.dt4", "old");
    serve("5", std::to_string(data.size()), data);
    server.route("/files/EC1/tdat1.dt4", {200, QByteArray::fromStdString(data), {}, 1000});
    presenter().answers.push_back(MessageResult::Ok);
    auto& w = loadedWindow<AddOnDataWindow>(true);
    // Stop once the data has been asked for, while its answer is still on its way.
    QTimer watch;
    bool stopped = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The timer keeps firing every 5 ms, so the flag makes sure the checks and the stop run
        // once, and not before the data request has reached the server.
        if (stopped || !fetched("tdat1.dt4")) return;
        stopped = true;
        EXPECT_FALSE(w.stopButton->isHidden());
        EXPECT_FALSE(w.addOnDataCheck->isEnabled()) << "the data cannot be switched while it may be replaced";
        w.onStopClicked();
    });
    // The timer must be running before the check starts: onCheckForUpdateClicked returns only when
    // the download has ended, and the timer fires from the events handled meanwhile.
    watch.start(5);
    w.onCheckForUpdateClicked();
    EXPECT_EQ(read("Data/tdat1.dt4"), "old");
    // There was no record before, and a stop must not leave one. A record of 5 beside the old data
    // would make the next check call that data up to date.
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/ecv.txt"));
    EXPECT_EQ(w.statusLabel->text(), "Download stopped.");
}

TEST_F(AddOnUpdate, ServiceTextsThatAreNoNumbersAreToldPlainlyAndAnUnsetServiceIsTold) {
    auto& w = loadedWindow<AddOnDataWindow>(true);
    for (const auto& [version, size] : {std::pair{"<html>", "3002"}, std::pair{"4", "<html>"}, std::pair{"4", "-1"}}) {
        serve(version, size, data);
        // The same window serves all three rounds, so earlier messages are cleared for the count
        // of one to concern this round alone.
        presenter().shown.clear();
        w.checkForUpdateButton->onClicked();  // through the handler's guard, as a click runs
        ASSERT_EQ(presenter().shown.size(), 1u) << version << " " << size;
        EXPECT_EQ(presenter().shown[0].text.find("Type mismatch"), std::string::npos);
        EXPECT_EQ(presenter().shown[0].text.find("Location:"), std::string::npos);
        EXPECT_TRUE(shownText("The add-on data service")) << presenter().shown[0].text;
        EXPECT_EQ(w.statusLabel->text(), "Check failed.");
        EXPECT_TRUE(w.addOnDataCheck->isEnabled());
        EXPECT_FALSE(fetched("tdat1.dt4"));
    }
    presenter().shown.clear();

    // A version record that is no number is no record: the update is offered, stating its size.
    write("Data/ecv.txt", "three");
    write("Data/tdat1.dt4", "old");
    // The record "three" counts as "0", so version 1 is newer and is offered, although a data file
    // is present.
    serve("1", "100", data);
    presenter().answers.push_back(MessageResult::Cancel);
    w.checkForUpdateButton->onClicked();
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].caption, "Update?");
    EXPECT_EQ(presenter().shown[0].text,
              "There is a new update. Would you like to download now? The current chip is 100 bytes big.");
    presenter().shown.clear();

    // The address is cleared after the window was loaded, so this also shows that it is read at
    // each check and not kept from loading.
    zv::programState().addOnVersionAddress.clear();
    const auto before = server.requests().size();
    w.onCheckForUpdateClicked();
    EXPECT_TRUE(shownText("not set up"));
    // The request count must stand still: an unset address is told without anything being sent.
    EXPECT_EQ(server.requests().size(), before);

    // An address that is set but has another scheme gets its own message, distinct from the one
    // for an unset service.
    zv::programState().addOnVersionAddress = "file:///etc";
    presenter().shown.clear();
    w.onCheckForUpdateClicked();
    EXPECT_TRUE(shownText("no http or https address"));
}

}  // namespace
