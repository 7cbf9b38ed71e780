#include "3d/engine/renderer_libraries.h"

#include <dlfcn.h>
#include <limits.h>

#include <QGuiApplication>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "3d/engine/engine_start.h"

namespace zv::three_d {

namespace {

// Never freed: the loading thread may still run while the process ends.
struct Loading {
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    bool running = false;
    std::vector<std::string> loaded;
};

Loading& loading() {
    static Loading* held = new Loading;
    return *held;
}

// Opened with the flags its own loader uses, so the later opening only counts it once more; the
// handle is kept to the process's end, as the renderer keeps the library.
void* open(const std::string& file, int flags) {
    void* handle = dlopen(file.c_str(), flags);
    if (!handle) return nullptr;
    std::lock_guard lock(loading().mutex);
    loading().loaded.push_back(file);
    return handle;
}

std::string folderOf(void* handle) {
    char folder[PATH_MAX + 1] = {};
    return dlinfo(handle, RTLD_DI_ORIGIN, folder) == 0 ? std::string(folder) : std::string();
}

// The folders the vendor library looks for its drivers in: the user's own list, else the folder
// "dri" beside the vendor library.
std::vector<std::string> driverFolders(void* vendor) {
    std::vector<std::string> folders;
    if (const char* own = std::getenv("LIBGL_DRIVERS_PATH"); own && *own) {
        std::string list = own;
        for (size_t from = 0; from <= list.size();) {
            size_t to = list.find(':', from);
            if (to == std::string::npos) to = list.size();
            if (to > from) folders.push_back(list.substr(from, to - from));
            from = to + 1;
        }
        return folders;
    }
    if (std::string folder = folderOf(vendor); !folder.empty()) folders.push_back(folder + "/dri");
    return folders;
}

// The start's own order: OGRE's GL render system (which brings the GL dispatch library), then the
// GL vendor library the dispatch library picks for the display, then the vendor's driver. The
// driver is the software renderer's, the one the views are drawn with where no GPU driver serves
// (Xvfb, and any display with LIBGL_ALWAYS_SOFTWARE set); the GPU drivers are the same file.
void loadAll() {
    // OGRE's plugin loader: lazy and global.
    open(glRenderSystemPlugin() + ".so", RTLD_LAZY | RTLD_GLOBAL);
    const char* vendorName = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
    const std::string vendor = vendorName && *vendorName ? vendorName : "mesa";
    // The dispatch library's vendor loader: lazy and local.
    void* vendorLibrary = open("libGLX_" + vendor + ".so.0", RTLD_LAZY);
    if (!vendorLibrary || vendor != "mesa") return;
    for (const std::string& folder : driverFolders(vendorLibrary))
        // The vendor's driver loader: now and global.
        if (open(folder + "/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL)) return;
}

}  // namespace

std::string glRenderSystemPlugin() { return std::string(ZV_OGRE_PLUGIN_DIR) + "/RenderSystem_GL"; }

void loadRendererLibrariesAhead() {
    if (!ogreWanted(QGuiApplication::platformName().toStdString(), !qEnvironmentVariableIsEmpty("DISPLAY"))) return;
    Loading& l = loading();
    {
        std::lock_guard lock(l.mutex);
        if (l.started) return;
        l.started = l.running = true;
    }
    std::thread([] {
        loadAll();
        std::lock_guard lock(loading().mutex);
        loading().running = false;
        loading().ended.notify_all();
    }).detach();
}

bool loadingRendererLibraries() {
    std::lock_guard lock(loading().mutex);
    return loading().running;
}

void waitForRendererLibraries() {
    std::unique_lock lock(loading().mutex);
    loading().ended.wait(lock, [] { return !loading().running; });
}

std::vector<std::string> rendererLibrariesLoaded() {
    std::lock_guard lock(loading().mutex);
    return loading().loaded;
}

}  // namespace zv::three_d
