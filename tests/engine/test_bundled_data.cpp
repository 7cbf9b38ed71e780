// The default data folder that ships with the program, read the way the engine and the program
// read it: byte form, the personality, the word tables, the lists and the mind profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core.h"
#include "first_start_engine.h"
#include "memory.h"
#include "person_switch.h"
#include "personality_files.h"
#include "related_words.h"
#include "weighted_words.h"
#include "reply_selection.h"
#include "reply_test_support.h"
#include "word_class.h"
#include "zv/files.h"
#include "zv/random.h"
#include "zvcore.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataRoot = fs::path(ZV_FIXTURES) / ".." / ".." / "data" / "Zuva4Std";
constexpr std::string_view kMarker = zvtest::kMemoryMarker;

// A search that found too little waits for the host to stop it; this host stops it after a while,
// so that a fault ends as a failed expectation, not a hung test. Each line restarts the clock; the
// while is long enough that no search on a slow machine under load is stopped by it.
class StoppingHost {
public:
    StoppingHost() {
        ZvHostServices services{};
        services.pump = [](void*) {
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(60)) ForceReturn();
        };
        SetHostServices(&services);
    }
    ~StoppingHost() { SetHostServices(nullptr); }
    static void restartClock() { started = std::chrono::steady_clock::now(); }

private:
    static inline std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

using TopicCases = std::vector<std::pair<std::string, std::vector<std::string>>>;

#ifdef ZV_GENERATED_DATA
// The default data in a fresh engine, set up as the program does at its first start, with the
// dice seeded and the clock fixed so a conversation can be repeated; the engine is reset when this
// goes. problem() is empty when the set-up read everything.
class EngineAtFirstStart {
public:
    explicit EngineAtFirstStart(uint32_t seed) {
        zv::resetEngineForTests();
        zv::reseedRandom(seed);
        zv::setSecondsClockForTests([] { return 1700000000u; });
        host_.emplace();
        problem_ = zvtest::setUpEngineAsAtFirstStart(
            kDataRoot, fs::path(ZV_GENERATED_DATA) / "Zuva4Std" / "Data" / "Mobypos.txt");
        const std::vector<std::string> entries = zv::memory().entries.copies();
        statements_.insert(entries.begin(), entries.end());
    }
    EngineAtFirstStart(const EngineAtFirstStart&) = delete;
    EngineAtFirstStart& operator=(const EngineAtFirstStart&) = delete;
    ~EngineAtFirstStart() {
        zv::setSecondsClockForTests(nullptr);
        zv::resetEngineForTests();
    }
    const std::string& problem() const { return problem_; }
    const std::set<std::string>& statements() const { return statements_; }

private:
    std::optional<StoppingHost> host_;  // lent to the engine only between its resets
    std::string problem_;
    std::set<std::string> statements_;
};
#endif

// Each line must be answered with a statement of the memory that holds one of its topic words.
void expectRepliesOnTopic(const TopicCases& cases, void (*readReply)(char*), const std::set<std::string>& statements) {
    for (const auto& [line, topic] : cases) {
        StoppingHost::restartClock();
        char buffer[1000] = {};
        DeliverMessage(line.c_str());
        readReply(buffer);
        const std::string reply = buffer;
        EXPECT_EQ(statements.count(reply), 1u) << line << " -> " << reply;
        std::string lower = reply;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(std::any_of(topic.begin(), topic.end(),
                                [&](const std::string& w) { return lower.find(w) != std::string::npos; }))
            << line << " -> " << reply;
    }
}

std::string readData(const fs::path& path) {
    std::string text;
    EXPECT_TRUE(zv::readWholeFile(path.string(), text)) << path;
    return text;
}

std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A related-words record: "%" key "{|" then words each closed by "|". Words of several words stand
// between apostrophes; the engine writes everything in lower case.
bool isTableWord(const std::string& w) {
    if (w.empty()) return false;
    const bool quoted = w.size() > 2 && w.front() == '\'' && w.back() == '\'';
    const std::string inner = quoted ? w.substr(1, w.size() - 2) : w;
    if (inner.find(' ') != std::string::npos && !quoted) return false;
    return std::all_of(inner.begin(), inner.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == ' ' || c == '-' || c == '\'';
    });
}

