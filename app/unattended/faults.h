// The faults an unattended run finds. Each goes to standard error as "[who] FAULT what", and the
// run ends with a status that says whether there was any, so a script that runs it needs no
// reading of its output to know.
#pragma once

#include <string>
#include <string_view>

namespace zv {

void reportFault(std::string_view who, std::string_view what);
int faultsReported();
// The status an unattended run ends with: the one the program ends with, else 1 once a fault was
// reported.
int unattendedExitStatus(int exitCode);

}  // namespace zv
