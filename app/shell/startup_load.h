// The start-up load: from the program state at start to a ready main window.
#pragma once

namespace zv {

// Every step runs even when an earlier one failed; a failing step is skipped without a report.
void loadAtStartup();

}  // namespace zv
