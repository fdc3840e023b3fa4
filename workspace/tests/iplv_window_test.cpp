// The chiller rating window on the shipped database, opened from the main window as a user does:
// its opening state, a single compressor checked against the seasonal layer and kelvra-cli, the
// two-circuit express trio with logged cases, the log and the export, refused inputs, and the
// main window's figures computed anew afterwards.

#include "iplv_window.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "compressor.hpp"
#include "data_store.hpp"
#include "list_sheet.hpp"
#include "main_window.hpp"
#include "output_folder.hpp"
#include "selection_driver.hpp"
#include "units.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

namespace iplv = seasonal::iplv;


QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

class IplvWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        Settings settings;
        settings.refrigerant = "R410A";
        settings.compressorFamilies.Clear();
        OperatingConditions& c = settings.conditions;
        c.evapTemp = 5;
        c.condTemp = 45;
        c.superheat = 10;
        c.useSGR = false;
        c.subcooling = 0;
        c.capacity = 30;
        window = testing::ShippedMainWindow(user.path().toStdString(), &settings);
        window->outputFolder() = OutputFolder(out.path());
        SelectionDriver& driver = *window->driver();
        for (const auto& family : driver.store().Families())
            if (family->kind == TFamily::kCompressor && family->name.find("KSA") != std::string::npos)
                driver.tickFamily(*family, true);
        testing::Settle();
        ASSERT_NE(dynamic_cast<TComp*>(driver.selectedModel()), nullptr);
    }

    // Opens the window from the Tools menu and hands it to `use`; message boxes are recorded.
    void Open(const std::function<void(TfrmIPLV&)>& use) {
        EXPECT_TRUE(testing::OpenToolWindow<TfrmIPLV>(*window, "mnuIPLV", notices, use));
    }

    QTemporaryDir user, out;
    std::unique_ptr<TfrmActivity> window;
    std::vector<std::string> notices;
};

TEST_F(IplvWindowTest, ASingleCompressorIsTheSeasonalLayersAndTheCommandLines) {
    TCModel* selected = window->driver()->selectedModel();
    const double capacityBefore = selected->Result(quantity::CoolingCapacity);
    Open([&](TfrmIPLV& w) {
        // the opening state: ESEER, automatic evaporating temperatures of R410A from 7 degC water
        const iplv::Inputs& in = w.inputs();
        EXPECT_EQ(in.resultName, "ESEER");
        EXPECT_EQ(in.weights, (std::array<double, 4>{0.03, 0.33, 0.41, 0.23}));
        EXPECT_NEAR(in.evaporating[0], 5.0, 1e-9);
        EXPECT_NEAR(in.evaporating[1], 5.2, 1e-9);
        EXPECT_NEAR(in.evaporating[3], 3.8, 1e-9);
        EXPECT_EQ(in.airFlow, iplv::AirFlow::MaximumCop);
        EXPECT_EQ(in.circuitA[0], selected);
        EXPECT_EQ(w.findChild<QComboBox*>("boxModel1")->currentText().toStdString(), selected->name);
        EXPECT_FALSE(w.findChild<QComboBox*>("boxModel5")->isEnabled());
        EXPECT_FALSE(w.findChild<QDoubleSpinBox*>("edEvap50")->isEnabled());
        EXPECT_TRUE(w.findChild<QLabel*>("lblMinCondPressure")->text().contains("(Dew Point)"));

        w.calculate();
        const iplv::Outcome& o = w.outcome();
        ASSERT_TRUE(o.hasResult) << o.error;
        EXPECT_EQ(w.answerText().toStdString(), fmt::format("ESEER = {:.2f}", o.result));
        // the seasonal layer on the window's inputs and conditions
        const iplv::Outcome again = iplv::Calculate(w.inputs(), w.chillerConditions(), selected->refrigerant);
        EXPECT_DOUBLE_EQ(again.result, o.result);
        // kelvra-cli on the same chiller: one compressor, one circuit of three, two of three
        const std::string name = selected->name;
        const struct {
            std::function<void()> set;
            std::string models;
        } chillers[] = {
            {[] {}, "-a " + name},
            {[&] {
                 w.setConfiguration(iplv::Configuration::OneCircuit);
                 for (const char* box : {"boxModel2", "boxModel3"})
                     w.findChild<QComboBox*>(box)->setCurrentIndex(w.findChild<QComboBox*>("boxModel1")->currentIndex());
             },
             "-a " + name + "," + name + "," + name},
            {[&] { w.expressTrio(); }, "-a " + name + "," + name + "," + name + " -b " + name + "," + name + "," + name},
        };
        for (const auto& chiller : chillers) {
            chiller.set();
            w.calculate();
            ASSERT_TRUE(w.outcome().hasResult) << chiller.models << ": " << w.outcome().error;
            const std::string json =
                testing::CommandOutput(std::string(KELVRA_BIN_DIR) + "/kelvra-cli --json iplv -r R410A " + chiller.models + " -e 5 -c 45");
            EXPECT_EQ(nlohmann::json::parse(json, nullptr, false),
                      nlohmann::json::parse(iplv::OutcomeJson(w.inputs(), w.outcome())))
                << chiller.models << "\n" << json;
        }
        // any change clears the result
        w.findChild<QDoubleSpinBox*>("edFanpower")->setValue(10);
        EXPECT_TRUE(w.answerText().isEmpty());
        EXPECT_TRUE(w.findChild<QLabel*>("lblAnswer")->text().isEmpty());
    });
    // the main window computes its figures anew
    EXPECT_EQ(window->driver()->selectedModel(), selected);
    EXPECT_DOUBLE_EQ(selected->Result(quantity::CoolingCapacity), capacityBefore);
}

