// The windows in German: with german.lng chosen, no caption, hint or menu text of the main window
// is left in English -- a text that english.lng holds for a key whose German text differs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <map>
#include <set>

#include "window_fixture.hpp"
#include "property_library.hpp"
#include "language_table.hpp"
#include "dialog_buttons.hpp"

namespace kelvra {
namespace {

// Checks that, with german.lng chosen, no window shows a text that english.lng holds for a key
// whose German text differs. LanguageFile reads a .lng file into a key-to-text map,
// UntranslatedWhenShown turns the two files into the set of such English texts, and Plain reduces
// a shown text to the same form. Walk and EnglishCaptions check every label, button, group, tab,
// combo item, tooltip and menu entry against that set. The English run must find many hits, which
// proves the walk reaches what is shown, before the German run is expected to find none. Questions
// asked through AskQuestion must also show translated buttons.
std::map<std::string, std::string> LanguageFile(const std::string& name) {
    std::map<std::string, std::string> texts;
    // A missing file opens as a failed stream, so getline never succeeds and the map stays empty.
    std::ifstream in(std::filesystem::path(KELVRA_SOURCE_DIR) / "lang" / name);
    std::string line;
    while (std::getline(in, line)) {
        // Strips a carriage return so files with CRLF line endings give the same keys and texts.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '[') continue;
        const auto eq = line.find('=');
        // The split is at the first '=', so "a=b=c" stores "b=c" under "a"; a key that appears
        // twice keeps its last text, and lines without '=' are ignored.
        if (eq != std::string::npos) texts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return texts;
}

// English texts that German writes otherwise, accelerators and a trailing colon aside.
std::set<std::string> UntranslatedWhenShown() {
    const auto english = LanguageFile("english.lng");
    const auto german = LanguageFile("german.lng");
    std::set<std::string> texts;
    for (const auto& [key, text] : english) {
        const auto g = german.find(key);
        // Keys that German lacks or writes the same are skipped, since shared texts would
        // otherwise count as untranslated.
        if (g == german.end() || g->second == text) continue;
        std::string plain;
        for (char c : text)
            if (c != '&') plain.push_back(c);
        // With '&' removed, texts of two characters or fewer are dropped, e.g. "&OK" becomes "OK"
        // and is left out, because such short words would match too widely.
        if (plain.size() > 2) texts.insert(plain);
    }
    return texts;
}

std::string Plain(const QString& text) {
    std::string plain;
    for (char c : text.toStdString())
        if (c != '&') plain.push_back(c);
    while (!plain.empty() && (plain.back() == ':' || plain.back() == ' ')) plain.pop_back();
    return plain;
}

// Adds to `found` every English text `root` and its widgets show.
void Walk(QWidget& root, const std::set<std::string>& english, std::set<std::string>& found) {
    const auto check = [&](const QString& text, const QString& where) {
        const std::string plain = Plain(text);
        // Each hit carries the root's name and the place it was found, so the same text shown in
        // two places is listed twice.
        if (english.count(plain)) found.insert(plain + "  (" + root.objectName().toStdString() + "/" + where.toStdString() + ")");
    };
    check(root.windowTitle(), "title");
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Widgets without an object name are reported by their class name.
        const QString where = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w)) check(label->text(), where);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) check(button->text(), where);
        if (auto* group = qobject_cast<QGroupBox*>(w)) check(group->title(), where);
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) check(tabs->tabText(i), where + " tab");
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i) check(box->itemText(i), where + " item");
        // Every widget's tooltip is checked, whatever its type.
        check(w->toolTip(), where + " hint");
    }
}

