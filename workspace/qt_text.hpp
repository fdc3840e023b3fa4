#pragma once

// Texts between the engine's std::string and the windows' QString, and the language look-up of
// a window's captions, shared by every window of the workspace.

#include <QString>
#include <string>
#include <string_view>

#include "language_texts.hpp"

namespace kelvra {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

inline std::string ToStd(const QString& text) { return text.toStdString(); }

// The text of `key` in the installed language, `english` without one.
inline QString T(std::string_view key, std::string_view english) { return Q(Text(key, english)); }

// The same without the accelerator marks of a menu caption ("&File" -> "File").
inline QString Caption(std::string_view key, std::string_view english) {
    QString text = T(key, english);
    text.remove('&');
    return text;
}

}  // namespace kelvra
