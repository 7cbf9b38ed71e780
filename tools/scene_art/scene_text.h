// A scene file as the scene writers lay it out: one "key=value;" entry per line, CR LF, in the
// 8-bit Windows text the readers expect (the generator writes plain ASCII, a subset of it).
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace zv::sceneart {

class SceneText {
public:
    // key is written as given, with "=" after it; an entry of the same key twice is refused, since
    // only the first would ever be read.
    void add(std::string_view key, const QString& value);
    void add(std::string_view key, int value);

    const QByteArray& bytes() const { return text_; }
    void save(const QString& path) const;

private:
    QByteArray text_;
};

}  // namespace zv::sceneart
