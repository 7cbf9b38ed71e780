// The plain text of an HTML text, as a reader sees it: libxml2's HTML parser with the network
// off reads the markup (a whole page, or a piece that begins inside a tag); scripts, styles and
// the head are left out, blocks and <br> become line breaks (CR LF), runs of white space one blank.
// Nothing of the page is ever run.
#pragma once

#include <string>
#include <string_view>

namespace zv::web {

// Windows-1252 in and out; characters Windows-1252 cannot hold become "?".
std::string htmlPlainText(std::string_view html);
// UTF-8 in and out: for text that is only shown, every letter kept.
std::string htmlPlainTextUtf8(std::string_view utf8Html);

}  // namespace zv::web
