// The advanced operating-conditions window: its parameters, the pressure equivalents of the line
// drops, the subcooling after each edit, the record the main window takes on OK, and the window
// itself opened from the main window on the small product database.

#include "advanced_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QTest>
#include <QPushButton>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "main_window.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

using P = AdvancedParameter;

class AdvancedEditorTest : public ::testing::Test {
  protected:
    // An ASSERT in SetUp stops the test before its body runs, so no test works on refrigerants
    // whose properties are missing.
    void SetUp() override { ASSERT_TRUE(libraries.loaded.general && libraries.loaded.co2); }

    // Builds a subcritical point at te and tc with 10 K superheat, 5 K useful superheat and 2 K
    // subcooling, and resolves it. EXPECT_EQ is used, not ASSERT_EQ, because gtest ASSERT macros
    // only compile in functions that return void.
    static OperatingConditions Point(Trefrigerant& ref, double te, double tc) {
        OperatingConditions c;
        c.evapTemp = te;
        c.condTemp = tc;
        c.superheat = 10;
        c.usefulSuperheat = 5;
        c.subcooling = 2;
        EXPECT_EQ(Resolve(c, &ref), ResolveOk);
        return c;
    }

    testing::PropertyLibraries libraries;
};

// Fixture for the editor tests. Both property libraries must have loaded, because the tests build
// R404A and R134a refrigerants and, in one test, carbon dioxide.
TEST_F(AdvancedEditorTest, LineDropsShowTheirSaturationPressureDifference) {
    Trefrigerant r404a("R404A", 5, 'G', 1.12f);
    const OperatingConditions c = Point(r404a, -10, 45);
    // A suction drop of 1 K lowers the saturated suction temperature from -10 to -11. A discharge
    // drop of 1 K raises the saturated discharge temperature from 45 to 46. The shown pressures
    // are these dew-pressure differences.
    const double suction = r404a.DewPressure(-10) - r404a.DewPressure(-11);
    const double discharge = r404a.DewPressure(46) - r404a.DewPressure(45);

    AdvancedConditionsEditor si(&r404a, c, UnitSystem::SI, false);
    // No drop has been entered yet, so the equivalent is zero.
    EXPECT_EQ(si.pressureDropText(P::SuctionLineDrop), "(0 mbar)");
    si.setDisplayValue(P::SuctionLineDrop, 1.0);
    si.setDisplayValue(P::DischargeLineDrop, 1.0);
    // In SI the bar difference is multiplied by 1000 and rounded with lround to whole millibar.
    EXPECT_EQ(si.pressureDropText(P::SuctionLineDrop),
              fmt::format("({} mbar)", std::lround(suction * 1000)));
    EXPECT_EQ(si.pressureDropText(P::DischargeLineDrop),
              fmt::format("({} mbar)", std::lround(discharge * 1000)));
    // The liquid temperature is no line drop, so it has no pressure text at all.
    EXPECT_EQ(si.pressureDropText(P::LiquidTemp), "");

    // Imperial: a drop of 1 K is typed as 1.8 F and shown in psi with one decimal
    AdvancedConditionsEditor imperial(&r404a, c, UnitSystem::Imperial, false);
    // A temperature difference has no offset, so 1.8 F divided by 1.8 is stored as exactly 1 K.
    imperial.setDisplayValue(P::SuctionLineDrop, 1.8);
    EXPECT_NEAR(imperial.conditions().suctionLineDrop, 1.0, 1e-9);
    // The same bar difference is multiplied by the psi factor and printed with one decimal.
    EXPECT_EQ(imperial.pressureDropText(P::SuctionLineDrop),
              fmt::format("({:.1f} psi)", suction * 14.5037738));

    // differences below zero are none
    si.setDisplayValue(P::SuctionLineDrop, -3);
    // A typed -3 is stored as 0, and the text falls back to "(0 mbar)".
    EXPECT_DOUBLE_EQ(si.conditions().suctionLineDrop, 0.0);
    EXPECT_EQ(si.pressureDropText(P::SuctionLineDrop), "(0 mbar)");
}