struct Record {
    std::string key;
    std::vector<std::string> words;
};

std::vector<Record> parseRecords(const std::string& text, const std::string& name) {
    std::vector<Record> records;
    for (const std::string& line : splitCrLf(text)) {
        if (line.empty()) continue;
        const std::size_t open = line.find("{|");
        EXPECT_TRUE(line[0] == '%' && open != std::string::npos && line.back() == '|') << name << ": " << line;
        if (line[0] != '%' || open == std::string::npos || line.back() != '|') continue;
        Record r{line.substr(1, open - 1), {}};
        for (std::size_t at = open + 2; at < line.size();) {
            const std::size_t bar = line.find('|', at);
            r.words.push_back(line.substr(at, bar - at));
            at = bar + 1;
        }
        EXPECT_TRUE(isTableWord(r.key)) << name << ": key " << r.key;
        for (const std::string& w : r.words) EXPECT_TRUE(isTableWord(w)) << name << ": " << r.key << " -> " << w;
        EXPECT_FALSE(r.words.empty()) << name << ": " << line;
        records.push_back(std::move(r));
    }
    return records;
}

std::string joinedTrivialLists() {
    return readData(kDataRoot / "Data" / "TrivialWords.dat") + readData(kDataRoot / "Data" / "TrivialWords2.dat") +
           readData(kDataRoot / "Data" / "TrivialWords3.dat");
}

TEST(BundledData, TextFilesAreWindows1252WithCrLfLineEnds) {
    const std::vector<std::string> shipped = {
        "Personalities/Zuva.mem",   "Personalities/Zuva.dt2",   "Personalities/Zuva.dt3",
        "Personalities/Zuva.not",   "Data/TrivialWords.dat",    "Data/TrivialWords2.dat",
        "Data/TrivialWords3.dat",   "Data/Intro.dat",           "Data/Default-3.8.mtd",
        "Docs/Docs.html"};
    for (const std::string& name : shipped) EXPECT_TRUE(fs::is_regular_file(kDataRoot / name)) << name;

    const std::set<std::string> textExtensions = {".mem", ".dt2", ".dt3", ".not", ".dat",
                                                  ".mtd", ".scn", ".skn", ".html"};
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kDataRoot)) {
        if (!entry.is_regular_file() || textExtensions.count(entry.path().extension().string()) == 0) continue;
        ++checked;
        const std::string text = readData(entry.path());
        const std::string name = fs::relative(entry.path(), kDataRoot).string();
        ASSERT_GE(text.size(), 2u) << name;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name << " must end with a line end";
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
            ASSERT_FALSE(b == '\n' && (i == 0 || text[i - 1] != '\r')) << name << ": bare LF at byte " << i;
            ASSERT_FALSE(b == '\r' && next != '\n') << name << ": bare CR at byte " << i;
            ASSERT_FALSE(b < 0x20 && b != '\r' && b != '\n' && b != '\t') << name << ": control byte at " << i;
            // Five byte values have no character in Windows-1252.
            ASSERT_FALSE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) << name << ": byte " << i;
            // A UTF-8 encoded character would show up as two Windows-1252 characters.
            ASSERT_FALSE(b >= 0xC2 && b <= 0xF4 && next >= 0x80 && next <= 0xBF) << name << ": UTF-8 at byte " << i;
        }
    }
    EXPECT_GE(checked, static_cast<int>(shipped.size()));
}

TEST(BundledData, DefaultPersonalityLoadsWithItsStatementsAndWordTables) {
    const fs::path dir = kDataRoot / "Personalities";
    const std::string memoryFile = readData(dir / "Zuva.mem");
    const std::string trailer = "\r\n\r\n" + std::string(kMarker) + "\r\n\r\n\r\n";
    ASSERT_GE(memoryFile.size(), trailer.size());
    EXPECT_EQ(memoryFile.substr(memoryFile.size() - trailer.size()), trailer);
    EXPECT_EQ(memoryFile.find(kMarker), memoryFile.size() - trailer.size() + 4) << "one marker line, at the end";

    zv::resetEngineForTests();
    zv::loadPersonalityFiles((dir / "Zuva.mem").string(), (dir / "Zuva.dt2").string(), (dir / "Zuva.dt3").string());
    const std::vector<std::string> statements = zv::memory().entries.copies();
    EXPECT_GE(statements.size(), 300u);
    std::set<std::string> seen;
    for (const std::string& s : statements) {
        EXPECT_TRUE(seen.insert(s).second) << "twice: " << s;
        // A statement with "=" is a teaching line the search never answers with; a usage counter
        // would give every counted statement the same ending, which the repeat check rejects.
        EXPECT_EQ(s.find('='), std::string::npos) << s;
        EXPECT_EQ(s.find("#["), std::string::npos) << s;
        EXPECT_TRUE(s.back() == '.' || s.back() == '?' || s.back() == '!') << s;
    }
    EXPECT_FALSE(zv::relatedWords().text.empty());
    EXPECT_FALSE(zv::dataTexts().personalityWordWeights.empty());
    zv::resetEngineForTests();
}

