/*
 * Collects entries as text in memory and refuses bad ones with std::logic_error before they are
 * appended; the disk is touched only on saving.
 */
#include "scene_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <string>

namespace zv::sceneart {

void SceneText::add(std::string_view key, const QString& value) {
    QByteArray entryKey = QByteArray(key.data(), qsizetype(key.size())) + '=';
    // The newline in the search ties it to a line's start: a new Width= is not taken for a repeat
    // of MinWidth=.
    if (text_.startsWith(entryKey) || text_.contains("\n" + entryKey))
        throw std::logic_error("scene key written twice: " + std::string(key));
    // A ';' or line break inside a value would end its entry early.
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == u';')
            throw std::logic_error("scene value out of plain text: " + value.toStdString());
    text_ += entryKey + value.toLatin1() + ";\r\n";
}

void SceneText::add(std::string_view key, int value) { add(key, QString::number(value)); }

void SceneText::save(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text_) != text_.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace zv::sceneart
