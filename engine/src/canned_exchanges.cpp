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
#include "zv/greetings.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv {
namespace {

template <typename Patterns>
bool likeAny(std::string_view text, const Patterns& patterns) {
    for (std::string_view pattern : patterns) {
        if (isLike(text, pattern)) return true;
    }
    return false;
}

bool likeAny(std::string_view text, std::initializer_list<std::string_view> patterns) {
    return likeAny<std::initializer_list<std::string_view>>(text, patterns);
}

template <typename Text, std::size_t N>
std::string pickOne(const std::array<Text, N>& replies) {
    return std::string(replies[static_cast<std::size_t>(randomPick(static_cast<int>(N)))]);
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
    // The last choice names the user as known before this line.
    const std::string withName = std::string(kNameGreetingWithName) + usersName();
    setUsersName(stored);
    const auto which = static_cast<std::size_t>(randomPick(static_cast<int>(kNameGreetings.size() + 1)));
    choose("Hi " + usersName() + "." + (which < kNameGreetings.size() ? std::string(kNameGreetings[which]) : withName));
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
    if (likeAny(lowerCase(replyTurn().currentInMessage), kHelloPatterns)) choose(pickOne(kHelloReplies));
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
