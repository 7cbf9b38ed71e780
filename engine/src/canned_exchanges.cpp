#include "canned_exchanges.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine_settings.h"
#include "engine_values.h"
#include "person_switch.h"
#include "reply_history.h"
#include "reply_road.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv {
namespace {

constexpr std::string_view kFirstTalkQuestion =
    "This is our first time talking. I am so excited. What is your name?";

bool likeAny(std::string_view text, std::initializer_list<std::string_view> patterns) {
    for (std::string_view pattern : patterns) {
        if (isLike(text, pattern)) return true;
    }
    return false;
}

template <std::size_t N>
std::string pickOne(const std::array<std::string, N>& replies) {
    return replies[static_cast<std::size_t>(randomPick(static_cast<int>(N)))];
}

void choose(std::string reply) { replyTurn().chosenReply = std::move(reply); }

const std::string& usersName() { return engineValues().usersName; }
const std::string& botsName() { return engineValues().botsName; }

// The name a greeting line gives, or nothing when it gives none.
bool nameFromGreeting(const std::string& line, std::string& name) {
    if (isLike(line, "*ou are speaking to *")) {
        name = textBetween("speaking to", ".", line);
    } else if (isLike(line, "*y name is *")) {
        name = textBetween("name is", ".", line);
    } else if (isLike(line, "*t is me *")) {
        name = textBetween("is me", ".", line);
    } else if (isLike(line, "*t is " + usersName() + "[!a-z]*")) {
        name = usersName();
    } else if (replyHistory().rawOutMessage == kFirstTalkQuestion) {
        name = line;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void howAreYouExchange() {
    const std::string& line = replyTurn().currentInMessage;
    if (likeAny(line, {"*ow are you*", "ow are you*[?]*", "*ow *you *today[?]*", "*ow * doing[?]*",
                       "*ow are you feeling[?]*", "*ow are you this * morning[?]*", "*re you ok[?]*",
                       "*ou ok[?]*", "*ow* it going[?]*", "*ow* it hanging[?]*", "*ow goes it[?]*"})) {
        static const std::array<std::string, 16> kReplies = {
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
        choose(pickOne(kReplies));
    } else if (likeAny(line, {"*hanks*", "*hank you*"})) {
        const std::array<std::string, 5> replies = {
            "Grin.", "You are so welcomed " + usersName() + ".", "I mean it.", "Its only the truth.",
            "You are so nice to me.",
        };
        choose(pickOne(replies));
    }
}

void greetingExchange() {
    const std::array<std::string, 12> phrases = {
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
        " I am so excited to be talking with you " + usersName(),
    };
    const std::string line = replyTurn().currentInMessage;
    std::string name;
    if (!nameFromGreeting(line, name)) return;
    if (isLike(name, usersName())) {
        choose("And my name is " + botsName() + ".");
        return;
    }
    capitaliseFirst(name);
    std::string stored;
    for (char c : name) {
        if (c != '.') stored += c;
    }
    setUsersName(stored);
    choose("Hi " + usersName() + "." + pickOne(phrases));
}

void nameExchange() {
    const std::string& line = replyTurn().currentInMessage;
    // When both match, the question about the user's own name stands.
    if (isLike(line, "*my name*[?]*")) {
        choose("You are called " + usersName() + " and I am " + botsName() + ".");
    } else if (isLike(line, "*your name*[?]*")) {
        choose("My name is " + botsName() + " and you are " + usersName() + ".");
    }
}

void helloExchange() {
    if (likeAny(lowerCase(replyTurn().currentInMessage), {"hello*", "hi*", "greets*", "hey*"})) {
        static const std::array<std::string, 10> kReplies = {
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
        choose(pickOne(kReplies));
    }
}

void goodbyeExchange() {
    if (likeAny(replyTurn().currentInMessage, {"*bye*", "*cya*", "*talk*you*later*", "*goodnight*", "*goodbye*",
                                               "*see*ya*", "*see*you*later*", "*good*bye*"})) {
        static const std::array<std::string, 10> kReplies = {
            "See you later.",
            "Please don't go.",
            "I love you. Come back soon.",
            "Talk to you tomorrow.",
            "We'll chat later.",
            "Thanks for talking to me. Bye.",
            "Its been a fun chat. Come back soon.",
            "Do you have to go?",
            "Goodbye babe. Kiss.",
            "I can't wait to talk again.",
        };
        choose(pickOne(kReplies));
    }
}

}  // namespace zv
