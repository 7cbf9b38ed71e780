// Text the user types that the program keeps in its files (Windows-1252): a letter those files have
// no place for would come back as "?", so it is refused where it is typed, naming the letter.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <string>
#include <string_view>

namespace zv {

// Why the typed text cannot be stored, for the user, naming its first letter that the files have no
// place for (or a pasted NUL) and where it stands; "" when every letter fits. `what` names the field ("name", "note", "word",
// "reply").
std::string unstorableLetterProblem(const QString& typed, std::string_view what = "name");

// For text kept when a button is clicked: true when every letter fits; otherwise the user is told
// which letter the files cannot hold and the answer is false, so the caller stops there.
bool storableOrTold(const QString& typed, std::string_view what = "name");

// Text that becomes one record, or one field of a record, of a file that keeps one record a line
// and parts its fields with marks of its own ("#" in the spelling file, "," in a profile): a line
// break (CR LF, or a CR or an LF alone, which the files' readers and the boxes take as a line's
// end in one place or another) would split the record or add one, and a mark would be read back as
// a field's end. Why the typed text cannot be kept so, for the user, quoting it (a line break shown
// as "<line break>") and naming what it holds; "" when it can. `marks` are the file's marks the
// text may not hold; `file` names the file in words ("the spelling file", "Data\Profile.dat").
std::string recordBreakProblem(const QString& typed, std::string_view what, std::string_view marks,
                               std::string_view file);
// The same for text already held as the files hold it (Windows-1252), checked as it is stored.
std::string recordBreakProblem(std::string_view text, std::string_view what, std::string_view marks,
                               std::string_view file);
// A name that becomes a file's name (a mind profile, a face profile, a personality, a text of the
// reading library): why it cannot be one, for the user, quoting it and naming what it holds: a line
// break (a file name of the program is one line of its list and of the files that name it), a
// "/" or "\\" (each parts the folders of a path, so the name would lead out of its folder), or
// "." or ".." alone (a folder, not a file); "" when it can. `what` names it ("profile name").
std::string fileNameProblem(std::string_view name, std::string_view what);
// The same, telling the user: false when refused.
bool keepsRecordOrTold(const QString& typed, std::string_view what, std::string_view marks, std::string_view file);
// For a box whose every change is stored in such a record: when its text would not stay one, the
// user is told, quoting it, and the box goes back to `stored`. True when refused; the caller then
// keeps what it stored.
bool refuseRecordBreak(QLineEdit* box, const std::string& stored, std::string_view what, std::string_view marks,
                       std::string_view file);
// The typed text as a refusal quotes it: line breaks as "<line break>", a letter the files cannot
// hold by its code, and a long text cut after 60 characters ("...").
std::string quotedAsTyped(const QString& typed);
// The same for text held as the files hold it, a control character by its code.
std::string quotedAsStored(std::string_view text);

// For a box whose every change is stored: when its text holds such a letter, the user is told and
// the box goes back to `stored` (what is kept), the caret where the letter was. True when refused;
// the caller then keeps what it stored.
bool refuseUnstorableLetter(QLineEdit* box, const std::string& stored, std::string_view what);
bool refuseUnstorableLetter(QPlainTextEdit* box, const std::string& stored, std::string_view what);

// The same for a box that tells the user in its own way (a 3D view draws the words where the typed
// line stands): the box goes back to `stored`, the caret where the letter was, and the words are
// given back, "" when every letter fits and nothing was done.
std::string takeBackUnstorableLetter(QPlainTextEdit* box, const QString& stored, std::string_view what);

// For a box whose text is kept only later (a line sent at Enter): from now on a change that brings
// in such a letter is refused as it is typed, the box going back to its text before that change.
// Call before the box's own change steps are connected, so they see the box as it stays.
void refuseUnstorableLettersAsTyped(QPlainTextEdit* box, std::string_view what);

}  // namespace zv
