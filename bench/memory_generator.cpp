/*
 * Builds synthetic personality texts by filling fixed sentence patterns with words from the lists
 * below and from a made-up vocabulary. A Words object owns both the random generator and that
 * vocabulary, and the sentence functions draw from it by reference. The memory, related words,
 * word weights and user lines share one such object in that order, so an extra draw anywhere
 * shifts all that follows. The trivial-word lists use no draws, and the mixed lines have a Words
 * object of their own.
 */
#include "memory_generator.h"

#include <iterator>
#include <cmath>
#include <random>
#include <string_view>

namespace zvbench {
namespace {

constexpr std::string_view kTrivial[] = {
    "the", "a", "an", "and", "or", "but", "of", "to", "in", "on", "at", "for", "with", "is", "are",
    "was", "were", "be", "it", "this", "that", "these", "those", "as", "by", "from", "so", "if",
    "then", "than", "do", "does", "did", "have", "has", "had", "not", "no", "yes", "very", "too",
    "just", "can", "will", "would", "should", "could", "there", "here", "what", "when", "where",
    "who", "how", "why", "all", "some", "any", "more", "most"};

// Order matters in this list and in the verbs and adjectives: the skewed pick favours early
// entries, and the long lines use only the first twelve. Moving a word changes how common it is.
constexpr std::string_view kNouns[] = {
    "cat", "dog", "rain", "music", "book", "coffee", "tea", "garden", "city", "river", "mountain",
    "friend", "family", "movie", "song", "game", "computer", "phone", "car", "train", "school",
    "teacher", "doctor", "money", "job", "house", "kitchen", "dinner", "breakfast", "weather",
    "summer", "winter", "night", "morning", "dream", "story", "picture", "painting", "guitar",
    "piano", "ocean", "beach", "forest", "tree", "flower", "bird", "horse", "apple", "bread",
    "cheese", "chocolate", "pizza", "water", "fire", "light", "star", "moon", "sun", "sky",
    "cloud", "snow", "wind", "storm", "road", "bridge", "window", "door", "table", "chair",
    "language", "word", "name", "idea", "question", "answer", "problem", "reason", "truth",
    "science", "history", "art", "poem", "letter", "holiday", "birthday", "party", "dance",
    "robot", "machine", "engine", "planet", "world", "country", "village", "island", "library",
    "museum", "theatre", "market", "shop", "street", "park", "lake", "hill", "valley", "desert",
    "heart", "mind", "soul", "life", "time", "memory", "future", "past", "secret", "journey",
    "adventure", "kitten", "puppy", "wine", "candle", "blanket"};

constexpr std::string_view kVerbs[] = {
    "like", "love", "hate", "need", "want", "see", "hear", "remember", "forget", "enjoy", "miss",
    "know", "understand", "believe", "find", "keep", "make", "build", "paint", "read", "write",
    "sing", "play", "watch", "cook", "eat", "drink", "visit", "walk", "run", "swim", "fly",
    "learn", "teach", "help", "call", "follow", "collect", "share", "carry", "open", "close",
    "imagine", "fear", "trust", "wonder", "dream about", "think about", "talk about", "wait for",
    "look at", "care about", "laugh at", "smile at", "listen to", "dance with", "travel to",
    "sleep near", "hide from", "ask about"};

constexpr std::string_view kAdjectives[] = {
    "beautiful", "quiet", "loud", "warm", "cold", "bright", "dark", "happy", "sad", "strange",
    "old", "new", "small", "big", "soft", "hard", "sweet", "bitter", "green", "blue", "red",
    "golden", "silver", "gentle", "wild", "calm", "funny", "serious", "famous", "secret", "lovely",
    "clever", "lazy", "busy", "empty", "full", "early", "late", "rare", "simple", "deep",
    "shallow", "heavy", "light", "fast", "slow", "fresh", "ancient", "modern", "magic"};

// Two or three of these 16 syllables give at most 256 + 4096 = 4352 different words, so the 4000
// drawn can contain duplicates. Nothing removes them.
constexpr std::string_view kSyllables[] = {
    "ka", "lo", "mi", "ren", "to", "vas", "qui", "del", "ur", "zen", "po", "sha", "tri", "mo", "nel", "fa"};

// Everything here except rare() advances the generator, even a chance() that comes out false. The
// views returned by noun(), verb(), adjective() and trivial() point into the constant lists and
// stay valid after the object is gone.
class Words {
public:
    // The whole vocabulary is drawn before the first sentence, so a change to the count or the
    // syllables alters every text made from the same seed.
    explicit Words(uint32_t seed) : random_(seed) {
        // A long tail of rarer words, as a real vocabulary has.
        for (int i = 0; i < 4000; ++i) {
            std::string w;
            const int parts = 2 + static_cast<int>(random_() % 2);
            for (int p = 0; p < parts; ++p) w += kSyllables[random_() % std::size(kSyllables)];
            rare_.push_back(w);
        }
    }

