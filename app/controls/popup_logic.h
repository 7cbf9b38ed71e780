// The popup menu's list rules without a window: the items a comma-separated list of captions
// gives, and the table that turns a chosen item's number back into its caption.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct MenuPiece {
    int32_t id;           // the piece's place in the list, counted from 1
    std::string caption;  // without its leading and trailing spaces
};

// Splits at every "," (no limit on the number of pieces); a piece left empty by trimming adds no
// item but still uses up its number. "-" stands for a separator line.
std::vector<MenuPiece> menuPieces(std::string_view list);

// Item number to caption. Entries are never cleared, so only the current list's numbers matter.
class CaptionTable {
public:
    void store(int32_t id, const std::string& caption);
    // The caption stored for id; "" for a number never stored; "UNKNOWN" for a negative number,
    // which no item can have.
    std::string lookup(int32_t id) const;
    std::size_t size() const { return captions_.size(); }

private:
    std::map<int32_t, std::string> captions_;
};

inline constexpr const char* kUnknownCaption = "UNKNOWN";
inline constexpr const char* kSeparatorCaption = "-";

}  // namespace zv
