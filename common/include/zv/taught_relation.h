// A line by which the user teaches that two words belong together: "forest=woods" or
// "love relates to heart". The engine and the program's related-words text both learn from it, so
// both ask here what a line teaches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct TaughtRelation {
    std::string word;     // lower case, trimmed: the text before the marker
    std::string related;  // lower case, trimmed: the text after it, up to the next "."
};

// What the line teaches, or nothing: a question teaches nothing, "=" needs a letter on each side
// (blanks around it do not count, "copse = woods" is meant like "copse=woods"), and a side without a
// letter or digit is no word.
std::optional<TaughtRelation> taughtRelation(std::string_view line);

}  // namespace zv
