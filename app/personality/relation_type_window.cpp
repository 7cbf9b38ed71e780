/*
 * Runs the chooser dialog for relation types, tying a list entry to a type number, a picture file
 * and a notes file. Loading fills the list and shows the type held in the program state. A choice
 * then parses the number out of the entry's text, stores it in keptCurrentFractal, hands it to the
 * engine, and refreshes picture and notes. Saving the notes goes by that stored number, while the
 * large view goes by shownPicture, so both must be set whenever the type changes. Files that
 * cannot be read are reported and the dialog stays usable.
 */
#include "personality/relation_type_window.h"

#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <filesystem>
#include <optional>

#include "controls/storable_text.h"
#include "personality/relation_picture_window.h"
#include "personality/relation_types.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/imaging.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "zv/cp1252.h"
#include "zv/files.h"

namespace {
constexpr const char* kRelationTypeWindowName = "RelationTypeWindow";
constexpr const char* kChooserText = "Choose a Fractal-Shape for Zuva's Mind";
using zv::layoutRect;
using zv::tuning::caption;

// An empty data path and a file that yields no image both end as nullopt, so callers that want to
// tell a missing file from a damaged one must look at the path themselves.
std::optional<QPixmap> loadPicture(const std::string& relative) {
    const std::string path = zv::dataPath(relative);
    // Through the one reader: a named pipe in the picture's place would hold the window for good.
    const QImage picture = path.empty() ? QImage() : zv::wholePicture(path);
    if (picture.isNull()) return std::nullopt;
    return QPixmap::fromImage(picture);
}

// Why a picture that is there cannot be shown.
std::string pictureProblem(const std::string& path) {
    // Reading the file comes first: only when it reads without a problem is the fault put down to
    // its contents.
    const std::string why = zv::fileReadProblemOrEmpty(path);
    return why.empty() ? std::string("it is not a picture, or it is damaged") : why;
}

// A picture the user asked to see that is gone or damaged is told of; the window goes on without it.
QPixmap pictureOrTell(const std::string& relative) {
    if (std::optional<QPixmap> picture = loadPicture(relative)) return *picture;
    const std::string path = zv::dataPath(relative);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // there and gets the "could not be read" wording. The error code overload keeps a failed
    // lookup from throwing; such a path counts as not there.
    const bool there = !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    zv::showMessage((there ? "The picture " + zv::utf8ToCp1252(path) + " could not be read (" + pictureProblem(path) + ")."
                           : zv::fileNotReadMessage(path.empty() ? relative : path)) +
                    " The relation type is chosen all the same.");
    // An empty pixmap clears the label it is set on, so the previous type's picture does not stay
    // up beside the new type.
    return {};
}
// The font's size steps down until the text fits the box's edit field whole.
void fitTextInto(QComboBox* box, const QString& text) {
    // The style is asked for the edit field of an editable box of this size, because the arrow
    // button and frame take a share of the width that differs between styles. The box must
    // therefore have its final geometry before this is called.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.rect = QRect(QPoint(), box->size());
    // The line edit keeps a small margin on either side of its text.
    const int room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 6;
    // Steps are half a point and stop at 6 points even if the text is still too wide; from 9
    // points that is at most six steps. A font sized in pixels reports a point size of -1 and is
    // left as it is.
    QFont font = box->font();
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 6) font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
}
}  // namespace

RelationTypeWindow& relationTypeWindow() { return zv::form<RelationTypeWindow>(); }

// The window comes to 596 by 435 pixels. The constructor only builds and wires the controls; the
// list, picture and notes are filled in onLoad.
RelationTypeWindow::RelationTypeWindow() : zv::Form(kRelationTypeWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("FractalMind");
    setFixedSize(8940 / 15, 6525 / 15);
    typePicture = new QLabel(this);
    typePicture->setGeometry(layoutRect(4320, 150, 2775, 1845));
    typePicture->setFrameShape(QFrame::Box);
    typePicture->setScaledContents(true);
    caption(this, "Fractal Shape", layoutRect(390, 1230, 3375, 285), true);
    typeChooser = new QComboBox(this);
    // As wide as the notes box under it, so the prompt and the longest entry show whole.
    typeChooser->setGeometry(layoutRect(390, 1530, 3825, 315));
    typeChooser->setEditable(true);
    typeChooser->setInsertPolicy(QComboBox::NoInsert);
    fitTextInto(typeChooser, kChooserText);
    caption(this, "Exploration Notes", layoutRect(345, 1980, 3870, 285), true);
    descriptionBox = new QPlainTextEdit(this);
    descriptionBox->setGeometry(layoutRect(345, 2265, 3870, 2415));
    saveDescriptionButton = zv::raisedButton(this, "Save Notes", layoutRect(2385, 4800, 1800, 720));
    showLargeButton = zv::raisedButton(this, "Show Large", layoutRect(5250, 2040, 1815, 720));
    closeButton = zv::raisedButton(this, "Close", layoutRect(5805, 4935, 1455, 495));
    // Only a choice from the list acts; typing into the text does nothing.
    connect(typeChooser, &QComboBox::activated, this, [this](int index) {
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // filling the list in onLoad does not hand a type to the engine.
        zv::guarded(kRelationTypeWindowName, "onTypeChosen", [this, index] { onTypeChosen(index); });
    });
    saveDescriptionButton->onClicked = zv::guardedSlot(kRelationTypeWindowName, "onSaveDescriptionClicked", [this] { onSaveDescriptionClicked(); });
    showLargeButton->onClicked = zv::guardedSlot(kRelationTypeWindowName, "onShowLargeClicked", [this] { onShowLargeClicked(); });
    closeButton->onClicked = zv::guardedSlot(kRelationTypeWindowName, "onCloseClicked", [this] { onCloseClicked(); });
}

