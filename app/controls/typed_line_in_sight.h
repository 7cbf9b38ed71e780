// A box the user types a line into keeps the line being typed in sight, however low the box: a box
// one line high shows the wrapped line the text cursor is on, as it wraps.
#pragma once

class QPlainTextEdit;

namespace zv {

void keepTypedLineInSight(QPlainTextEdit* box);

}  // namespace zv