// The subcooling is not typed. Each liquid-temperature edit recomputes it as a reference
// temperature minus the liquid temperature.
TEST_F(AdvancedEditorTest, EveryEditDerivesTheSubcoolingFromTheLiquidTemperature) {
    Trefrigerant r404a("R404A", 5, 'G', 1.12f);
    OperatingConditions c = Point(r404a, -10, 45);
    AdvancedConditionsEditor editor(&r404a, c, UnitSystem::SI, false);
    editor.select(P::LiquidTemp);
    // For R404A the reference is the bubble temperature at the resolved condensing pressure, so a
    // liquid at 40 gives bubble - 40.
    const double bubble = r404a.BubbleTemperature(c.condPressure);
    editor.setDisplayValue(P::LiquidTemp, 40);
    EXPECT_NEAR(editor.conditions().subcooling, bubble - 40, 1e-9);
    EXPECT_FALSE(editor.liquidWarning());
    // A liquid 1 K above the bubble point gives a subcooling of -1. The warning is raised.
    editor.setDisplayValue(P::LiquidTemp, bubble + 1);  // warmer than the bubble point
    EXPECT_LT(editor.conditions().subcooling, 0);
    EXPECT_TRUE(editor.liquidWarning());
    // Selecting another parameter clears the warning, although the negative subcooling remains.
    editor.select(P::SuctionGasReturn);
    EXPECT_FALSE(editor.liquidWarning());  // only while the liquid is edited

    // a single-component refrigerant counts from the condensing temperature
    Trefrigerant r134a("R134a", 1, 'N', 1.11f);
    // For R134a the reference is the condensing temperature: 40 - 33 = 7 K.
    AdvancedConditionsEditor pure(&r134a, Point(r134a, -10, 40), UnitSystem::SI, false);
    pure.setDisplayValue(P::LiquidTemp, 33);
    EXPECT_NEAR(pure.conditions().subcooling, 7, 1e-9);
}

// The fourth constructor argument enables the heat-gain view (vapour injection). Without heat gain
// there are five parameters in tab order.
TEST_F(AdvancedEditorTest, ParametersTabOrderAndTheTranscriticalLayout) {
    Trefrigerant r404a("R404A", 5, 'G', 1.12f);
    AdvancedConditionsEditor editor(&r404a, Point(r404a, -10, 45), UnitSystem::SI, true);
    const std::vector<P> plain = {P::SuctionLineDrop, P::DischargeLineDrop, P::LiquidTemp,
                                  P::UsefulSuperheat, P::SuctionGasReturn};
    EXPECT_EQ(editor.parameters(), plain);
    // The heat-gain view appends the liquid temperature rise as the last parameter.
    editor.setHeatGainView(true);
    EXPECT_EQ(editor.parameters().back(), P::LiquidTempRise);
    editor.select(P::SuctionGasReturn);
    // Stepping on from SuctionGasReturn reaches the appended parameter. The next step wraps to the
    // first one.
    editor.selectNext();
    EXPECT_EQ(editor.current(), P::LiquidTempRise);
    editor.selectNext();  // wraps
    EXPECT_EQ(editor.current(), P::SuctionLineDrop);
    // Useful superheat cannot go below 0. The suction gas return accepts values down to -1000.
    EXPECT_EQ(editor.minimum(P::UsefulSuperheat), 0.0);
    EXPECT_EQ(editor.minimum(P::SuctionGasReturn), -1000.0);

    // the heat gain warms the expanded liquid: the evaporator inlet moves to higher enthalpy
    const double inletBefore = editor.diagram().cycle.evaporatorInlet.h;
    editor.setDisplayValue(P::LiquidTempRise, 5);
    EXPECT_GT(editor.diagram().cycle.evaporatorInlet.h, inletBefore + 3);
    // Leaving the view restores the inlet enthalpy within 1e-9. The rise counts only while the
    // view is on.
    editor.setHeatGainView(false);
    EXPECT_NEAR(editor.diagram().cycle.evaporatorInlet.h, inletBefore, 1e-9);

    // no heat-gain view without vapour injection
    AdvancedConditionsEditor plainModel(&r404a, Point(r404a, -10, 45), UnitSystem::SI, false);
    plainModel.setHeatGainView(true);
    EXPECT_EQ(plainModel.parameters(), plain);

    // Transcritical point: the condensing side is given by pressure (condByPressure 1), together
    // with a gas-cooler outlet temperature. No condensing temperature is set.
    Trefrigerant co2("R744", Trefrigerant::CO2Id, 'N', 1.3f);
    OperatingConditions c;
    c.evapTemp = -10;
    c.condByPressure = 1;
    c.condPressure = 90;
    c.gasCoolerOutletTemp = 35;
    c.superheat = 10;
    c.usefulSuperheat = 5;
    ASSERT_EQ(Resolve(c, &co2), ResolveOk);
    AdvancedConditionsEditor gas(&co2, c, UnitSystem::SI, false);
    EXPECT_TRUE(gas.transcritical());
    // A gas cooler has no discharge line drop entry. The liquid slot is relabelled and edits
    // gasCoolerOutletTemp instead.
    const std::vector<P> transcritical = {P::SuctionLineDrop, P::LiquidTemp, P::UsefulSuperheat,
                                          P::SuctionGasReturn};
    EXPECT_EQ(gas.parameters(), transcritical);
    EXPECT_EQ(gas.caption(P::LiquidTemp), "Gas cooler outlet \u00B0C");
    gas.setDisplayValue(P::LiquidTemp, 32);
    EXPECT_DOUBLE_EQ(gas.conditions().gasCoolerOutletTemp, 32);

    // on OK the gas-cooler pressure stays the input, so that the point stays transcritical
    OperatingConditions taken = gas.accepted();
    EXPECT_TRUE(taken.advanced);
    EXPECT_EQ(taken.condByPressure, 1);
    ASSERT_EQ(Resolve(taken, &co2), ResolveOk);
    EXPECT_DOUBLE_EQ(taken.condPressure, 90);
    EXPECT_TRUE(gas.diagram().cycle.transcritical);
}

