// The conditions panel inside the main window, on the offscreen platform: the inputs each mode
// shows, pressures typed in Imperial units, the standard-point buttons and the EN/ARI choice,
// the required pressure difference of solenoid valves, and the status bar without candidates.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <string>

#include "conditions_panel.hpp"
#include "main_window.hpp"
#include "property_library.hpp"
#include "range_edit.hpp"
#include "refrigerant.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"
#include "units.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

// These tests open the main window through Start, which first saves settings for the unit system,
// the automatic choice and one family each of compressors, condensing units and controls. They
// then check which conditions-panel inputs each activity mode shows, the psi and degF conversions,
// the EN and ARI standard-point buttons, the solenoid valves' pressure difference, the speed and
// load inputs, and how out-of-range values are handled. Start fails a test on any error notice
// raised after the window opens. F converts degF to degC, so ARI points defined in degF can be
// compared with the stored degC values.
constexpr double F(double fahrenheit) { return (fahrenheit - 32.0) * 5.0 / 9.0; }

class ConditionsPanelTest : public testing::WindowTest {
  protected:
    // R134a at -10/40 degC, 10 K superheat, 10 kW; scroll compressors and the solenoid valves
    // ticked.
    std::unique_ptr<TfrmActivity> Start(UnitSystem units, int compressorFamily = 1,
                                        bool automatic = true) {
        // Each family list is cleared before one family is added, so the candidates come from the
        // compressorFamily argument alone.
        Settings settings = testing::StandardWindowSettings();
        settings.units = units;
        settings.autoSelect = automatic;
        settings.compressorFamilies.Clear();
        settings.compressorFamilies.Add(compressorFamily);
        settings.condensingUnitFamilies.Clear();
        settings.condensingUnitFamilies.Add(1);
        settings.controlsFamilies.Clear();
        settings.controlsFamilies.Add(3);
        // The settings file is written before OpenWindow, so the window reads it at start.
        EXPECT_TRUE(SaveSettingsFile(SettingsPath(), settings));
        auto window = OpenWindow();
        // Errors raised while the window opens are collected and checked here; from then on any
        // notice fails the test at once.
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        // nor later
        window->setErrorNotice([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        return window;
    }

    // isVisibleTo is true for a widget that would be visible whenever the window is, so it tests
    // the panel's own show and hide calls.
    static bool Shown(const TfrmActivity& window, const char* name) {
        const QWidget* widget = window.findChild<QWidget*>(name);
        return widget != nullptr && widget->isVisibleTo(&window);
    }
};

TEST_F(ConditionsPanelTest, EachModeShowsItsOwnInputs) {
    auto window = Start(UnitSystem::SI);
    struct Case {
        ActivityMode mode;
        bool suction, liquid, orda, heatPump, nominal, ari;
        const char* condensingLabel;  // shown instead of the condensing box, or none
    };
    // The final case returns to Compressors, so it also checks that inputs hidden by the other
    // modes come back.
    const Case cases[] = {
        {ActivityMode::Compressors, true, true, false, false, false, true, nullptr},
        {ActivityMode::CondensingUnits, true, false, false, false, false, false, "Ambient temp"},
        {ActivityMode::HeatPumpCompressors, true, true, false, false, false, false, nullptr},
        {ActivityMode::ExpansionValves, false, true, true, false, true, true, nullptr},
        {ActivityMode::SolenoidValves, false, true, true, false, false, true, nullptr},
        {ActivityMode::HeadPressureControls, false, true, true, false, false, true, nullptr},
        {ActivityMode::FilterDriers, false, true, true, false, false, false, nullptr},
        {ActivityMode::BrineWaterHeatPumps, false, false, false, true, false, false, nullptr},
        {ActivityMode::AirWaterHeatPumps, false, false, false, true, false, false, nullptr},
        {ActivityMode::Compressors, true, true, false, false, false, true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(ToInt(k.mode));
        window->setActivityMode(k.mode);
        ASSERT_EQ(window->driver()->activityMode(), k.mode);
        const TfrmActivity& w = *window;
        EXPECT_EQ(Shown(w, "edEvap"), !k.heatPump);
        EXPECT_EQ(Shown(w, "edCond"), !k.heatPump);
        EXPECT_EQ(Shown(w, "edSuction"), k.suction);
        EXPECT_EQ(Shown(w, "edLiquid"), k.liquid);
        EXPECT_EQ(Shown(w, "edOrda"), k.orda);
        EXPECT_EQ(Shown(w, "edWaterOut"), k.heatPump);
        EXPECT_EQ(Shown(w, "edSourceIn"), k.heatPump);
        EXPECT_EQ(Shown(w, "pnlHeatPumpDiagrams"), k.heatPump);
        EXPECT_EQ(Shown(w, "btnHP1"), k.heatPump);
        EXPECT_EQ(Shown(w, "btnLT"), !k.heatPump);
        EXPECT_EQ(Shown(w, "btnNominal"), k.nominal);
        EXPECT_EQ(Shown(w, "radARI"), k.ari);
        // The condensing box is shown only outside the heat-pump modes and only when no label
        // replaces it. For condensing units, the "Ambient temp" label takes its place.
        EXPECT_EQ(Shown(w, "boxCond"), !k.heatPump && k.condensingLabel == nullptr);
        if (k.condensingLabel != nullptr) {
            EXPECT_TRUE(Shown(w, "lblCond"));
            EXPECT_TRUE(Child<QLabel>(w, "lblCond")->text().startsWith(k.condensingLabel));
        }
    }
    // The heat-pump inputs name their source.
    window->setActivityMode(ActivityMode::AirWaterHeatPumps);
    EXPECT_TRUE(Child<QLabel>(*window, "lblSourceIn")->text().startsWith("Air on"));
    EXPECT_EQ(Child<QPushButton>(*window, "btnHP1")->text(), "A7/W45");
    window->setActivityMode(ActivityMode::BrineWaterHeatPumps);
    EXPECT_TRUE(Child<QLabel>(*window, "lblSourceIn")->text().startsWith("Brine inlet"));
    // Without heat pumps in the database the status bar says so in words.
    EXPECT_TRUE(window->driver()->candidates().empty());
    EXPECT_TRUE(Child<QLabel>(*window, "lblStatus")->text().startsWith("No models"))
        << Child<QLabel>(*window, "lblStatus")->text().toStdString();
    // The typed value is still stored although nothing is computed from it.
    Type(Child<QDoubleSpinBox>(*window, "edWaterOut"), "40");
    EXPECT_EQ(window->driver()->conditions().waterOutletTemp, 40.0f);
    EXPECT_TRUE(Child<QLabel>(*window, "lblStatus")->text().startsWith("No models"));
    // btnHP3 loads a source inlet of 5 and a water outlet of 35 and stays down.
    Child<QPushButton>(*window, "btnHP3")->click();
    EXPECT_EQ(window->driver()->conditions().sourceInletTemp, 5.0f);
    EXPECT_EQ(window->driver()->conditions().waterOutletTemp, 35.0f);
    EXPECT_TRUE(Child<QPushButton>(*window, "btnHP3")->isChecked());
}

TEST_F(ConditionsPanelTest, PressuresAreTypedInPsiAndStoredInBar) {
    auto window = Start(UnitSystem::Imperial);
    auto* box = Child<QComboBox>(*window, "boxCond");
    auto* cond = Child<QDoubleSpinBox>(*window, "edCond");
    // The standard 40 degC condensing temperature shows as 40 * 1.8 + 32 = 104 degF.
    EXPECT_NEAR(cond->value(), 104.0, 1e-6);
    box->setCurrentIndex(1);  // condensing pressure
    EXPECT_EQ(window->driver()->conditions().condByPressure, 1);
    // Pressures are shown as bar * 14.5. The tolerance allows for the box's display rounding.
    const double shown = window->driver()->conditions().condPressure * 14.5;
    EXPECT_NEAR(cond->value(), shown, 0.006);
    EXPECT_TRUE(box->currentText().contains("psi")) << box->currentText().toStdString();

    Type(cond, "200");
    // 200 psi is stored as 200 / 14.5 = 13.79 bar, and the condensing temperature follows as the
    // dew temperature at that pressure.
    EXPECT_NEAR(window->driver()->conditions().condPressure, 200 / 14.5, 1e-9);
    const Trefrigerant* r134a = window->driver()->refrigerant();
    ASSERT_NE(r134a, nullptr);
    EXPECT_NEAR(window->driver()->conditions().condTemp,
                const_cast<Trefrigerant*>(r134a)->DewTemperature(200 / 14.5), 1e-6);
    // back to the temperature: it shows the temperature of that pressure in degF
    box->setCurrentIndex(0);
    EXPECT_EQ(window->driver()->conditions().condByPressure, 0);
    EXPECT_NEAR(cond->value(), window->driver()->conditions().condTemp * 1.8 + 32, 0.006);
}

TEST_F(ConditionsPanelTest, StandardButtonsLoadTheirPointAndStayDownUntilAnInputChanges) {
    auto window = Start(UnitSystem::Imperial);
    auto* mt = Child<QPushButton>(*window, "btnMT");
    auto* evap = Child<QDoubleSpinBox>(*window, "edEvap");
    // MT loads -10 / 45 degC with 20 degC suction gas return, shown as 14, 113 and 68 degF.
    mt->click();
    const OperatingConditions& c = window->driver()->conditions();
    EXPECT_NEAR(c.evapTemp, -10, 1e-12);
    EXPECT_NEAR(c.condTemp, 45, 1e-12);
    EXPECT_TRUE(c.useSGR);
    EXPECT_NEAR(c.suctionGasReturn, 20, 1e-12);
    EXPECT_NEAR(evap->value(), 14.0, 1e-6);
    EXPECT_NEAR(Child<QDoubleSpinBox>(*window, "edCond")->value(), 113.0, 1e-6);
    EXPECT_NEAR(Child<QDoubleSpinBox>(*window, "edSuction")->value(), 68.0, 1e-6);
    EXPECT_TRUE(mt->isChecked());
    EXPECT_TRUE(mt->toolTip().startsWith("EN 12900")) << mt->toolTip().toStdString();

    // ARI with MT down: the ARI point of the same button, shown in degF as defined.
    Child<QRadioButton>(*window, "radARI")->click();
    // The ARI point is defined in degF: 20 degF is stored as F(20), about -6.67 degC, and shown as
    // 20 again.
    EXPECT_NEAR(c.evapTemp, F(20), 1e-9);
    EXPECT_NEAR(c.condTemp, F(120), 1e-9);
    EXPECT_NEAR(c.suctionGasReturn, F(65), 1e-9);
    EXPECT_NEAR(evap->value(), 20.0, 1e-6);
    EXPECT_TRUE(mt->isChecked());
    EXPECT_TRUE(mt->toolTip().startsWith("ARI")) << mt->toolTip().toStdString();

    // Typing 10 degF stores F(10), about -12.2 degC, and releases the standard button.
    Type(evap, "10");
    EXPECT_NEAR(c.evapTemp, F(10), 1e-9);
    EXPECT_FALSE(mt->isChecked());
    ASSERT_NE(window->driver()->selectedModel(), nullptr);
}

TEST_F(ConditionsPanelTest, SolenoidValvesTakeTheRequiredPressureDifference) {
    auto window = Start(UnitSystem::SI);
    window->setActivityMode(ActivityMode::SolenoidValves);
    auto* radio = Child<QRadioButton>(*window, "radCapacity");
    auto* cap = Child<TRangeEdit>(*window, "edCap");
    // In this mode the capacity field holds the pressure difference, 0.15 by default within 0.05
    // to 0.75, while the capacity of 10 is kept.
    EXPECT_TRUE(radio->text().startsWith("Required pressure difference"))
        << radio->text().toStdString();
    EXPECT_NEAR(cap->value(), 0.15, 1e-6);
    EXPECT_NEAR(cap->allowedMinimum(), 0.05, 1e-9);
    EXPECT_NEAR(cap->allowedMaximum(), 0.75, 1e-9);
    Type(cap, "0.3");
    EXPECT_EQ(window->driver()->conditions().ordaDiffPressure, 0.3f);
    EXPECT_EQ(window->driver()->conditions().capacity, 10);
    // the capacity of the valves is the Orda row's
    EXPECT_TRUE(Child<QLabel>(*window, "lblOrda")->text().startsWith("Required capacity"));
    // The valves' capacity is typed in the Orda field.
    Type(Child<QDoubleSpinBox>(*window, "edOrda"), "4");
    EXPECT_EQ(window->driver()->conditions().capacity, 4);

    window->setActivityMode(ActivityMode::Compressors);
    // Back in compressor mode, the field shows the capacity of 4 typed for the valves.
    EXPECT_NEAR(cap->value(), 4, 1e-9);
    EXPECT_TRUE(radio->text().startsWith("Required capacity"));
}

TEST_F(ConditionsPanelTest, SpeedAndLoadInputsFollowTheCandidatesAndTheChoice) {
    // variable-speed and inverter-driven scrolls, chosen by hand
    auto window = Start(UnitSystem::SI, 3, false);
    ASSERT_TRUE(window->driver()->hasVariableSpeed());
    auto* speed = Child<QDoubleSpinBox>(*window, "edSpeed");
    auto* unit = Child<QComboBox>(*window, "boxSpeedUnit");
    EXPECT_TRUE(Shown(*window, "edSpeed"));
    EXPECT_FALSE(Shown(*window, "edLoad"));  // no load steps among these
    // Index 1 is Hz. 50 Hz is 50 * 60 = 3000 rpm, and the conditions always hold rpm, so typing 40
    // Hz stores 2400 rpm, which the first candidate's Speed reports.
    EXPECT_EQ(unit->currentIndex(), 1);  // speeds are read in Hz first
    EXPECT_NEAR(speed->value(), 50, 1e-9);
    unit->setCurrentIndex(0);  // rpm: the same speed, x 60
    EXPECT_NEAR(speed->value(), 3000, 1e-9);
    unit->setCurrentIndex(1);  // Hz again: / 60
    EXPECT_NEAR(speed->value(), 50, 1e-9);
    EXPECT_EQ(window->driver()->conditions().rpm, 3000);
    Type(speed, "40");
    EXPECT_EQ(window->driver()->conditions().rpm, 2400);
    TCModel* variable = window->driver()->candidates().front();
    EXPECT_EQ(variable->Speed(), 2400);
    // automatic choice solves the speed: the input goes
    Child<QRadioButton>(*window, "radCapacity")->click();
    EXPECT_FALSE(Shown(*window, "edSpeed"));

    // models with a load step, by hand: the load input, 33 to 100 %
    auto loads = Start(UnitSystem::SI, 2, false);
    ASSERT_TRUE(loads->driver()->hasLoadControl());
    auto* load = Child<QSpinBox>(*loads, "edLoad");
    EXPECT_TRUE(Shown(*loads, "edLoad"));
    EXPECT_FALSE(Shown(*loads, "edSpeed"));
    EXPECT_EQ(load->minimum(), 33);
    EXPECT_EQ(load->value(), 100);
    load->setValue(50);
    EXPECT_EQ(loads->driver()->conditions().loadPercent, 50);
    ASSERT_NE(loads->driver()->selectedModel(), nullptr);
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

// A value typed outside its field's range is kept as typed, in red, the status bar names the
// allowed range, and nothing is computed from it; a value inside the range is taken again.
TEST_F(ConditionsPanelTest, ValuesOutsideTheRangeAreKeptRedAndComputeNothing) {
    auto window = Start(UnitSystem::SI);
    SelectionDriver& driver = *window->driver();
    auto* status = Child<QLabel>(*window, "lblStatus");
    struct Case {
        const char* edit;
        const char* typed;
        double typedValue;
    };
    // One temperature field and one capacity field, each given a value far outside its allowed
    // range.
    const Case cases[] = {{"edEvap", "-300", -300}, {"edCap", "99999999", 99999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        auto* edit = Child<TRangeEdit>(*window, c.edit);
        Type(edit, c.typed);
        EXPECT_NEAR(edit->value(), c.typedValue, 1e-6);
        EXPECT_FALSE(edit->inRange());
        // A non-empty style sheet is what marks the field red.
        EXPECT_NE(edit->styleSheet(), QString());
        EXPECT_TRUE(status->text().trimmed().startsWith("Allowed range"))
            << status->text().toStdString();
        // the figures of the keystrokes on the way ("-30") are not left standing beside it
        EXPECT_EQ(driver.selectedModel(), nullptr);
        EXPECT_NE(driver.conditions().evapTemp, -300);
        EXPECT_NE(driver.conditions().capacity, 99999999);
        // Typing a value back inside the range computes again and selects a model.
        Type(edit, c.edit == std::string("edEvap") ? "-10" : "10");
        ASSERT_NE(driver.selectedModel(), nullptr);
    }
    auto* evap = Child<TRangeEdit>(*window, "edEvap");
    // -12 lies inside the range, so it is stored and the red style is cleared.
    Type(evap, "-12");
    EXPECT_EQ(driver.conditions().evapTemp, -12);
    EXPECT_TRUE(evap->inRange());
    EXPECT_EQ(evap->styleSheet(), QString());
}

}  // namespace
}  // namespace kelvra
