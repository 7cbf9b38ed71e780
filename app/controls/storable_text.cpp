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

Refused firstUnstorableIn(const QString& typed) {
    const Unstorable letter = firstUnstorable(
        std::u16string_view(reinterpret_cast<const char16_t*>(typed.utf16()), static_cast<std::size_t>(typed.size())));
    std::size_t place = 0;
    for (const char32_t c : typed.toUcs4()) {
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

std::string quotedAsTyped(const QString& typed) {
    constexpr qsizetype kMostQuoted = 60;
    QString shown = typed.left(kMostQuoted);
    std::string quoted;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= shown.size(); ++i) {
        const bool end = i == shown.size();
        if (!end && shown[i] != u'\r' && shown[i] != u'\n') continue;
        quoted += numberBoxText(shown.mid(from, i - from));
        if (end) break;
        quoted += "<line break>";
        if (shown[i] == u'\r' && i + 1 < shown.size() && shown[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    if (typed.size() > kMostQuoted) quoted += "...";
    return "\"" + quoted + "\"";
}

std::string recordBreakProblem(const QString& typed, std::string_view what, std::string_view marks,
                               std::string_view file) {
    const std::string field(what);
    // A line feed ends a line of every file the program reads; a lone CR stays inside its line.
    if (typed.contains(u'\n'))
        return "The " + field + " " + quotedAsTyped(typed) + " holds a line break: " + std::string(file) +
               " keeps each of its records on one line, so it would be split. Nothing was stored: please write the " +
               field + " on one line.";
    for (const char mark : marks) {
        if (!typed.contains(QChar::fromLatin1(mark))) continue;
        return "The " + field + " " + quotedAsTyped(typed) + " holds \"" + std::string(1, mark) + "\", which " +
               std::string(file) + " uses to part its records and fields. Nothing was stored: please write the " + field +
               " without it.";
    }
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
    box->setText(toQt(stored));
    showMessage(problem);
    return true;
}

bool refuseUnstorableLetter(QLineEdit* box, const std::string& stored, std::string_view what) {
    const QString typed = box->text();
    const std::string problem = unstorableLetterProblem(typed, what);
    if (problem.empty()) return false;
    const auto place = static_cast<int>(firstUnstorableIn(typed).place);
    box->setText(toQt(stored));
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
    caret.setPosition(std::min(place, static_cast<int>(box->document()->characterCount() - 1)));
    box->setTextCursor(caret);
    return problem;
}

void refuseUnstorableLettersAsTyped(QPlainTextEdit* box, std::string_view what) {
    // The text as of the box's last change that every letter of fits.
    auto kept = std::make_shared<QString>(box->toPlainText());
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, kept, field = std::string(what)] {
        const std::string problem = takeBackUnstorableLetter(box, *kept, field);
        if (problem.empty()) *kept = box->toPlainText();
        else showMessage(problem);
    });
}

}  // namespace zv
