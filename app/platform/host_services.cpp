#include "platform/host_services.h"

#include <QCoreApplication>
#include <QThread>

#include "platform/engine.h"
#include "platform/messagebox.h"

namespace zv {
namespace {

void pumpForEngine(void*) { doEvents(); }

void messageBoxForEngine(void*, const char* text, const char* caption, uint32_t style) {
    MsgIcon icon = MsgIcon::None;
    if ((style & 0xF0u) == ZV_MB_ICONERROR) icon = MsgIcon::Critical;
    else if ((style & 0xF0u) == ZV_MB_ICONINFORMATION) icon = MsgIcon::Information;
    msgBox(text ? text : "", MsgButtons::Ok, caption ? caption : "", icon);
}

}  // namespace

void doEvents() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void installEngineHostServices() {
    ZvHostServices services{};
    services.context = nullptr;
    services.pump = &pumpForEngine;
    services.messageBox = &messageBoxForEngine;
    services.postMessage = nullptr;  // nothing of the program receives engine window messages
    engine().SetHostServices(&services);
}

}  // namespace zv
