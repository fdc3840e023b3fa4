#pragma once

// A language chosen while windows are open: every caption, hint, tab and list item they show that
// is the previous language's text of a key becomes the new language's text of that key. Texts
// that two keys share with different new texts are left as they are.

#include <map>
#include <string>

class QWidget;

namespace kelvra {

// Key -> text of the language being left (the language file's texts).
using LanguageSnapshot = std::map<std::string, std::string>;

// The texts of a language file; empty when it cannot be read.
LanguageSnapshot ReadLanguageSnapshot(const std::string& path);

// Replaces, in `root` and every widget under it, each shown text that `before` gives for a key by
// the installed language's text of that key. Returns how many texts changed.
int RetranslateWidgets(QWidget& root, const LanguageSnapshot& before);

}  // namespace kelvra
