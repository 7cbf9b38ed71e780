/*
 * Lends the engine callbacks that run Qt events and show messages. Both event functions do nothing
 * without an application object or off its thread, so waitForEvents then returns at once without
 * sleeping.
 */
#include "platform/host_services.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "platform/engine.h"
#include "platform/messagebox.h"

namespace zv {
namespace {

void pumpForEngine(void*) { processPendingEvents(); }

void messageBoxForEngine(void*, const char* text, const char* caption, uint32_t style) {
    MessageIcon icon = MessageIcon::None;
    // The icon is one value held in bits 4 to 7, not separate flags, so it is masked out and
    // compared whole; other values show no icon.
    if ((style & 0xF0u) == ZV_MB_ICONERROR) icon = MessageIcon::Critical;
    else if ((style & 0xF0u) == ZV_MB_ICONINFORMATION) icon = MessageIcon::Information;
    showMessage(text ? text : "", MessageButtons::Ok, caption ? caption : "", icon);
}

}  // namespace

void processPendingEvents() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForEvents(int maxMs) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (maxMs <= 0) return;
    // The wake-up timer bounds the sleep when no other event comes.
    QTimer wake;
    // Fires once at most, and is destroyed on return, so an earlier event leaves no timer running.
    wake.setSingleShot(true);
    wake.start(maxMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
