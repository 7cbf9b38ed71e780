// Choosing the turn's reply: the turn's preparations (word classes of the line, the trait dice, a
// relation the user states), teaching lines, the follow-up rules that turn a short answer into a
// search for the character's own last reply, the statement search, and a random memory statement
// when the search brings nothing new.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine_values.h"

namespace zv {

// The dice results: 1 holds the trait back in this turn, 0 lets it show.
struct BehaveSwitches {
    int16_t horny = 0;
    int16_t ego = 0;
    int16_t love = 0;
    std::array<int16_t, kIdeaCount> ideas{};  // index 0: idea 1
};

struct SelectionState {
    BehaveSwitches suppress;
    // The last statement the random fallback chose (counter removed, before the pronoun steps).
    std::string lastChosenReply;
};

SelectionState& selectionState();

// Once per turn: leaves the reply in replyTurn().chosenReply; may replace the in-message and mark
// the turn as decided (memory().replyDecided), so that it learns nothing.
void selectReply();

// The follow-up rules on the current in-message.
void topicRules();

// Rolls every trait's switch for this turn.
void rollBehaveDice();
// One trait's switch after a roll of r (0..10) with trait value v; a negative value keeps it.
int16_t behaveSwitchAfterRoll(int16_t value, int16_t current, int roll);

// The random fallback: a memory statement at a random position, its usage counter raised, spoken
// back to the user. An empty memory gives an empty reply without a draw.
void takeRandomFallback();

// Whole seconds of the clock the fallback reseeds the random source with.
using SecondsClock = uint32_t (*)();
// Tests fix the clock (null: the real one).
void setSecondsClockForTests(SecondsClock clock);

}  // namespace zv