    std::string_view noun() { return pick(kNouns); }
    std::string_view verb() { return pick(kVerbs); }
    std::string_view adjective() { return pick(kAdjectives); }
    std::string_view trivial() { return pick(kTrivial); }
    // Common words most of the time, the long tail now and then.
    std::string thing() {
        // The rare words are picked with the same skew, so those made first come back often while
        // the later ones seldom appear.
        if (chance(15)) return rare_[zipf(rare_.size())];
        return std::string(noun());
    }
    bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
    // The result runs from 0 to n - 1, and n must not be zero, as it is the divisor.
    uint32_t below(uint32_t n) { return random_() % n; }
    const std::vector<std::string>& rare() const { return rare_; }

private:
    template <typename List>
    std::string_view pick(const List& list) {
        return list[zipf(std::size(list))];
    }
    // Index in 0..n-1, small indexes much more often.
    std::size_t zipf(std::size_t n) {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
        // Raising u to 2.2 pushes it towards zero. With n = 4000, u = 0.5 gives 0.2176 * 4000,
        // index 870, so half of the picks fall in about the first 22 percent of the list.
        const auto index = static_cast<std::size_t>(std::pow(u, 2.2) * static_cast<double>(n));
        // Guards the end of the list should rounding bring the product up to n. The list must not
        // be empty, or n - 1 would wrap round.
        return index < n ? index : n - 1;
    }

