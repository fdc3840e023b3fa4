// The Running Cost window on the shipped database, opened from the main window as a user does:
// its figures are the seasonal layer's (and kelvra-cli's), the comparison, custom loads through
// the Variable Loads dialog, the details window with its export, and the main window's model
// selected again afterwards.

#include "running_window.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data_store.hpp"
#include "main_window.hpp"
#include "refrigerant.hpp"
#include "running_cost.hpp"
#include "season_window.hpp"
#include "selection_driver.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

class RunningWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A Qt application object must exist before any widget is built.
        testing::TestApplication();
        WorkspaceFolders folders = DefaultWorkspaceFolders();
        ASSERT_TRUE(user.isValid());
        // The user folder points at the temporary folder, so the settings saved below are the ones
        // the window reads.
        folders.user = user.path().toStdString();
        Settings settings;
        settings.refrigerant = "R404A";
        settings.compressorFamilies.Clear();
        settings.electricity = "0.25";
        settings.place = "sacramento, california";
        OperatingConditions& c = settings.conditions;
        c.evapTemp = -10;
        c.condTemp = 45;
        c.superheat = 10;
        c.useSGR = false;
        c.subcooling = 0;
        c.capacity = 5;
        // The settings file is saved before the window is constructed, because the window takes
        // its settings and conditions from it.
        ASSERT_TRUE(SaveSettingsFile(folders.user / std::string(kSettingsFileName), settings));
        window = std::make_unique<TfrmActivity>(folders);
        window->setErrorNotice([](const QString&) {});
        ASSERT_TRUE(window->databaseUsable()) << window->databaseProblem().toStdString();
        window->show();
        SelectionDriver& driver = *window->driver();
        // Every compressor family whose name contains "KSR" is ticked, and Settle lets the pending
        // work finish so that a model is selected.
        for (const auto& family : driver.store().Families())
            if (family->kind == TFamily::kCompressor && family->name.find("KSR") != std::string::npos)
                driver.tickFamily(*family, true);
        testing::Settle();
        ASSERT_NE(driver.selectedModel(), nullptr);
    }

    QTemporaryDir user;
    std::unique_ptr<TfrmActivity> window;
};


