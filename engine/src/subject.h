// What a memory statement is about, found by a fixed, ordered list of patterns. The statement scan
// uses only whether there is a subject: a statement without one is scored on its keywords alone.
// Both functions depend on the statement text alone, so a caller may work them out once per
// statement when the memory is loaded.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The subject, or an empty text when the statement has none.
std::string extractSubject(std::string_view statement);
// extractSubject(statement) is not empty; allocation-free.
bool hasSubject(std::string_view statement);

}  // namespace zv
