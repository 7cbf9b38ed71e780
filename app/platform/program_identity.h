// The program's own name and version, as it gives them to the servers it asks for feeds and
// pictures.
#pragma once

namespace zv {

inline constexpr const char* kProgramName = "Zuva4";
inline constexpr const char* kProgramVersion = "4.55";
// The application title the socket client's requests carry (their "User-Agent:" line); servers may
// know the program by it, so it keeps its old spelling.
inline constexpr const char* kSocketAgentName = "QUELLISA";

}  // namespace zv
