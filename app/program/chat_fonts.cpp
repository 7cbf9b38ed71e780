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
    f.color = textColor.red() | (textColor.green() << 8) | (textColor.blue() << 16);
    return f;
}

FontSpec defaultChatFont() {
    return chatFontSpec(QApplication::font("QPlainTextEdit"), QApplication::palette("QPlainTextEdit").color(QPalette::Text));
}

}  // namespace zv
