/*
 * Draws a button into an off-screen image and turns pointer, key and shortcut input into signals,
 * a click sound and clicks. The mouse handlers and the cursor poll report to logic_, which calls
 * back through paintLook to change the picture and through setPolling to start or stop the poll.
 * paintEvent just copies surface_ to the screen, so a change shows only once something has drawn
 * it there. Setters store their value and then redraw through propertyChanged. The strip must
 * reach logic_ before its frame sizes are asked for, because the size, the window shape and the
 * drawing are all derived from them.
 */
#include "controls/picture_button.h"

#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QShortcut>

#include "controls/blanks.h"
#include "controls/drawing.h"
#include "controls/keys_pressed_here.h"
#include "platform/colors.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "zv/cp1252.h"
#include "zv/files.h"

namespace zv {

namespace {

constexpr uint32_t kOutlineColor = 0xCFCFCF;
// White in the mask frame is cut out of the window's shape, while overMaskPixel accepts exactly
// black. A grey mask pixel therefore belongs to the window but does not count as over the button.
constexpr QRgb kMaskOutside = 0xFFFFFF;

// Key numbers of the key events: letters and digits are their upper-case character codes; the
// other keys have numbers of their own.
short keyCodeOf(int qtKey) {
    // Qt numbers these keys by their upper-case character codes, so they pass unchanged: Key_A is
    // 65 whether or not Shift is held.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return short(qtKey);
    // Both series run without gaps, so the distance from F1 carries over: F5 is 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return short(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeysPressedHere::kEnterKey;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        // A key with no number here is reported as 0; its press and release signals still go out.
        default: return 0;
    }
}

}  // namespace

PictureButton::PictureButton(QWidget* parent)
    : ControlBase(parent),
      logic_(*this),
      cursorPollTimer_(new Timer(this, "PictureButton", "pollCursor", 10, false)) {
    // Without tracking, Qt sends moves only while a button is held, and mouseMoveEvent would not
    // see a pointer that merely passes over.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    cursorPollTimer_->setTickHandler([this] { pollCursor(); });
    resizeSelf(156, 47);
    controlResized();
}

PictureButton::~PictureButton() = default;

// --- properties --------------------------------------------------------------------------------

void PictureButton::propertyChanged() {
    clearSurface();
    logic_.redraw();
}

void PictureButton::setCaption(const std::string& caption) {
    caption_ = caption;
    propertyChanged();
}

void PictureButton::setCaptionAlign(int32_t align) {
    captionAlign_ = align;
    propertyChanged();
}

void PictureButton::setBackColor(uint32_t color) {
    backColor_ = color;
    propertyChanged();
}

void PictureButton::setForeColor(uint32_t color) {
    foreColor_ = color;
    propertyChanged();
}

void PictureButton::setEnabled(bool on) {
    QWidget::setEnabled(on);
    // Qt sends EnabledChange only when the state really changes, so this call covers writing the
    // same value again.
    propertyChanged();
}

void PictureButton::setFont(const QFont& font) {
    QWidget::setFont(font);
    propertyChanged();
}

void PictureButton::changeEvent(QEvent* event) {
    ControlBase::changeEvent(event);
    // A change made on a parent arrives here too, since children inherit both the disabled state
    // and the font.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        propertyChanged();
}

void PictureButton::setAccessKeys(const std::string& keys) {
    // The old shortcuts go first, or keys no longer in the list would still click the button.
    for (QShortcut* s : shortcuts_) delete s;
    shortcuts_.clear();
    accessKeys_ = keys;
    for (char c : keys) {
        const QString key = toQt(std::string(1, c)).toUpper();
        if (key.isEmpty()) continue;
        // For letters and digits the character code is also the Qt key number, so "s" is raised to
        // "S" and becomes Alt+S.
        const QKeyCombination combination(Qt::AltModifier, Qt::Key(key[0].unicode()));
        auto* shortcut = new QShortcut(QKeySequence(combination), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { accessKeyPress(); });
        shortcuts_.push_back(shortcut);
    }
}

void PictureButton::setSoundFileName(const std::string& name) {
    if (isBlank(name)) {
        // The old bytes stay in soundBytes_, but both click paths test the mode before they play,
        // so 0 is enough to silence them.
        clickSoundMode_ = 0;
        soundFileName_.clear();
        return;
    }
    const std::string path = cp1252ToUtf8(name);
    if (!fileExists(path)) {
        showMessage("File not found", MessageButtons::Ok, kProgramTitle, MessageIcon::Critical);
        clickSoundMode_ = 0;
        soundFileName_.clear();
        return;
    }
    soundFileName_ = name;
    // A file that exists but cannot be read keeps its name and leaves an empty buffer, on which
    // playClickSound returns early.
    if (!sound::readWaveFile(path, soundBytes_)) soundBytes_.clear();
}

