// What the character says to a hello and to a user who gives a name. The program's own small talk
// and the engine's prepared answers both say it, so both read it from here.
#pragma once

#include <array>
#include <string_view>

namespace zv {

// The character's first line when the user has no name yet; the next line is taken as the name.
inline constexpr char kFirstTalkQuestion[] = "This is our first time talking. I am so excited. What is your name?";

// A lower-cased line that matches one of these begins with a hello.
inline constexpr std::array<std::string_view, 4> kHelloPatterns{"hello*", "hi*", "greets*", "hey*"};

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

}  // namespace zv
