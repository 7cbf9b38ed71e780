// The properties a window gives one of its controls when it builds it, by name ("Caption", "Min",
// "SliderImage"). Names match without regard to case, so "min" and "Min" are the same property.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qttext.h"

namespace zv {

class PropertyBag {
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> entries) {
        for (const auto& [name, value] : entries) set(name, value);
    }

    // Replaces a value of the same name or appends a new one; the order of first writing stays.
    void set(const QString& name, const QVariant& value) {
        for (auto& entry : entries_)
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
                entry.second = value;
                return;
            }
        entries_.emplace_back(name, value);
    }
    std::optional<QVariant> get(const QString& name) const {
        for (const auto& entry : entries_)
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return entry.second;
        return std::nullopt;
    }
    // The stored value, or fallback when the name is not stored.
    template <class T>
    T read(const QString& name, const T& fallback) const {
        const std::optional<QVariant> v = get(name);
        return v ? v->value<T>() : fallback;
    }
    // A program text (Windows-1252 bytes): stored as std::string, or as a QString converted here.
    std::string readText(const QString& name, const std::string& fallback) const {
        const std::optional<QVariant> v = get(name);
        if (!v) return fallback;
        if (v->metaType() == QMetaType::fromType<std::string>()) return v->value<std::string>();
        return fromQt(v->toString());
    }
    bool contains(const QString& name) const { return get(name).has_value(); }
    const std::vector<std::pair<QString, QVariant>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, QVariant>> entries_;
};

}  // namespace zv