// The input has both sides given by pressure. The accepted record switches both back to
// temperatures and marks the liquid temperature and the suction gas return as given.
TEST_F(AdvancedEditorTest, TheRecordTakenOnOk) {
    Trefrigerant r404a("R404A", 5, 'G', 1.12f);
    OperatingConditions c = Point(r404a, -10, 45);
    c.condByPressure = 1;
    c.evapByPressure = 1;
    AdvancedConditionsEditor editor(&r404a, c, UnitSystem::SI, false);
    editor.setDisplayValue(P::SuctionLineDrop, 2);
    editor.setDisplayValue(P::SuctionGasReturn, 15);
    const OperatingConditions taken = editor.accepted();
    EXPECT_TRUE(taken.advanced);
    EXPECT_FALSE(taken.usefulAll);
    EXPECT_EQ(taken.condByPressure, 0);
    EXPECT_EQ(taken.evapByPressure, 0);
    EXPECT_TRUE(taken.liquidTempGiven);
    EXPECT_TRUE(taken.useSGR);
    EXPECT_DOUBLE_EQ(taken.suctionLineDrop, 2);
    EXPECT_DOUBLE_EQ(taken.suctionGasReturn, 15);
    // the diagram shows the suction pressure 2 K of saturation below the evaporating one
    const PhDiagram d = editor.diagram();
    ASSERT_TRUE(d.cycleValid);
    EXPECT_NEAR(d.cycle.suction.p, r404a.DewPressure(-12), 0.02);
}

// --- the window ---

class AdvancedWindowTest : public testing::WindowTest {
  protected:
    // Each window test starts from the standard settings with 10 K useful superheat. They are
    // written to the settings file before any window reads them.
    void SetUp() override {
        WindowTest::SetUp();
        Settings settings = testing::StandardWindowSettings();
        settings.conditions.usefulSuperheat = 10;
        WriteSettings(settings);
    }
};

TEST_F(AdvancedWindowTest, EditsShowOnTheDiagramAndTabStepsThroughTheParameters) {
    testing::PropertyLibraries libraries;
    ASSERT_TRUE(libraries.loaded.general);
    Trefrigerant r134a("R134a", 1, 'N', 1.11f);
    OperatingConditions c;
    c.evapTemp = -10;
    c.condTemp = 40;
    c.superheat = 10;
    c.usefulSuperheat = 5;
    ASSERT_EQ(Resolve(c, &r134a), ResolveOk);
    TfrmAdvancedWin window(&r134a, c, UnitSystem::SI, false);
    EXPECT_EQ(window.windowTitle(), "Operating Conditions");
    EXPECT_TRUE(window.shownDiagram().cycleValid);
    const double before = window.shownDiagram().cycle.suction.p;
    // The fourth constructor argument is false, so there is no vapour injection and the heat-gain
    // button is disabled.
    EXPECT_FALSE(window.findChild<QPushButton*>("btnHeatGain")->isEnabled());

    // One spin box edits whichever parameter is current. The suction line drop is current at
    // first, so setValue(3) reaches it and the diagram is redrawn from it.
    auto* edit = window.findChild<QDoubleSpinBox*>("edValue");
    ASSERT_NE(edit, nullptr);
    edit->setValue(3);  // suction line drop
    EXPECT_DOUBLE_EQ(window.editor().conditions().suctionLineDrop, 3);
    EXPECT_LT(window.shownDiagram().cycle.suction.p, before - 0.1);

    // The window must be shown and the box focused for the Tab key to reach it. Tab steps to the
    // next parameter in order.
    window.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(window.editor().current(), P::DischargeLineDrop);

    // a click at a value label on the picture chooses its parameter
    QWidget* box = window.diagramWidget();
    // PhAxes maps diagram coordinates onto the widget's rectangle. A click 2 px right of and 2 px
    // above the liquid anchor still picks that parameter.
    const PhAxes axes(window.shownDiagram(), QRectF(box->rect()));
    const QPoint liquid = axes.toPixel(AdvancedAnchor(window.shownDiagram().cycle, P::LiquidTemp)).toPoint();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, liquid + QPoint(2, -2));
    EXPECT_EQ(window.editor().current(), P::LiquidTemp);
    const QPoint suction =
        axes.toPixel(AdvancedAnchor(window.shownDiagram().cycle, P::SuctionGasReturn)).toPoint();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, suction);
    EXPECT_EQ(window.editor().current(), P::SuctionGasReturn);
    // Choosing a parameter by clicking loads its display value into the spin box.
    EXPECT_DOUBLE_EQ(edit->value(), window.editor().displayValue(P::SuctionGasReturn));
}

