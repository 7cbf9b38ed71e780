/*
 * Checks text against what the program's files can hold: letters outside Windows-1252, NULs, line
 * breaks and marks that would split a record, and names that would not stay one file's name. The
 * functions that build a refusal return "" when the text passes, and those that tell the user or
 * put a box back act only on words that are not empty. The box functions take what they need from
 * the typed text first, then restore the stored text, and the message comes last. No state
 * outlives a call except the last good text that refuseUnstorableLettersAsTyped keeps for its box.
 */
#include "controls/storable_text.h"

#include <QList>
#include <QTextCursor>
#include <algorithm>
#include <memory>

#include "controls/number_box.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "zv/letters.h"

namespace zv {
namespace {

// The first character the files cannot hold: a letter Windows-1252 has no byte for, or a NUL (a
// paste can bring one in; it would cut a line short or end up in a file as a raw 0 byte, which the
// files' readers drop). Other control bytes come and go through the files unchanged.
struct Refused {
    bool found = false;
    bool nul = false;
    char32_t character = 0;
    std::size_t place = 0;  // in characters
};

// Whichever comes first wins, the letter or a NUL. In "a", NUL, "Ж" the letter stands at place 2,
// but the loop meets the NUL at place 1 and reports that, so the message says character 2.
Refused firstUnstorableIn(const QString& typed) {
    // The size is passed along with the pointer, so a NUL inside the text does not end the view
    // early.
    const Unstorable letter = firstUnstorable(
        std::u16string_view(reinterpret_cast<const char16_t*>(typed.utf16()), static_cast<std::size_t>(typed.size())));
    std::size_t place = 0;
    for (const char32_t c : typed.toUcs4()) {
        // A character of 0 means no letter was found, so only then does the loop run through the
        // whole text looking for a NUL.
        if (letter.character != 0 && place == letter.place) break;
        if (c == 0) return {true, true, c, place};
        ++place;
    }
    if (letter.character != 0) return {true, false, letter.character, letter.place};
    return {};
}

}  // namespace

std::string unstorableLetterProblem(const QString& typed, std::string_view what) {
    const Refused found = firstUnstorableIn(typed);
    if (!found.found) return {};
    const std::string field(what);
    const std::string closing = field == "name" ? "Please choose another name." : "Please write the " + field + " without it.";
    if (found.nul)
        return "The " + field + " cannot hold the NUL character " + characterCode(found.character) + " (character " +
               std::to_string(found.place + 1) + " of the " + field + "), which a paste can bring in. " + closing;
    return "The " + field + " cannot hold the letter " + characterCode(found.character) + " (letter " +
           std::to_string(found.place + 1) + " of the " + field +
           "): the program's files keep only Western European letters. " + closing;
}

bool storableOrTold(const QString& typed, std::string_view what) {
    const std::string problem = unstorableLetterProblem(typed, what);
    if (problem.empty()) return true;
    showMessage(problem);
    return false;
}

namespace {

constexpr std::size_t kMostQuoted = 60;

// Quotes text of `size` characters (the character at i is at(i)) cut into lines (CR LF, CR or LF
// each one line break), each piece as `piece` shows it.
template <class At, class Piece>
std::string quotedLines(At at, std::size_t size, Piece piece) {
    // For "a", CR, LF, "b" the pieces are (0, 1) and (3, 1), which gives a<line break>b. Empty
    // text still gets one call of `piece`, with a count of 0.
    std::string quoted;
    std::size_t from = 0;
    // Runs one step past the last character so that the piece after the last break is added too;
    // `end` is tested before at(i), which is not valid there.
    for (std::size_t i = 0; i <= size; ++i) {
        const bool end = i == size;
        if (!end && at(i) != U'\r' && at(i) != U'\n') continue;
        quoted += piece(from, i - from);
        if (end) break;
        quoted += "<line break>";
        // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
        if (at(i) == U'\r' && i + 1 < size && at(i + 1) == U'\n') ++i;
        from = i + 1;
    }
    return quoted;
}

// What breaks a record in text held as the files hold it: a line break, or the first of `marks`.
struct RecordBreak {
    bool lineBreak = false;
    char mark = 0;
};
// A line break is reported ahead of a mark, wherever the two stand. Marks are tried in the order
// of `marks`, not of the text: "a,b#c" with marks "#," reports "#".
RecordBreak recordBreakIn(std::string_view text, std::string_view marks) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return {true, 0};
    for (const char mark : marks)
        if (text.find(mark) != std::string_view::npos) return {false, mark};
    return {};
}

std::string recordBreakWords(const RecordBreak& found, const std::string& quoted, std::string_view what,
                             std::string_view file) {
    const std::string field(what);
    if (found.lineBreak)
        return "The " + field + " " + quoted + " holds a line break: " + std::string(file) +
               " keeps each of its records on one line, so it would be split. Nothing was stored: please write the " +
               field + " on one line.";
    if (found.mark)
        return "The " + field + " " + quoted + " holds \"" + std::string(1, found.mark) + "\", which " + std::string(file) +
               " uses to part its records and fields. Nothing was stored: please write the " + field + " without it.";
    return {};
}

}  // namespace

std::string quotedAsTyped(const QString& typed) {
    const QString shown = typed.left(static_cast<qsizetype>(kMostQuoted));
    const auto at = [&](std::size_t i) { return char32_t{shown[static_cast<qsizetype>(i)].unicode()}; };
    std::string quoted = quotedLines(at, static_cast<std::size_t>(shown.size()), [&](std::size_t from, std::size_t count) {
        return numberBoxText(shown.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(count)));
    });
    // Measured on the whole text, not the cut one: exactly 60 characters are quoted without dots,
    // 61 with them.
    if (static_cast<std::size_t>(typed.size()) > kMostQuoted) quoted += "...";
    return "\"" + quoted + "\"";
}