TEST_F(RunningWindowTest, TheWindowsFiguresAreTheSeasonsAndTheCommandLines) {
    auto* action = window->findChild<QAction*>("mnuRunCost");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    SelectionDriver& driver = *window->driver();
    TCModel* selected = driver.selectedModel();
    bool shown = false;
    // The runner sees each dialog in place of running it. Any dialog that is not the Running Cost
    // window is rejected.
    window->setDialogRunner([&](QDialog& dialog) {
        auto* running = dynamic_cast<TfrmRunning*>(&dialog);
        if (running == nullptr) return static_cast<int>(QDialog::Rejected);
        shown = true;
        // the remembered place (any case), the electricity setting as both prices
        EXPECT_EQ(running->inputs().place->name, "Sacramento, California");
        EXPECT_DOUBLE_EQ(running->inputs().dayPrice, 0.25);
        EXPECT_DOUBLE_EQ(running->inputs().nightPrice, 0.25);
        // The minimum condensing temperature is set on the inputs, and recompute is then called so
        // that option A is computed with 30. The command line below passes the same --min-cond 30.
        running->inputs().minimumCondensing = 30;
        running->recompute();
        const seasonal::SeasonOutcome& a = running->optionA();
        EXPECT_TRUE(a.season.HasTotals()) << a.season.status;
        // the labels show the season
        EXPECT_TRUE(running->text("lblSeaseffy").contains(QString::number(a.season.efficiency, 'f', 3)));
        // kelvra-cli computes the same season
        const std::string json = testing::CommandOutput(std::string(KELVRA_BIN_DIR) + "/kelvra-cli --json seasonal -r R404A --model " +
                                     running->currentModel()->name +
                                     " -e -10 --capacity 5 --min-cond 30 --day-price 0.25 -l 'Sacramento, California'");
        // Parsing without exceptions yields a discarded value on bad output, so the checks fail
        // with the text shown instead of throwing.
        const nlohmann::json cli = nlohmann::json::parse(json, nullptr, false);
        EXPECT_TRUE(cli.is_object()) << json;
        EXPECT_TRUE(cli.is_object() && cli["totals"].is_object()) << json;
        if (cli.is_object() && cli["totals"].is_object()) {
            // bin by bin too
            EXPECT_EQ(cli["bins"].size(), a.season.bins.size());
            // Bins are compared one by one for the day input, and only up to the shorter count, so
            // that a size mismatch already reported above cannot index past either end.
            for (std::size_t i = 0; i < a.season.bins.size() && i < cli["bins"].size(); ++i)
                EXPECT_DOUBLE_EQ(cli["bins"][i]["day"]["input_kWh"].get<double>(), a.season.bins[i].day.input) << i;
            EXPECT_FLOAT_EQ(cli["totals"]["input_kWh"].get<float>(), a.season.TotalInput());
            EXPECT_FLOAT_EQ(cli["totals"]["seasonal_efficiency"].get<float>(), a.season.efficiency);
            EXPECT_NEAR(cli["totals"]["cost"].get<double>(), a.cost, 1e-6);
        }
        // option B: a higher evaporating temperature uses less energy
        running->setComparing(true);
        // Ticking the evaporating box and setting -5 gives option B a higher evaporating
        // temperature than option A's -10.
        running->findChild<QCheckBox*>("chkEvap")->setChecked(true);
        running->findChild<QDoubleSpinBox*>("edFloatEvap")->setValue(-5);
        EXPECT_TRUE(running->optionB().season.HasTotals());
        EXPECT_LT(running->optionB().season.TotalInput(), running->optionA().season.TotalInput());
        EXPECT_FALSE(running->findChild<QDoubleSpinBox*>("edMinCond")->isEnabled());
        return static_cast<int>(QDialog::Accepted);
    });
    // The menu handler opens the window through the runner above, then returns to the main window.
    window->mnuRunningCostClick();
    EXPECT_TRUE(shown);
    // the main window's model is selected again, its figures computed anew
    EXPECT_EQ(driver.selectedModel(), selected);
}

TEST_F(RunningWindowTest, CustomLoadsAndTheDetailsWindow) {
    QTemporaryDir out;
    window->setDialogRunner([&](QDialog& dialog) {
        if (auto* loads = dynamic_cast<TfrmVariableLoads*>(&dialog)) {
            // half the design load in the first bin by day
            loads->table()->item(0, 3)->setText("2.5");
            loads->acceptLoads();
            return static_cast<int>(QDialog::Accepted);
        }
        if (auto* details = dynamic_cast<TfrmSeason*>(&dialog)) {
            // The season grid has 18 rows for a compressor.
            EXPECT_EQ(details->grid()->rowCount(), 18);  // a compressor
            EXPECT_TRUE(details->modelList()->rowCount() > 1);
            // The export is written to the temporary folder instead of a chosen file.
            details->setSavePathAsker([&](const QString&) { return out.filePath("season.XLS"); });
            EXPECT_TRUE(details->exportToFile());
            std::ifstream in(out.filePath("season.XLS").toStdString());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("Sacramento, California"), std::string::npos);
            EXPECT_NE(text.find("Compressor selected\t"), std::string::npos);
            return static_cast<int>(QDialog::Accepted);
        }
        auto* running = dynamic_cast<TfrmRunning*>(&dialog);
        if (running == nullptr) return static_cast<int>(QDialog::Rejected);
        running->inputs().minimumCondensing = 30;
        running->recompute();
        // The total with the standard loads is kept, so that the custom loads can be shown to
        // lower it and the reset shown to restore it exactly.
        const float before = running->optionA().season.TotalInput();
        running->setCustomLoads(true);
        // editLoads opens the Variable Loads dialog, which this same runner handles in its first
        // branch.
        running->editLoads();
        EXPECT_DOUBLE_EQ(running->inputs().place->CustomDayLoad(1), 2.5);
        EXPECT_LT(running->optionA().season.TotalInput(), before);
        running->resetLoads();
        EXPECT_FLOAT_EQ(running->optionA().season.TotalInput(), before);
        // The details window is also run through the runner, where its export is checked.
        running->openDetails();
        return static_cast<int>(QDialog::Accepted);
    });
    window->mnuRunningCostClick();
}

