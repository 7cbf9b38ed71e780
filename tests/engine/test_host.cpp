#include <gtest/gtest.h>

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
