#include "3d/head/face_editor_window.h"

#include <QFileDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "platform/built_in_layout.h"
#include "controls/save_as_window.h"
#include "controls/storable_text.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/picked_file.h"
#include "platform/qttext.h"
#include "program/profile_records.h"
#include "program/program_state.h"

namespace zv::face {
namespace {

FaceEditorTarget* targetForTests = nullptr;
PictureChooser chooserForTests = nullptr;

constexpr const char* kFaceEditorWindowName = "FaceEditorWindow";

// The words the window's picture shows over each slider, slider 1 first.
constexpr const char* kSliderLabels[three_d::kFaceSliderCount] = {"ASIAN", "AFRICAN", "ARABIC", "AGE", "HAPPY",
                                                                   "SAD", "MAD", "thin/FAT", "Pellira", "Tesmo"};

// Places in layout units, as the window's picture is laid out.
struct Place {
    int left, top;
};
constexpr Place kSliderPlaces[three_d::kFaceSliderCount] = {{2655, 630},  {2670, 1410}, {2670, 2175}, {2670, 3000},
                                                   {420, 630},   {420, 1410},  {420, 2175},  {450, 3000},
                                                   {2640, 3885}, {450, 3885}};
constexpr Place kHairColorPlaces[5] = {{4875, 3735}, {5355, 3720}, {5850, 3735}, {6345, 3735}, {6825, 3735}};
constexpr QRgb kHairColorSquares[5] = {qRgb(30, 24, 22), qRgb(112, 70, 40), qRgb(178, 58, 34), qRgb(232, 200, 120),
                                       qRgb(236, 130, 190)};
constexpr Place kHairModelPlaces[3] = {{5475, 2625}, {5475, 3000}, {5490, 3375}};
constexpr const char* kHairModelLabels[3] = {"Natural", "Bobbed", "Curly"};
// The slider's back colour: red 227, green 209, blue 196.
constexpr uint32_t kSliderBackColor = 12898787;
const QColor kInk(70, 44, 34);

QPoint px(int left, int top) { return {left / 15, top / 15}; }

void label(QPainter& p, const char* text, int left, int top, int pixelSize = 12, bool bold = true) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QPoint(left / 15, top / 15), text);
}

// The window's picture, 650 x 343 pixels: the words of every control, the colour squares under
// the hair buttons, soft panels behind the groups.
QPixmap editorPicture() {
    QImage picture(650, 343, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient warm(0, 0, 650, 343);
    warm.setColorAt(0, QColor(247, 232, 220));
    warm.setColorAt(1, QColor(222, 200, 188));
    p.fillRect(picture.rect(), warm);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRect(18, 22, 305, 300), 10, 10);
    p.drawRoundedRect(QRect(318 + 10, 22, 316, 300), 10, 10);
    for (int i = 0; i < three_d::kFaceSliderCount; ++i) label(p, kSliderLabels[i], kSliderPlaces[i].left + 30, kSliderPlaces[i].top - 60);
    label(p, "Texture Sets", 5055, 600, 13);
    label(p, "Profiles", 7230, 765, 13);
    for (int i = 0; i < 3; ++i) label(p, kHairModelLabels[i], kHairModelPlaces[i].left + 255, kHairModelPlaces[i].top + 165, 12, false);
    label(p, "Hair", 4875, 3660, 12);
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(kHairColorSquares[i]));
        p.drawRoundedRect(QRect(px(kHairColorPlaces[i].left, kHairColorPlaces[i].top + 60), QSize(26, 24)), 4, 4);
    }
    label(p, "Save As...", 6855, 2895, 12);
    label(p, "LOAD", 8760, 1215, 13);
    label(p, "Delete", 8760, 1605, 13);
    // Centred in its click area, on two lines.
    QFont twoLines("DejaVu Sans");
    twoLines.setPixelSize(13);
    twoLines.setBold(true);
    p.setFont(twoLines);
    p.setPen(kInk);
    p.drawText(zv::layoutRect(7995, 3555, 1635, 675), Qt::AlignCenter, "Load\nBackground");
    return QPixmap::fromImage(picture);
}