// Each step runs in its own quietly block, apart from the picture, which reports its own trouble.
// The order matters: the type number is settled before the picture and the notes are looked up by
// it.
void RelationTypeWindow::onLoad() {
    auto& v = zv::programState();
    zv::quietly([this] {
        for (const std::string& entry : zv::relationTypeEntries()) typeChooser->addItem(zv::toQt(entry));
        // Adding the first item to an empty box makes it current, so the choice is taken back
        // here. This also empties the edit text, which is why the prompt is set afterwards.
        typeChooser->setCurrentIndex(-1);
        typeChooser->setEditText(kChooserText);
        typeChooser->lineEdit()->setCursorPosition(0);  // the text's beginning shows in the narrow box
    });
    // Nothing chosen yet shows the first type after keywords; the engine keeps its own.
    zv::quietly([&v] {
        if (v.keptCurrentFractal == 0) v.keptCurrentFractal = 1;
    });
    // Set whether or not the picture loads, so that Show Large has a path to try before anything
    // is chosen and can tell the user what is wrong with it.
    zv::quietly([this, &v] { shownPicture = zv::relationTypePicture(v.keptCurrentFractal); });
    const std::string picturePath = zv::dataPath(zv::relationTypePicture(v.keptCurrentFractal));
    // A picture that is simply absent is passed over in silence here; one that is there but does
    // not load is told of. A choice by the user goes through pictureOrTell instead, which reports
    // both.
    if (std::optional<QPixmap> picture = loadPicture(zv::relationTypePicture(v.keptCurrentFractal)))
        typePicture->setPixmap(*picture);
    else if (std::error_code ec; !picturePath.empty() && std::filesystem::exists(std::filesystem::symlink_status(picturePath, ec)))
        zv::tellUnreadFileOnce(picturePath, "The relation type's picture", "The window shows none. The file is kept as it is.",
                               pictureProblem(picturePath));
    zv::quietly([this, &v] { showDescription(v.keptCurrentFractal); });
}

void RelationTypeWindow::onUnload(bool& keepLoaded) { zv::tuning::hideUnlessShuttingDown(this, keepLoaded); }

void RelationTypeWindow::showPicture(int number) { typePicture->setPixmap(pictureOrTell(zv::relationTypePicture(number))); }

// Only a successful read touches the box. On an empty path, a missing file or an unreadable one it
// keeps its contents, so a caller switching types must clear it first, as onTypeChosen does.
void RelationTypeWindow::showDescription(int number) {
    const std::string path = zv::dataPath(zv::relationTypeDescription(number));
    std::string text, why;
    if (path.empty()) return;
    switch (zv::readStoredText(path, text, &why)) {
        case zv::FileRead::Done: descriptionBox->setPlainText(zv::toQt(zv::relationTypeDescriptionOfFile(std::move(text)))); return;
        case zv::FileRead::Missing: return;
        case zv::FileRead::Unreadable:
            zv::tellUnreadFileOnce(path, "The relation type's description",
                                   "The box shows none. The file is kept as it is unless you save a description over it.", why);
            return;
    }
}

// Takes the number from the entry's text, not from its place in the list, since type numbers have
// gaps: "Vekra 1, RelType-102" is followed by "Vekra 2, RelType-104".
void RelationTypeWindow::onTypeChosen(int index) {
    if (index < 0) return;
    auto& v = zv::programState();
    descriptionBox->clear();
    const std::optional<int16_t> number = zv::relationTypeNumber(zv::fromQt(typeChooser->itemText(index)));
    // Raised before the stored type changes, so an entry without a usable number leaves the
    // program state and the engine with the type they had.
    if (!number) ZV_RAISE(13, "Type mismatch");
    v.keptCurrentFractal = *number;
    // The engine is given the address of the stored field, so the new number has to be in it
    // before this call.
    zv::engine().SetFractalRelType(&v.keptCurrentFractal);
    showPicture(v.keptCurrentFractal);
    shownPicture = zv::relationTypePicture(v.keptCurrentFractal);
    showDescription(v.keptCurrentFractal);
}

// The notes belong to the type in the program state, so they can be saved before any choice is
// made in this window. Typed lines "a" and "b" are written as a, CR LF, b, CR LF;
// relationTypeDescriptionOfFile takes the last line end off again on reading.
void RelationTypeWindow::onSaveDescriptionClicked() {
    if (!zv::storableOrTold(descriptionBox->toPlainText(), "notes")) return;
    const std::string file = zv::relationTypeDescription(zv::programState().keptCurrentFractal);
    // The box's lines are stored with the data files' CR LF between them.
    if (!zv::writeDataFile(file, zv::fromQt(descriptionBox->toPlainText().replace("\n", "\r\n")) + "\r\n"))
        zv::showMessage(zv::fileNotWrittenMessage(zv::dataPath(file)) + " The description was not saved.");
}

void RelationTypeWindow::onShowLargeClicked() {
    RelationPictureWindow& large = relationPictureWindow();
    large.show();
    // The large window is already up when the picture is read, so a picture that fails leaves it
    // open and blank, with the reason in a message.
    large.pictureBox->setPixmap(pictureOrTell(shownPicture));
}

void RelationTypeWindow::onCloseClicked() { hide(); }