// These constructor arguments open a read-only view of an injection cycle. There is no spin box,
// no visible Cancel button, and the heat-gain view is switched on without its button being
// enabled.
TEST_F(AdvancedWindowTest, ReadOnlyViewOfAnInjectionCycle) {
    testing::PropertyLibraries libraries;
    ASSERT_TRUE(libraries.loaded.general);
    Trefrigerant r134a("R134a", 1, 'N', 1.11f);
    OperatingConditions c;
    c.evapTemp = -8;
    c.condTemp = 50;
    c.superheat = 5;
    c.usefulSuperheat = 5;
    ASSERT_EQ(Resolve(c, &r134a), ResolveOk);
    TfrmAdvancedWin window(&r134a, c, UnitSystem::SI, true, true, 0, nullptr,
                           PhInjection{10.0, 15.0, 15.0});
    window.show();
    EXPECT_FALSE(window.findChild<QDoubleSpinBox*>("edValue")->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>("btnHeatGain")->isEnabled());
    EXPECT_TRUE(window.editor().heatGainView());
    EXPECT_EQ(window.editor().parameters().back(), P::LiquidTempRise);
    // Only visible buttons count, so a hidden Cancel button does not fail the check.
    bool cancel = false;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        cancel = cancel || (button->isVisible() && button->text().contains("Cancel"));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(window.shownDiagram().cycleValid);
    EXPECT_TRUE(window.shownDiagram().cycle.injection);
}

TEST_F(AdvancedWindowTest, OpenedFromTheMainWindowAndTakenOnOk) {
    auto window = std::make_unique<TfrmActivity>(folders);
    window->setErrorNotice([](const QString&) {});
    window->show();
    ASSERT_TRUE(window->databaseUsable());
    auto* button = window->findChild<QPushButton*>("btnAdvanced");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());

    // The dialog runner stands in for running the dialog modally. Any dialog other than the
    // advanced window is rejected, and edits are made in the editor before Accepted is returned.
    window->setDialogRunner([](QDialog& dialog) {
        auto* advanced = dynamic_cast<TfrmAdvancedWin*>(&dialog);
        if (advanced == nullptr) return int(QDialog::Rejected);
        advanced->editor().setDisplayValue(P::SuctionLineDrop, 2);
        advanced->editor().setDisplayValue(P::UsefulSuperheat, 5);
        return int(QDialog::Accepted);
    });
    button->click();
    const OperatingConditions& c = window->driver()->conditions();
    EXPECT_TRUE(c.advanced);
    EXPECT_FALSE(c.usefulAll);
    EXPECT_DOUBLE_EQ(c.suctionLineDrop, 2);
    // After the 2 K suction drop is taken, the saturated suction temperature is -12.
    EXPECT_NEAR(c.satSuctionTemp, -12, 1e-6);

    // Cancel takes nothing back
    window->setDialogRunner([](QDialog& dialog) {
        if (auto* advanced = dynamic_cast<TfrmAdvancedWin*>(&dialog))
            advanced->editor().setDisplayValue(P::SuctionLineDrop, 4);
        return int(QDialog::Rejected);
    });
    button->click();
    EXPECT_DOUBLE_EQ(window->driver()->conditions().suctionLineDrop, 2);
}

}  // namespace
}  // namespace kelvra
