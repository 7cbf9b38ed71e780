#include "web/word_picture_editor.h"

#include <QDir>
#include <QImageReader>

#include "controls/storable_text.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/imaging.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "web/paintings.h"
#include "web/word_picture_map.h"
#include "web/word_picture_state.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace {
constexpr const char* kWordPictureEditorName = "WordPictureEditor";
constexpr const char* kMapFile = "WordImages\\WordImages.Cfg";
constexpr long long kPreviewMaxHeightLayoutUnits = 3825;

// The folder's pictures: every file whose name holds ".jpg", hidden files left out, in name order.
std::vector<std::string> folderPictures() {
    std::vector<std::string> names;
    const std::string folder = zv::dataPath("WordImages");
    if (folder.empty()) return names;
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name)) {
        const std::string text = zv::fromQt(name);
        // A name the map's code page cannot hold could never be found again.
        if (zv::toQt(text) != name) continue;
        if (zv::findNoCase(text, ".jpg") != std::string::npos) names.push_back(text);
    }
    return names;
}

bool pictureInFolder(const std::string& name) {
    if (!zv::isSafeFileName(name)) return false;
    const std::string path = zv::dataPath("WordImages\\" + name);
    return !path.empty() && zv::fileExists(path);
}
}  // namespace

WordPictureEditor& wordPictureEditor() { return zv::form<WordPictureEditor>(); }

WordPictureEditor::WordPictureEditor() : zv::Form(kWordPictureEditorName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    using zv::layoutRect;
    using zv::tuning::caption;
    setWindowTitle("Image Editor");
    setFixedSize(layoutRect(0, 0, 9435, 5055).size());
    move(layoutRect(4470, 3585, 0, 0).topLeft());
    wordPicturesCheck = new QCheckBox(this);
    wordPicturesCheck->setGeometry(layoutRect(135, 255, 210, 240));
    caption(this, "Word pictures On/Off", {26, 16, 170, 18}, true);
    stockPhotosCheck = new QCheckBox(this);
    stockPhotosCheck->setGeometry(layoutRect(120, 660, 210, 240));
    caption(this, "Fotolia stock photos", {26, 43, 170, 18}, true);
    pictureList = new QListWidget(this);
    pictureList->setGeometry(layoutRect(585, 1095, 1785, 2985));
    preview = new QLabel(this);
    preview->setScaledContents(true);
    preview->setGeometry(layoutRect(3195, 225, 5850, 4065));
    // One line beside the words box, level with it: two lines would crowd the window's lower edge.
    caption(this, "Words, comma after each:", {4, 295, 172, 27})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wordsBox = new QLineEdit(this);
    wordsBox->setGeometry(layoutRect(2670, 4425, 5490, 405));
    saveButton = zv::raisedButton(this, "SAVE", layoutRect(8385, 4470, 1005, 435));
    paintingsButton = zv::raisedButton(this, "Paintings", {39, 276, 119, 24});

    connect(wordPicturesCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kWordPictureEditorName, "onWordPicturesToggled", [this] { onWordPicturesToggled(); }));
    connect(stockPhotosCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kWordPictureEditorName, "onStockPhotosToggled", [this] { onStockPhotosToggled(); }));
    zv::connectChoiceChanged(pictureList, this, zv::guardedSlot(kWordPictureEditorName, "onPictureChosen", [this] { onPictureChosen(); }));
    saveButton->onPressed = [this](const zv::PointerEvent&) { saveButton->setFrameShadow(QFrame::Sunken); };
    saveButton->onReleased = [this](const zv::PointerEvent&) { saveButton->setFrameShadow(QFrame::Raised); };
    saveButton->onClicked = zv::guardedSlot(kWordPictureEditorName, "onSaveClicked", [this] { onSaveClicked(); });
    paintingsButton->onClicked = zv::guardedSlot(kWordPictureEditorName, "onPaintingsClicked", [this] { onPaintingsClicked(); });
}