void PictureButton::useBuiltInClickSound() { soundBytes_ = builtInClickSound(); }

// --- the strip ---------------------------------------------------------------------------------

void PictureButton::setPicture(const QImage& strip) {
    strip_ = strip;
    clearMask();
    if (strip.isNull()) {
        logic_.setStrip(false, 0, 0);
        frameCopy_ = QImage();
        return;
    }
    logic_.setStrip(true, strip.width(), strip.height());
    frameCopy_ = strip.convertToFormat(QImage::Format_RGB32);
    const int w = logic_.stripWidth();
    const int frameH = logic_.frameHeight();
    // logic_ already knows the new strip, so a controlResized raised by this finds the size right
    // and returns.
    resizeSelf(w, frameH);
    ensureSurface();

    QPainter painter(&surface_);
    // The mask frame is borrowed onto the surface just long enough to cut the window shape. In a
    // strip 188 pixels high the frames are 47 high and the mask, the fourth, starts at 141.
    painter.drawImage(QPoint(0, 0), frameCopy_, QRect(0, logic_.frameTop(3), w, frameH));
    painter.end();
    const QImage maskFrame = surface_.convertToFormat(QImage::Format_RGB32);
    // An RGB32 pixel reads back with its alpha byte at FF, so the colour compared needs that byte
    // too or no white pixel would match.
    setMask(QRegion(QBitmap::fromImage(maskFrame.createMaskFromColor(0xFF000000 | kMaskOutside,
                                                                     Qt::MaskInColor))));
    // The normal frame and the caption now cover the mask frame, before update() lets the surface
    // be shown.
    painter.begin(&surface_);
    painter.drawImage(QPoint(0, 0), frameCopy_, QRect(0, 0, w, frameH));
    drawCaptionAt(painter, QRect(0, 0, width(), height()));
    painter.end();
    update();
}

// --- stored properties -------------------------------------------------------------------------

void PictureButton::readProperties(const PropertyBag& stored) {
    // The defaults given here must equal the values writeProperties leaves out, or a property
    // saved at its default would come back different. They are not those of a new instance, whose
    // back colour is 0xC0C0C0 and not 0xE0E0E0.
    captionAlign_ = stored.read<int32_t>(QStringLiteral("Align"), 5);
    caption_ = stored.readText(QStringLiteral("Caption"), "Command");
    if (const auto font = stored.get(QStringLiteral("Font"))) setFont(font->value<QFont>());
    backColor_ = stored.read<uint32_t>(QStringLiteral("BackColor"), 0xE0E0E0);
    foreColor_ = stored.read<uint32_t>(QStringLiteral("ForeColor"), 0);
    QWidget::setEnabled(stored.read<bool>(QStringLiteral("Enabled"), true));
    // Caption, font, colours and the enabled state are read before this, because setPicture draws
    // the caption with them.
    setPicture(stored.read<QImage>(QStringLiteral("Picture"), QImage()));
    setMouseIcon(stored.read<QPixmap>(QStringLiteral("MouseIcon"), QPixmap()));
    setMousePointer(stored.read<int16_t>(QStringLiteral("MousePointer"), 0));
    setAccessKeys(stored.readText(QStringLiteral("AccessKey"), ""));
    clickSoundMode_ = stored.read<int32_t>(QStringLiteral("UseSound"), 1);
    soundFileName_ = stored.readText(QStringLiteral("SoundFileName"), "");

    // Mode 1 takes the built-in sound and mode 2 the named file. A blank name drops mode 2 to 0;
    // an unreadable file keeps the mode and the name but plays nothing, and unlike
    // setSoundFileName this shows no message.
    if (clickSoundMode_ == 1) {
        useBuiltInClickSound();
    } else if (clickSoundMode_ == 2) {
        if (isBlank(soundFileName_)) {
            clickSoundMode_ = 0;
        } else if (!sound::readWaveFile(cp1252ToUtf8(soundFileName_), soundBytes_)) {
            soundBytes_.clear();
        }
    }
    // setPicture draws nothing when the strip is null, so the look without a picture is drawn here
    // from the properties just read.
    if (!logic_.hasPicture()) logic_.drawNormal();
    // On an enabled button, an ampersand in the caption overrides the stored AccessKey, because
    // setAccessKeys discards the shortcuts made above.
    if (enabled() && !isBlank(caption_) && caption_.find('&') != std::string::npos)
        setAccessKeys(accessKeyOfCaption(caption_));
}

