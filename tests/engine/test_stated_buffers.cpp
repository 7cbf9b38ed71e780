// Exports that write into a caller's buffer without a length export keep to the size zvcore.h
// states, whatever text the engine holds: the text is cut, and nothing past the stated size changes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "core.h"
#include "default_reply_exports.h"
#include "local_http_server.h"
#include "picture_fetch.h"
#include "zvcore.h"

namespace {

using namespace std::chrono_literals;

constexpr char kUntouchedByte = '\x7f';

struct Writer {
    const char* name;
    std::size_t statedSize;                 // bytes, the terminating zero included
    std::string textIn;                     // what the buffer holds before the call (in-out exports)
    std::function<void()> prepare;          // makes the engine hold a text far over the size
    std::function<void(char*)> write;
    std::string expected;                   // the text the buffer then holds
};

// Room far beyond the stated size, so that a write past it lands in the buffer and shows.
std::vector<char> writeInto(const Writer& w, std::size_t room) {
    std::vector<char> buffer(room, kUntouchedByte);
    std::memcpy(buffer.data(), w.textIn.c_str(), w.textIn.size() + 1);
    w.write(buffer.data());
    return buffer;
}

void expectWithinStatedSize(const Writer& w, std::size_t room) {
    const std::vector<char> buffer = writeInto(w, room);
    const std::size_t written = strnlen(buffer.data(), buffer.size());
    ASSERT_LT(written, w.statedSize) << w.name << " wrote past its stated size";
    EXPECT_EQ(std::string(buffer.data(), written), w.expected) << w.name;
    const std::size_t firstUntouched = std::max(w.statedSize, w.textIn.size() + 1);
    for (std::size_t i = firstUntouched; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], kUntouchedByte) << w.name << " wrote byte " << i;
    }
}

class StatedBufferTest : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
    void TearDown() override { zv::resetEngineForTests(); }
};

TEST_F(StatedBufferTest, TextsWithoutALengthExportAreCutAtTheStatedSize) {
    const std::string longReply(5000, 'r');
    const std::string cutReply(ZV_REPLY_BUFFER_SIZE - 1, 'r');
    std::vector<Writer> writers;
    for (const auto& [set, get] : zvtest::defaultReplyExports()) {
        writers.push_back({"a default reply", ZV_REPLY_BUFFER_SIZE, "", [&longReply, set = set] { set(longReply.c_str()); },
                           get, cutReply});
    }
    // A dictionary line whose codes run far beyond any real word's.
    const std::string manyCodes(5000, 'N');
    writers.push_back({"GetWordFlagsMOBY", ZV_WORD_FLAGS_BUFFER_SIZE, "cat",
                       [&manyCodes] { LoadDictionary(("\r\ncat\xD7" + manyCodes + "\r\n").c_str()); }, GetWordFlagsMOBY,
                       std::string(ZV_WORD_FLAGS_BUFFER_SIZE - 1, 'N')});
    // A word longer than the stated size keeps its own room: the codes never need more.
    const std::string longWord(600, 'w');
    writers.push_back({"GetWordFlagsMOBY on a long word", ZV_WORD_FLAGS_BUFFER_SIZE, longWord,
                       [&longWord] { LoadDictionary(("\r\n" + longWord + "\xD7" "Vt\r\n").c_str()); }, GetWordFlagsMOBY, "Vt"});
    for (const Writer& w : writers) {
        zv::resetEngineForTests();
        w.prepare();
        expectWithinStatedSize(w, 8192);
    }
}

TEST_F(StatedBufferTest, InOutExportsStayWithinFourTimesTheText) {
    // The texts that grow the most: lone pronouns become "You." and phrases gain words.
    const std::vector<std::string> texts = {"i", "i i i i", "me", "u", "i m", "im", "r u", "me and you", "I are with I",
                                            "my", "i'd", "ur", ""};
    using InOut = void (*)(char*);
    for (const auto& [name, call] : std::vector<std::pair<const char*, InOut>>{{"SwitchYouMe", SwitchYouMe},
                                                                             {"FixPronouns", FixPronouns}}) {
        for (const std::string& text : texts) {
            std::vector<char> buffer(text.size() * 16 + 64, kUntouchedByte);
            std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
            call(buffer.data());
            const std::size_t stated = text.size() * ZV_IN_OUT_GROWTH + 1;
            const std::size_t written = strnlen(buffer.data(), buffer.size());
            EXPECT_LT(written, stated) << name << " on \"" << text << "\"";
            for (std::size_t i = std::max(stated, text.size() + 1); i < buffer.size(); ++i) {
                ASSERT_EQ(buffer[i], kUntouchedByte) << name << " on \"" << text << "\" wrote byte " << i;
            }
        }
    }
}

// A listing page is a stranger's text: an address longer than GetFotoliaID's buffer is never picked,
// so it is never downloaded and never copied out.
TEST_F(StatedBufferTest, APictureAddressLongerThanTheBufferIsNeverPicked) {
    zvtest::LocalHttpServer server;
    ASSERT_TRUE(server.running());
    char pattern[] = "/tmp/zv-stated-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::filesystem::create_directory(folder + "/Data");
    const std::string huge = server.url("/") + std::string(200000, 'a') + ".jpg";
    server.route("/list", {200, "<a href=\"getMediaData.php?id=1\"><img src=\"" + huge + "\"></a>\n", {}});
    SetAppPath(folder.c_str());
    SetFotoliaURL(server.url("/list").c_str());
    GetFotoliaImage();
    ASSERT_TRUE(zv::waitForPictureFetch(60s));
    std::vector<char> buffer(ZV_PICTURE_ADDRESS_BUFFER_SIZE * 64, kUntouchedByte);
    std::strcpy(buffer.data(), "<untouched>");
    GetFotoliaID(buffer.data());
    EXPECT_STREQ(buffer.data(), "<untouched>");
    for (std::size_t i = ZV_PICTURE_ADDRESS_BUFFER_SIZE; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kUntouchedByte) << i;
    EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/list"});
    std::filesystem::remove_all(folder);
}

}  // namespace
