// What the character may say of an outside or typed text: line breaks become pauses and every
// character but letters, digits, blanks, line breaks and ".,!?" goes. Used by the Read Text window
// and the news reader before a text is spoken.
#pragma once

#include <string>
#include <string_view>

namespace zv::web {

// ", " goes in front of every CR LF, then each character whose lower-case form is not one of
// " abcdefghijklmnopqrstuvwxyz1234567890!?.," or CR or LF is removed; the rest keep their order
// and case. Any length.
std::string sayableText(std::string_view text);

}  // namespace zv::web