TEST(BundledData, WordTableRecordsParseAndStayLearnable) {
    const std::string trivial = joinedTrivialLists();
    for (const char* name : {"Zuva.dt2"}) {
        const std::string text = readData(kDataRoot / "Personalities" / name);
        // Learning a relation drops the table's last line end and appends behind it, so the table
        // ends with an empty line.
        ASSERT_GE(text.size(), 4u);
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << name;
        const std::vector<Record> records = parseRecords(text, name);
        std::set<std::string> keys;
        std::size_t relations = 0;
        for (const Record& r : records) {
            EXPECT_TRUE(keys.insert(r.key).second) << name << ": key twice: " << r.key;
            relations += r.words.size();
            // The scan gives no related-word value to a word that is a line of the trivial lists.
            for (const std::string& w : r.words) {
                if (w.front() == '\'') continue;
                EXPECT_FALSE(replytest::isListedLine(trivial, w)) << name << ": trivial " << w;
            }
        }
        if (std::string(name) == "Zuva.dt2") {
            EXPECT_GE(relations, 300u);
        }
        EXPECT_GE(records.size(), 30u) << name;
    }
}

// The word-weight table is read only as pair lines ("first-second weight"), each found through the
// line end in front of it, and only for a first word the line keeps as a keyword. Every pair must
// reach the scan with its weight, so a pair on the text's first line, a trivial first word or a
// malformed line would silently drop a relation.
TEST(BundledData, WordWeightPairsAllReachTheScanWithTheirWeights) {
    const std::string text = readData(kDataRoot / "Personalities" / "Zuva.dt3");
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), "\r\n") << "the first pair needs a line end before it";
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "every line ended";
    EXPECT_EQ(text.find("{|"), std::string::npos) << "the program hands only pair text to the engine";
    const std::regex pairLine("([a-z]+)-([a-z]+) ([1-9][0-9]{0,3})");
    const std::string trivial = joinedTrivialLists();
    std::map<std::string, std::map<std::string, int32_t>> pairs;
    std::string previous;
    for (const std::string& line : splitCrLf(text.substr(2))) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, pairLine)) << line;
        const std::string token = m[1].str() + "-" + m[2].str();
        EXPECT_LT(previous, token) << "pairs in ascending byte order, each once";
        previous = token;
        EXPECT_NE(m[1], m[2]) << line;
        // The scan gives nothing for a partner that is a line of the trivial lists.
        EXPECT_FALSE(replytest::isListedLine(trivial, m[2].str())) << "trivial partner: " << line;
        pairs[m[1]][m[2]] = std::stoi(m[3]);
    }
    EXPECT_GE(pairs.size(), 30u);

    zv::resetEngineForTests();
    SetTrivs1(readData(kDataRoot / "Data" / "TrivialWords.dat").c_str());
    SetTrivs2(readData(kDataRoot / "Data" / "TrivialWords2.dat").c_str());
    SetTrivs3(readData(kDataRoot / "Data" / "TrivialWords3.dat").c_str());
    LoadDT3(text.c_str());
    for (const auto& [keyword, partners] : pairs) {
        zv::WeightedWordRows rows;
        zv::collectDT3Words("I thought about " + keyword + " today", rows);
        std::map<std::string, int32_t> found;
        for (const zv::WeightedWordRow& row : rows.rows) {
            if (row.keyword != keyword) continue;
            for (const zv::WeightedWord& w : row.partners) found[w.word] = w.weight;
        }
        EXPECT_EQ(found, partners) << keyword;
    }
    zv::resetEngineForTests();
}

