// The render checks' runner: Qt on X11 (OGRE draws into X windows), one engine for every test,
// shut down before Qt goes. Without a display or a GL renderer every check fails: it would prove
// nothing. A message box during a check fails that check with the box's text: the real dialog
// would wait for a click under an X server that nobody sees, until ctest's timeout.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/messagebox.h"
#include "recorders.h"
#include "render_fixture.h"

namespace {

class BoxFailsTheCheck : public zvtest::RecordingPresenter {
public:
    zv::MessageResult present(const zv::MessageRequest& request) override {
        ADD_FAILURE() << "a message box was shown: " << request.text;
        return RecordingPresenter::present(request);
    }
};

// Checks that put their own recorder in place and take it away (back to the real dialog) leave
// the next check with this one.
class BoxesFailEveryCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { zv::setMessagePresenter(&presenter_); }
    void OnTestEnd(const ::testing::TestInfo&) override { zv::setMessagePresenter(&presenter_); }

private:
    BoxFailsTheCheck presenter_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    else qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    auto* guard = new BoxesFailEveryCheck;  // the listener list owns it
    ::testing::UnitTest::GetInstance()->listeners().Append(guard);
    int result = RUN_ALL_TESTS();
    zvgl::shutDownSharedEngine();
    zv::setMessagePresenter(nullptr);
    return result;
}
