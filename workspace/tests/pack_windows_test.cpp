// The pack, network and circuit-components windows on the shipped database, opened from the main
// window as a user opens them: the pack suggested from the candidates and edited by hand, its
// files; the network chosen with "OK" and shown in the main window's panel; the components of the
// selected model chosen in their list and the Orda page opened for a kind.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fmt/format.h>

#include "components_window.hpp"
#include "compressor.hpp"
#include "heat_pump.hpp"
#include "network_window.hpp"
#include "pack_window.hpp"
#include "qt_text.hpp"
#include "refrigerant.hpp"
#include "unit.hpp"
#include "valve.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Each test gets a main window on the shipped database with its own temporary user directory,
// R404A at 45 degrees condensing and, through the loop at 49, every family of kind kCompressor
// ticked. Tool output goes into `out` instead of a save dialog, and printing is declined.
class PackWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A QTemporaryDir that failed to be created has no usable path, so the window would be
        // built on nothing.
        ASSERT_TRUE(user.isValid());
        Settings settings = testing::StandardWindowSettings();
        settings.refrigerant = "R404A";
        // The settings start with no compressor families, so the ticked families are exactly those
        // the loop at 49 ticks by kind.
        settings.compressorFamilies.Clear();
        settings.conditions.condTemp = 45;
        window = testing::ShippedMainWindow(user.path().toStdString(), &settings);
        // The first hook turns a tool's output name into a path in `out`: an empty name or "*"
        // becomes "out", and a spreadsheet gets ".XLS", anything else ".pdf". For example, the
        // spreadsheet at 124 lands at out/out.XLS and a PDF named "pack" at out/pack.pdf. The
        // second hook returning false stands for a cancelled print dialog, which is why print()
        // fails at 119.
        window->setToolOutputHooks([this](const QString&, const QString& name, bool spreadsheet) {
            return out.filePath((name.isEmpty() || name == "*" ? QString("out") : name) + (spreadsheet ? ".XLS" : ".pdf"));
        }, [](QPrinter&) { return false; });
        // the refrigeration compressors of every family
        SelectionDriver& driver = *window->driver();
        for (const auto& family : driver.store().Families())
            if (family->kind == TFamily::kCompressor) driver.tickFamily(*family, true);
        // Here, and after each later change of families, refrigerant, mode or conditions, Settle
        // is called before the window's state is read.
        testing::Settle();
    }

    // Runs the main window's dialogs through `use` while a tool is open: W is handed over, other
    // dialogs get `other`'s answer (message boxes are recorded and answered OK).
    template <class W>
    void Drive(const std::function<int(W&)>& use, const std::function<int(QDialog&)>& other = {}) {
        // The runner is only installed here; it runs when a later menu or button call opens a
        // dialog. `use` and `other` are captured by value, while the references they capture
        // belong to the calling test, which makes its click before returning.
        window->setDialogRunner([this, use, other](QDialog& dialog) {
            // Message boxes are caught first, so a QMessageBox never reaches `use` or `other`.
            // Their texts pile up in `notices` in the order they appear.
            if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
                notices.push_back(box->text().toStdString());
                return static_cast<int>(QMessageBox::Ok);
            }
            if (auto* tool = dynamic_cast<W*>(&dialog)) return use(*tool);
            // Without `other`, every dialog other than W is rejected.
            return other ? other(dialog) : static_cast<int>(QDialog::Rejected);
        });
    }

    // NetworkUnits switches to condensing units, picks the refrigerant, and ticks the families
    // with codes 22, 23 and 26 and letter 'U'. A failed ASSERT here ends only this helper, not the
    // calling test.
    void NetworkUnits(const char* refrigerant = "R404A") {
        window->setActivityMode(ActivityMode::CondensingUnits);
        SelectionDriver& driver = *window->driver();
        window->selectRefrigerant(driver.store().FindRefrigerantByName(refrigerant));
        for (const int code : {22, 23, 26})
            driver.tickFamily(const_cast<TFamily&>(*driver.store().FindFamily(code, 'U')), true);
        testing::Settle();
        ASSERT_TRUE(window->networkAvailable());
    }

    QTemporaryDir user, out;
    std::unique_ptr<TfrmActivity> window;
    // Message-box texts recorded by Drive, in the order shown.
    std::vector<std::string> notices;
};