TEST(BundledData, TrivialListsHoldOneWordPerLineAndAnInsertionLine) {
    std::set<std::string> all;
    for (const char* name : {"TrivialWords.dat", "TrivialWords2.dat", "TrivialWords3.dat"}) {
        const std::string text = readData(kDataRoot / "Data" / name);
        ASSERT_GE(text.size(), 4u);
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << name << ": the blank line new words go to";
        std::vector<std::string> words = splitCrLf(text);
        words.pop_back();  // the insertion line
        EXPECT_LE(words.size(), 200u) << name << ": the engine keeps 200 entries of a list";
        for (const std::string& w : words) {
            EXPECT_FALSE(w.empty()) << name;
            EXPECT_EQ(w.find(' '), std::string::npos) << name << ": " << w;
            EXPECT_TRUE(all.insert(w).second) << name << ": listed twice: " << w;
        }
    }
}

TEST(BundledData, DefaultMindProfileHoldsTwelveValuesInRangeAndANote) {
    const std::string name = "Default-3.8";
    const std::string text = readData(kDataRoot / "Data" / (name + ".mtd"));
    const std::vector<std::string> fields = zvtest::profileFields(text, name);
    ASSERT_EQ(fields.size(), 14u) << text;
    // Field ranges as the tuning window's sliders offer them; field 12 repeats field 3.
    const std::map<int, std::pair<int, int>> ranges = {{0, {0, 150}}, {1, {0, 99}}, {2, {0, 50}}, {3, {0, 20}},
                                                       {8, {1, 30}},  {9, {0, 50}}, {10, {0, 99}}};
    for (int i = 0; i < 12; ++i) {
        const std::string& f = fields[i];
        ASSERT_TRUE(f.size() >= 2 && std::all_of(f.begin(), f.end(), ::isdigit)) << "field " << i + 1 << ": " << f;
        const int v = std::stoi(f);
        const auto range = ranges.find(i);
        if (range != ranges.end()) {
            EXPECT_GE(v, range->second.first) << "field " << i + 1;
            EXPECT_LE(v, range->second.second) << "field " << i + 1;
        }
    }
    EXPECT_EQ(fields[11], fields[2]);
    EXPECT_TRUE(fields[12] == "00" || fields[12] == "01");
    EXPECT_EQ(fields[13], "Z1");
    const std::size_t note = text.find(name + "NoteBegin--");
    ASSERT_NE(note, std::string::npos);
    EXPECT_GT(text.find("--" + name + "NoteEnd"), note + name.size() + 12) << "the note is not empty";
}

