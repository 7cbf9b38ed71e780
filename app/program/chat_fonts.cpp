/*
 * Converts fonts and colours between Qt's types and FontSpec, in both directions, with the
 * application's QPlainTextEdit font and palette as defaults.
 */
#include "program/chat_fonts.h"

#include <QApplication>
#include <QPalette>

#include "platform/qttext.h"

namespace zv {

FontSpec chatFontSpec(const QFont& font, const QColor& textColor) {
    FontSpec f;
    f.name = fromQt(font.family());
    f.size = font.pointSizeF();
    f.bold = font.bold();
    f.italic = font.italic();
    // Red takes the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    f.color = textColor.red() | (textColor.green() << 8) | (textColor.blue() << 16);
    return f;
}

QFont qtFontOf(const FontSpec& spec) {
    QFont font = QApplication::font("QPlainTextEdit");
    font.setFamily(toQt(spec.name));
    // QFont reports a point size of -1 when sized in pixels; the text-box font's size then stays.
    if (spec.size > 0) font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

QColor textColorOf(const FontSpec& spec) { return QColor(spec.color & 0xFF, (spec.color >> 8) & 0xFF, (spec.color >> 16) & 0xFF); }

FontSpec defaultChatFont() {
    return chatFontSpec(QApplication::font("QPlainTextEdit"), QApplication::palette("QPlainTextEdit").color(QPalette::Text));
}

}  // namespace zv
