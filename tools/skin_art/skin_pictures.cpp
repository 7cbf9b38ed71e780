/*
 * Paints a skin's bitmaps in memory from one set of colours and the shared rectangles, and returns
 * each as an opaque image. The window pictures are built from the back forwards: the body first,
 * then wells, button faces and captions over it, so a later shape covers an earlier one. The
 * helpers draw through the caller's painter and leave its pen, brush, font and smoothing changed,
 * so the order of calls matters. Smoothed shapes have to stay inside the body, because a soft edge
 * over the magenta would leave blended pixels that no longer match it exactly.
 */
#include "skin_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "skin_layout.h"

namespace zv::skinart {

namespace {

const QColor kMagenta(0xFF, 0x00, 0xFF);
// The panel sliders paint their own back in this colour; the panel gives them plates of it.
const QColor kSliderBack(0xC4, 0xD1, 0xE3);

// The fill also gives every pixel a defined value, since a new QImage of a given size starts
// uninitialised.
QImage blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kMagenta);
    return image;
}

// Shapes are filled without antialiasing: every pixel is either the window's or exact magenta.
void fillBody(QPainter& p, const QPainterPath& shape, const SkinColours& c, int height) {
    // Needs a painter with no brush set, as a fresh one has: drawPath also fills with the current
    // brush, which would cover the gradient. The callers therefore paint the body before any well
    // or button.
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, c.bodyTop);
    g.setColorAt(1, c.bodyBottom);
    p.fillPath(shape, g);
    // The pen is centred on the path, so 1.5 pixels of the outline fall outside the shape; the
    // callers inset their bodies to leave room for it.
    p.setPen(QPen(c.edge, 3));
    p.drawPath(shape);
    p.setPen(QPen(c.bodyTop.lighter(140), 1));
    // The light line runs 2 pixels below the top outline, but the intersection cuts it back to the
    // shape's own border at the bottom, so it never leaves the body.
    p.drawPath(shape.translated(0, 2).intersected(shape));
}

QPainterPath rounded(QRectF r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A sunken well where a control lies.
void well(QPainter& p, QRect r, const SkinColours& c, const QColor& fill) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.edge, 2));
    p.setBrush(fill);
    // The rim lies outside the control's box: grown by 3 with a pen of 2, it covers 2 to 4 pixels
    // beyond each side and stays visible when the control fills its box.
    p.drawRoundedRect(QRectF(r).adjusted(-3, -3, 3, 3), 5, 5);
}

// A raised button face with a glyph drawn by `glyph` inside it.
template <class Glyph>
void button(QPainter& p, QRect r, const SkinColours& c, Glyph glyph) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.accent.lighter(135));
    g.setColorAt(1, c.accent.darker(120));
    p.setPen(QPen(c.edge, 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(QPen(c.text, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The glyph's box is the middle 40% of the width and 44% of the height: 8.8 x 9.68 for a 22 x
    // 22 button. The pen and empty brush set just above are what the glyph draws with.
    glyph(QRectF(r).adjusted(r.width() * 0.3, r.height() * 0.28, -r.width() * 0.3, -r.height() * 0.28));
}

void label(QPainter& p, QRect r, const QString& text, const SkinColours& c, int pixelSize, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text the same whatever the resolution of the device; a point size
    // would follow it.
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c.text);
    p.drawText(r, flags, text);
}

void closeGlyph(QPainter& p, QRectF g) {
    p.drawLine(g.topLeft(), g.bottomRight());
    p.drawLine(g.topRight(), g.bottomLeft());
}
void minimiseGlyph(QPainter& p, QRectF g) { p.drawLine(g.bottomLeft(), g.bottomRight()); }
// The strokes take their length from the box's height, not its width: in the 100 x 30 menu button
// the box is 13.2 high, so they are 15.84 long.
void menuGlyph(QPainter& p, QRectF g) {
    for (double y : {g.top(), g.center().y(), g.bottom()}) p.drawLine(QPointF(g.left(), y), QPointF(g.left() + g.height() * 1.2, y));
}
void rGlyph(QPainter& p, QRectF g) {
    QPainterPath r;
    r.moveTo(g.bottomLeft());
    r.lineTo(g.topLeft());
    r.lineTo(g.right() - g.width() * 0.3, g.top());
    // The arc starts at the top of its ellipse, where the line before it ends, and sweeps
    // clockwise down the right side to the box's middle height, closing the letter's bowl.
    r.arcTo(QRectF(g.right() - g.width() * 0.6, g.top(), g.width() * 0.6, g.height() * 0.5), 90, -180);
    r.lineTo(g.left(), g.center().y());
    r.moveTo(g.center().x(), g.center().y());
    r.lineTo(g.bottomRight());
    p.drawPath(r);
}
void thinkingGlyph(QPainter& p, QRectF g) {
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom() - g.height() * 0.35));
    // The pen's round cap makes this single point a dot. On a 22 pixel button it sits 3.4 below
    // the stroke's end, leaving about 1.2 clear between the two caps.
    p.drawPoint(QPointF(g.center().x(), g.bottom()));
}
void pauseGlyph(QPainter& p, QRectF g) {
    p.drawLine(QPointF(g.left() + g.width() * 0.25, g.top()), QPointF(g.left() + g.width() * 0.25, g.bottom()));
    p.drawLine(QPointF(g.right() - g.width() * 0.25, g.top()), QPointF(g.right() - g.width() * 0.25, g.bottom()));
}