std::string quotedAsStored(std::string_view text) {
    const std::string_view shown = text.substr(0, kMostQuoted);
    const auto at = [&](std::size_t i) { return char32_t{static_cast<unsigned char>(shown[i])}; };
    std::string quoted = quotedLines(at, shown.size(), [&](std::size_t from, std::size_t count) {
        std::string piece;
        for (const char c : shown.substr(from, count)) {
            // Compared as unsigned: where char is signed, the byte 0xE9 would be -23, below 0x20,
            // and an accented letter would be shown as a control code.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20) piece += "<" + characterCode(byte) + ">";
            else piece += c;
        }
        return piece;
    });
    if (text.size() > kMostQuoted) quoted += "...";
    return "\"" + quoted + "\"";
}

std::string recordBreakProblem(const QString& typed, std::string_view what, std::string_view marks,
                               std::string_view file) {
    // A letter the files cannot hold reads as "?" here, which is no mark of any file.
    return recordBreakWords(recordBreakIn(fromQt(typed), marks), quotedAsTyped(typed), what, file);
}

std::string recordBreakProblem(std::string_view text, std::string_view what, std::string_view marks,
                               std::string_view file) {
    return recordBreakWords(recordBreakIn(text, marks), quotedAsStored(text), what, file);
}

// The tests run in order and the first that matches gives the words, so "../x" is refused for its
// "/". Only a whole name of "." or ".." is a folder; "a..b" passes, and so does an empty name.
std::string fileNameProblem(std::string_view name, std::string_view what) {
    const std::string field(what);
    const std::string quoted = quotedAsStored(name);
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return "The " + field + " " + quoted +
               " holds a line break: a name is one line of its list and of the files that name it. Nothing was stored: "
               "please choose a name without one.";
    if (const std::size_t mark = name.find_first_of("/\\"); mark != std::string_view::npos)
        return "The " + field + " " + quoted + " holds \"" + std::string(1, name[mark]) +
               "\", which parts the folders of a path, so the name would lead out of its folder. Nothing was stored: "
               "please choose a name without it.";
    if (name == "." || name == "..")
        return "The " + field + " " + quoted + " names a folder, not a file. Nothing was stored: please choose another name.";
    return {};
}

bool keepsRecordOrTold(const QString& typed, std::string_view what, std::string_view marks, std::string_view file) {
    const std::string problem = recordBreakProblem(typed, what, marks, file);
    if (problem.empty()) return true;
    showMessage(problem);
    return false;
}

bool refuseRecordBreak(QLineEdit* box, const std::string& stored, std::string_view what, std::string_view marks,
                       std::string_view file) {
    const std::string problem = recordBreakProblem(box->text(), what, marks, file);
    if (problem.empty()) return false;
    // The words were built from the typed text before this replaces it. The change raises
    // textChanged, so a caller connected to that signal is entered again before this returns, now
    // with `stored` in the box; `stored` must therefore pass the check itself.
    box->setText(toQt(stored));
    showMessage(problem);
    return true;
}

bool refuseUnstorableLetter(QLineEdit* box, const std::string& stored, std::string_view what) {
    const QString typed = box->text();
    const std::string problem = unstorableLetterProblem(typed, what);
    if (problem.empty()) return false;
    // The place counts characters while the caret counts UTF-16 units. They agree here because
    // each letter before the first refused one fits Windows-1252 and so takes a single unit.
    const auto place = static_cast<int>(firstUnstorableIn(typed).place);
    box->setText(toQt(stored));
    // `stored` can be shorter than the typed text: a letter refused at place 5 with "abc" stored
    // puts the caret at 3.
    box->setCursorPosition(std::min(place, static_cast<int>(box->text().size())));
    showMessage(problem);
    return true;
}

bool refuseUnstorableLetter(QPlainTextEdit* box, const std::string& stored, std::string_view what) {
    const std::string problem = takeBackUnstorableLetter(box, toQt(stored), what);
    if (problem.empty()) return false;
    showMessage(problem);
    return true;
}

std::string takeBackUnstorableLetter(QPlainTextEdit* box, const QString& stored, std::string_view what) {
    const QString typed = box->toPlainText();
    std::string problem = unstorableLetterProblem(typed, what);
    if (problem.empty()) return problem;
    const auto place = static_cast<int>(firstUnstorableIn(typed).place);
    box->setPlainText(stored);
    QTextCursor caret = box->textCursor();
    // The document's count includes its closing paragraph mark, so the last valid position is one
    // less, and 0 in an empty box.
    caret.setPosition(std::min(place, static_cast<int>(box->document()->characterCount() - 1)));
    // textCursor() gave a copy, so moving it does nothing to the box until it is set back.
    box->setTextCursor(caret);
    return problem;
}

void refuseUnstorableLettersAsTyped(QPlainTextEdit* box, std::string_view what) {
    // The text as of the box's last change that every letter of fits.
    auto kept = std::make_shared<QString>(box->toPlainText());
    // The pointer lets each call of the handler update the same kept text, and `what` is copied
    // because the view may not outlive this call. The box is also the connection's context, so the
    // handler goes when the box does.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, kept, field = std::string(what)] {
        // Putting the text back raises textChanged again, so this handler runs nested before the
        // message is shown. The nested run finds the kept text fitting and stops there, which
        // holds only if the box's text already fitted when this function was called.
        const std::string problem = takeBackUnstorableLetter(box, *kept, field);
        if (problem.empty()) *kept = box->toPlainText();
        else showMessage(problem);
    });
}

}  // namespace zv
