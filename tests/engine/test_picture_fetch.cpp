/*
 * Checks how the engine finds picture addresses in a listing page, picks one and stores the page
 * and the picture under the Data folder of the application path. The parsing tests call the
 * listing functions directly. The fetch tests set a listing address on a local HTTP server, start
 * the fetch, wait for it to finish and then look at the picked address, the stored files and the
 * requests the server saw. The fetch runs beside the caller, so files and requests can be judged
 * only after the wait.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core.h"
#include "local_http_server.h"
#include "picture_fetch.h"
#include "zv/files.h"
#include "zvcore.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Builds one entry in the order the parser looks for: the marker with its id, then "img src=", a
// quote and the address.
std::string entry(const std::string& id, const std::string& address) {
    return "<a href=\"getMediaData.php?id=" + id + "\"><img src=\"" + address + "\" alt=\"x\"></a>\n";
}

// The buffer is filled beforehand because GetFotoliaID leaves it alone when nothing was picked;
// "<untouched>" coming back therefore means no pick.
std::string fetchedId() {
    char buffer[512];
    std::strcpy(buffer, "<untouched>");
    GetFotoliaID(buffer);
    return buffer;
}

// From a marker the search runs on to the next "img src=" and takes the address from behind the
// quote, single or double, through ".jpg". It resumes at the next marker rather than behind the
// picture, which is why two markers before one picture list it twice.
TEST(PictureListing, EntriesAreTheAddressesBetweenImgSrcAndJpg) {
    struct Case {
        std::string page;
        std::vector<std::string> pictures;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"no markers here", {}},
        {entry("1", "http://h/a.jpg") + entry("2", "http://h/b.jpg"), {"http://h/a.jpg", "http://h/b.jpg"}},
        // The first marker has no ".jpg" behind it.
        {"getMediaData.php?id=1 img src=\"http://h/a.png\"", {}},
        // A ".jpg" before the next "img src=" ends the listing; earlier entries stay.
        {entry("1", "http://h/a.jpg") + "getMediaData.php?id=2 x.jpg img src=\"http://h/b.jpg\"", {"http://h/a.jpg"}},
        // Two markers before one picture list it twice.
        {"getMediaData.php?id=1 getMediaData.php?id=2 img src='http://h/c.jpg'", {"http://h/c.jpg", "http://h/c.jpg"}},
        // A marker with a ".jpg" but no "img src=" behind it ends the listing.
        {entry("1", "http://h/a.jpg") + "getMediaData.php?id=2 b.jpg", {"http://h/a.jpg"}},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::listedPictures(c.page), c.pictures) << c.page;

    // An address that GetFotoliaID could not hand over whole is passed over; the listing goes on.
    const std::string fits = "http://h/" + std::string(zv::kMaxPictureAddress - 13, 'f') + ".jpg";
    const std::string over = "http://h/" + std::string(zv::kMaxPictureAddress - 12, 'o') + ".jpg";
    ASSERT_EQ(fits.size(), zv::kMaxPictureAddress);
    EXPECT_EQ(zv::listedPictures(entry("1", over) + entry("2", fits) + entry("3", "http://h/c.jpg")),
              (std::vector<std::string>{fits, "http://h/c.jpg"}));

    std::string crowded;
    for (int i = 0; i < 150; ++i) crowded += entry(std::to_string(i), "http://h/" + std::to_string(i) + ".jpg");
    const std::vector<std::string> listed = zv::listedPictures(crowded);
    // The list stops at 100 entries, so the last one kept from numbers 0 to 149 is number 99.
    ASSERT_EQ(listed.size(), 100u);
    EXPECT_EQ(listed.back(), "http://h/99.jpg");
}

// Bare line feeds become CR LF, existing pairs are not doubled, and an unfinished last line gets
// its end. An empty download stays empty and gains no line.
TEST(PictureListing, ThePageTextEndsEveryLineWithCrLf) {
    EXPECT_EQ(zv::pageTextFromDownload(""), "");
    EXPECT_EQ(zv::pageTextFromDownload("a\nb"), "a\r\nb\r\n");
    EXPECT_EQ(zv::pageTextFromDownload("a\r\nb\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(zv::pageTextFromDownload("\n\n"), "\r\n\r\n");
}

class PictureFetchTest : public ::testing::Test {
protected:
    // The limits and the application path are set after the reset, since a reset drops such
    // settings. The fetch is limited to 3 seconds, far below the 60 seconds the tests wait, so a
    // stuck transfer ends as a failed fetch and not as a failed wait.
    void SetUp() override {
        zv::resetEngineForTests();
        ASSERT_TRUE(server_.running());
        char pattern[] = "/tmp/zv-picture-XXXXXX";
        folder_ = mkdtemp(pattern);
        fs::create_directory(folder_ + "/Data");
        zv::FetchLimits limits;
        limits.timeout = 3000ms;
        limits.connectTimeout = 1000ms;
        zv::setPictureFetchLimitsForTests(limits);
        SetAppPath(folder_.c_str());
    }
    void TearDown() override {
        zv::resetEngineForTests();
        fs::remove_all(folder_);
    }

    // FotoliaIsDone reports 1 after a failed fetch too, so it tells that the fetch has ended and
    // not that a picture is there. A failing ASSERT leaves only this helper; the calling test goes
    // on.
    void fetchAndWait() {
        GetFotoliaImage();
        ASSERT_TRUE(zv::waitForPictureFetch(60s));
        EXPECT_EQ(FotoliaIsDone(), 1);
    }
    std::string read(const std::string& name) const {
        std::string content;
        zv::readWholeFile(folder_ + "/Data/" + name, content);
        return content;
    }
    bool exists(const std::string& name) const { return fs::exists(folder_ + "/Data/" + name); }

    zvtest::LocalHttpServer server_;
    std::string folder_;
};

TEST_F(PictureFetchTest, APictureListedOnThePageIsChosenAndStored) {
    server_.route("/a.jpg", {200, "picture A", {}});
    server_.route("/b.jpg", {200, "picture B", {}});
    zvtest::HttpResponse listing{200, "<html>\n" + entry("1", server_.url("/a.jpg")) + entry("2", server_.url("/b.jpg")), {}};
    // Holding back the answer keeps the fetch running for as long as the test needs, so the checks
    // in between do not depend on timing.
    listing.waitForRelease = true;
    server_.route("/list", listing);
    SetFotoliaURL(server_.url("/list").c_str());

    EXPECT_EQ(FotoliaIsDone(), 0);
    EXPECT_EQ(fetchedId(), "<untouched>");
    GetFotoliaImage();
    ASSERT_TRUE(server_.waitForHeldRequest(60s));
    EXPECT_EQ(FotoliaIsDone(), 0);
    GetFotoliaImage();  // ignored while the fetch runs
    server_.release();
    ASSERT_TRUE(zv::waitForPictureFetch(60s));
    EXPECT_EQ(FotoliaIsDone(), 1);

    const std::string id = fetchedId();
    // Which of the two is picked is left open; the stored picture only has to match the reported
    // address.
    ASSERT_TRUE(id == server_.url("/a.jpg") || id == server_.url("/b.jpg")) << id;
    EXPECT_EQ(read("fotoliatemp.jpg"), id == server_.url("/a.jpg") ? "picture A" : "picture B");
    // The page is stored as it was received, with bare line feeds, not in the CR LF form used for
    // text.
    EXPECT_EQ(read("fotoliatemp.htm"), listing.body);
    // One request for the page and one for the picture. Had the second GetFotoliaImage call
    // started a fetch, there would be more.
    EXPECT_EQ(server_.requestedPaths().size(), 2u);
}

TEST_F(PictureFetchTest, APageWithoutEntriesFetchesNoPicture) {
    server_.route("/empty", {200, "<html>nothing listed</html>\n", {}});
    SetFotoliaURL(server_.url("/empty").c_str());
    fetchAndWait();
    EXPECT_EQ(fetchedId(), "<untouched>");
    EXPECT_FALSE(exists("fotoliatemp.jpg"));
    EXPECT_EQ(server_.requestedPaths(), std::vector<std::string>{"/empty"});
}

// Four pictures fail in different ways: two refused schemes, a redirect from HTTP to a local file,
// and an answer that announces 4000 bytes but breaks off after 10.
TEST_F(PictureFetchTest, RefusedSchemesAndBrokenTransfersWriteNothing) {
    zvtest::HttpResponse closesEarly{200, std::string(4000, 'p'), {}};
    closesEarly.sendOnly = 10;
    server_.route("/short.jpg", closesEarly);
    server_.route("/to-file.jpg", {302, "", {"Location: file:///etc/hostname"}});
    const std::vector<std::string> pictures = {
        "file:///etc/hostname.jpg",
        "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/x.jpg",
        server_.url("/to-file.jpg"),
        server_.url("/short.jpg"),
    };
    for (const std::string& picture : pictures) {
        server_.route("/list", {200, entry("1", picture), {}});
        SetFotoliaURL(server_.url("/list").c_str());
        fetchAndWait();
        // The pick is made before the download and stays readable when the download fails, so an
        // address alone does not prove that a picture was stored.
        EXPECT_EQ(fetchedId(), picture);
        EXPECT_FALSE(exists("fotoliatemp.jpg")) << picture;
    }

    // The listing page itself: refused schemes and a page that breaks off give no page and no pick.
    zv::resetEngineForTests();
    zv::FetchLimits limits;
    limits.timeout = 3000ms;
    zv::setPictureFetchLimitsForTests(limits);
    SetAppPath(folder_.c_str());
    // The loop above stored listing pages under this name, and one left behind would make the
    // checks below fail.
    fs::remove(folder_ + "/Data/fotoliatemp.htm");
    // The entry is short enough to arrive whole within the 200 bytes sent, so the missing pick
    // shows that a page cut short is dropped and not parsed as far as it came.
    zvtest::HttpResponse brokenList{200, entry("1", server_.url("/a.jpg")) + std::string(4000, ' '), {}};
    brokenList.sendOnly = 200;
    server_.route("/broken-list", brokenList);
    for (const std::string& listing : {std::string("file:///etc/hostname"), server_.url("/broken-list")}) {
        SetFotoliaURL(listing.c_str());
        fetchAndWait();
        EXPECT_EQ(fetchedId(), "<untouched>") << listing;
        EXPECT_FALSE(exists("fotoliatemp.htm")) << listing;
    }
}

// With an empty path there is nowhere to store anything, so not even the listing page is
// requested. The fetch still ends and reports itself done.
TEST_F(PictureFetchTest, WithoutAFolderNothingIsFetched) {
    server_.route("/list", {200, entry("1", server_.url("/a.jpg")), {}});
    SetFotoliaURL(server_.url("/list").c_str());
    SetAppPath("");
    fetchAndWait();
    EXPECT_TRUE(server_.requestedPaths().empty());
}

}  // namespace
