// The runner's guard against modal boxes: a box shown during a check fails it, naming the box.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/messagebox.h"

namespace {

TEST(RenderRunner, AMessageBoxFailsTheCheckWithItsTextInsteadOfWaiting) {
    EXPECT_NONFATAL_FAILURE(zv::showMessage("The level file cannot be read."), "The level file cannot be read.");
}

}  // namespace
