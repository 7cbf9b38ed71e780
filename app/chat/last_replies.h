// Data\LastRawOutMsgs.dat: the engine's last replies, kept from one run to the next.
#pragma once

namespace zv::chat {

// Hands the kept replies to the engine; a missing file hands nothing.
void loadLastEngineReplies();
// Writes the engine's last replies, when it has more than a few, under its own error report.
void saveLastEngineReplies();

}  // namespace zv::chat