TEST_F(PackWindowsTest, ASuggestionIsTheSuggestionOfTheCandidatesAndTheCountsEditByHand) {
    SelectionDriver& driver = *window->driver();
    // The fixture's compressor mode and ticked families make the pack command available.
    ASSERT_TRUE(window->packAvailable());
    bool opened = false;
    // The lambda runs inside mnuPackClick at 122; `opened` proves that the pack window was reached
    // at all.
    Drive<TfrmPack>([&](TfrmPack& pack) -> int {
        opened = true;
        // the candidates: valid ones, ascending
        EXPECT_FALSE(pack.candidates().empty());
        // EXPECT does not stop the test, and everything below indexes the candidates.
        if (pack.candidates().empty()) return 0;
        for (std::size_t i = 1; i < pack.candidates().size(); ++i)
            EXPECT_LE(pack.candidates()[i - 1]->Result(q::CoolingCapacity), pack.candidates()[i]->Result(q::CoolingCapacity));
        EXPECT_FALSE(pack.suggestionEnabled());  // the inputs start at 0
        // setInputs takes its values in another order than the request at 100. With four distinct
        // values, 60, 4, 2, 0 here maps onto {60, 0, 4, 2}, so the fourth window input is the
        // second request field.
        pack.setInputs(60, 4, 2, 0);
        EXPECT_TRUE(pack.suggestionEnabled());
        pack.suggest();
        std::vector<double> capacities;
        for (const TCModel* m : pack.candidates()) capacities.push_back(m->Result(q::CoolingCapacity));
        // The expected total is the sum of count times capacity. For example, counts {2, 1} on
        // capacities 20 and 25 kW give 2*20 + 1*25 = 65 kW.
        const std::vector<std::int32_t> counts = packs::SuggestCounts(capacities, {60, 0, 4, 2});
        double expected = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) expected += counts[i] * capacities[i];
        // The window's total is compared with the same sum recomputed from the same capacities,
        // hence the tight tolerance.
        EXPECT_NEAR(pack.pack().total(), expected, 1e-9);
        EXPECT_TRUE(pack.pack().suggested());
        // Two decimals and two spaces before "kW", so 65 reads "65.00  kW". The network panel at
        // 216 uses a single space.
        EXPECT_EQ(pack.totalText().toStdString(), fmt::format("{:.2f}  kW", expected));
        EXPECT_EQ(pack.findChild<QLabel*>("lblPackHeading")->text(), "Suggested Package");
        EXPECT_FALSE(pack.findChild<QPushButton*>("btnPackCost")->isEnabled());  // two models

        // by hand: the first row's count to 0 removes it, the pack is then "chosen"
        pack.setCount(0, 0);
        // One entry left means the suggestion held exactly two models.
        EXPECT_EQ(pack.pack().entries().size(), 1u);
        EXPECT_FALSE(pack.pack().suggested());
        EXPECT_EQ(pack.findChild<QLabel*>("lblPackHeading")->text(), "Chosen Package");
        EXPECT_TRUE(pack.findChild<QPushButton*>("btnPackCost")->isEnabled());  // one model, S.I.

        // its files
        EXPECT_TRUE(pack.exportSpreadsheet());
        EXPECT_TRUE(pack.exportPdf());
        EXPECT_FALSE(pack.print());  // the print dialog was cancelled
        return static_cast<int>(QDialog::Accepted);
    });
    window->mnuPackClick();
    EXPECT_TRUE(opened);
    QFile sheet(out.filePath("out.XLS"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // The sheet's rows end in CRLF and its cells are tab-separated; a total row follows the
    // entries.
    EXPECT_TRUE(sheet.readAll().contains("\r\nTotal\t "));
    EXPECT_TRUE(QFile::exists(out.filePath("pack.pdf")));
    // Closing the pack window leaves a model selected in the main window.
    EXPECT_NE(driver.selectedModel(), nullptr);
}

TEST_F(PackWindowsTest, PacksOfHeatPumpCompressorsButNotOfUnits) {
    window->setActivityMode(ActivityMode::CondensingUnits);
    testing::Settle();
    // Condensing units offer no pack command, though compressors of the heat-pump kind do.
    EXPECT_FALSE(window->packAvailable());
    window->setActivityMode(ActivityMode::HeatPumpCompressors);
    SelectionDriver& driver = *window->driver();
    window->selectRefrigerant(driver.store().FindRefrigerantByName("R407C"));
    for (const auto& family : driver.store().Families())
        if (family->kind == TFamily::kHeatPumpCompressor) driver.tickFamily(*family, true);
    testing::Settle();
    // Checked before packAvailable, so a failure tells empty candidates apart from a missing
    // command.
    ASSERT_FALSE(driver.candidates().empty());
    ASSERT_TRUE(window->packAvailable());
    Drive<TfrmPack>([&](TfrmPack& pack) -> int {
        for (std::size_t i = 1; i < pack.candidates().size(); ++i)
            EXPECT_LE(pack.candidates()[i - 1]->Result(q::HeatingCapacity), pack.candidates()[i]->Result(q::HeatingCapacity));
        return static_cast<int>(QDialog::Accepted);
    });
    window->mnuPackClick();
}

TEST_F(PackWindowsTest, MixingCompressorsRatedWithAndWithoutSubcoolingWarns) {
    window->selectRefrigerant(window->driver()->store().FindRefrigerantByName("R410A"));
    SelectionDriver& driver = *window->driver();
    for (const auto& family : driver.store().Families())
        if (family->kind == TFamily::kCompressor && family->name.find("KSA") != std::string::npos) driver.tickFamily(*family, true);
    testing::Settle();
    Drive<TfrmPack>([&](TfrmPack& pack) -> int {
        // row gives a candidate's index by name, or -1 when it is absent.
        const auto row = [&](const char* name) {
            for (std::size_t i = 0; i < pack.candidates().size(); ++i)
                if (pack.candidates()[i]->name == name) return static_cast<int>(i);
            return -1;
        };
        auto* grid = pack.findChild<QTableWidget*>("theGrid");
        const auto add = [&](const char* name) {
            // ASSERT inside a void lambda returns only from `add`, so a missing model skips that
            // addition while the test goes on.
            ASSERT_GE(row(name), 0) << name;
            grid->setCurrentCell(row(name), 0);
            // addSelected adds the grid's current row, which is why setCurrentCell comes first.
            pack.addSelected();
        };
        add("KSA-044");  // rated with the subcooling in its data (option word 4)
        add("KSA-054");  // the same (option word 8)
        // Two models rated the same way raise no warning; the third, rated otherwise, does.
        EXPECT_FALSE(pack.mixedWarningShown());
        add("KSA-048");  // an ordinary rating
        EXPECT_TRUE(pack.mixedWarningShown());
        // Index 2 is the third model added, KSA-048. Dropping it leaves only the subcooling-rated
        // pair, and the warning goes away.
        pack.setCount(2, 0);
        EXPECT_FALSE(pack.mixedWarningShown());
        return static_cast<int>(QDialog::Accepted);
    });
    window->mnuPackClick();
}

TEST_F(PackWindowsTest, NetworkOkHandsBackTheChoiceAndThePanelShowsItsSum) {
    NetworkUnits();
    SelectionDriver& driver = *window->driver();
    Tunit* master = nullptr;
    Tunit* slave = nullptr;
    Drive<TfrmNetPack>([&](TfrmNetPack& network) -> int {
        // A request for 40 kW sized by a count of 3 units.
        packs::NetworkRequest r;
        r.total = 40;
        r.sizing = packs::NetworkSizing::Units;
        r.units = 3;
        network.setRequest(r);
        // A row of -1 would mean no network fits the request.
        EXPECT_GE(network.selectedRow(), 0);
        const packs::TnetPack& n = network.networks().networks[static_cast<std::size_t>(network.selectedRow())];
        master = n.masterUnit;
        slave = n.slaveUnit;
        // Calling ok() is what hands the selected network back to the main window.
        network.ok();
        return static_cast<int>(QDialog::Accepted);
    });
    // In condensing-units mode, the pack button opens the network window.
    window->btnPackClick();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(window->networkMaster(), master);
    EXPECT_EQ(window->networkSlave(), slave);
    // Three units are one master plus 3 - 1 = 2 slaves.
    EXPECT_EQ(window->networkSlaveCount(), 2);
    // the inputs belong to the project now
    EXPECT_FLOAT_EQ(driver.conditions().totalNetworkCapacity, 40);
    EXPECT_EQ(driver.conditions().networkUnitCount, 3);
    EXPECT_EQ(driver.conditions().networkKind, static_cast<int>(packs::NetworkSizing::Units));
    EXPECT_TRUE(driver.projectModified());

    QGroupBox* panel = window->networkPanel();
    ASSERT_FALSE(panel->isHidden());
    EXPECT_TRUE(panel->findChild<QLabel*>("lblSlaveName")->text().contains("2 x " + Q(slave->name)));
    // Both units are evaluated at the current conditions before their results are read.
    master->Evaluate(driver.conditions(), ActivityMode::CondensingUnits);
    slave->Evaluate(driver.conditions(), ActivityMode::CondensingUnits);
    // The panel sums the master and twice the slave, shown with two decimals and one space before
    // "kW".
    const double sum = master->Result(q::CoolingCapacity) + 2 * slave->Result(q::CoolingCapacity);
    EXPECT_EQ(panel->findChild<QLabel*>("lblCapnum")->text().toStdString(), fmt::format("{:.2f} kW", sum));

    // another point: the panel rates both units there
    OperatingConditions colder = driver.conditions();
    colder.evapTemp = -20;
    driver.applyConditions(colder);
    testing::Settle();
    // These are the results the panel left after settling at -20. Re-evaluating and getting the
    // same values shows that the panel rated both units at the new point.
    const double m20 = master->Result(q::CoolingCapacity), s20 = slave->Result(q::CoolingCapacity);
    master->Evaluate(driver.conditions(), ActivityMode::CondensingUnits);
    slave->Evaluate(driver.conditions(), ActivityMode::CondensingUnits);
    EXPECT_DOUBLE_EQ(master->Result(q::CoolingCapacity), m20);
    EXPECT_DOUBLE_EQ(slave->Result(q::CoolingCapacity), s20);
    // At the colder evaporating temperature the network delivers less than at the original point.
    EXPECT_LT(m20 + 2 * s20, sum);
    EXPECT_EQ(panel->findChild<QLabel*>("lblCapnum")->text().toStdString(), fmt::format("{:.2f} kW", m20 + 2 * s20));
    const double power = master->Result(q::PowerInput) + 2 * slave->Result(q::PowerInput);
    // The COP is the capacity sum over the power sum, with two decimals and no unit.
    EXPECT_EQ(panel->findChild<QLabel*>("lblCOPnum")->text().toStdString(), fmt::format("{:.2f}", (m20 + 2 * s20) / power));
    EXPECT_TRUE(panel->findChild<QLabel*>("lblNetError")->isHidden());
    // beyond the units' range: the error of the failing unit, no values
    OperatingConditions beyond = driver.conditions();
    beyond.evapTemp = -60;
    driver.applyConditions(beyond);
    testing::Settle();
    // At -60, the error label replaces the values and starts with "Error : ".
    EXPECT_FALSE(panel->findChild<QLabel*>("lblNetError")->isHidden());
    EXPECT_TRUE(panel->findChild<QLabel*>("lblNetError")->text().startsWith("Error : "));
    EXPECT_TRUE(panel->findChild<QLabel*>("lblCapnum")->isHidden());
    // The valid -20 point is restored, so the later steps do not start from a failing evaluation.
    driver.applyConditions(colder);
    testing::Settle();

    // a click on the master's name makes it the current model
    window->netUnitClick(true);
    EXPECT_EQ(driver.selectedModel(), master);

    // "Cancel" changes nothing
    Drive<TfrmNetPack>([&](TfrmNetPack& network) -> int {
        packs::NetworkRequest r = network.request();
        r.total = 80;
        network.setRequest(r);
        return static_cast<int>(QDialog::Rejected);
    });
    window->btnPackClick();
    EXPECT_EQ(window->networkMaster(), master);
    // Both the chosen network and the stored total of 40 survive the cancelled dialog.
    EXPECT_FLOAT_EQ(driver.conditions().totalNetworkCapacity, 40);

    // another refrigerant: the choice does not belong to it
    window->selectRefrigerant(driver.store().FindRefrigerantByName("R134a"));
    testing::Settle();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(window->networkMaster(), nullptr);
}

TEST_F(PackWindowsTest, NetworkOkWithoutAChoiceHidesThePanel) {
    NetworkUnits();
    Drive<TfrmNetPack>([&](TfrmNetPack& network) -> int {
        packs::NetworkRequest r = network.request();
        r.total = 1000;  // no network reaches 900 kW
        network.setRequest(r);
        // With no network for the request, no row is selected and lblNoNetwork appears.
        EXPECT_EQ(network.selectedRow(), -1);
        EXPECT_FALSE(network.findChild<QLabel*>("lblNoNetwork")->isHidden());
        // OK without a row clears any previous choice instead of keeping it.
        network.ok();
        return static_cast<int>(QDialog::Accepted);
    });
    window->btnPackClick();
    EXPECT_EQ(window->networkMaster(), nullptr);
    EXPECT_TRUE(window->networkPanel()->isHidden());
}

TEST_F(PackWindowsTest, ComponentsAreChosenInTheirListAndALeftClickOpensTheOrdaPage) {
    SelectionDriver& driver = *window->driver();
    ASSERT_TRUE(window->componentsAvailable());
    // The model's capacity is rounded to float precision before the exact comparisons at 289 and
    // 319.
    const double capacity = static_cast<float>(driver.selectedModel()->Result(q::CoolingCapacity));
    // This local count of Orda notices hides the fixture member; 314 reaches the recorded message
    // boxes through `this`.
    int notices = 0;
    Drive<TfrmComponents>(
        [&](TfrmComponents& components) -> int {
            EXPECT_DOUBLE_EQ(components.circuit().capacity, capacity);
            const int expansion = 3;
            EXPECT_TRUE(components.circuit().choices[expansion].has_value());
            // The right click opens the list; the `other` handler selects row 0 with nothing
            // chosen, which clears the choice.
            components.rightClick(expansion);  // "None" is chosen in the list
            EXPECT_FALSE(components.circuit().choices[expansion].has_value());
            // For an empty list, a message box is shown and recorded instead of a list.
            components.rightClick(0);  // no oil separators: a message
            // The notice dialog appears once; the handler ticks its box, which switches it off,
            // and then the request for kind 'S' is recorded.
            components.leftClick(2);   // the solenoid valve: the notice, switched off
            EXPECT_TRUE(components.noticeSwitchedOff());
            EXPECT_EQ(components.ordaRequest()->first, 'S');
            // The window's own result is returned; afterwards the main window is on the
            // solenoid-valve page.
            return components.result();
        },
        [&](QDialog& dialog) -> int {
            // The list dialog is tested before the notice dialog, and any other dialog is
            // rejected.
            if (auto* choice = dynamic_cast<TfrmOrdaChoice*>(&dialog)) {
                choice->selectRow(0);
                EXPECT_FALSE(choice->chosen().has_value());
                return static_cast<int>(QDialog::Accepted);
            }
            if (auto* notice = dynamic_cast<TdlgOrda*>(&dialog)) {
                ++notices;
                notice->checkBox()->setChecked(true);
                return static_cast<int>(QDialog::Accepted);
            }
            return static_cast<int>(QDialog::Rejected);
        });
    window->mnuComponentsClick();
    EXPECT_EQ(this->notices, (std::vector<std::string>{"No models available"}));
    EXPECT_EQ(notices, 1);
    // the Orda page with the solenoid valves, chosen by capacity
    EXPECT_EQ(driver.activityMode(), ActivityMode::SolenoidValves);
    EXPECT_TRUE(driver.autoSelect());
    EXPECT_NEAR(driver.conditions().capacity, capacity, 1e-6);
    EXPECT_FLOAT_EQ(driver.conditions().ordaDiffPressure, 0.15f);
    // Every candidate there carries type letter 'S'.
    for (const TCModel* m : driver.candidates()) EXPECT_EQ(static_cast<const Tvalve*>(m)->TypeLetter(), 'S');

    // the notice stays off for the rest of the run
    window->setActivityMode(ActivityMode::Compressors);
    testing::Settle();
    Drive<TfrmComponents>([&](TfrmComponents& components) -> int {
        components.leftClick(3);
        EXPECT_EQ(components.ordaRequest()->first, 'T');
        return components.result();
    }, [&](QDialog& dialog) -> int {
        // This handler only counts notices. Since the notice was switched off, it should not
        // appear, and the count stays at 1 at 335.
        if (dynamic_cast<TdlgOrda*>(&dialog) != nullptr) ++notices;
        return static_cast<int>(QDialog::Rejected);
    });
    window->mnuComponentsClick();
    EXPECT_EQ(notices, 1);
    // Left click 3 requests kind 'T', which opens the expansion-valve page.
    EXPECT_EQ(driver.activityMode(), ActivityMode::ExpansionValves);
}

TEST_F(PackWindowsTest, APacksComponentsAreSizedForItsTotal) {
    double total = 0;
    const TCModel* first = nullptr;
    bool seen = false;
    Drive<TfrmPack>([&](TfrmPack& pack) -> int {
        pack.setInputs(40, 3, 1, 0);
        pack.suggest();
        total = pack.pack().total();
        first = pack.pack().entries().front().model;
        // The pack window closes and the main window then opens the components window for it.
        pack.openComponents();  // the pack window closes asking for its components
        // After openComponents, the pack's own result is handed back rather than a fixed code.
        return pack.result();
    }, [&](QDialog& dialog) -> int {
        auto* components = dynamic_cast<TfrmComponents*>(&dialog);
        if (components == nullptr) return static_cast<int>(QDialog::Rejected);
        // The components are sized for the pack's total and tied to its first entry's model.
        EXPECT_DOUBLE_EQ(components->circuit().capacity, total);
        EXPECT_EQ(components->circuit().model, first);
        // Each related valve carries the first model's refrigerant id as its refrigerant number.
        for (const Tvalve* valve : components->circuit().related) EXPECT_EQ(valve->refrigerantNumber, first->refrigerant->id);
        seen = true;
        return static_cast<int>(QDialog::Accepted);
    });
    window->mnuPackClick();
    EXPECT_TRUE(seen);
    EXPECT_GT(total, 0);
}

TEST_F(PackWindowsTest, AHeatPumpCompressorPacksComponentsAreSizedForItsCoolingCapacity) {
    window->setActivityMode(ActivityMode::HeatPumpCompressors);
    SelectionDriver& driver = *window->driver();
    window->selectRefrigerant(driver.store().FindRefrigerantByName("R407C"));
    for (const auto& family : driver.store().Families())
        if (family->kind == TFamily::kHeatPumpCompressor) driver.tickFamily(*family, true);
    testing::Settle();
    double cooling = 0;
    bool seen = false;
    Drive<TfrmPack>([&](TfrmPack& pack) -> int {
        pack.setInputs(30, 2, 1, 0);
        pack.suggest();
        // The cooling capacity of the pack is the sum of count times cooling capacity over its
        // entries.
        for (const packs::PackEntry& e : pack.pack().entries()) cooling += e.count * e.model->Result(q::CoolingCapacity);
        // The pack's total compares heating capacity, which exceeds this cooling sum.
        EXPECT_GT(pack.pack().total(), cooling);  // the pack compares heating capacity
        pack.openComponents();
        return pack.result();
    }, [&](QDialog& dialog) -> int {
        if (auto* components = dynamic_cast<TfrmComponents*>(&dialog)) {
            seen = true;
            // The components are sized by the cooling sum, not by the pack's heating total.
            EXPECT_DOUBLE_EQ(components->circuit().capacity, cooling);
        }
        return static_cast<int>(QDialog::Rejected);
    });
    window->mnuPackClick();
    EXPECT_TRUE(seen);
}

TEST_F(PackWindowsTest, AHeatPumpsComponentsAreThoseOfItsCompressor) {
    testing::ShowShippedHeatPumps(*window, "R410A");
    SelectionDriver& driver = *window->driver();
    ASSERT_NE(driver.selectedModel(), nullptr);
    ASSERT_TRUE(window->componentsAvailable());
    const auto* pump = dynamic_cast<const THeatPump*>(driver.selectedModel());
    ASSERT_NE(pump, nullptr);
    bool opened = false;
    Drive<TfrmComponents>([&](TfrmComponents& components) -> int {
        opened = true;
        // A heat pump's circuit is titled after its compressor.
        EXPECT_EQ(components.circuit().title, "Compressor " + pump->compressor->name);
        // The circuit's evaporating temperature comes from the source inlet temperature of the
        // main window's conditions.
        EXPECT_DOUBLE_EQ(components.circuit().conditions.evapTemp,
                         pump->EvaporatingFromSource(driver.conditions().sourceInletTemp));
        return static_cast<int>(QDialog::Rejected);
    });
    window->mnuComponentsClick();
    EXPECT_TRUE(opened);
}

TEST_F(PackWindowsTest, TheOrdaPageOfEachKindTicksItsFamilies) {
    SelectionDriver& driver = *window->driver();
    struct Case {
        char kind;
        ActivityMode mode;
        std::vector<std::string> families;
    } cases[] = {
        {'T', ActivityMode::ExpansionValves, {"OTX thermostatic expansion valves", "OEX electronic expansion valves"}},
        {'S', ActivityMode::SolenoidValves, {"OSV solenoid valves"}},
        {'Z', ActivityMode::FilterDriers, {"OSF suction filter driers"}},
        {'P', ActivityMode::HeadPressureControls, {"OHP head pressure controls"}},
    };
    for (const Case& c : cases) {
        // Each kind letter opens its own page at 12.5 kW.
        window->openComponentSelection(c.kind, 12.5);
        testing::Settle();
        EXPECT_EQ(driver.activityMode(), c.mode) << c.kind;
        std::vector<std::string> ticked;
        for (const auto& family : driver.store().Families())
            if (family->kind == TFamily::kControls && driver.families()[FamilyPage::Orda].Contains(family->code))
                ticked.push_back(family->name);
        EXPECT_EQ(ticked, c.families) << c.kind;
        EXPECT_NEAR(driver.conditions().capacity, 12.5, 1e-9);
    }
}

}  // namespace
}  // namespace kelvra