TEST(BundledData, HelpAndIntroAreSelfContainedText) {
    std::string help = readData(kDataRoot / "Docs" / "Docs.html");
    std::transform(help.begin(), help.end(), help.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(help.find("<html"), std::string::npos);
    EXPECT_NE(help.find("zuva4std"), std::string::npos) << "the page says where the data folder is";
    for (const char* banned : {"<script", "javascript:", "http:", "https:", "<iframe", "<object", "<embed"})
        EXPECT_EQ(help.find(banned), std::string::npos) << banned;
    EXPECT_FALSE(std::regex_search(help, std::regex(R"(\son[a-z]+\s*=)"))) << "no event handler attributes";
    EXPECT_GT(readData(kDataRoot / "Data" / "Intro.dat").size(), 100u);
}

// The whole default set in the engine: the program's load steps, then a few lines of chat. Each
// reply must come from the shipped memory and stay on the line's topic.
TEST(BundledData, DefaultPersonalityAnswersOnTopic) {
    zv::resetEngineForTests();
    zv::reseedRandom(7);
    StoppingHost host;

    const fs::path data = kDataRoot / "Data";
    SetTrivs1(readData(data / "TrivialWords.dat").c_str());
    SetTrivs2(readData(data / "TrivialWords2.dat").c_str());
    SetTrivs3(readData(data / "TrivialWords3.dat").c_str());
    // The first-run mind profile: minimum relevance, same-word and related-word values.
    const std::vector<std::string> profile = zvtest::profileFields(readData(data / "Default-3.8.mtd"), "Default-3.8");
    ASSERT_EQ(profile.size(), 14u);
    const auto field = [&](int n) { return static_cast<int16_t>(std::stoi(profile[n - 1])); };
    int16_t minimum = field(1), maximum = field(2), same = field(3), related = field(10), questions = 0;
    ChangeMaximumRelevance(&maximum);
    ChangeMinimumRelevance(&minimum);
    ChangeSameWordValue(&same);
    ChangeRelatedWordValue(&related);
    ChangeQuestionFrequencyValue(&questions);
    SetMemoryType("shrt");
    const fs::path dir = kDataRoot / "Personalities";
    LoadDT2(readData(dir / "Zuva.dt2").c_str());
    std::string memoryText = readData(dir / "Zuva.mem");
    memoryText.erase(memoryText.find(kMarker));
    LoadMemory(memoryText.c_str());

    const std::vector<std::string> entries = zv::memory().entries.copies();
    const std::set<std::string> statements(entries.begin(), entries.end());
    // Lines without the short words ("ok", "that", "yes", ...) that make the engine talk on about
    // its own last reply instead.
    const TopicCases cases = {
        {"Do you like music?", {"music", "song", "melod", "piano", "sing", "jazz", "drum", "rhythm", "guitar"}},
        {"I have been reading a great novel.", {"book", "read", "stor", "librar", "novel", "poetry"}},
        {"The rain will not stop today.", {"rain", "umbrella", "puddle", "cloud", "weather", "storm"}},
    };
    expectRepliesOnTopic(cases, GetRawOutMessage, statements);
    zv::resetEngineForTests();
}

// What the engine does to a chosen statement or to a statement's chances: each default statement
// must come out of the grammar repair as written, must not be dropped by the adult filter or, in
// the turns the love trait is held back, by the romance filter, and must not share its first four
// characters with another (a reply is rejected while one of the last hundred replies starts the
// same way, so such statements shut each other out of a conversation).
TEST(BundledData, DefaultStatementsSurviveTheReplyRulesAsWritten) {
    zv::resetEngineForTests();
    zv::loadPersonalityFiles((kDataRoot / "Personalities" / "Zuva.mem").string(),
                             (kDataRoot / "Personalities" / "Zuva.dt2").string(),
                             (kDataRoot / "Personalities" / "Zuva.dt3").string());
    const std::vector<std::string> statements = zv::memory().entries.copies();
    zv::resetEngineForTests();
    ASSERT_GE(statements.size(), 300u);
    std::map<std::string, std::string> starts;
    for (const std::string& s : statements) {
        std::vector<char> buffer(s.begin(), s.end());
        buffer.resize(s.size() * 2 + 16, '\0');
        FixPronouns(buffer.data());
        EXPECT_EQ(std::string(buffer.data()), s) << "changed by the grammar repair";
        EXPECT_FALSE(zv::isNaughty(s)) << s;
        EXPECT_FALSE(zv::isRomantic(s)) << s;
        std::string start = s.substr(0, 4);
        std::transform(start.begin(), start.end(), start.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto [at, fresh] = starts.emplace(start, s);
        EXPECT_TRUE(fresh) << s << " starts like " << at->second;
    }
}

#ifdef ZV_GENERATED_DATA
// The default data loaded as the program loads it at its first start (settings, trivial words,
// names, word classes, the first-run mind profile, word weights, related words, memory, the
// question slider), then one conversation. Every reply must be a memory statement about the line's
// topic, including the turns in which the engine's dice hold back first-person statements or ask
// for a question.
TEST(BundledData, DefaultPersonalityStaysOnTopicThroughAConversation) {
    const EngineAtFirstStart engine(7);
    ASSERT_EQ(engine.problem(), "");
    const TopicCases cases = {
        {"What is your favourite film?", {"film", "movie", "cinema", "popcorn", "cartoon"}},
        {"I had pizza for dinner.", {"pizza", "dinner"}},
        {"What is your favourite colour?", {"colour", "blue", "green", "yellow", "purple"}},
        {"Which season do you like best?", {"season", "spring", "summer", "autumn", "winter"}},
        {"I have a dog called Max.", {"dog"}},
        {"I feel sad today.", {"sad", "tear"}},
        {"I am stressed about work.", {"stress", "work", "nerves"}},
        {"My exams are next week.", {"exam", "revis"}},
        {"I miss my grandmother.", {"grandmother", "grandparent"}},
        {"I went hiking in the mountains.", {"hik", "mountain", "hill"}},
        {"I play the guitar.", {"guitar", "instrument"}},
        {"Where do you live?", {"computer", "corner"}},
        {"Are you a robot?", {"robot", "computer"}},
        {"Do you like coffee or tea?", {"tea", "coffee"}},
        {"I want to travel to Japan.", {"travel", "trip", "abroad"}},
        {"I love thunderstorms.", {"thunder", "storm", "lightning"}},
        {"Are you smart?", {"clever", "smart"}},
        {"I'm nervous about my job interview.", {"interview", "nervous"}},
        {"What is your favourite food?", {"food", "bread", "pancake", "soup"}},
        // Lines about something that happened, on topics no statement speaks of, are answered by
        // the kind of thing it was.
        {"A nettle stung my leg.", {"sore", "heal"}},
        {"Someone stole my scooter from the shed.", {"nuisance", "sorted"}},
        {"I got promoted to team leader!", {"congratulations"}},
        {"My hamster died this morning.", {"sorry"}},
        {"I'm absolutely knackered.", {"snooze", "unwind"}},
        {"Thanks, you really helped me.", {"glad", "smile"}},
    };
    expectRepliesOnTopic(cases, GetFinalOutMessage, engine.statements());
}
#endif

#ifdef ZV_GENERATED_DATA
// An ask whose fitting statements speak as the character ("I have a joke for you") is answered in
// every turn, whatever the trait dice: held back, such statements left no candidate and the turn
// fell through to the memory's first statements.
TEST(BundledData, AnAskIsAnsweredWhateverTheDice) {
    const TopicCases cases = {
        {"Can you tell me a joke?", {"joke"}},
        {"Can you help me with something?", {"help"}},
    };
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const EngineAtFirstStart engine(seed);
        ASSERT_EQ(engine.problem(), "");
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectRepliesOnTopic(cases, GetFinalOutMessage, engine.statements());
    }
}

// Questions made only of trivial words score 0 for every statement, so each takes the first
// statement the filters and the recent replies leave: none of a conversation's replies may come
// back, however many such questions it holds.
TEST(BundledData, QuestionsThatMatchNothingNeverRepeatAReply) {
    const EngineAtFirstStart engine(7);
    ASSERT_EQ(engine.problem(), "");
    const char* lines[] = {"What is it?", "Who is he?",     "Where is she?", "When was it?",  "How is it?",
                           "Which one?",  "What are they?", "Who are they?", "Where are they?", "Is it?",
                           "Was it?",     "Were they?",     "Is he?",        "Was she?"};
    std::map<std::string, std::string> said;  // reply -> the line it answered first
    for (const char* line : lines) {
        StoppingHost::restartClock();
        char buffer[1000] = {};
        DeliverMessage(line);
        GetFinalOutMessage(buffer);
        const auto [first, fresh] = said.emplace(buffer, line);
        EXPECT_TRUE(fresh) << line << " got the reply already given to " << first->second << ": " << buffer;
    }
}
#endif

#ifdef ZV_GENERATED_DATA
// A relation the user teaches changes what the character says: after "kayak=boat" (no record and
// no statement holds "kayak"), a line about a kayak is answered with a statement about boats; so is
// a line about a gondola after "gondola relates to boat", and one about a skiff after
// "skiff = boat", blanks and all. Each teaching line is told that it was understood.
TEST(BundledData, ATaughtRelationChangesTheReplies) {
    const std::pair<const char*, const char*> cases[] = {
        {"kayak=boat", "I would love a kayak."},
        {"gondola relates to boat", "We went out on a gondola."},
        {"skiff = boat.", "I would love a skiff."},
        {"dinghy = boat!", "I would love a dinghy."},
    };
    for (const auto& [taught, line] : cases) {
        const EngineAtFirstStart engine(7);
        ASSERT_EQ(engine.problem(), "");
        char buffer[1000] = {};
        DeliverMessage(taught);
        GetFinalOutMessage(buffer);
        EXPECT_EQ(std::string(buffer), "I understand now.") << taught;
        expectRepliesOnTopic({{line, {"boat"}}}, GetFinalOutMessage, engine.statements());
    }
}

// What the user asks is learnt as the character will say it back: the "you" after a question's
// opening auxiliary becomes "I", never "me".
TEST(BundledData, AQuestionIsLearntWithItsSubjectSwitched) {
    const std::pair<const char*, const char*> cases[] = {
        {"have you ever been to the beach?", "Have I ever been to the beach?"},
        {"have you ever seen the ocean?", "Have I ever seen the ocean?"},
        {"can you keep a secret?", "Can I keep a secret?"},
        {"So, have you ever ridden a horse?", "So, have I ever ridden a horse?"},
        {"Zuva, have you ever seen snow?", "Zuva, have I ever seen snow?"},
        {"and have you ever been skiing?", "And have I ever been skiing?"},
    };
    for (const auto& [line, learnt] : cases) {
        const EngineAtFirstStart engine(7);
        ASSERT_EQ(engine.problem(), "");
        LearningEnable();
        char buffer[1000] = {};
        DeliverMessage(line);
        GetFinalOutMessage(buffer);
        const std::string& memory = zv::memory().text;
        EXPECT_NE(memory.find(learnt), std::string::npos) << line;
        EXPECT_EQ(memory.find(" me ever"), std::string::npos) << line;
    }
}

// A line with "=" that teaches nothing is not told it taught something: it is answered as any other
// line is, from the statements.
TEST(BundledData, ALineThatTeachesNothingIsAnsweredAsItStands) {
    for (const char* line : {"is a copse=woods?", "2 + 2 = 4", "the sum = 10."}) {
        const EngineAtFirstStart engine(7);
        ASSERT_EQ(engine.problem(), "");
        const std::string table = zv::relatedWords().text;
        char buffer[1000] = {};
        DeliverMessage(line);
        GetFinalOutMessage(buffer);
        EXPECT_NE(std::string(buffer), "I understand now.") << line;
        EXPECT_EQ(zv::relatedWords().text, table) << line;
    }
}
#endif

#ifdef ZV_GENERATED_DATA
// The word-class list made at build time: one line per word, sorted, and the classes the person
// switch needs to turn "you" into "I" or "me".
TEST(BundledData, WordClassListServesThePersonSwitch) {
    const std::string list = readData(fs::path(ZV_GENERATED_DATA) / "Zuva4Std" / "Data" / "Mobypos.txt");
    const std::vector<std::string> lines = splitCrLf(list);
    ASSERT_GT(lines.size(), 50000u);
    ASSERT_EQ(list.size(), [&] {
        std::size_t n = 0;
        for (const std::string& l : lines) n += l.size() + 2;
        return n;
    }()) << "every line, the last one included, ends with CR LF";
    std::string previous;
    for (const std::string& line : lines) {
        const std::size_t cross = line.find('\xD7');
        ASSERT_NE(cross, std::string::npos) << line;
        ASSERT_GT(cross, 0u) << line;
        const std::string word = line.substr(0, cross), codes = line.substr(cross + 1);
        ASSERT_FALSE(codes.empty()) << line;
        ASSERT_EQ(codes.find_first_not_of("NpVtiAvCP!rDI"), std::string::npos) << line;
        ASSERT_LT(previous, word) << "sorted, each word once";
        previous = word;
    }
    // The first line can never be found (a lookup needs a line end before the word).
    const char first = lines.front()[0];
    EXPECT_FALSE((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) << lines.front();

    zv::resetEngineForTests();
    LoadDictionary(list.c_str());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"i told you", "you told me"},          // a verb before "you" makes it the object
        {"i saw you go", "you saw I go"},       // a verb after it makes it the subject
        {"can you help me", "can I help you"},  //
        {"i will miss you", "you will miss me"},
        {"you and me", "you and I"},            // a conjunction after a first "you"
        {"have you ever been to the beach?", "have I ever been to the beach?"},
        {"what have you ever seen?", "what have I ever seen?"},
        {"i have you now", "you have me now"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        zv::switchPerson(text);
        EXPECT_EQ(text, out) << in;
    }
    EXPECT_NE(zv::dictionaryCodes("happy").find('A'), std::string::npos);
    EXPECT_NE(zv::dictionaryCodes("with").find('P'), std::string::npos);
    zv::resetEngineForTests();
}
#endif

}  // namespace
