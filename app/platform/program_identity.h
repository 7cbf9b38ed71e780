// The program's own name and version, as it gives them to the servers it asks for feeds and
// pictures.
#pragma once

namespace zv {

inline constexpr const char* kProgramName = "Zuva4";
inline constexpr const char* kProgramVersion = "4.55";

}  // namespace zv
