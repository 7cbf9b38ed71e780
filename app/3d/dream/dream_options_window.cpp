#include "3d/dream/dream_options_window.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "3d/dream/dream_frame.h"
#include "3d/shared/text_wrap.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picked_file.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"

namespace zv::dream {
namespace {

// The colour the font dialog shows first: what it returned last in this run, black at first.
int32_t lastDialogColor = 0;

int32_t colorCodeOf(const QColor& color) { return color.red() | color.green() << 8 | color.blue() << 16; }
QColor colorOfCode(int32_t code) { return QColor(code & 255, (code >> 8) & 255, (code >> 16) & 255); }

class QtDreamOptionsDialogs final : public DreamOptionsDialogs {
public:
    std::optional<FontChoice> chooseFont(const DreamFontSpec& preset) override {
        QFont initial(toQt(preset.name));
        initial.setPointSizeF(preset.size > 0 ? preset.size : 36);
        initial.setBold(preset.bold);
        initial.setItalic(preset.italic);
        initial.setUnderline(preset.underline);
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, nullptr, "Font");
        if (!ok) return std::nullopt;
        FontChoice choice{fromQt(font.family()), font.pointSizeF(), font.bold(), font.italic(), font.underline(), {}};
        // Qt's font dialog has no colour: the colour comes from the colour dialog right after it.
        const QColor color = QColorDialog::getColor(colorOfCode(lastDialogColor), nullptr, "Color");
        if (color.isValid()) {
            choice.colorCode = colorCodeOf(color);
            lastDialogColor = *choice.colorCode;
        }
        return choice;
    }
    std::string choosePicture(const std::string& initialFolder) override {
        return fromQt(QFileDialog::getOpenFileName(nullptr, QString(), toQt(initialFolder), kPictureFilter));
    }
};

DreamOptionsDialogs* dialogsForTests = nullptr;

// The window's picture: the two choices painted as labels, the click areas lie over them.
QPixmap optionsPicture() {
    QImage picture(331, 362, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(38, 24, 74));
    sky.setColorAt(1, QColor(112, 70, 140));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(QColor(250, 235, 180));
    QFont font("DejaVu Serif");
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(7, 6, 170, 33), Qt::AlignLeft | Qt::AlignVCenter, "Change Font");
    painter.drawText(QRect(8, 47, 263, 38), Qt::AlignLeft | Qt::AlignVCenter, "Change Background");
    painter.setPen(QColor(250, 235, 180, 90));
    for (int i = 0; i < 40; ++i) painter.drawPoint((i * 97) % 331, 120 + (i * 53) % 230);
    // A crescent moon low in the corner: a full disc with the sky's colour bitten out of it.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 235, 180, 200));
    painter.drawEllipse(QPointF(250, 270), 38, 38);
    painter.setBrush(QColor(100, 62, 130));
    painter.drawEllipse(QPointF(266, 258), 36, 36);
    return QPixmap::fromImage(picture);
}

}  // namespace

DreamOptionsDialogs& programDreamOptionsDialogs() {
    static QtDreamOptionsDialogs dialogs;
    return dialogsForTests ? *dialogsForTests : dialogs;
}

void setDreamOptionsDialogsForTests(DreamOptionsDialogs* dialogs) { dialogsForTests = dialogs; }

DreamFontSpec fontAfterChoice(const DreamFontSpec& before, const FontChoice& choice) {
    DreamFontSpec font = before;
    font.name = choice.typeface;
    font.size = choice.size;
    font.bold = choice.bold;
    font.underline = choice.underline;
    font.italic = choice.italic;
    if (choice.colorCode) {
        const three_d::ColorFractions color = three_d::colorCodeToFractions(*choice.colorCode);
        font.colorR = color.red;
        font.colorG = color.green;
        font.colorB = color.blue;
    }
    return font;
}

}  // namespace zv::dream

DreamOptionsWindow::DreamOptionsWindow(zv::three_d::ViewContext views)
    : zv::Form("DreamOptionsWindow"), views_(std::move(views)) {
    setWindowTitle("Dream Options");
    resize(4920 / 15, 5355 / 15);
    auto* background = new QLabel(this);
    background->setPixmap(zv::dream::optionsPicture());
    background->setGeometry(0, 0, 331, 362);

    changeFontButton = new zv::PictureArea(this);
    changeFontButton->setGeometry(zv::layoutRect(105, 90, 2550, 495));
    changeFontButton->setCursor(Qt::PointingHandCursor);
    changeFontButton->onClicked = zv::guardedSlot("DreamOptionsWindow", "onChangeFontClicked", [this] { onChangeFontClicked(); });
    changeBackgroundButton = new zv::PictureArea(this);
    changeBackgroundButton->setGeometry(zv::layoutRect(120, 705, 3945, 570));
    changeBackgroundButton->setCursor(Qt::PointingHandCursor);
    changeBackgroundButton->onClicked =
        zv::guardedSlot("DreamOptionsWindow", "onChangeBackgroundClicked", [this] { onChangeBackgroundClicked(); });
}

// Only opening this window marks the dreamer type.
void DreamOptionsWindow::onLoad() {
    // Built as a string first: GCC 12 warns wrongly of overlapping copies for a literal assigned here.
    zv::programState().dreamerType = std::string("P");
}

void DreamOptionsWindow::onChangeFontClicked() {
    auto& settings = zv::programState();
    std::optional<zv::dream::FontChoice> choice =
        zv::dream::programDreamOptionsDialogs().chooseFont(settings.dreamViewFont);
    if (!choice) return;
    settings.dreamViewFont = zv::dream::fontAfterChoice(settings.dreamViewFont, *choice);
    zv::quietly([&] { zv::dream::recreateDreamFont(views_.engine(), settings.dreamViewFont); });
}

void DreamOptionsWindow::onChangeBackgroundClicked() {
    const std::string path =
        zv::dream::programDreamOptionsDialogs().choosePicture(zv::dataPath(zv::dream::kPictureFolder));
    if (path.empty()) return;
    if (!zv::pickedFileUsable(path, zv::PickedFileKind::Picture, "The dream's background stays as it was.")) return;
    // The old picture goes only once the new one has loaded (a picture the engine still cannot take,
    // it tells), so the view stays as it was.
    zv::three_d::Engine3D& engine = views_.engine();
    const zv::three_d::TextureId loaded = engine.loadTexture(path, "");
    if (!loaded) return;
    zv::three_d::TextureId& background = views_.state().dreamBackground;
    engine.deleteTexture(background);
    background = loaded;
    zv::programState().dreamBackgroundPath = path;
}

