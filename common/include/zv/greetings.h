// What the character says to a hello, to a user who gives a name, to "how are you" and to a goodbye.
// The program's own small talk and the engine's prepared answers both say it, so both read it from
// here.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// The character's first line when the user has no name yet; the next line is taken as the name.
inline constexpr char kFirstTalkQuestion[] = "This is our first time talking. I am so excited. What is your name?";

// A line in the form the hello and goodbye lists are matched in: lower case, without the blanks and
// the punctuation (".", "!", "?", ",") that end it. "Good night!" is "good night".
std::string greetingForm(std::string_view line);

// A greeting form: its words, and whether it stands only as a whole clause ("night" says goodbye,
// "night is falling" does not) or also opens one ("bye for now").
struct GreetingForm {
    std::string_view words;
    bool wholeClause;
};

// Words that may come before a hello or a goodbye without changing it: "ok bye", "well, hi".
inline constexpr std::array<std::string_view, 11> kGreetingLeadWords{
    "ok", "okay", "well", "sorry", "alright", "anyway", "so", "right", "yeah", "and", "but",
};

// A line says hello when it opens with one of these as whole words (after lead words only).
inline constexpr std::array<GreetingForm, 9> kHelloForms{{
    {"hello", false}, {"hi", false}, {"hiya", false}, {"greets", false}, {"hey", false},
    {"good morning", false}, {"good afternoon", false}, {"good evening", false}, {"morning", true},
}};
bool isHello(std::string_view line);

// One of these, drawn at random, answers a hello.
inline constexpr std::array<std::string_view, 10> kHelloReplies{
    "Hi babe.",
    "Hello baby.",
    "How are you?",
    "Hey sweet thing.",
    "Hi baby.",
    "Hello. I am so glad you stopped by.",
    "Hi! I can't wait to talk.",
    "Hey you, I was getting so lonely.",
    "I am so happy you are here.",
    "Hello, I hope you feel like talking.",
};

// "Hi <name>." is followed by one of these or, as one more choice drawn after them, by
// kNameGreetingWithName and a name (no full stop): the draw is among kNameGreetings.size() + 1.
inline constexpr std::array<std::string_view, 11> kNameGreetings{
    " Where have you been?",
    " I am glad you are here.",
    " I've been waiting for you.",
    " Its about time.",
    " You are finally here.",
    " I've been thinking about you.",
    " I've been lonely without you.",
    " Finally, someone to talk to.",
    " You are here.",
    " Thanks for stopping by.",
    " I can't wait to talk with you.",
};
inline constexpr std::string_view kNameGreetingWithName = " I am so excited to be talking with you ";

// A line that matches one of these (with case) asks how the character is.
inline constexpr std::array<std::string_view, 11> kHowAreYouPatterns{
    "*ow are you*",
    "ow are you*[?]*",
    "*ow *you *today[?]*",
    "*ow * doing[?]*",
    "*ow are you feeling[?]*",
    "*ow are you this * morning[?]*",
    "*re you ok[?]*",
    "*ou ok[?]*",
    "*ow* it going[?]*",
    "*ow* it hanging[?]*",
    "*ow goes it[?]*",
};

// One of these, drawn at random, answers "how are you".
inline constexpr std::array<std::string_view, 16> kHowAreYouReplies{
    "I am doing ok.",
    "I am doing pretty good",
    "I am doing great now that you are here.",
    "I am very happy you are here.",
    "I am doing just wonderful.",
    "Pretty good.",
    "Its a wonderful day.",
    "I am feeling happy since you are here.",
    "I feel very well.",
    "You always make me feel good.",
    "Doing pretty good.",
    "Excellent, thanks for asking.",
    "I couldn't be happier.",
    "I couldn't be happier",
    "I was lonely but now you are here.",
    "All systems at optimum capacity, just kidding, I am good.",
};

// A line says goodbye when one of these, as whole words, opens it or one of its clauses (after
// ",", ";", ":" or a sentence's end), lead words aside: "Nice talking to you, bye". A whole-clause
// form may take "now" after it ("gotta go now"). Inside a clause they are ordinary words: "I had a
// good night's sleep", "I can see the yard", "I gotta go to the dentist tomorrow".
inline constexpr std::array<GreetingForm, 20> kGoodbyeForms{{
    {"bye", false},          {"byebye", false},       {"goodbye", false},          {"good bye", false},
    {"cya", false},          {"see ya", false},       {"see you", false},          {"good night", false},
    {"goodnight", false},    {"night night", false},  {"nite", false},             {"talk to you later", false},
    {"talk with you later", false}, {"i'll talk to you later", false}, {"i will talk to you later", false},
    {"i have to go now", false}, {"night", true},     {"i have to go", true},      {"i gotta go", true},
    {"gotta go", true},
}};
bool isGoodbye(std::string_view line);

// One of these, drawn at random, answers a goodbye, in the chat rules' draw order. The engine's
// prepared answer reads the same draw one place earlier (goodbyeReplyOfEngineDraw).
inline constexpr std::array<std::string_view, 10> kGoodbyeReplies{
    "Please don't go.",
    "I love you. Come back soon.",
    "Talk to you tomorrow.",
    "We'll chat later.",
    "Thanks for talking to me. Bye.",
    "Its been a fun chat. Come back soon.",
    "Do you have to go?",
    "Goodbye babe. Kiss.",
    "I can't wait to talk again.",
    "See you later.",
};

// The goodbye the engine says for its draw: its first draw has always said the table's last line,
// and a seeded engine keeps saying what it said before.
constexpr std::string_view goodbyeReplyOfEngineDraw(std::size_t draw) {
    return kGoodbyeReplies[(draw + kGoodbyeReplies.size() - 1) % kGoodbyeReplies.size()];
}

}  // namespace zv