PropertyBag PictureButton::writeProperties() const {
    PropertyBag bag;
    if (caption_ != "Command") bag.set(QStringLiteral("Caption"), toQt(caption_));
    if (clickSoundMode_ != 1) bag.set(QStringLiteral("UseSound"), clickSoundMode_);
    if (!soundFileName_.empty()) bag.set(QStringLiteral("SoundFileName"), toQt(soundFileName_));
    if (captionAlign_ != 5) bag.set(QStringLiteral("Align"), captionAlign_);
    if (!strip_.isNull()) bag.set(QStringLiteral("Picture"), strip_);
    if (backColor_ != 0xE0E0E0) bag.set(QStringLiteral("BackColor"), backColor_);
    // A font equal to the parent's is left out, so it goes on being inherited; a button without a
    // parent has nothing to compare with and stores its own.
    if (parentWidget() == nullptr || font() != parentWidget()->font())
        bag.set(QStringLiteral("Font"), font());
    if (foreColor_ != 0) bag.set(QStringLiteral("ForeColor"), foreColor_);
    if (!mouseIcon().isNull()) bag.set(QStringLiteral("MouseIcon"), mouseIcon());
    if (mousePointer() != 0) bag.set(QStringLiteral("MousePointer"), mousePointer());
    if (!enabled()) bag.set(QStringLiteral("Enabled"), false);
    if (!accessKeys_.empty()) bag.set(QStringLiteral("AccessKey"), toQt(accessKeys_));
    return bag;
}

// --- drawing -----------------------------------------------------------------------------------

void PictureButton::ensureSurface() {
    if (surface_.size() == size() && !surface_.isNull()) return;
    // A QImage with an empty side is null and cannot be painted on, so a control of zero width or
    // height still gets one pixel.
    surface_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    surface_.fill(storedColor(backColor_));
}

void PictureButton::clearSurface() {
    ensureSurface();
    surface_.fill(storedColor(backColor_));
    if (!strip_.isNull()) {
        QPainter painter(&surface_);
        // The whole strip is drawn from the corner and the surface clips it: on a surface one
        // frame high, just the normal frame lands.
        painter.drawImage(0, 0, strip_);
    }
}

void PictureButton::drawCaptionAt(QPainter& painter, const QRect& r) {
    if (isBlank(caption_)) return;
    painter.setFont(font());
    painter.setPen(storedColor(enabled() ? foreColor_ : kSysGrayText));
    drawCaption(painter, r, caption_, captionAlignFlags(captionAlign_));
}