// Draws the same face as an ordinary button with the glow as its accent and the edge colour for
// the glyph. The picture has no magenta: the dark fill shows at the face's rounded corners.
template <class Glyph>
QImage activeButton(const SkinColours& c, Glyph glyph) {
    QImage image(kActiveButton, QImage::Format_RGB32);
    image.fill(c.accent.darker(150));
    QPainter p(&image);
    SkinColours lit = c;
    lit.accent = c.glow;
    lit.text = c.edge;
    button(p, QRect(QPoint(0, 0), kActiveButton), lit, [&](QRectF g) { glyph(p, g); });
    return image;
}

}  // namespace

QImage mainWindowPicture(const SkinColours& c) {
    QImage image = blank(kMainFrame);
    QPainter p(&image);
    QPainterPath body = rounded(QRectF(6, 6, 788, 618), 44);
    // A crest above the scene's middle carries the program's name.
    body = body.united(rounded(QRectF(300, 0, 200, 40), 14));
    // Body and crest go in as one united path, so the outline runs round both without a line where
    // they meet.
    fillBody(p, body, c, kMainFrame.height());
    well(p, kMainScene, c, QColor(0x10, 0x10, 0x18));
    button(p, kMainMenu, c, [&](QRectF g) {
        // The glyph moves left to make room for the caption: its strokes span about 16 to 32 from
        // the button's left, and the text starts at 36. It has to come before the label, which
        // replaces the thick pen.
        menuGlyph(p, QRectF(g.left() - 14, g.top(), g.width(), g.height()));
        label(p, kMainMenu.adjusted(36, 0, 0, 0), QStringLiteral("Menu"), c, 15);
    });
    button(p, kMainMinimise, c, [&](QRectF g) { minimiseGlyph(p, g); });
    button(p, kMainClose, c, [&](QRectF g) { closeGlyph(p, g); });
    label(p, QRect(300, 6, 200, 32), QStringLiteral("Zuva 4"), c, 20, Qt::AlignCenter);
    // A row of studs along the bottom rim, left and right of where the console stands (its place
    // is in the window's pixels at 700 wide: x 207 to 492, 237 to 562 of the frame).
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    // Gives studs at 80 to 200 and 600 to 720, four a side and mirrored about the frame's middle
    // at 400.
    for (int x = 80; x <= 720; x += 40)
        if (x < 220 || x > 580) p.drawEllipse(QPointF(x, 597), 4, 4);
    return image;
}

