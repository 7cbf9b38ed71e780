// The renderer's libraries loaded ahead, on a thread of their own: the renderer's start, on the
// interface thread, then finds every library it needs in the process and loads none itself.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <set>
#include <string>

#include "3d/engine/renderer_libraries.h"
#include "render_fixture.h"

using namespace zv::three_d;

namespace {

std::set<std::string> librariesInProcess() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            static_cast<std::set<std::string>*>(into)->insert(info->dlpi_name ? info->dlpi_name : "");
            return 0;
        },
        &names);
    return names;
}

}  // namespace

TEST(RendererLibraries, TheRenderersStartLoadsNoneOnceTheyAreLoadedAhead) {
    // Only a process the renderer has not started in yet tells (ctest runs each check alone).
    ASSERT_EQ(dlopen((glRenderSystemPlugin() + ".so").c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr)
        << "the renderer's libraries were loaded before this check: run it on its own";

    loadRendererLibrariesAhead();
    waitForRendererLibraries();
    EXPECT_FALSE(loadingRendererLibraries());
    // The render system, the GL vendor library and the software renderer's driver.
    EXPECT_EQ(rendererLibrariesLoaded().size(), 3u);

    const std::set<std::string> before = librariesInProcess();
    ASSERT_NE(zvgl::sharedEngineOrFail(), nullptr);
    std::string loadedByTheStart;
    for (const std::string& name : librariesInProcess())
        if (!before.count(name)) loadedByTheStart += " " + name;
    EXPECT_EQ(loadedByTheStart, "");
}
