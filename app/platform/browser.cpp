#include "platform/browser.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/browser_target.h"
#include "platform/messagebox.h"
#include "platform/program_identity.h"
#include "platform/qttext.h"

namespace zv {
namespace {
void browserUnavailable(const std::string& text) {
    showMessage(text, MessageButtons::Ok, "Browser Unavailable", MessageIcon::Exclamation);
}

void browserFailed() {
    browserUnavailable("Problem running your web browser. You should check that your browser is correctly "
                       "installed. (Error 0)");
}
}  // namespace

void openInBrowser(const std::string& addressOrPath, const std::string& dataFolder) {
    BrowserTarget target = classifyBrowserTarget(addressOrPath, dataFolder);
    switch (target.kind) {
        case BrowserTargetKind::Refused:
            browserUnavailable("Only web pages (http and https) and files in the data folder are opened here; " +
                               addressOrPath + " is neither.");
            return;
        case BrowserTargetKind::MissingFile:
            // No browser is at fault: the file itself is gone, and the user is told which.
            showMessage("The file " + target.location + " is missing, so there is nothing to open in your browser.",
                        MessageButtons::Ok, "File Missing", MessageIcon::Exclamation);
            return;
        case BrowserTargetKind::WebAddress:
        case BrowserTargetKind::DataFile: break;
    }
    QUrl url = target.kind == BrowserTargetKind::WebAddress ? QUrl(toQt(target.location), QUrl::StrictMode)
                                                            : QUrl::fromLocalFile(QString::fromStdString(target.location));
    if (url.isValid() && QDesktopServices::openUrl(url)) return;
    // A file that is there but that nothing opens: no program takes its type, which its own message
    // says with the file's name.
    if (target.kind == BrowserTargetKind::DataFile) {
        browserUnavailable(std::string(kProgramName) + " could not find a file association for " + target.location +
                           " on your system. You should check that your browser is correctly installed and "
                           "associated with this type of file.");
        return;
    }
    browserFailed();
}

}  // namespace zv
