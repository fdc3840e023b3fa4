// The set-up that the tests of the main window share: the application object of the offscreen
// platform, a small product database in a scratch data folder, a scratch user folder, the
// settings file a test starts from, and the main window opened on them.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "main_window.hpp"
#include "data_store.hpp"
#include "property_library.hpp"
#include "selection_driver.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"

namespace kelvra::testing {

// The application of a window test program, made on first use. Never destroyed: at exit Qt's
// own objects may already be gone.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "kelvra_window_test";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Lets the events of the offscreen windows run: a few rounds, enough for a change to show.
inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// What a command (kelvra-cli beside the tests) prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// The main window on the shipped product database beside the programs, with `user` as its user
// folder holding `settings` (when given) as its settings file.
inline std::unique_ptr<TfrmActivity> ShippedMainWindow(const std::filesystem::path& user,
                                                       const Settings* settings = nullptr) {
    TestApplication();
    WorkspaceFolders folders = DefaultWorkspaceFolders();
    folders.user = user;
    if (settings != nullptr) {
        EXPECT_TRUE(SaveSettingsFile(folders.user / std::string(kSettingsFileName), *settings));
    }
    auto window = std::make_unique<TfrmActivity>(folders);
    window->setErrorNotice([](const QString&) {});
    EXPECT_TRUE(window->databaseUsable()) << window->databaseProblem().toStdString();
    window->show();
    return window;
}

// Turns the main window to air/water heat pumps of `refrigerant` with the shipped heat-pump
// family ticked.
inline void ShowShippedHeatPumps(TfrmActivity& window, const std::string& refrigerant) {
    window.setActivityMode(ActivityMode::AirWaterHeatPumps);
    SelectionDriver& driver = *window.driver();
    if (Trefrigerant* r = driver.store().FindRefrigerantByName(refrigerant)) window.selectRefrigerant(r);
    if (const TFamily* f = driver.store().FindFamily(73, 'P')) driver.tickFamily(const_cast<TFamily&>(*f), true);
    Settle();
}

// Picks the listed model called `name` as a user clicks its row; null when none is listed.
inline TCModel* PickListedModel(TfrmActivity& window, const std::string& name) {
    SelectionDriver& driver = *window.driver();
    for (TCModel* m : driver.candidates())
        if (m->name == name) {
            driver.pickModel(m);
            Settle();
            return m;
        }
    return nullptr;
}

// Opens a tool window of kind W through its menu item, as a user does: the window is handed to
// `use` while it is open, message boxes shown meanwhile are answered OK and their texts kept in
// `notices`. False when the item is missing or disabled or no W opened.
template <class W>
bool OpenToolWindow(TfrmActivity& window, const char* item, std::vector<std::string>& notices,
                    const std::function<void(W&)>& use) {
    bool shown = false;
    window.setDialogRunner([&](QDialog& dialog) {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            notices.push_back(box->text().toStdString());
            return static_cast<int>(QMessageBox::Ok);
        }
        auto* tool = dynamic_cast<W*>(&dialog);
        if (tool == nullptr) return static_cast<int>(QDialog::Rejected);
        shown = true;
        use(*tool);
        return static_cast<int>(QDialog::Accepted);
    });
    auto* action = window.findChild<QAction*>(item);
    if (action == nullptr || !action->isEnabled()) return false;
    action->trigger();
    return shown;
}

// Settings of R134a compressors of family 1 at -10/40 degC, 10 K superheat, no subcooling and
// 10 kW required, chosen by capacity.
inline Settings StandardWindowSettings() {
    Settings settings;
    settings.refrigerant = "R134a";
    settings.compressorFamilies.Clear();
    settings.compressorFamilies.Add(1);
    settings.autoSelect = true;
    OperatingConditions& c = settings.conditions;
    c.evapTemp = -10;
    c.condTemp = 40;
    c.superheat = 10;
    c.useSGR = false;
    c.subcooling = 0;
    c.liquidTempGiven = false;
    c.capacity = 10;
    return settings;
}

// A main window's folders: the build's installation folder, a data folder holding `database`
// (by default the selection tests' small database) and an empty user folder.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        WriteProductDatabase(data.path(), Database());
        folders.installation = InstallationFolder();
        folders.data = data.path();
        folders.user = user.path();
    }

    // The product database the window opens on.
    virtual ProductDatabase Database() const { return SelectionFixtureDatabase(); }

    std::filesystem::path SettingsPath() const {
        return user.path() / std::string(kSettingsFileName);
    }
    // The settings file the next window starts from (without one it is a first run).
    void WriteSettings(const Settings& settings) const {
        ASSERT_TRUE(SaveSettingsFile(SettingsPath(), settings));
    }

    // Opens and shows the main window; the texts of errors it reports are kept in `errors`.
    std::unique_ptr<TfrmActivity> OpenWindow() {
        auto window = std::make_unique<TfrmActivity>(folders);
        window->setErrorNotice([this](const QString& text) { errors << text; });
        window->show();
        EXPECT_TRUE(window->databaseUsable()) << window->databaseProblem().toStdString();
        return window;
    }

    template <typename W>
    static W* Child(const QWidget& window, const char* name) {
        W* widget = window.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Types `text` into a numeric edit as a user would, over what it shows.
    static void Type(QDoubleSpinBox* edit, const QString& text) {
        auto* line = edit->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
    }

    ScratchFolder data;
    ScratchFolder user;
    WorkspaceFolders folders;
    QStringList errors;
};

}  // namespace kelvra::testing