void WordPictureEditor::onLoad() {
    auto& state = zv::web::wordPictureState();
    // A fresh data folder has none: made here, the user sees where the pictures go and the map
    // below has a place to be written.
    if (const std::string folder = zv::dataPath("WordImages"); !folder.empty()) QDir().mkpath(QString::fromStdString(folder));
    std::string text, why;
    const std::string mapPath = zv::dataPath(kMapFile);
    switch (zv::readStoredText(mapPath, text, &why)) {
        case zv::FileRead::Done:
            // The line end the writer puts after the text is not part of it; kept, each opening
            // would add an empty line.
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
            state.mapText = text;
            state.mapFileUnreadable = false;
            break;
        case zv::FileRead::Missing:
            state.mapFileUnreadable = false;
            break;
        case zv::FileRead::Unreadable:
            // Kept as it is: nothing here may write it over until it reads again.
            state.mapFileUnreadable = true;
            zv::tellUnreadFileOnce(mapPath, "The word pictures' file",
                                   "No picture has words in this run. The file is kept as it is: words given to a picture "
                                   "are not saved in it.",
                                   why);
            break;
    }
    pictureList->clear();
    const std::vector<std::string> pictures = folderPictures();
    for (const std::string& name : pictures) pictureList->addItem(zv::toQt(name));
    state.mapText = zv::web::withLeadingLineBreak(state.mapText);
    state.mapText = zv::web::withoutMissingPictures(state.mapText, pictureInFolder);
    if (!pictures.empty()) selectPicture(pictures.front());
    wordPicturesCheck->setChecked(state.wordPicturesOn);
    stockPhotosCheck->setChecked(state.stockPhotosOn);
    // The tidied map goes back to its file at once. When that write fails nothing the user asked for
    // is lost (the next save writes the map again, and tells), so no box, but a line in the trace.
    if (!state.mapFileUnreadable)
        zv::quietly("word pictures: write the tidied map", [this] {
            if (!writeMap()) ZV_RAISE(zv::kErrFileAccess, zv::fileNotWrittenMessage(zv::dataPath(kMapFile)));
        });
}

bool WordPictureEditor::writeMap() {
    const auto& state = zv::web::wordPictureState();
    if (state.mapFileUnreadable) return false;
    const std::string path = zv::dataPath(kMapFile);
    return !path.empty() && zv::writeFileAtomic(path, zv::web::mapFileBytes(state.mapText));
}

void WordPictureEditor::selectPicture(const std::string& name) {
    selectedPicture_ = name;
    preview->hide();
    // Through the one reader: a named pipe in the picture's place would hold the window for good.
    const std::string path = pictureInFolder(name) ? zv::dataPath("WordImages\\" + name) : std::string();
    const QImage image = zv::photoFile(path);
    preview->setPixmap(QPixmap::fromImage(image));
    if (!image.isNull()) {
        // Natural sizes in hundredths of a millimetre at 96 dots an inch.
        const zv::web::LayoutSize size = zv::web::previewSize(image.width() * 2540LL / 96, image.height() * 2540LL / 96,
                                                            kPreviewMaxHeightLayoutUnits);
        preview->resize(static_cast<int>(size.width / 15), static_cast<int>(size.height / 15));
    }
    preview->show();
    wordsBox->setText(zv::toQt(zv::web::entryWords(zv::web::wordPictureState().mapText, name)));
}

void WordPictureEditor::onWordPicturesToggled() { zv::web::wordPictureState().wordPicturesOn = wordPicturesCheck->isChecked(); }

void WordPictureEditor::onStockPhotosToggled() {
    const bool on = stockPhotosCheck->isChecked();
    if (on && zv::programState().stockPhotoSearchAddress.empty()) {
        zv::showMessage(zv::web::notSetUpMessage(zv::web::PictureAddress::StockPhotoSearch));
        stockPhotosCheck->setChecked(false);
        return;
    }
    zv::web::wordPictureState().stockPhotosOn = on;
}

void WordPictureEditor::onPictureChosen() {
    if (QListWidgetItem* item = zv::chosenItem(pictureList)) selectPicture(zv::fromQt(item->text()));
}

void WordPictureEditor::onSaveClicked() {
    if (selectedPicture_.empty()) return;
    if (!zv::storableOrTold(wordsBox->text(), "words")) return;
    // One line a picture, its name before the "=": a pasted line break or "=" would be read back
    // as another picture's line.
    if (!zv::keepsRecordOrTold(wordsBox->text(), "words", "=", "the word-picture file")) return;
    auto& state = zv::web::wordPictureState();
    if (state.mapFileUnreadable) {
        zv::showMessage("WordImages.Cfg could not be read, so it is kept as it is and the words were not saved.");
        return;
    }
    state.mapText = zv::web::withSavedEntry(state.mapText, selectedPicture_, zv::fromQt(wordsBox->text()));
    if (!writeMap()) zv::showMessage(zv::fileNotWrittenMessage(zv::dataPath(kMapFile)) + " The words were not saved.");
}

void WordPictureEditor::onPaintingsClicked() {
    // The window opens only on a painting: when none can be made the user is told why, and an empty
    // window would only say it again. One open from before keeps the painting it shows.
    PaintingWindow& window = paintingWindow();
    if (!window.makePainting()) return;
    window.show();
    window.raise();
}
