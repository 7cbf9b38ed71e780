// The engine's relation types as the relation-type chooser offers them: 63 named entries
// ("Globe, RelType-1"), each with a picture (Images\Fractals\FractalNNN.jpg) and a description
// (Data\Fractals\FractalNNN.dat), NNN being the type number in three digits. Plain C++.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The 63 entries in list order, each "<label>, RelType-<number>".
const std::vector<std::string>& relationTypeEntries();
// The number after the last "-" of an entry, as a 16-bit whole number.
std::optional<int16_t> relationTypeNumber(std::string_view entry);
// The data-relative picture and description paths of a type; empty for a number that has no
// three-digit form (below 0 or above 999).
std::string relationTypePicture(int number);
std::string relationTypeDescription(int number);
// The description a description file holds, as its window shows it and saves it again: the file's
// lines without the line end the save puts after the last, so a description saved and shown again
// is the one typed, not one more empty line each time.
std::string relationTypeDescriptionOfFile(std::string fileText);

}  // namespace zv