    std::mt19937 random_;
    std::vector<std::string> rare_;
};

// Changes only a first letter from a to z; an empty string or any other first character comes back
// as it was.
std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Chooses one of ten patterns with equal chance, then may lengthen it with a clause and may add a
// usage counter, in that order, so the counter ends the statement.
std::string statement(Words& w) {
    std::string s;
    switch (w.below(10)) {
        case 0: s = "I " + std::string(w.verb()) + " the " + std::string(w.adjective()) + " " + w.thing() + "."; break;
        case 1: s = "You " + std::string(w.verb()) + " my " + w.thing() + " in the " + w.thing() + "."; break;
        case 2: s = "Do you " + std::string(w.verb()) + " " + w.thing() + "?"; break;
        case 3: s = "The " + w.thing() + " is " + std::string(w.adjective()) + " and " + std::string(w.adjective()) + "."; break;
        case 4: s = capitalised(w.thing()) + "s " + std::string(w.verb()) + " " + w.thing() + "s at " + std::string(w.trivial()) + " " + w.thing() + "."; break;
        case 5: s = "My " + w.thing() + " was " + std::string(w.adjective()) + " when we " + std::string(w.verb()) + " the " + w.thing() + "."; break;
        case 6: s = "What is your favourite " + w.thing() + "?"; break;
        case 7: s = "A " + std::string(w.adjective()) + " " + w.thing() + " can " + std::string(w.verb()) + " a " + w.thing() + " too."; break;
        case 8: s = "We could talk about " + w.thing() + " and " + w.thing() + " all " + std::string(w.trivial()) + " night."; break;
        default: s = "Sometimes I think " + w.thing() + " means " + std::string(w.adjective()) + " " + w.thing() + "."; break;
    }
    // Many statements go on with a clause of their own.
    if (s.back() == '.' && w.chance(50)) {
        s.pop_back();
        s += ", because the ";
        s += w.adjective();
        s += ' ';
        s += w.thing();
        s += ' ';
        s += w.verb();
        s += "s ";
        s += w.thing();
        s += '.';
    }
    // About one statement in eight carries a counter from 1 to 40, written like " #[17]#".
    if (w.chance(12)) s += " #[" + std::to_string(1 + w.below(40)) + "]#";
    return s;
}

std::string userLine(Words& w) {
    switch (w.below(6)) {
        case 0: return "do you " + std::string(w.verb()) + " " + w.thing() + "s?";
        case 1: return "I " + std::string(w.verb()) + " " + w.thing() + " and " + w.thing();
        case 2: return "tell me about the " + std::string(w.adjective()) + " " + w.thing();
        case 3: return "my " + w.thing() + " is " + std::string(w.adjective());
        case 4: return "what do you think of " + w.thing() + "?";
        default: return "the " + w.thing() + " was " + std::string(w.adjective()) + " today";
    }
}

// Six to twelve of the commonest nouns, verbs and adjectives, as a chatty user strings them along.
std::string longLineOfCommonWords(Words& w) {
    std::string line = "I";
    const uint32_t words = 6 + w.below(7);
    for (uint32_t i = 0; i < words; ++i) {
        // An even draw, unlike the skewed pick elsewhere. The one rank indexes whichever list is
        // chosen next, so all three need at least twelve entries.
        const uint32_t rank = w.below(12);
        switch (w.below(3)) {
            case 0: line += ' '; line += kNouns[rank]; break;
            case 1: line += ' '; line += kVerbs[rank]; break;
            default: line += ' '; line += kAdjectives[rank]; break;
        }
        // Puts a joiner after every third word but never after the last: six words get one, after
        // the third, and seven get two.
        if (i % 3 == 2 && i + 1 < words) line += w.chance(50) ? " and the" : " with my";
    }
    return line;
}

}  // namespace

Personality generatePersonality(std::size_t statements, uint32_t seed) {
    Words w(seed);
    Personality p;
    for (std::size_t i = 0; i < statements; ++i) {
        // Each statement is followed by its separator, the last one included. With zero statements
        // the memory stays empty while the other texts are still filled.
        p.memory += statement(w);
        p.memory += "\r\n\r\n";
    }
    // Related words: every common noun and some rare words, each with a few others.
    auto related = [&](std::string_view key) {
        std::string record = "%";
        record += key;
        record += "{|";
        const uint32_t count = 2 + w.below(7);
        // Each word brings its own closing bar, giving records like "%cat{|dog|rain|". A record
        // holds 2 to 8 words, which may repeat or equal the key.
        for (uint32_t i = 0; i < count; ++i) record += w.thing() + "|";
        p.relatedWords += record + "\r\n\r\n";
    };
    for (std::string_view noun : kNouns) related(noun);
    for (std::string_view verb : kVerbs) related(verb);
    // Every fourth of the 4000 rare words gets a record, 1000 in all. As the vocabulary can hold
    // duplicates, a key may occur twice.
    for (std::size_t i = 0; i < w.rare().size(); i += 4) related(w.rare()[i]);
    // Word weights: pairs of words met together, with counts.
    for (std::string_view noun : kNouns) {
        const uint32_t partners = 5 + w.below(25);
        for (uint32_t i = 0; i < partners; ++i) {
            // The line break comes first, so the text opens with one and has none after its last
            // pair. A noun gets 5 to 29 partners with weights from 1 to 30, and the same pair can
            // turn up again with another weight.
            p.wordWeights += "\r\n" + std::string(noun) + "-" + w.thing() + " " + std::to_string(1 + w.below(30));
        }
    }
    for (int list = 0; list < 3; ++list) {
        // Deals the words out in turn, so each lands in exactly one list: the first starts "the",
        // "and", "of", the second "a", "or", "to".
        for (std::size_t i = static_cast<std::size_t>(list); i < std::size(kTrivial); i += 3) {
            p.trivialWords[list] += std::string(kTrivial[i]) + "\r\n";
        }
    }
    for (int i = 0; i < 64; ++i) p.userLines.push_back(userLine(w));
    // Drawn apart, so the memory and the lines above stay what they were.
    Words mixed(seed + 1);
    // Indexes 3, 7, 11 and so on up to 399 are the long lines, 100 of the 400. This object's rare
    // words come from seed + 1, so they are not ranked as the memory's are.
    for (int i = 0; i < 400; ++i) p.mixedLines.push_back(i % 4 == 3 ? longLineOfCommonWords(mixed) : userLine(mixed));
    return p;
}

}  // namespace zvbench
