/*
 * Tests the turn's in-message against wildcard patterns and, on a match, builds a reply from a
 * random draw or the stored names. Replies go out through choose, which overwrites what is there,
 * so when several exchanges match one turn the last one called wins. The greeting exchange also
 * reads the previous out-message and updates the user's name, which the other exchanges then use.
 */
#include "canned_exchanges.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine_settings.h"
#include "engine_values.h"
#include "person_switch.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "zv/greetings.h"
#include "zv/random.h"
#include "zv/letters.h"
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

// A braced list cannot deduce Patterns, so this overload accepts it; the explicit template
// argument sends the call to the template instead of back here.
bool likeAny(std::string_view text, std::initializer_list<std::string_view> patterns) {
    return likeAny<std::initializer_list<std::string_view>>(text, patterns);
}

template <typename Text, std::size_t N>
std::string pickOne(const std::array<Text, N>& replies) {
    // The index is not checked: randomPick(N) has to stay within 0 to N-1.
    return std::string(replies[static_cast<std::size_t>(randomPick(static_cast<int>(N)))]);
}

void choose(std::string reply) { replyTurn().chosenReply = std::move(reply); }

const std::string& usersName() { return engineValues().usersName; }
const std::string& botsName() { return engineValues().botsName; }

// The name a greeting line gives, or nothing when it gives none.
bool nameFromGreeting(const std::string& line, std::string& name) {
    // The first letter is left out so that "You" and "you" both match; the first matching branch
    // decides.
    if (isLike(line, "*ou are speaking to *")) {
        name = textBetween("speaking to", ".", line);
    } else if (isLike(line, "*y name is *")) {
        name = textBetween("name is", ".", line);
    } else if (isLike(line, "*t is me *")) {
        name = textBetween("is me", ".", line);
    } else if (isLike(line, "*t is " + usersName() + "[!" + std::string(kSmallLetterMembers) + "]*")) {
        // The bracket needs one further character outside the set, so a line that ends right at
        // the name does not match here.
        name = usersName();
    } else if (replyHistory().rawOutMessage == kFirstTalkQuestion) {
        // After the first-talk question the whole line counts as the name.
        name = line;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void howAreYouExchange() {
    const std::string& line = replyTurn().currentInMessage;
    if (likeAny(line, kHowAreYouPatterns)) {
        choose(pickOne(kHowAreYouReplies));
    } else if (likeAny(line, {"*hanks*", "*hank you*"})) {
        // Built on each call because one reply contains the current user's name.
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
    // Compared before capitalising and removing full stops; a match leaves the stored name alone.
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
    // One extra value stands for withName: with four greetings the draw is 0 to 4, and 4 selects
    // it.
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
    if (isHello(replyTurn().currentInMessage)) choose(pickOne(kHelloReplies));
}

void goodbyeExchange() {
    if (!isGoodbye(replyTurn().currentInMessage)) return;
    // The draw is translated by goodbyeReplyOfEngineDraw, not used as a direct index.
    const auto draw = static_cast<std::size_t>(randomPick(static_cast<int>(kGoodbyeReplies.size())));
    choose(std::string(goodbyeReplyOfEngineDraw(draw)));
}

}  // namespace zv
