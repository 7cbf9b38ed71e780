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

// Whether a file's bytes are text to read aloud: a program, picture or archive named ".txt" is not
// (it holds a zero byte, or more than one control character in twenty that no text uses: all
// below 32 but tab, line feed, form feed and carriage return, and 127).
bool isReadableText(std::string_view bytes);

}  // namespace zv::web