// A pack of three compressors and a master unit with two slaves, as the pack and network windows
// open the window: their figures are the seasonal layer's for the same request.
TEST_F(RunningWindowTest, PackAndNetworkOpenings) {
    const TdataStore& store = window->driver()->store();
    seasonal::Locations locations = seasonal::LoadLocations(store.DataFolder());
    // The window is built directly, not from the menu, to open it as the pack and network windows
    // do.
    TfrmRunning running(window.get(), store, locations);
    running.setCustomer("0.2", CurrencyFormat{}, "Miami, Florida");
    TComp* comp = nullptr;
    for (const auto& c : store.Compressors())
        if (c->name == "KSR-050" && c->refrigerant->name == "R404A" && comp == nullptr) comp = c.get();
    ASSERT_NE(comp, nullptr);
    OperatingConditions c = window->driver()->conditions();
    // The pack has 3 compressors sharing a load of 15.
    running.openPack(comp, 3, c, 15);
    running.inputs().minimumCondensing = 30;
    running.recompute();
    EXPECT_EQ(running.text("lblTotkWh").isEmpty(), false);
    // The request repeats the pack's settings: the model, count, load, Miami, the refrigerant, the
    // conditions, a minimum condensing of 30, and 0.2 as both prices.
    seasonal::SeasonRequest pack;
    pack.model = comp;
    pack.count = 3;
    pack.packLoad = 15;
    pack.place = locations.Find("Miami, Florida");
    pack.refrigerant = comp->refrigerant;
    pack.conditions = c;
    pack.minimumCondensing = 30;
    pack.dayPrice = pack.nightPrice = 0.2;
    const seasonal::SeasonOutcome expected = seasonal::ComputeSeason(pack);
    ASSERT_TRUE(expected.season.HasTotals());
    EXPECT_FLOAT_EQ(running.optionA().season.TotalInput(), expected.season.TotalInput());
    EXPECT_NEAR(running.optionA().cost, expected.cost, 1e-9);

    Tunit* master = nullptr;
    Tunit* slave = nullptr;
    for (const auto& u : store.CondensingUnits()) {
        if (u->name == "KCU-050" && u->refrigerant->name == "R404A" && master == nullptr) master = u.get();
        if (u->name == "KCU-030" && u->refrigerant->name == "R404A" && slave == nullptr) slave = u.get();
    }
    ASSERT_NE(master, nullptr);
    ASSERT_NE(slave, nullptr);
    // The total network capacity is set on the conditions before they are passed to openNetwork.
    c.totalNetworkCapacity = 12;
    running.openNetwork(master, slave, 2, c);
    running.inputs().minimumCondensing = 30;
    running.recompute();
    EXPECT_FALSE(running.findChild<QDoubleSpinBox*>("edAbove")->isVisibleTo(&running));  // a unit finds its own
    // This request sets no prices, so only the status and the total input are compared, not the
    // cost.
    seasonal::SeasonRequest network;
    network.model = master;
    network.slave = slave;
    network.slaves = 2;
    network.place = locations.Find("Miami, Florida");
    network.refrigerant = master->refrigerant;
    network.conditions = c;
    network.minimumCondensing = 30;
    const seasonal::SeasonOutcome net = seasonal::ComputeSeason(network);
    ASSERT_TRUE(net.season.HasTotals()) << net.season.status;
    EXPECT_EQ(running.optionA().season.status, net.season.status);
    EXPECT_FLOAT_EQ(running.optionA().season.TotalInput(), net.season.TotalInput());
}

}  // namespace
}  // namespace kelvra
