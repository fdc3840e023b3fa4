// The help pages and the README speak of the windows in the windows' own words: every caption
// they set in bold (the help pages) or every menu path they give as "Menu ▸ Item" (the README)
// must be a caption of the main window, its menus or the windows it opens, so that a renamed
// menu item or tab cannot leave the documentation pointing at something that is not there.

#include <gtest/gtest.h>

#include <iterator>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "main_window.hpp"
#include "preferences.hpp"
#include "preferences_window.hpp"
#include "property_library.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"
#include "startup_choices.hpp"
#include "startup_window.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A caption as the documentation writes it: no accelerator, no trailing dots, single spaces.
QString Plain(QString text) {
    text.remove('&');
    text = text.trimmed();
    while (text.endsWith('.')) text.chop(1);
    return text.simplified();
}

// Every text a window shows as a caption: labels, buttons, group titles, combo-box entries,
// tab captions, menu titles and items, and its title.
void CollectCaptions(const QWidget& window, std::set<QString>& captions) {
    captions.insert(Plain(window.windowTitle()));
    for (const auto* label : window.findChildren<QLabel*>()) captions.insert(Plain(label->text()));
    for (const auto* button : window.findChildren<QAbstractButton*>())
        captions.insert(Plain(button->text()));
    for (const auto* group : window.findChildren<QGroupBox*>()) captions.insert(Plain(group->title()));
    for (const auto* box : window.findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i) captions.insert(Plain(box->itemText(i)));
    for (const auto* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) captions.insert(Plain(tabs->tabText(i)));
    for (const auto* menu : window.findChildren<QMenu*>()) captions.insert(Plain(menu->title()));
    for (const auto* action : window.findChildren<QAction*>()) captions.insert(Plain(action->text()));
}

// A documented caption is found when a window shows it, or shows it followed by a unit or more
// words ("Evaporating Temp" for "Evaporating Temp °C").
bool Shown(const std::set<QString>& captions, const QString& documented) {
    const QString wanted = Plain(documented);
    for (const QString& caption : captions)
        if (caption == wanted || caption.startsWith(wanted + ' ')) return true;
    return false;
}

// Words set in bold that are not captions: keys of the keyboard.
const std::set<QString> kNotCaptions = {"F1"};

class HelpCaptionsTest : public testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Settings settings;
        settings.refrigerant = "R134a";
        WriteSettings(settings);
        auto window = OpenWindow();
        ASSERT_TRUE(window->databaseUsable());
        // each mode shows its own inputs
        for (int m = 0; m <= 8; ++m) {
            window->setActivityMode(static_cast<ActivityMode>(m));
            CollectCaptions(*window, captions);
        }

        // the windows the documentation describes besides the main window
        const StartupOffer offer{{"ENGLISH"}, {"english"}, 0, 0};
        TfrmStartup startup(InstallationFolder(), offer);
        CollectCaptions(startup, captions);
        TfrmPreferences preferences(
            PreferencesModel(Settings(), {}, {"english.lng"}, {"english"}, CurrencyFormat{"$", 0, 1, 2}),
            0, [](QDialog&) { return 0; });
        CollectCaptions(preferences, captions);
    }

    std::set<QString> captions;
};

// Every help set has each English page, with the same anchors that F1 opens.
TEST(HelpSets, GermanHasEveryEnglishPageWithItsAnchors) {
    const fs::path help = fs::path(KELVRA_SOURCE_DIR) / "help";
    const auto anchors = [](const fs::path& page) {
        std::ifstream in(page);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::set<std::string> ids;
        for (std::size_t at = text.find("id=\""); at != std::string::npos; at = text.find("id=\"", at + 4))
            ids.insert(text.substr(at + 4, text.find('"', at + 4) - at - 4));
        return ids;
    };
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(help / "english")) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        const fs::path german = help / "german" / entry.path().filename();
        ASSERT_TRUE(fs::exists(german)) << german;
        EXPECT_EQ(anchors(german), anchors(entry.path())) << entry.path().filename();
    }
    EXPECT_GT(pages, 0);
}

TEST_F(HelpCaptionsTest, EveryBoldCaptionOfTheHelpPagesIsInTheWindows) {
    const fs::path pages = fs::path(KELVRA_SOURCE_DIR) / "help" / "english";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(pages)) {
        if (entry.path().extension() != ".html") continue;
        const QString page = QString::fromStdString(ReadText(entry.path()));
        const QRegularExpression bold("<b>(.*?)</b>", QRegularExpression::DotMatchesEverythingOption);
        for (auto it = bold.globalMatch(page); it.hasNext();) {
            QString text = it.next().captured(1);
            text.replace("&gt;", ">").replace("&lt;", "<").replace("&amp;", "&").replace("&nbsp;", " ");
            // a menu path names the menu and the item
            for (const QString& part : text.split('>')) {
                const QString caption = part.simplified();
                if (caption.isEmpty() || kNotCaptions.count(caption)) continue;
                ++checked;
                EXPECT_TRUE(Shown(captions, caption))
                    << entry.path().filename().string() << ": \"" << caption.toStdString()
                    << "\" is no caption of the windows";
            }
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(HelpCaptionsTest, EveryMenuPathOfTheReadmeIsInTheWindows) {
    const QString readme =
        QString::fromStdString(ReadText(fs::path(KELVRA_SOURCE_DIR) / "README.md"));
    // menu paths are set in bold: **View ▸ Refrigerant Properties**
    const QRegularExpression path(QString::fromUtf8("\\*\\*([^*]*\u25B8[^*]*)\\*\\*"));
    int checked = 0;
    for (auto it = path.globalMatch(readme); it.hasNext();) {
        for (const QString& part : it.next().captured(1).split(QChar(0x25B8))) {
            ++checked;
            EXPECT_TRUE(Shown(captions, part.simplified()))
                << "README: \"" << part.simplified().toStdString() << "\" is no caption of the windows";
        }
    }
    EXPECT_GE(checked, 6);
}

}  // namespace
}  // namespace kelvra
