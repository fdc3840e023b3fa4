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
        if (!added && it->second != now) ambiguous[old] = true;
    }
    for (const auto& [text, yes] : ambiguous) map.erase(text);
    int changed = 0;
    const auto translate = [&](const QString& text, const auto& set) {
        if (text.isEmpty()) return;
        const auto it = map.find(text.toStdString());
        if (it == map.end()) return;
        set(Q(it->second));
        ++changed;
    };
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        translate(w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
        if (w->isWindow()) translate(w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
        if (auto* label = qobject_cast<QLabel*>(w)) translate(label->text(), [label](const QString& t) { label->setText(t); });
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            translate(button->text(), [button](const QString& t) { button->setText(t); });
        if (auto* group = qobject_cast<QGroupBox*>(w)) translate(group->title(), [group](const QString& t) { group->setTitle(t); });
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
