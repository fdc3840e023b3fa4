/*
 * Re-texts a window tree after a language change: the old language's texts, read into a snapshot
 * beforehand, are paired with the installed language's texts for the same keys, and each tooltip,
 * window title, label, button, group title, tab and combo item that matches is replaced. A widget
 * whose object name is a key is matched by that key first.
 */
#include "retranslate.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <unordered_map>

#include "language_table.hpp"
#include "qt_text.hpp"

namespace kelvra {

LanguageSnapshot ReadLanguageSnapshot(const std::string& path) {
    LanguageSnapshot texts;
    LanguageTable table;
    // A file that cannot be loaded gives an empty snapshot, with which RetranslateWidgets changes
    // nothing and returns 0.
    if (!table.Load(path)) return texts;
    for (const TLangObj& entry : table.Entries()) texts[entry.key] = entry.text;
    return texts;
}

int RetranslateWidgets(QWidget& root, const LanguageSnapshot& before) {
    // old text -> new text, where the old text names one new text
    std::unordered_map<std::string, std::string> map;
    std::unordered_map<std::string, bool> ambiguous;
    for (const auto& [key, old] : before) {
        if (old.empty()) continue;
        const std::string now = Text(key, old);
        if (now == old) continue;
        const auto [it, added] = map.emplace(old, now);
        // An old text that maps to two different new texts is marked and removed after the loop;
        // two keys with the same old and the same new text stay usable.
        if (!added && it->second != now) ambiguous[old] = true;
    }
    for (const auto& [text, yes] : ambiguous) map.erase(text);
    int changed = 0;
    // a widget named after its key answers first (texts two keys share are found so); any other
    // text by the one key it names
    const auto translate = [&](const QString& text, const auto& set, const QString& name = QString()) {
        if (text.isEmpty()) return;
        if (!name.isEmpty()) {
            const auto own = before.find(name.toStdString());
            // The name counts only while the widget still shows that key's old text, so text set
            // under another wording is left to the map.
            if (own != before.end() && own->second == text.toStdString()) {
                set(Q(Text(own->first, own->second)));
                ++changed;
                return;
            }
        }
        const auto it = map.find(text.toStdString());
        if (it == map.end()) return;
        set(Q(it->second));
        ++changed;
    };
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        translate(w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
        // Tooltips, window titles, tab texts and combo items pass no name, so they are matched
        // through the map alone.
        if (w->isWindow()) translate(w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
        const QString name = w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w))
            translate(label->text(), [label](const QString& t) { label->setText(t); }, name);
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            translate(button->text(), [button](const QString& t) { button->setText(t); }, name);
        if (auto* group = qobject_cast<QGroupBox*>(w))
            translate(group->title(), [group](const QString& t) { group->setTitle(t); }, name);
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                translate(tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                translate(box->itemText(i), [box, i](const QString& t) { box->setItemText(i, t); });
    }
    return changed;
}

}  // namespace kelvra
