// The window behind the lists' SAVE AS: what it does with each way a save can end, and the shape
// it takes from its list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <string>
#include <vector>

#include "controls/save_as_window.h"
#include "platform/qttext.h"
#include "support/recorders.h"

namespace {

// Replaces the save itself with a scripted one: saveUnder notes the name it was given and hands
// back the outcome the test set beforehand, so the tests see what the window does with an answer
// without a file being written.
class ScriptedSaveAs : public zv::SaveAsWindow {
public:
    explicit ScriptedSaveAs(const zv::SaveAsShape& shape) : zv::SaveAsWindow("ScriptedSaveAs", shape) {}
    zv::SaveAsOutcome outcome;
    std::vector<std::string> namesSaved;

protected:
    zv::SaveAsOutcome saveUnder(const std::string& name) override {
        namesSaved.push_back(name);
        return outcome;
    }
};

zv::SaveAsShape sampleShape() {
    zv::SaveAsShape shape;
    shape.clientSize = {200, 100};
    shape.caption = "Name your list:";
    shape.captionPlace = {8, 4, 180, 26};
    shape.nameBoxPlace = {30, 44, 140, 26};
    shape.savePlace = {120, 76, 70, 19};
    return shape;
}

class SaveAsWindowTest : public ::testing::Test {
protected:
    // Messages pile up in the shared presenter, so those of an earlier test would count here if
    // they stayed.
    void SetUp() override { zvtest::presenter().shown.clear(); }
    void TearDown() override { zv::destroyAllFormsForTests(); }
};

TEST_F(SaveAsWindowTest, EachOutcomeOfASaveShowsItsProblemAndHidesOnlyOnceSaved) {
    struct Case {
        const char* what;
        zv::SaveAsOutcome outcome;
        bool staysOpen;
    } cases[] = {
        {"saved", {true, {}}, false},
        {"refused with a reason", {false, "Please name the list."}, true},
        {"refused without a word", {false, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::presenter().shown.clear();
        auto& window = zv::form<ScriptedSaveAs>(sampleShape());
        window.outcome = c.outcome;
        window.show();
        window.nameBox->setText("Evening");
        window.saveButton->onClicked();
        // One element exactly: the click must reach saveUnder once, with the name as typed.
        EXPECT_EQ(window.namesSaved, std::vector<std::string>{"Evening"});
        EXPECT_EQ(window.isVisible(), c.staysOpen);
        // An empty problem must bring up no box, even when the save failed: in the third case the
        // window just stays open.
        if (c.outcome.problem.empty()) {
            EXPECT_TRUE(zvtest::presenter().shown.empty());
        } else {
            ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
            EXPECT_TRUE(zvtest::presenter().showed(c.outcome.problem));
        }
        // The next case expects a single saved name and a window not yet hidden, so it must begin
        // with a new one.
        zv::destroyAllFormsForTests();
    }
}

// A keyboard user types the name and presses Enter: the Save area itself takes no focus.
TEST_F(SaveAsWindowTest, EnterInTheNameBoxSaves) {
    // Qt gives the main key and the one on the number pad different codes, so a handler that knows
    // one of them would pass just half of this.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto& window = zv::form<ScriptedSaveAs>(sampleShape());
        window.outcome = {true, {}};
        window.show();
        window.nameBox->setText("Evening");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns and leaves the event with the caller, so the event
        // may live on the stack and the result can be checked at once.
        QCoreApplication::sendEvent(window.nameBox, &press);
        EXPECT_EQ(window.namesSaved, std::vector<std::string>{"Evening"}) << key;
        EXPECT_FALSE(window.isVisible()) << key;
        zv::destroyAllFormsForTests();
    }
}

TEST_F(SaveAsWindowTest, TakesItsShapeAndABoldNameBox) {
    zv::SaveAsShape shape = sampleShape();
    // QLabel does not wrap unless told to, so the wordWrap check below proves that this flag
    // reached the caption.
    shape.captionWraps = true;
    auto& window = zv::form<ScriptedSaveAs>(shape);
    EXPECT_EQ(window.windowTitle(), "Save Profile");
    EXPECT_EQ(window.size(), QSize(200, 100));
    EXPECT_EQ(window.nameBox->geometry(), QRect(30, 44, 140, 26));
    EXPECT_TRUE(window.nameBox->font().bold());
    EXPECT_EQ(window.saveButton->geometry(), QRect(120, 76, 70, 19));
    EXPECT_EQ(window.saveButton->text(), "Save");
    const auto labels = window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    const QLabel* caption = nullptr;
    for (const QLabel* label : labels)
        if (label->text() == "Name your list:") caption = label;
    // Stops the test here when no direct child label has the caption's text, since the next lines
    // read through the pointer.
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->geometry(), QRect(8, 4, 180, 26));
    EXPECT_TRUE(caption->wordWrap());
}

}  // namespace