void PictureButton::paintLook(int16_t look) {
    ensureSurface();
    const int w = width();
    const int h = height();
    // setPicture tells logic_ of the strip before it fills frameCopy_. A look asked for while the
    // copy is still null is drawn with edges instead.
    const bool picture = logic_.hasPicture() && !frameCopy_.isNull();
    // The edges are thin lines that would leave the last look's lines and caption standing, so the
    // surface is wiped first; a frame covers it by itself.
    if (!picture) clearSurface();
    QPainter painter(&surface_);
    if (picture) {
        const int frame = look == kLookNormal ? 0 : (look == kLookHover ? 1 : 2);
        painter.drawImage(QPoint(0, 0), frameCopy_,
                          QRect(0, logic_.frameTop(frame), logic_.stripWidth(), logic_.frameHeight()));
    } else if (look == kLookNormal) {
        painter.setPen(storedColor(kOutlineColor));
        // Qt draws an outline one pixel wider and higher than the size given, so a button 156 wide
        // passes 155 to reach its last column.
        painter.drawRect(0, 0, w - 1, h - 1);
    } else {
        // Light above and left with dark below and right looks raised; the pressed look swaps the
        // two and seems sunk.
        const uint32_t topLeft = look == kLookHover ? kSys3DHighlight : kSys3DDarkShadow;
        const uint32_t bottomRight = look == kLookHover ? kSys3DDarkShadow : kSys3DHighlight;
        painter.setPen(storedColor(topLeft));
        drawLineToward(painter, 0, 0, w - 1, 0);
        drawLineToward(painter, 0, 0, 0, h - 1);
        painter.setPen(storedColor(bottomRight));
        drawLineToward(painter, 0, h - 1, w, h - 1);
        drawLineToward(painter, w - 1, 0, w - 1, h - 1);
    }
    if (look == kLookPressed)
        drawCaptionAt(painter, QRect(1, 1, w, h));
    else
        drawCaptionAt(painter, QRect(0, 0, w, h));
    painter.end();
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void PictureButton::controlResized() {
    if (logic_.hasPicture()) {
        // With a strip the size is fixed to one frame, and other sizes are undone. The comparison
        // ends the recursion when resizing raises this method again.
        if (size() != QSize(logic_.stripWidth(), logic_.frameHeight()))
            resizeSelf(logic_.stripWidth(), logic_.frameHeight());
        return;
    }
    clearSurface();
    logic_.drawNormal();
}

// --- pointer and keys --------------------------------------------------------------------------

void PictureButton::setPolling(bool on) { cursorPollTimer_->setEnabled(on); }

void PictureButton::pollCursor() {
    // Move events stop once the pointer leaves the window, so the global position is read instead.
    // Outside, it maps to negative values or to ones beyond the width and height passed along.
    const QPoint at = mapFromGlobal(QCursor::pos());
    logic_.poll(at.x(), at.y(), width(), height());
}

bool PictureButton::overMaskPixel(float x, float y) const {
    const auto [px, py] = logic_.maskPixel(x, y);
    // A point that falls outside the strip is simply not over, and pixel() is never asked for a
    // position it does not have.
    if (frameCopy_.isNull() || !frameCopy_.rect().contains(px, py)) return false;
    return (frameCopy_.pixel(px, py) & 0xFFFFFF) == 0;
}

bool PictureButton::insideWindow(const QPointF& p) const {
    // Rounds down, since a plain cast turns -0.4 into 0 and would take a point just left of the
    // button as inside.
    const QPoint at(int(std::floor(p.x())), int(std::floor(p.y())));
    if (!rect().contains(at)) return false;
    const QRegion shape = mask();
    // mask() is empty when no shape was set, and then the whole rectangle counts.
    return shape.isEmpty() || shape.contains(at);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    short button = buttonNumber(event->button());
    short shift = shiftState(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    if (event->button() == Qt::LeftButton) leftPressedHere_ = true;
    // logic_ hears of the press before the signal goes out, so a slot that looks at logic() finds
    // the state after it.
    logic_.press(button);
    emit mousePressed(button, shift, x, y);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    short button = 0;
    // A move reports the held buttons as a sum of bits: left and middle together give 5.
    if (event->buttons() & Qt::LeftButton) button |= 1;
    if (event->buttons() & Qt::RightButton) button |= 2;
    if (event->buttons() & Qt::MiddleButton) button |= 4;
    short shift = shiftState(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    logic_.move(overMaskPixel(x, y));
    emit mouseMoved(button, shift, x, y);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    short button = buttonNumber(event->button());
    short shift = shiftState(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    logic_.release();
    emit mouseReleased(button, shift, x, y);
    const bool wasLeftPress = leftPressedHere_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton) leftPressedHere_ = false;
    // Qt reports a double click as press, release, double click, release. The flag swallows that
    // last release, so the pair gives one clicked and one doubleClicked, not two clicks.
    if (releaseAfterDoubleClick_) {
        releaseAfterDoubleClick_ = false;
        return;
    }
    if (wasLeftPress && insideWindow(event->position())) clickIfCounts();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no press: no mousePressed and no held button, so the
    // poll keeps the hover look while it is held.
    if (event->button() == Qt::LeftButton) leftPressedHere_ = true;
    releaseAfterDoubleClick_ = true;
    emit doubleClicked();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    short keyCode = keyCodeOf(event->key());
    short shift = shiftState(event->modifiers());
    emit keyPressed(keyCode, shift);
    const std::string typed = fromQt(event->text());
    if (typed.size() == 1) {
        // The cast through unsigned char keeps letters above 127 positive: é is byte E9 and goes
        // out as 233, not -23.
        short character = short(static_cast<unsigned char>(typed[0]));
        emit characterTyped(character);
    }
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    short keyCode = keyCodeOf(event->key());
    short shift = shiftState(event->modifiers());
    emit keyReleased(keyCode, shift);
}

// --- clicks and sound --------------------------------------------------------------------------

void PictureButton::playClickSound() {
    // Cleared before the early return, so a silent click does not leave the sound of an earlier
    // one on record.
    lastPlayed_.clear();
    if (soundBytes_.empty()) return;
    lastPlayed_ = soundBytes_;
    // The output decodes its own copy, so the buffer may change while the sound still plays.
    sound::playWave(soundBytes_);
}

void PictureButton::clickIfCounts() {
    if (!logic_.clickCounts()) return;
    if (clickSoundMode_ > 0) playClickSound();
    emit clicked();
}

// Skips the clickCounts() test that a mouse click must pass and changes no look; the sound and the
// signal are the same.
void PictureButton::accessKeyPress() {
    if (clickSoundMode_ > 0) playClickSound();
    emit clicked();
}

}  // namespace zv