// The English texts the main window shows in the language of `file`.
std::set<std::string> EnglishCaptions(const std::string& file) {
    // A fresh temporary folder serves as the user folder, so settings written by this run stay out
    // of other tests.
    QTemporaryDir user;
    Settings settings = testing::StandardWindowSettings();
    settings.language = file;
    auto window = testing::ShippedMainWindow(user.path().toStdString(), &settings);
    testing::Settle();
    const std::set<std::string> english = UntranslatedWhenShown();
    std::set<std::string> found;
    // This check tags menu hits with the action name alone, because menus have no root widget
    // here.
    const auto check = [&](const QString& text, const QString& where) {
        const std::string plain = Plain(text);
        if (english.count(plain)) found.insert(plain + "  (" + where.toStdString() + ")");
    };
    Walk(*window, english, found);
    // Held in a std::function so the lambda can call itself for submenus.
    std::function<void(QMenu*)> menus = [&](QMenu* menu) {
        check(menu->title(), menu->objectName());
        for (QAction* a : menu->actions()) {
            // Submenus are followed down; separators have no text to check.
            if (a->menu() != nullptr) menus(a->menu());
            else if (!a->isSeparator()) check(a->text(), a->objectName());
        }
    };
    for (QAction* a : window->menuBar()->actions())
        if (a->menu() != nullptr) menus(a->menu());
    // Closing can ask a question; answering No keeps the close from waiting on a modal box.
    window->setQuestion([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; });
    window->close();
    return found;
}

TEST(GermanWindows, TheMainWindowShowsNoEnglishCaption) {
    // the walk finds English where it is shown
    EXPECT_GT(EnglishCaptions("english.lng").size(), 40u);
    const std::set<std::string> found = EnglishCaptions("german.lng");
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "English under german.lng:" << list;
}

TEST(GermanWindows, TheToolWindowsShowNoEnglishCaption) {
    QTemporaryDir user;
    Settings settings = testing::StandardWindowSettings();
    settings.language = "german.lng";
    settings.refrigerant = "R404A";
    settings.compressorFamilies.Clear();
    // One compressor family and R404A give a selection for the tool windows to work on.
    settings.compressorFamilies.Add(2);  // refrigeration scrolls
    auto window = testing::ShippedMainWindow(user.path().toStdString(), &settings);
    testing::Settle();
    const std::set<std::string> english = UntranslatedWhenShown();
    std::set<std::string> found;
    std::set<std::string> opened;
    // Each dialog is shown and settled so that its texts are filled in before the walk. Returning
    // Rejected closes it as if it had been cancelled.
    window->setDialogRunner([&](QDialog& dialog) {
        dialog.show();
        testing::Settle();
        opened.insert(dialog.objectName().toStdString());
        Walk(dialog, english, found);
        return static_cast<int>(QDialog::Rejected);
    });
    for (const char* item : {"mnuPack", "mnuComponents", "mnuRunCost", "mnuCustomer", "mnuPrefTables", "mnuRefProps",
                             "mnuCustomFamilies", "mnuAbout"})
        if (auto* action = window->findChild<QAction*>(item); action != nullptr && action->isEnabled()) action->trigger();
    // At least 6 of the 8 menu items have to open a window for the check to carry weight.
    EXPECT_GE(opened.size(), 6u);
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "English under german.lng:" << list;
    window->setQuestion([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; });
    window->close();
}

TEST(GermanWindows, QuestionsAnswerInTheLanguage) {
    testing::TestApplication();
    ASSERT_TRUE(LoadLanguage(std::filesystem::path(InstallationFolder()) / "german.lng"));
    QString yesCaption;
    // A zero timer fires only once AskQuestion's modal box runs its event loop. It then reads the
    // Yes caption and clicks it, which also ends the box.
    QTimer::singleShot(0, [&yesCaption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        yesCaption = box->button(QMessageBox::Yes)->text();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(AskQuestion(nullptr, "Kelvra", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
              QMessageBox::Yes);
    EXPECT_EQ(yesCaption.toStdString(), "Ja");
    // English is loaded again so that later tests in the same process see English texts.
    ASSERT_TRUE(LoadLanguage(std::filesystem::path(InstallationFolder()) / "english.lng"));
}

}  // namespace
}  // namespace kelvra