QImage railPicture() {
    QImage rail(117, 18, QImage::Format_RGB32);
    rail.fill(QColor(227, 209, 196));
    QPainter p(&rail);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 130, 112));
    p.drawRoundedRect(QRectF(2, 7, 113, 4), 2, 2);
    return rail;
}

QImage thumbPicture() {
    QImage thumb(11, 18, QImage::Format_RGB32);
    thumb.fill(QColor(227, 209, 196));
    QPainter p(&thumb);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 52, 40), 1));
    p.setBrush(QColor(200, 96, 80));
    p.drawRoundedRect(QRectF(1, 1, 9, 16), 3, 3);
    return thumb;
}

std::string choosePictureWithDialog() {
    return fromQt(QFileDialog::getOpenFileName(nullptr, QString(), QString(), "Images Files (*.bmp *.jpg)"));
}

}  // namespace

void setFaceEditorTargetForTests(FaceEditorTarget* target) { targetForTests = target; }
void setFacePictureChooserForTests(PictureChooser chooser) { chooserForTests = chooser; }

}  // namespace zv::face

namespace {
zv::face::FaceEditorTarget& editorTarget() {
    return zv::face::targetForTests ? *zv::face::targetForTests : zv::face::programFaceEditorTarget();
}
}  // namespace

namespace zv::face {

}  // namespace zv::face

using namespace zv::face;
using zv::three_d::kFaceSliderCount;

FaceEditorWindow::FaceEditorWindow() : zv::Form(kFaceEditorWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("LOADING...");
    setFixedSize(650, 343);
    auto* background = new QLabel(this);
    background->setPixmap(editorPicture());
    background->setGeometry(0, 0, 650, 343);

    const QImage rail = railPicture();
    const QImage thumb = thumbPicture();
    for (int i = 0; i < kFaceSliderCount; ++i) {
        const int slider = i + 1;
        auto* s = new zv::Slider(this);
        s->readProperties({{"Min", zv::three_d::faceSliderMinimum(slider)},
                           {"Max", zv::three_d::faceSliderMaximum(slider)},
                           {"Value", 0},
                           {"Orientation", 0}});
        s->setBackColor(kSliderBackColor);
        s->setRailImage(rail);
        s->setThumbImage(thumb);
        s->setRailStyle(zv::kRailFromPicture);
        s->placeAt(kSliderPlaces[i].left, kSliderPlaces[i].top, 1755, 270);
        connect(s, &zv::Slider::valueChanged, this,
                zv::guardedSlot(kFaceEditorWindowName, "onShapeSliderChanged", [this, slider] { onShapeSliderChanged(slider); }));
        shapeSliders[i] = s;
    }
    for (int i = 0; i < 5; ++i) {
        auto* button = new zv::PictureArea(this);
        button->setGeometry(zv::layoutRect(kHairColorPlaces[i].left, kHairColorPlaces[i].top, 435, 405));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(zv::toQt(std::string(zv::three_d::kHairColors[i].name)));
        button->onClicked = zv::guardedSlot(kFaceEditorWindowName, "onHairColorClicked", [this, i] { onHairColorClicked(i); });
        hairColorButtons[i] = button;
    }
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(this);
        option->setGeometry(zv::layoutRect(kHairModelPlaces[i].left, kHairModelPlaces[i].top, 195, 195).adjusted(0, 0, 4, 4));
        // A click and a mark from code both run the handler, and only when the option becomes marked.
        connect(option, &QRadioButton::toggled, this, zv::guardedSlot(kFaceEditorWindowName, "onHairModelChosen", [this, i](bool on) {
                    if (on) onHairModelChosen(i);
                }));
        hairModelOptions[i] = option;
    }
    textureSetList = new QListWidget(this);
    textureSetList->setGeometry(zv::layoutRect(5055, 660, 1560, 1815));
    connect(textureSetList, &QListWidget::itemClicked, this,
            zv::guardedSlot(kFaceEditorWindowName, "onTextureSetClicked", [this] { onTextureSetClicked(); }));
    profileList = new QListWidget(this);
    profileList->setGeometry(zv::layoutRect(7230, 825, 1455, 1815));
    connect(profileList, &QListWidget::itemClicked, this,
            zv::guardedSlot(kFaceEditorWindowName, "onProfileClicked", [this] { onProfileClicked(); }));
    profileNameBox = new QLineEdit(this);
    profileNameBox->setGeometry(zv::layoutRect(7965, 2715, 1050, 270));

    // Each click area lies over its caption in the window's picture; it carries the caption as its
    // name, for whatever reads the window rather than looks at it.
    auto clickArea = [this](const char* caption, int left, int top, int width, int height, const char* handler,
                            void (FaceEditorWindow::*f)()) {
        auto* area = new zv::PictureArea(this);
        area->setAccessibleName(caption);
        area->setGeometry(zv::layoutRect(left, top, width, height));
        area->setCursor(Qt::PointingHandCursor);
        area->onClicked = zv::guardedSlot(kFaceEditorWindowName, handler, [this, f] { (this->*f)(); });
        return area;
    };
    saveAsButton = clickArea("Save As", 6825, 2640, 1080, 390, "onSaveAsClicked", &FaceEditorWindow::onSaveAsClicked);
    loadButton = clickArea("Load", 8700, 960, 1080, 390, "onLoadClicked", &FaceEditorWindow::onLoadClicked);
    deleteButton = clickArea("Delete", 8715, 1350, 1080, 390, "onDeleteClicked", &FaceEditorWindow::onDeleteClicked);
    backgroundButton = clickArea("Background", 7995, 3555, 1635, 675, "onBackgroundClicked", &FaceEditorWindow::onBackgroundClicked);
}