TEST_F(IplvWindowTest, ExpressTrioWithLoggedCasesTheLogAndTheExport) {
    const QString exported = out.filePath("chiller.XLS");
    QStringList opened;
    window->setUrlOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    Open([&](TfrmIPLV& w) {
        w.setSavePathAsker([&](const QString&) { return exported; });
        w.expressTrio();
        EXPECT_EQ(w.inputs().configuration, iplv::Configuration::TwoCircuits);
        EXPECT_TRUE(w.findChild<QComboBox*>("boxModel7")->isEnabled());
        EXPECT_EQ(w.findChild<QComboBox*>("boxModel7")->currentText(), w.findChild<QComboBox*>("boxModel1")->currentText());
        w.setLogCases(true);
        EXPECT_TRUE(w.findChild<QTableWidget*>("expertGrid")->isVisibleTo(&w));
        EXPECT_FALSE(w.findChild<QTableWidget*>("theGrid")->isVisibleTo(&w));
        w.calculate();
        ASSERT_TRUE(w.outcome().hasResult) << w.outcome().error;
        w.applyPreset(1);  // IPLV
        w.calculate();
        ASSERT_TRUE(w.outcome().hasResult) << w.outcome().error;
        EXPECT_TRUE(w.answerText().startsWith("IPLV = "));
        ASSERT_EQ(w.cases().size(), 2u);
        EXPECT_EQ(w.findChild<QTableWidget*>("summaryGrid")->rowCount(), 2);
        auto* grid = w.findChild<QTableWidget*>("expertGrid");
        EXPECT_EQ(grid->columnCount(), 8);
        EXPECT_EQ(grid->item(0, 2)->text(), "75 Above");

        // the log of the last run in the output folder, opened by the desktop
        const QString log = ReadText(w.logPath());
        EXPECT_TRUE(log.startsWith("IPLV of Multiple compressors: 2 Circuits"));
        EXPECT_TRUE(log.endsWith(QString::fromStdString(fmt::format("SCOP = {:.2f}\n", w.outcome().result))));
        EXPECT_TRUE(w.openLog());
        EXPECT_EQ(opened, QStringList{w.logPath()});

        ASSERT_TRUE(w.exportToFile());
        const QString text = ReadText(exported);
        const QString model = w.findChild<QComboBox*>("boxModel1")->currentText();
        EXPECT_TRUE(text.contains("Circuit A\tModel 1\t" + model + "\tModel 2\t" + model)) << text.toStdString();
        EXPECT_TRUE(text.contains("\r\nSummary\r\n"));
        EXPECT_TRUE(text.contains("IPLV\t" + QString::fromStdString(DefaultRealText(w.outcome().result))));
    });
}

