/*
 * Builds the reply boxes from one table and keeps up to three copies of each reply in step: the
 * box's text, the program's value and, for rows with a setter, the engine's. An edit goes from the
 * box through the checks for the settings file into the program's value, and from there to the
 * engine. Showing the replies sets the boxes and so takes the same path, while useDefaultReplies
 * starts from the program's values and also works with no window loaded.
 */
#include "personality/default_replies_window.h"

#include "controls/storable_text.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "program/program_state.h"

namespace {
constexpr const char* kDefaultRepliesWindowName = "DefaultRepliesWindow";
using zv::layoutRect;
using zv::tuning::caption;

using EngineSetter = void (zv::Engine::*)(const char*);

// Each box's place (left and top in layout units) and the engine call that takes its text.
struct ReplyBox {
    int left, top;
    EngineSetter setter;  // nullptr: the engine reads it only from the settings at start
};
// The row number is the box number that replyValue also goes by, so the two must change together:
// row 12 sets the engine's third question reply, and replyValue(12) gives
// defaultQuestionReplies[2].
constexpr ReplyBox kBoxes[DefaultRepliesWindow::kBoxCount] = {
    {150, 450, &zv::Engine::SetDefaultReply1},    {165, 840, &zv::Engine::SetDefaultReply2},
    {165, 1215, &zv::Engine::SetDefaultReply3},   {150, 1590, &zv::Engine::SetDefaultReply4},
    {150, 1980, &zv::Engine::SetDefaultReply5},   {135, 2355, &zv::Engine::SetDefaultReply6},
    {135, 2730, &zv::Engine::SetDefaultReply7},   {135, 3105, &zv::Engine::SetDefaultReply8},
    {135, 3480, &zv::Engine::SetDefaultReply9},   {135, 3855, &zv::Engine::SetDefaultReply10},
    {150, 4485, &zv::Engine::SetDefaultQReply1},  {135, 4875, &zv::Engine::SetDefaultQReply2},
    {135, 5265, &zv::Engine::SetDefaultQReply3},  {140, 5655, &zv::Engine::SetDefaultQReply4},
    {150, 6060, &zv::Engine::SetDefaultQReply5},  {150, 6705, nullptr},
};

// Returns a reference, because onReplyEdited stores the new text through it.
std::string& replyValue(int box) {
    auto& v = zv::programState();
    if (box < 10) return v.defaultReplies[box];
    if (box < 15) return v.defaultQuestionReplies[box - 10];
    return v.keptDefaultQuestionReplyB1;
}
}  // namespace

DefaultRepliesWindow& defaultRepliesWindow() { return zv::form<DefaultRepliesWindow>(); }

DefaultRepliesWindow::DefaultRepliesWindow() : zv::Form(kDefaultRepliesWindowName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Default Replies");
    setFixedSize(5400 / 15, 7815 / 15);
    caption(this, "Default replies to comments:", layoutRect(150, 150, 5100, 285), true);
    caption(this, "Default replies to questions:", layoutRect(150, 4200, 5100, 285), true);
    caption(this, "Put in front of an answer that is a guess:", layoutRect(150, 6420, 5100, 285), true);
    caption(this, "Change any or all of them.", layoutRect(150, 7080, 5100, 285));
    for (int box = 0; box < kBoxCount; ++box) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(layoutRect(kBoxes[box].left, kBoxes[box].top, 5100, 300));
        // The box number is captured by value, since the loop's variable is gone by the time an
        // edit arrives.
        connect(edit, &QLineEdit::textChanged, this, [this, box] {
            zv::guarded(kDefaultRepliesWindowName, "onReplyEdited", [this, box] { onReplyEdited(box); });
        });
        replyBoxes[box] = edit;
    }
}

// Setting a box runs its change step, so opening the window hands every reply to the engine.
void DefaultRepliesWindow::onLoad() { showRepliesInUse(); }

void DefaultRepliesWindow::showRepliesInUse() {
    // Each box has its own quietly, so one that fails does not keep the rest from being filled.
    for (int box = 0; box < kBoxCount; ++box)
        zv::quietly([this, box] { replyBoxes[box]->setText(zv::toQt(replyValue(box))); });
}

void useDefaultReplies() {
    if (auto* window = zv::formIfLoaded<DefaultRepliesWindow>()) window->showRepliesInUse();
    if (!zv::programState().engineInUse) return;
    // Handed over directly, because a QLineEdit set to the text it already shows reports no
    // change, and with no window loaded there is no box to report one.
    for (int box = 0; box < DefaultRepliesWindow::kBoxCount; ++box)
        if (EngineSetter setter = kBoxes[box].setter) (zv::engine().*setter)(replyValue(box).c_str());
}

void DefaultRepliesWindow::onReplyEdited(int box) {
    std::string& value = replyValue(box);
    if (zv::refuseUnstorableLetter(replyBoxes[box], value, "reply")) return;
    // Each reply is a line of the settings file: a pasted line break would end it there.
    if (zv::refuseRecordBreak(replyBoxes[box], value, "reply", "", "the settings file")) return;
    value = zv::fromQt(replyBoxes[box]->text());
    // The engine gets the stored value, so it works with the same converted text that the program
    // keeps.
    if (EngineSetter setter = kBoxes[box].setter) (zv::engine().*setter)(value.c_str());
}
