// What a long reading in Read Text leaves of the program's memory, through the program's own
// speaking path and her real voice on SDL's silent driver: once it is stopped, only the text she
// shows (kept as her reply) stays; once her next answer takes its place, nothing of it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "chat/chat_services.h"
#include "platform/host_services.h"
#include "shell/speech_wiring.h"
#include "speech/speech_player.h"
#include "speech/synthesis_job.h"
#include "web/read_text_window.h"
#include "../windows_fixture.h"

namespace {

constexpr long long kMegabyte = 1024 * 1024;
// The text read: a book of plain sentences.
constexpr long long kTextBytes = 4 * kMegabyte;
// What a run holds besides, whatever it did: stacks kept for the next thread, pages partly in use.
constexpr long long kResidentSlack = 16 * kMegabyte;

struct Held {
    long long resident = 0;   // the process's resident memory (VmRSS)
    long long allocated = 0;  // the bytes the allocator has handed out and not got back
};

Held heldNow() {
    Held held;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) held.resident = std::atoll(line.c_str() + 6) * 1024;
    const struct mallinfo2 info = mallinfo2();
    held.allocated = (long long)(info.uordblks + info.hblkhd);
    return held;
}

std::string book(long long bytes) {
    const std::string sentence = "The quiet river ran past the old mill, and the children counted the boats until dark.\r\n";
    std::string text;
    text.reserve(std::size_t(bytes) + sentence.size());
    while ((long long)text.size() < bytes) text += sentence;
    return text;
}

// What a synthesis holds is freed on its own thread: a stopped one ends at its next piece.
bool synthesisEnded() {
    QElapsedTimer waited;
    waited.start();
    while (zv::speech::synthesisThreadsRunning() > 0 && waited.elapsed() < 20000) zv::waitForEvents(5);
    return zv::speech::synthesisThreadsRunning() == 0;
}

class ReadingMemoryTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        qputenv("SDL_AUDIODRIVER", "dummy");
        zv::speech::prepareProgramVoices();
        zv::chat::chatTurn().conversation().currentSpeaker = zv::Speaker::Character;
    }
    void TearDown() override {
        zv::speech::voicePlayer().purge();
        WindowsTest::TearDown();
    }
    // Reads the library's first text as the Read button does, and clicks Stop once a little of it
    // has been heard.
    void readAndStop(ReadTextWindow& window) {
        window.fileList->setCurrentRow(0);
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (zv::speech::voicePlayer().playedMs() < 300) return;
            stopper.stop();
            window.onStopClicked();
        });
        stopper.start(5);
        window.onReadClicked();
        EXPECT_FALSE(stopper.isActive()) << "the reading ended before it was heard";
    }
};

TEST_F(ReadingMemoryTest, AStoppedReadingKeepsOnlyTheTextShownAndHerNextAnswerLetsThatGo) {
    write("TextFiles/greeting.txt", "Hello there, this is a short text.");
    write("TextFiles/book.txt", book(kTextBytes));
    ReadTextWindow& window = readTextWindow();
    // Her voice has spoken once, as the greeting has at every start.
    window.fileList->setCurrentRow(1);
    window.onReadClicked();
    ASSERT_TRUE(synthesisEnded());
    const Held before = heldNow();

    readAndStop(window);
    ASSERT_TRUE(synthesisEnded());
    const Held stopped = heldNow();
    // Her reply box shows the text and the conversation keeps it as her reply: the reply, the text
    // shown and the room's copy of it. Its other copies and the voice made of it are gone.
    const long long shown = 3 * kTextBytes;
    EXPECT_LE(stopped.allocated - before.allocated, shown + 2 * kMegabyte);
    EXPECT_LE(stopped.resident - before.resident, shown + kResidentSlack);

    zv::chat::chatTurn().conversation().currentReply = "Hi babe.";
    zv::speech::programSpeaking().speakReply();
    ASSERT_TRUE(synthesisEnded());
    const Held answered = heldNow();
    EXPECT_LE(answered.allocated - before.allocated, 2 * kMegabyte) << "something still holds the text read";
    EXPECT_LE(answered.resident - before.resident, kResidentSlack);
}

}  // namespace