TEST_F(IplvWindowTest, TheInputsFollowEachOther) {
    Open([&](TfrmIPLV& w) {
        auto spin = [&w](const char* name) { return w.findChild<QDoubleSpinBox*>(name); };
        // automatic evaporating temperatures follow the water leaving temperature
        spin("edWleave")->setValue(10);
        EXPECT_NEAR(w.inputs().evaporating[0], 8.0, 1e-9);
        EXPECT_NEAR(spin("edEvap25")->value(), 6.8, 1e-9);
        // a rooftop unit: the full-load evaporating temperature for all four, typed by hand
        w.findChild<QComboBox*>("boxChiller")->setCurrentIndex(static_cast<int>(iplv::Chiller::Rooftop));
        EXPECT_TRUE(spin("edEvap100")->isEnabled());
        EXPECT_FALSE(spin("edEvap75")->isEnabled());
        EXPECT_FALSE(spin("edWleave")->isEnabled());
        spin("edEvap100")->setValue(3);
        EXPECT_EQ(w.inputs().evaporating, (std::array<double, 4>{3, 3, 3, 3}));
        // "Minimum Delta T" starts at the full-load difference
        EXPECT_FALSE(spin("edMinTD")->isEnabled());
        w.findChild<QComboBox*>("boxFlowtype")->setCurrentIndex(static_cast<int>(iplv::AirFlow::MinimumDeltaT));
        EXPECT_TRUE(spin("edMinTD")->isEnabled());
        EXPECT_DOUBLE_EQ(w.inputs().minimumDifference, 45.0 - 35.0);
        // Express Tandem: two of model 1 in each circuit, the third selectors "None"
        w.expressTandem();
        EXPECT_EQ(w.inputs().configuration, iplv::Configuration::TwoCircuits);
        EXPECT_NE(w.inputs().circuitA[1], nullptr);
        EXPECT_EQ(w.inputs().circuitA[1], w.inputs().circuitA[0]);
        EXPECT_EQ(w.inputs().circuitB[1], w.inputs().circuitA[0]);
        EXPECT_EQ(w.inputs().circuitA[2], nullptr);
        EXPECT_EQ(w.findChild<QComboBox*>("boxModel7")->currentIndex(), 0);
        // uneven circuits are told, the result stands
        w.findChild<QComboBox*>("boxModel6")->setCurrentIndex(0);
        w.calculate();
        EXPECT_TRUE(w.outcome().hasResult) << w.outcome().error;
        EXPECT_EQ(notices, std::vector<std::string>{"Circuit uneven > 75%"});
    });
}

TEST_F(IplvWindowTest, RefusedInputsAndAFailedLogOpening) {
    window->setUrlOpener([](const QUrl&) { return false; });
    Open([&](TfrmIPLV& w) {
        w.findChild<QDoubleSpinBox*>("edWreturn")->setValue(6);
        w.calculate();
        EXPECT_FALSE(w.outcome().hasResult);
        EXPECT_TRUE(w.cases().empty());
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], "Water Return Temp must be greater than Water Leaving Temp");
        // the log still tells where it stopped, but the desktop cannot open it
        EXPECT_TRUE(ReadText(w.logPath()).endsWith("Water Return Temp must be greater than Water Leaving Temp\n"));
        EXPECT_FALSE(w.openLog());
        EXPECT_EQ(notices.back(), "Unable to open log file");
        // two circuits without a model in circuit B
        w.findChild<QDoubleSpinBox*>("edWreturn")->setValue(12);
        w.setConfiguration(iplv::Configuration::TwoCircuits);
        w.calculate();
        EXPECT_EQ(notices.back(), "Choose at least one model in each circuit");
    });
}

}  // namespace
}  // namespace kelvra