QImage consolePicture(const SkinColours& c) {
    // The console has no outline of its own: its picture fills its box.
    QImage image(kConsole.size(), QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, kConsole.height());
    g.setColorAt(0, c.bodyTop);
    g.setColorAt(1, c.bodyBottom);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(c.edge, 3));
    // Half the pen's width inwards, so the whole 3 pixel border lies inside the picture.
    p.drawRect(QRectF(image.rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    well(p, kConsoleReplies, c, Qt::white);
    // The two wells overlap between y 59 and 61, so this later one covers the lower rim of the
    // replies' well; neither rim enters the other's box.
    well(p, kConsoleInput, c, Qt::white);
    button(p, kConsoleR, c, [&](QRectF gl) { rGlyph(p, gl); });
    button(p, kConsoleThinking, c, [&](QRectF gl) { thinkingGlyph(p, gl); });
    button(p, kConsolePause, c, [&](QRectF gl) { pauseGlyph(p, gl); });
    return image;
}

QImage chatWindowPicture(const SkinColours& c) {
    QImage image = blank(kChatWindow);
    QPainter p(&image);
    fillBody(p, rounded(QRectF(2, 2, kChatWindow.width() - 4, kChatWindow.height() - 4), 22), c, kChatWindow.height());
    label(p, QRect(18, 6, 300, 26), QStringLiteral("Chat"), c, 16);
    button(p, kChatMinimise, c, [&](QRectF g) { minimiseGlyph(p, g); });
    button(p, kChatClose, c, [&](QRectF g) { closeGlyph(p, g); });
    well(p, kChatReplies, c, Qt::white);
    well(p, kChatInput, c, Qt::white);
    button(p, kChatR, c, [&](QRectF g) { rGlyph(p, g); });
    button(p, kChatThinking, c, [&](QRectF g) { thinkingGlyph(p, g); });
    button(p, kChatPause, c, [&](QRectF g) { pauseGlyph(p, g); });
    return image;
}

QImage panelPicture(const SkinColours& c) {
    QImage image = blank(kPanel);
    QPainter p(&image);
    fillBody(p, rounded(QRectF(2, 2, kPanel.width() - 4, kPanel.height() - 4), 18), c, kPanel.height());
    label(p, QRect(14, 8, 120, 24), QStringLiteral("Scenes"), c, 16);
    button(p, kPanelMinimise, c, [&](QRectF g) { minimiseGlyph(p, g); });
    button(p, kPanelClose, c, [&](QRectF g) { closeGlyph(p, g); });
    well(p, kPanelList, c, Qt::white);
    label(p, QRect(12, 196, 170, 16), QStringLiteral("Skin"), c, 12);
    well(p, kPanelSkinChoice, c, Qt::white);
    auto sliderPlate = [&](QRect slider, const QString& caption) {
        label(p, QRect(12, slider.top() - 18, 170, 16), caption, c, 12);
        well(p, slider, c, kSliderBack);
    };
    sliderPlate(kPanelHueSlider, QStringLiteral("Hue"));
    sliderPlate(kPanelVolumeSlider, QStringLiteral("Volume"));
    sliderPlate(kPanelSizeSlider, QStringLiteral("Window size"));
    auto check = [&](QRect box, const QString& caption) {
        well(p, box, c, Qt::white);
        // QRect::right() is the last pixel inside, so a box at 16 and 13 wide gives 28 and the
        // caption starts at 38. The 20 high text box, 3 above the tick box, centres the words on
        // it.
        label(p, QRect(box.right() + 10, box.top() - 3, 150, 20), caption, c, 12);
    };
    check(kPanelSoundsCheck, QStringLiteral("Scene sounds"));
    check(kPanelAltCheck, QStringLiteral("Alternate picture"));
    check(kPanelTrigCheck, QStringLiteral("Trigger words"));
    // The caption needs the whole button, so the narrow glyph box is ignored.
    button(p, kPanelProperties, c, [&](QRectF) {
        label(p, kPanelProperties, QStringLiteral("Scene Properties"), c, 13, Qt::AlignCenter);
    });
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.accent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(99, 478), 18, 18);
    p.drawEllipse(QPointF(99, 478), 8, 8);
    return image;
}

QImage thinkingActivePicture(const SkinColours& c) { return activeButton(c, thinkingGlyph); }
QImage pauseActivePicture(const SkinColours& c) { return activeButton(c, pauseGlyph); }

QImage sliderRailPicture(const SkinColours& c) {
    QImage image(kSliderRail, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, kSliderRail.height());
    g.setColorAt(0, c.edge);
    g.setColorAt(1, c.accent);
    p.fillRect(image.rect(), g);
    return image;
}

QImage sliderThumbPicture(const SkinColours& c) {
    QImage image(kSliderThumb, QImage::Format_RGB32);
    // The picture has no transparency, so the corners outside the rounded thumb take the slider's
    // own back colour and blend into it.
    image.fill(kSliderBack);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, kSliderThumb.width(), 0);
    g.setColorAt(0, c.glow.lighter(120));
    g.setColorAt(1, c.accent.darker(110));
    p.setPen(QPen(c.edge, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, kSliderThumb.width() - 1, kSliderThumb.height() - 1), 3, 3);
    return image;
}

}  // namespace zv::skinart
