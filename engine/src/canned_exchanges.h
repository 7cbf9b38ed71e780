// Prepared answers to common social lines: how-are-you questions and thanks, a first greeting that
// learns the user's name, questions about names, hellos and farewells. Each reads the turn's
// in-message and, when its patterns match, leaves one reply in the turn's chosen reply; otherwise
// it changes nothing. The reply selection does not consult them.
#pragma once

namespace zv {

void howAreYouExchange();
// May also store the user's name.
void greetingExchange();
void nameExchange();
void helloExchange();
void goodbyeExchange();

}  // namespace zv