// The lists are filled once; later only saving and deleting change the profiles.
void FaceEditorWindow::onLoad() {
    zv::quietly([&] {
        for (const std::string& name : editorTarget().textureSetNames()) textureSetList->addItem(zv::toQt(name));
    });
    zv::quietly([&] {
        // Each name once: two files whose names differ only in letter case are one profile to the
        // program, which reaches the first.
        for (const std::string& name : zv::records::namesOnce(editorTarget().profileNames()))
            profileList->addItem(zv::toQt(name));
    });
}

void FaceEditorWindow::onUnload(bool& keepLoaded) {
    if (zv::programState().shuttingDown) return;
    keepLoaded = true;
    hide();
}

int FaceEditorWindow::sliderValue(int slider) {
    if (slider < 1 || slider > kFaceSliderCount) return 0;
    return shapeSliders[slider - 1]->value();
}

void FaceEditorWindow::setSliderValue(int slider, int value) {
    if (slider < 1 || slider > kFaceSliderCount) return;
    zv::Slider* s = shapeSliders[slider - 1];
    s->setValue(std::clamp(value, s->minimum(), s->maximum()));
}

void FaceEditorWindow::showHairModel(int model) {
    if (model >= 1 && model <= 3) hairModelOptions[model - 1]->setChecked(true);
}

void FaceEditorWindow::showFaceLoaded() { setWindowTitle("Avatar Room"); }

