// A long text is cut into chunks the synthesiser takes one at a time: whole sentences while they
// fit, a long sentence at a line break, comma or blank, and a run without any at the limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/speech_chunks.h"

namespace zv::speech {
namespace {

// Returns the pieces as text and checks on the way that nothing is lost or doubled: each chunk
// must start where the one before ended, and the last must end at the end of the text. An empty
// text passes with no chunks, since next stays 0. The checks are EXPECTs, so a gap still yields
// the pieces and the caller's comparison shows which ones were wrong.
std::vector<std::string> chunksOf(const std::string& text, std::size_t maxChars) {
    std::vector<std::string> chunks;
    std::size_t next = 0;
    for (const TextChunk& chunk : splitIntoChunks(text, maxChars)) {
        EXPECT_EQ(chunk.start, next) << "the chunks cover the text in order";
        next = chunk.start + chunk.length;
        chunks.push_back(text.substr(chunk.start, chunk.length));
    }
    EXPECT_EQ(next, text.size());
    return chunks;
}

// The chunks keep each character, so where a blank lands is part of what is tested: after a
// sentence or a comma it opens the next chunk, but a cut made at a blank leaves it at the end of
// its own.
TEST(SpeechChunks, SentencesAreGatheredWhileTheyFitAndALongOneIsCutAtItsBestBreak) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t maxChars;
        std::vector<std::string> chunks;
    };
    // The limit itself still fits: "One two." and " Three four." make 8 + 12 = 20 characters and
    // stay together. After "alpha beta," the next 20 characters are " gamma delta epsilon", but
    // the blank behind them would be the 21st, so the cut falls back to the blank before
    // "epsilon".
    const std::vector<Case> cases = {
        {"a short text stays whole", "Hello there. How are you?", 300, {"Hello there. How are you?"}},
        {"sentences that fit go together", "One two. Three four. Five six.", 20, {"One two. Three four.", " Five six."}},
        {"a question and a cry end sentences too", "Why not? Go on! Fine.", 10, {"Why not?", " Go on!", " Fine."}},
        {"a full stop inside a number ends nothing", "It is 3.5 metres long", 12, {"It is 3.5 ", "metres long"}},
        {"a long sentence is cut after a comma, then at a blank", "alpha beta, gamma delta epsilon zeta", 20,
         {"alpha beta,", " gamma delta ", "epsilon zeta"}},
        {"a line break before a comma", "alpha, beta\r\ngamma delta", 16, {"alpha, beta\r\n", "gamma delta"}},
        {"a run without a break at the limit", "abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"nothing gives nothing", "", 10, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(chunksOf(c.text, c.maxChars), c.chunks) << c.what;
}

TEST(SpeechChunks, ALongTextNeverGivesAChunkOverTheLimit) {
    std::string text;
    // The pieces differ in length and in the breaks they hold, so over many rounds the limit falls
    // at many different places in them.
    const std::vector<std::string> sentences = {
        "The river ran along the valley for many miles. ", "Birds sang, ",
        "and the long grass moved in the wind without a sound, on and on and on, over the hills ",
        "Nobody came!\r\n, \r\n"};
    for (int i = 0; text.size() < 200 * 1024; ++i) text += sentences[std::size_t(i) % sentences.size()];
    std::size_t count = 0;
    for (const std::string& chunk : chunksOf(text, kMaxChunkChars)) {
        EXPECT_LE(chunk.size(), kMaxChunkChars);
        // An empty chunk would slip past chunksOf, because it moves the expected start by nothing.
        EXPECT_FALSE(chunk.empty());
        ++count;
    }
    EXPECT_GT(count, text.size() / kMaxChunkChars);
}

TEST(SpeechChunks, TheQueueHandsOutSayableChunksAndKnowsWhereEachStarts) {
    const std::string text = "First one. ... , Second one.";
    ChunkQueue queue(text, 12);
    std::vector<std::pair<std::string, std::size_t>> taken;
    while (!queue.empty()) {
        std::string chunk = queue.takeNext();
        // Asked only after takeNext, because it tells of the chunk just taken. Passed-over text
        // still counts: " ... ," fills 10 to 15, so the second sentence starts at 16.
        taken.push_back({chunk, queue.startOfLastTaken()});
    }
    // The chunk of dots and a comma says nothing and is passed over.
    const std::vector<std::pair<std::string, std::size_t>> expected = {{"First one.", 0}, {" Second one.", 16}};
    EXPECT_EQ(taken, expected);
    // Taking from an empty queue is allowed and gives an empty string.
    EXPECT_EQ(queue.takeNext(), "");

    ChunkQueue cleared(text, 12);
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(cleared.textLength(), 0u);
    // The last byte lies outside ASCII and is no complete UTF-8 character, yet the text counts as
    // sayable.
    EXPECT_TRUE(sayable("caf\xE9"));
    EXPECT_FALSE(sayable(" ,.!?\r\n"));
}

}  // namespace
}  // namespace zv::speech
