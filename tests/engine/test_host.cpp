#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core.h"
#include "zvcore.h"

namespace {

struct Recorder {
    int pumps = 0;
    std::vector<std::string> messages;
};

TEST(HostServices, PumpIsThrottledByTheClockAndMessagesReachTheHost) {
    zv::resetEngineForTests();
    Recorder rec;
    ZvHostServices services{};
    services.context = &rec;
    services.pump = [](void* ctx) { static_cast<Recorder*>(ctx)->pumps++; };
    services.messageBox = [](void* ctx, const char* text, const char* caption, uint32_t) {
        static_cast<Recorder*>(ctx)->messages.push_back(std::string(caption) + "|" + text);
    };
    SetHostServices(&services);
    for (int i = 0; i < 1000; ++i) zv::pumpMessages();
    // A thousand calls in well under a second pump only a few times.
    EXPECT_GE(rec.pumps, 1);
    EXPECT_LT(rec.pumps, 100);
    zv::showMessageBox("DT2 file does not exist", "Error", ZV_MB_ICONERROR);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0], "Error|DT2 file does not exist");
    SetHostServices(nullptr);
    zv::pumpMessagesNow();  // no host: nothing happens, nothing crashes
    EXPECT_EQ(rec.messages.size(), 1u);
}

// What reaches standard output and standard error while body runs.
template <typename Body>
std::string standardStreamsDuring(Body body) {
    std::fflush(stdout);
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    if (!capture) return "no capture file";
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    dup2(fileno(capture), 1);
    dup2(fileno(capture), 2);
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    std::string written;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) written += static_cast<char>(c);
    std::fclose(capture);
    return written;
}

// A library in someone else's process speaks only through what the host lent it: its trace lines
// (a related-words record longer than a keyword row) and a message for a missing message box go to
// the host's trace, and without one nowhere.
TEST(HostServices, TheEngineWritesNothingOfItsOwnOnlyToTheHostsTrace) {
    zv::resetEngineForTests();
    std::string related = "%dogs{|";
    for (int i = 0; i < 250; ++i) related += "a" + std::to_string(i) + "|";
    related += "\r\n\r\n";
    auto tracingWork = [&related] {
        LoadDT2(related.c_str());
        LoadMemory("Dogs bark at night.\r\n\r\nCats sleep all day.\r\n\r\nend\r\n\r\n");
        DeliverMessage("dogs");
        LoadFiles("", "", "", "", "");
    };
    EXPECT_EQ(standardStreamsDuring(tracingWork), "") << "no host trace";

    std::vector<std::string> lines;
    ZvHostServices services{};
    services.context = &lines;
    services.trace = [](void* ctx, const char* line) { static_cast<std::vector<std::string>*>(ctx)->push_back(line); };
    SetHostServices(&services);
    EXPECT_EQ(standardStreamsDuring(tracingWork), "") << "with a host trace";
    SetHostServices(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("getmatchwordsmod(", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(") : \nMATCHWORDS OVERFLOW!!"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Error: Settings file does not exist");
    zv::resetEngineForTests();
}

TEST(HostServices, OleStringCarriesItsByteLengthBeforeTheText) {
    OleString s = zv::makeOleString("caf\xE9");
    ASSERT_NE(s, nullptr);
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(s) - 4, 4);
    EXPECT_EQ(bytes, 8u);
    EXPECT_EQ(s[3], u'\u00E9');
    EXPECT_EQ(s[4], u'\0');
    FreeOleString(s);
    FreeOleString(nullptr);
}

}  // namespace
