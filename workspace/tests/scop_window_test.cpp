// The SCOP window on the shipped heat pumps, opened from the main window as a user does: the
// rows and SCOPon are the seasonal layer's and kelvra-cli's, the climate moves the bivalent point,
// the log beside the settings, a log that cannot be written, and a variable-speed heat pump.

#include "scop_window.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data_store.hpp"
#include "heat_pump.hpp"
#include "main_window.hpp"
#include "selection_driver.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

namespace scop = seasonal::scop;


class ScopWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        window = testing::ShippedMainWindow(user.path().toStdString());
        testing::ShowShippedHeatPumps(*window, "R410A");
    }

    THeatPump* Choose(const std::string& name) {
        return dynamic_cast<THeatPump*>(testing::PickListedModel(*window, name));
    }

    void Open(const std::function<void(TfrmHPscop&)>& use) {
        EXPECT_TRUE(testing::OpenToolWindow<TfrmHPscop>(*window, "mnuSCOP", notices, use));
    }

    QTemporaryDir user;
    std::unique_ptr<TfrmActivity> window;
    std::vector<std::string> notices;
};

TEST_F(ScopWindowTest, AFixedSpeedHeatPumpIsTheSeasonalLayersAndTheCommandLines) {
    THeatPump* pump = Choose("A1-07 R410A");
    ASSERT_NE(pump, nullptr);
    Open([&](TfrmHPscop& w) {
        EXPECT_TRUE(w.findChild<QRadioButton*>("radBivalent")->isChecked());
        EXPECT_EQ(w.findChild<QTableWidget*>("theGrid")->rowCount(), 6);
        ASSERT_TRUE(w.calculate());
        EXPECT_EQ(w.text("lblScopon").toStdString(), fmt::format("SCOPon = {:.2f}", w.outcome().scopOn));
        // the log beside the settings
        EXPECT_EQ(w.logFile(), user.filePath("log.xls"));
        QFile log(w.logFile());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const std::string written = log.readAll().toStdString();
        EXPECT_EQ(written, scop::LogText(w.inputs(), w.outcome(), pump->name,
                                         scop::LogTexts{"SCOPon", "Outlet Fixed", "Error"}));
        // kelvra-cli on the same heat pump and season
        const std::string json =
            testing::CommandOutput(std::string(KELVRA_BIN_DIR) + "/kelvra-cli --json scop --heat-pump 'A1-07 R410A'");
        EXPECT_EQ(nlohmann::json::parse(json, nullptr, false),
                  nlohmann::json::parse(scop::OutcomeJson(w.inputs(), w.outcome(), pump->name, false)))
            << json;
        // the cold climate moves the bivalent point to its own, where this heat pump cannot give
        // 55 degC water: the error instead of a design load; at 35 degC it can
        w.findChild<QComboBox*>("boxClimate")->setCurrentIndex(scop::kCooler);
        EXPECT_DOUBLE_EQ(w.findChild<QDoubleSpinBox*>("edBivalent")->value(), -7);
        EXPECT_TRUE(w.text("lblError").startsWith("Error ")) << w.text("lblError").toStdString();
        EXPECT_TRUE(w.text("lblScopon").isEmpty());  // the old figure goes with the change
        w.findChild<QComboBox*>("boxCond")->setCurrentIndex(static_cast<int>(scop::Application::Low));
        EXPECT_TRUE(w.text("lblError").isEmpty());
        EXPECT_DOUBLE_EQ(w.outcome().tbiv, -7);
        EXPECT_GT(w.outcome().designLoad, 0);
        // a log that cannot be written is told
        w.setSavePathAsker([this](const QString&) { return user.filePath("no-such-folder/log.xls"); });
        ASSERT_TRUE(w.setLogFile());
        EXPECT_FALSE(w.calculate());
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("Unable to write to"), std::string::npos) << notices[0];
    });
}

TEST_F(ScopWindowTest, AVariableSpeedHeatPumpTakesItsDesignLoadAndGetsItsSpeedBack) {
    THeatPump* pump = Choose("AV-10 R410A");
    ASSERT_NE(pump, nullptr);
    const std::int32_t speed = pump->Speed();
    Open([&](TfrmHPscop& w) {
        EXPECT_FALSE(w.findChild<QRadioButton*>("radBivalent")->isVisibleTo(&w));
        EXPECT_DOUBLE_EQ(w.inputs().load, window->driver()->conditions().capacity);
        EXPECT_EQ(w.findChild<QTableWidget*>("theGrid")->rowCount(), 5);
        EXPECT_NE(w.findChild<QTableWidget*>("theGrid")->item(1, 5)->text().indexOf(" Hz"), -1);
        EXPECT_EQ(pump->Speed(), speed);
        // kelvra-cli on the same heat pump, load and outlet
        w.findChild<QComboBox*>("boxCond")->setCurrentIndex(static_cast<int>(scop::Application::Medium));
        w.findChild<QRadioButton*>("radVariable")->setChecked(true);
        ASSERT_TRUE(w.calculate());
        const std::string json =
            testing::CommandOutput(std::string(KELVRA_BIN_DIR) + "/kelvra-cli --json scop --heat-pump 'AV-10 R410A' --load " +
                   fmt::format("{}", w.inputs().load) + " --application medium --outlet variable");
        EXPECT_EQ(nlohmann::json::parse(json, nullptr, false),
                  nlohmann::json::parse(scop::OutcomeJson(w.inputs(), w.outcome(), pump->name, true)))
            << json;
    });
    EXPECT_EQ(pump->Speed(), speed);
}

}  // namespace
}  // namespace kelvra
