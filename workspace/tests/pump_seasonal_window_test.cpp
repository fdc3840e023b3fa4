// The heat pump's seasonal efficiency windows on the shipped database, opened from the main
// window's Seasonal Efficiency command in the air/water mode: the figure is the seasonal layer's
// and kelvra-cli's, edits recompute the visible results, the inputs stay for the next opening,
// Reset Defaults, the export.

#include "pump_seasonal_window.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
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

namespace hp = seasonal::hp;


class PumpSeasonalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        window = testing::ShippedMainWindow(user.path().toStdString());
        testing::ShowShippedHeatPumps(*window, "R290");
        pump = dynamic_cast<THeatPump*>(testing::PickListedModel(*window, "A1-13 R290"));
        ASSERT_NE(pump, nullptr);
    }

    void Open(const std::function<void(TfrmPumpCost&)>& use) {
        EXPECT_TRUE(testing::OpenToolWindow<TfrmPumpCost>(*window, "mnuSeasonal", notices, use));
    }

    QTemporaryDir user, out;
    std::unique_ptr<TfrmActivity> window;
    THeatPump* pump = nullptr;
    std::vector<std::string> notices;
};

TEST_F(PumpSeasonalTest, TheFigureIsTheSeasonalLayersAndTheCommandLines) {
    Open([&](TfrmPumpCost& w) {
        EXPECT_FALSE(w.findChild<QLineEdit*>("edBrineReturn")->isVisibleTo(&w));  // an air source
        const int sacramento = w.findChild<QComboBox*>("placeBox")->findText("Sacramento, California");
        ASSERT_GE(sacramento, 0);
        w.choosePlace(sacramento);
        w.calculate();
        TfrmPumpEffy* results = w.results();
        ASSERT_TRUE(results->isVisible());
        const hp::Outcome o = results->outcome();  // a copy: the window recomputes its own
        ASSERT_TRUE(o.HasFigure()) << o.error;
        EXPECT_EQ(results->answerText().toStdString(), fmt::format("SCOP = {:.3f}", o.scop));
        EXPECT_EQ(o.bins.size(), static_cast<std::size_t>(w.place()->BinsInUse()));
        // the seasonal layer and kelvra-cli on the same heat pump and place
        const auto subject = hp::HeatPumpSubject(*pump);
        EXPECT_DOUBLE_EQ(hp::Compute(w.inputs(), *w.place(), *subject).scop, o.scop);
        const std::string json = testing::CommandOutput(std::string(KELVRA_BIN_DIR) +
                                        "/kelvra-cli --json hp-seasonal --heat-pump 'A1-13 R290' -l 'Sacramento, California'");
        EXPECT_EQ(nlohmann::json::parse(json, nullptr, false),
                  nlohmann::json::parse(hp::OutcomeJson(w.inputs(), o, w.place()->name, pump->name)))
            << json;
        // an edit left recomputes the visible results
        w.setValue("edDemand", 12);
        EXPECT_DOUBLE_EQ(w.inputs().demand, 12);
        EXPECT_NE(results->outcome().scop, o.scop);
        // the export
        const QString file = out.filePath("season.XLS");
        results->setSavePathAsker([&](const QString&) { return file; });
        ASSERT_TRUE(results->exportToFile());
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        EXPECT_TRUE(text.contains("Seasonal Efficiency\tSacramento, California\r\n"));
        EXPECT_TRUE(text.contains("Heat Pump Model\tA1-13 R290\r\n"));
        // the figure in the totals column, after the bins
        const std::string figure = "SCOP" + std::string(results->outcome().bins.size() + 1, '\t') +
                                   fmt::format("{:.3f}", results->outcome().scop);
        EXPECT_TRUE(text.contains(QString::fromStdString(figure))) << figure;
    });
    // the inputs stay for the next opening; Reset Defaults puts them back
    Open([&](TfrmPumpCost& w) {
        EXPECT_DOUBLE_EQ(w.inputs().demand, 12);
        w.resetDefaults();
        EXPECT_DOUBLE_EQ(w.inputs().demand, 10);
        EXPECT_EQ(w.findChild<QLineEdit*>("edDemand")->text(), "10.00");
    });
}

}  // namespace
}  // namespace kelvra
