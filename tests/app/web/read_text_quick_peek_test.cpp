// The quick-peek window shows its caller's text plainly and starts empty after a close.
#include <gtest/gtest.h>

#include "web/quick_peek_window.h"
#include "../windows_fixture.h"

namespace {

using QuickPeekTest = zvtest::WindowsTest;

TEST_F(QuickPeekTest, ShowsTheCallersTextAsPlainTextAndStartsEmptyAfterAClose) {
    showQuickPeek("Love=7\r\n<b>Ego</b>=3");
    QuickPeekWindow* window = zv::formIfLoaded<QuickPeekWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "QuickPeek");
    EXPECT_EQ(window->textBox->toPlainText(), "Love=7\n<b>Ego</b>=3");
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(zv::formIfLoaded<QuickPeekWindow>(), nullptr);
    EXPECT_TRUE(quickPeekWindow().textBox->toPlainText().isEmpty());
}

}  // namespace