void FaceEditorWindow::showTextureSet(const std::string& name) {
    textureSetInUse_ = name;
    const QList<QListWidgetItem*> found = textureSetList->findItems(zv::toQt(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) return textureSetList->setCurrentItem(found.front());
    // A set the folder does not list is chosen nowhere: no other row stands for it.
    textureSetList->clearSelection();
    textureSetList->setCurrentRow(-1);
}

void FaceEditorWindow::onShapeSliderChanged(int slider) { editorTarget().applySlider(slider, sliderValue(slider)); }

void FaceEditorWindow::onHairColorClicked(int index) {
    editorTarget().setHairColor(std::string(zv::three_d::kHairColors[index].name));
}

void FaceEditorWindow::onHairModelChosen(int index) {
    editorTarget().setHairModel(std::string(zv::three_d::kHairModels[index].name));
}

void FaceEditorWindow::onTextureSetClicked() {
    QListWidgetItem* item = zv::chosenItem(textureSetList);
    const std::string name = item ? zv::fromQt(item->text()) : std::string();
    if (name.empty()) return;
    // A set that did not load leaves the head in the set it wore, and the list shows that one.
    if (editorTarget().loadTextureSet(name)) textureSetInUse_ = name;
    else showTextureSet(textureSetInUse_);
}

void FaceEditorWindow::onProfileClicked() {
    QListWidgetItem* item = zv::chosenItem(profileList);
    if (item && !item->text().isEmpty()) profileNameBox->setText(item->text());
}

void FaceEditorWindow::onSaveAsClicked() {
    const std::string typed = zv::fromQt(profileNameBox->text());
    if (typed.empty()) {
        zv::showMessage(kProfileNameMissing);
        return;
    }
    if (const std::string problem = zv::three_d::faceProfileNameProblem(typed); !problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    // A name is one profile in any letter case, as it is one file: "evening" would reach the file of
    // the listed "Evening", which is replaced, under its own name, only when the user says so.
    std::optional<std::string> existing = zv::records::findName(zv::rowNames(profileList), typed);
    if (!existing) existing = zv::records::findName(editorTarget().profileNames(), typed);
    if (existing && *existing != typed && !zv::askToReplace("face profile", *existing)) return;
    const std::string name = existing.value_or(typed);
    // Only a written profile is listed, so the list never names a file that is not there.
    if (!editorTarget().saveProfile(name)) return;
    zv::addRowOnce(profileList, name);
    profileNameBox->clear();
}

void FaceEditorWindow::onLoadClicked() {
    QListWidgetItem* item = zv::chosenItem(profileList);
    if (!item || item->text().isEmpty()) return;
    editorTarget().loadProfile(zv::fromQt(item->text()));
}

void FaceEditorWindow::onDeleteClicked() {
    QListWidgetItem* item = zv::chosenItem(profileList);
    if (!item || item->text().isEmpty()) return;
    const std::string name = zv::fromQt(item->text());
    // An entry whose file is already gone still leaves the list; one whose file stays keeps it.
    if (!editorTarget().deleteProfile(name)) return;
    // A second file of that name in another letter case (made by hand) is the row's profile now.
    if (const std::optional<std::string> next = zv::records::findName(editorTarget().profileNames(), name)) {
        item->setText(zv::toQt(*next));
        return;
    }
    // Nothing is chosen afterwards: a second click must not delete a profile the user never chose.
    zv::takeRow(profileList, item);
}

void FaceEditorWindow::onBackgroundClicked() {
    const std::string path = chooserForTests ? chooserForTests() : choosePictureWithDialog();
    // A cancelled dialog keeps the picture there is, and so does one that cannot be read.
    if (path.empty()) return;
    // A face profile keeps the picture's path as one line of its file.
    if (path.find_first_of("\r\n") != std::string::npos) {
        zv::showMessage("The picture " + zv::quotedAsStored(path) +
                        " cannot be put behind the head: its path holds a line break, and a face profile keeps the "
                        "picture's path on one line. The picture behind the head stays as it was.");
        return;
    }
    if (!zv::pickedFileUsable(path, zv::PickedFileKind::Picture, "The picture behind the head stays as it was.")) return;
    editorTarget().setBackground(path);
}

FaceEditorWindow& faceEditorWindow() { return zv::form<FaceEditorWindow>(); }

bool faceEditorWindowVisible() { return zv::formShown<FaceEditorWindow>(); }
