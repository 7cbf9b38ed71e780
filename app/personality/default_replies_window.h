// The default replies editor ("Default Replies"): the ten replies to comments and the five replies
// to questions the engine falls back on, and the text kept for a guessed answer. Each edit is
// stored at once and, for the first fifteen, handed to the engine at once.
#pragma once

#include <QLineEdit>
#include <array>

#include "platform/form.h"

class DefaultRepliesWindow : public zv::Form {
    Q_OBJECT
public:
    static constexpr int kBoxCount = 16;
    DefaultRepliesWindow();
    // [0] to [9] replies to comments, [10] to [14] replies to questions, [15] the guess's text.
    std::array<QLineEdit*, kBoxCount> replyBoxes{};

    void onReplyEdited(int box);
    // Every box shows the reply in use (setting a box hands it to the engine, as an edit does).
    void showRepliesInUse();

protected:
    void onLoad() override;
};
DefaultRepliesWindow& defaultRepliesWindow();
// The replies in use (the program's values) go to the engine, the window open or not, as an edit of
// each box would hand them; an open window shows them.
void useDefaultReplies();
