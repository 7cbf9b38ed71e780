#include "controls/typed_line_in_sight.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace zv {

void keepTypedLineInSight(QPlainTextEdit* box) {
    // The box scrolls to the cursor's line only when that line fits in it with the box's margins
    // round it, which a line of the user's font in a box one line high does not: the cursor's line
    // is then put at the top. Done once the box has laid out and scrolled the text itself, which
    // would undo it.
    const auto showCursorLine = [box] {
        if (box->viewport()->rect().contains(box->cursorRect())) return;
        const QTextCursor cursor = box->textCursor();
        const QTextLayout* layout = cursor.block().layout();
        if (!layout) return;
        const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        if (!line.isValid()) return;
        box->verticalScrollBar()->setValue(cursor.block().firstLineNumber() + line.lineNumber());
    };
    QObject::connect(box, &QPlainTextEdit::cursorPositionChanged, box, showCursorLine, Qt::QueuedConnection);
    QObject::connect(box->verticalScrollBar(), &QScrollBar::rangeChanged, box, showCursorLine, Qt::QueuedConnection);
}

}  // namespace zv
