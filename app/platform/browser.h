// Opening a web page or a file of the data folder in the user's browser.
#pragma once

#include <string>

namespace zv {

// Opens an http or https address, or a data-relative file ("Docs\Docs.html") under dataFolder.
// Anything else, a missing file or a browser that will not start is told to the user.
void openInBrowser(const std::string& addressOrPath, const std::string& dataFolder);

}  // namespace zv
