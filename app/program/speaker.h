// Whose voice has the next line: the character's or the user's (talking on its own and self-talk
// give lines to the user's voice too), or nobody's before any line was given a voice.
#pragma once

namespace zv {

enum class Speaker { Character, User, Nobody };

}  // namespace zv
