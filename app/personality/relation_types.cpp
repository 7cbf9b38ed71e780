/*
 * Builds the chooser's entries from a compact table of runs and turns an entry back into its type
 * number. The number is the only link between an entry and its files: relationTypeNumber reads it
 * from the entry's end, and the path functions pad it to three digits. An entry's wording can
 * therefore change freely as long as it still ends in a dash and the number.
 */
#include "personality/relation_types.h"

#include <charconv>

#include "zv/text.h"

namespace zv {
namespace {

// A run of {"Newton Variation %d", 4, 36, 10} gives "Newton Variation 4, RelType-36" up to "Newton
// Variation 13, RelType-45". One label may span several runs where the type numbers jump, and
// firstLabel then carries the count on.
struct EntryRun {
    const char* label;  // with "%d" where the running label number stands
    int firstLabel;     // the first label number, or 0 for a label without one
    int firstType;
    int count;
};

// Within a run, label and type numbers rise together.
constexpr EntryRun kRuns[] = {
    {"Singularity", 0, 0, 1},
    {"Globe", 0, 1, 1},
    {"Mandelbrot", 0, 2, 1},
    {"Quorvane Nova", 0, 3, 1},
    {"Talis", 0, 4, 1},
    {"Newton Variation %d", 1, 5, 3},
    {"Nova Variation 1", 0, 8, 1},
    {"z=z*z*z+c", 0, 9, 1},
    {"z=z*z*z*z+c", 0, 10, 1},
    {"z=z*z*z*z+c", 0, 11, 1},
    {"Newton/Mandel N/M Set %d", 1, 18, 8},
    {"Newton Variation %d", 4, 36, 10},
    {"Newton Variation %d", 14, 62, 17},
    {"Newton Variation %d", 31, 86, 4},
    {"Vekra 1", 0, 102, 1},
    {"Vekra 2", 0, 104, 1},
    {"Vekra %d", 3, 108, 10},
};

// Without a "%d" the label is used as it stands and firstLabel has no effect.
std::string labelOf(const EntryRun& run, int offset) {
    std::string label = run.label;
    const std::size_t mark = label.find("%d");
    if (mark != std::string::npos) label.replace(mark, 2, std::to_string(run.firstLabel + offset));
    return label;
}

std::string threeDigits(int number) {
    // The upper limit also protects the padding below: with four digits, 3 minus the unsigned size
    // would wrap to a huge count.
    if (number < 0 || number > 999) return {};
    std::string digits = std::to_string(number);
    return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

const std::vector<std::string>& relationTypeEntries() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> list;
        for (const EntryRun& run : kRuns)
            for (int i = 0; i < run.count; ++i)
                list.push_back(labelOf(run, i) + ", RelType-" + std::to_string(run.firstType + i));
        return list;
    }();
    return entries;
}

// "Vekra 3, RelType-108" gives 108. No dash, nothing after it, trailing characters or a number
// above 32767 give nullopt; a negative number cannot come out, as the last dash is cut off.
std::optional<int16_t> relationTypeNumber(std::string_view entry) {
    const std::size_t dash = entry.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // The entries are the program's own, their numbers plain digits.
    const std::string_view digits = entry.substr(dash + 1);
    int16_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

std::string relationTypePicture(int number) {
    const std::string digits = threeDigits(number);
    return digits.empty() ? digits : "Images\\Fractals\\Fractal" + digits + ".jpg";
}

std::string relationTypeDescription(int number) {
    const std::string digits = threeDigits(number);
    return digits.empty() ? digits : "Data\\Fractals\\Fractal" + digits + ".dat";
}

std::string relationTypeDescriptionOfFile(std::string fileText) { return withoutLastLineEnd(std::move(fileText)); }

}  // namespace zv
