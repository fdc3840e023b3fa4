// kelvra-screenshots: renders the pictures of docs/ from the real windows on the shipped product
// database, so that the pictures in the README always show what the program shows.
//
//   kelvra-screenshots <output folder> [picture name ...]
//   kelvra-screenshots --pdf <file.pdf> <output folder>   (each page of a PDF as "<stem>-<page>.png")
//
// Without names every picture is made. The main window is built in a fresh temporary user
// folder (no settings of the person running it leak in), the operating point is set through the
// selection driver exactly as the inputs would set it, a result tab is shown and the window (or a
// window it opened) is grabbed to "<name>.png".

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "refprop_dialog.hpp"
#include "data_sheet.hpp"
#include "data_store.hpp"
#include "report_engine.hpp"
#include "report_frame.hpp"
#include "main_window.hpp"
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include "locations.hpp"
#include "season_window.hpp"
#include "heat_pump.hpp"
#include "custom_family_window.hpp"
#include "iplv_window.hpp"
#include "output_folder.hpp"
#include "running_window.hpp"
#include "pump_seasonal_window.hpp"
#include "scop_window.hpp"
#include "refrigerant.hpp"
#include "startup_choices.hpp"
#include "workspace_folders.hpp"
#include "advanced_window.hpp"
#include "components.hpp"
#include "components_window.hpp"
#include "network_window.hpp"
#include "pack_window.hpp"
#include "model.hpp"
#include "units.hpp"

namespace {

using kelvra::TfrmActivity;

// Lets the window lay itself out and paint.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The refrigerant, the evaporating and condensing temperatures (degC) and the required capacity
// (kW) of a picture, set as the user would set them.
void SetPoint(TfrmActivity& window, const char* refrigerant, double evap, double cond,
              double capacityKw) {
    kelvra::SelectionDriver& driver = *window.driver();
    if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName(refrigerant))
        driver.changeRefrigerant(r);
    kelvra::OperatingConditions conditions = driver.conditions();
    conditions.evapTemp = evap;
    conditions.condTemp = cond;
    conditions.capacity = capacityKw;
    driver.applyConditions(conditions);
    driver.changeRequiredCapacity(capacityKw);
    // the inputs show the point just set
    window.applyConditions(driver.conditions());
    Settle();
}

// Shows the result tab whose caption is `caption` (as the English language table has it).
bool ShowTab(TfrmActivity& window, const QString& caption) {
    auto* tabs = window.findChild<QTabWidget*>("pgResults");
    if (!tabs) return false;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i).remove('&') == caption) {
            tabs->setCurrentIndex(i);
            Settle();
            return true;
        }
    }
    return false;
}

// The chiller rating window on a 30 kW air-conditioning scroll compressor at 5/45 degC.
kelvra::TfrmIPLV* ChillerWindow(TfrmActivity& window) {
    kelvra::SelectionDriver& driver = *window.driver();
    SetPoint(window, "R410A", 5, 45, 30);
    for (const auto& family : driver.store().Families())
        if (family->kind == kelvra::TFamily::kCompressor && family->name.find("KSA") != std::string::npos)
            driver.tickFamily(*family, true);
    Settle();
    static QTemporaryDir folder;
    static kelvra::OutputFolder output(folder.path());
    auto* chiller = new kelvra::TfrmIPLV(&window, &output, driver.store().VersionLabel());
    chiller->setAttribute(Qt::WA_DeleteOnClose);
    chiller->open(driver.selectedModel(), driver.candidates(), driver.conditions());
    chiller->show();
    Settle();
    return chiller;
}

// The SCOP window of an air/water heat pump of R410A, its log in a folder of its own.
kelvra::TfrmHPscop* ScopWindow(TfrmActivity& window, const std::string& name) {
    kelvra::SelectionDriver& driver = *window.driver();
    window.setActivityMode(kelvra::ActivityMode::AirWaterHeatPumps);
    if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName("R410A")) window.selectRefrigerant(r);
    if (const kelvra::TFamily* f = driver.store().FindFamily(73, 'P'))
        driver.tickFamily(const_cast<kelvra::TFamily&>(*f), true);
    kelvra::OperatingConditions conditions = driver.conditions();
    conditions.capacity = 12;
    driver.applyConditions(conditions);
    Settle();
    kelvra::THeatPump* pump = nullptr;
    for (kelvra::TCModel* m : driver.candidates())
        if (m->name == name) pump = dynamic_cast<kelvra::THeatPump*>(m);
    if (pump == nullptr) return nullptr;
    driver.pickModel(pump);
    Settle();
    static QTemporaryDir folder;
    auto* w = new kelvra::TfrmHPscop(&window, *pump, driver.conditions(), folder.path());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    Settle();
    return w;
}

// The heat pump seasonal windows for an R290 air/water heat pump in Sacramento, compensated outlet.
kelvra::TfrmPumpCost* PumpSeasonalWindows(TfrmActivity& window) {
    kelvra::SelectionDriver& driver = *window.driver();
    window.setActivityMode(kelvra::ActivityMode::AirWaterHeatPumps);
    if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName("R290")) window.selectRefrigerant(r);
    if (const kelvra::TFamily* f = driver.store().FindFamily(73, 'P'))
        driver.tickFamily(const_cast<kelvra::TFamily&>(*f), true);
    Settle();
    kelvra::THeatPump* pump = nullptr;
    for (kelvra::TCModel* m : driver.candidates())
        if (m->name == "A1-13 R290") pump = dynamic_cast<kelvra::THeatPump*>(m);
    if (pump == nullptr) return nullptr;
    static kelvra::seasonal::Locations locations = kelvra::seasonal::LoadLocations(driver.store().DataFolder());
    static QTemporaryDir folder;
    static kelvra::OutputFolder output(folder.path());
    auto* results = new kelvra::TfrmPumpEffy(&window, &output, driver.store().VersionLabel());
    results->setAttribute(Qt::WA_DeleteOnClose);
    auto* input = new kelvra::TfrmPumpCost(&window, locations, results);
    input->setAttribute(Qt::WA_DeleteOnClose);
    input->open(pump);
    const int place = input->findChild<QComboBox*>("placeBox")->findText("Sacramento, California");
    if (place >= 0) input->choosePlace(place);
    input->findChild<QRadioButton*>("radCompen")->setChecked(true);
    input->setValue("edDemand", 8);
    input->show();
    Settle();
    return input;
}

// The Custom Families window over the refrigeration scrolls in R404A, with a family of three.
kelvra::TfrmCustFam* CustomFamiliesWindow(TfrmActivity& window) {
    kelvra::SelectionDriver& driver = *window.driver();
    SetPoint(window, "R404A", -10, 45, 10);
    auto* w = new kelvra::TfrmCustFam(&window, const_cast<kelvra::TdataStore&>(driver.store()),
                                      kelvra::ActivityMode::Compressors);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setDialogRunner([](QDialog& dialog) {
        if (auto* add = dynamic_cast<kelvra::TfrmAddFam*>(&dialog)) {
            add->nameEdit()->setText("Cold rooms, site 2");
            add->findChild<QRadioButton*>("radScrollRef")->setChecked(true);
            return static_cast<int>(QDialog::Accepted);
        }
        return static_cast<int>(QDialog::Rejected);
    });
    w->open(driver.candidates());
    w->addFamily();
    auto* avail = w->findChild<QListWidget*>("boxAvail");
    for (int i : {0, 2, 3})
        if (i < avail->count()) avail->item(i)->setSelected(true);
    w->addMembers();
    avail->clearSelection();
    w->show();
    Settle();
    return w;
}

struct Shot {
    std::string name;
    // Prepares the window; returns the widget to grab (nullptr: the main window itself).
    std::function<QWidget*(TfrmActivity&)> prepare;
    // The application chosen in the start-up window of a first run (none: its default answer).
    std::optional<kelvra::StartupApplication> firstRun = std::nullopt;
    // The language and help chosen there ("GERMAN", "german"); empty: the default.
    std::string language = {};
    std::string help = {};
};

// Condensing units of the indoor and outdoor families on R404A at -10 degC evaporating and
// 32 degC ambient, `capacityKw` required, ticked as the user would tick them.
void UnitsAt(TfrmActivity& window, double capacityKw) {
    window.setActivityMode(kelvra::ActivityMode::CondensingUnits);
    kelvra::SelectionDriver& driver = *window.driver();
    if (auto* units = window.findChild<QTreeWidget*>("lstUnits")) {
        for (int i = 0; i < units->topLevelItemCount() - 1; ++i) {
            QTreeWidgetItem* section = units->topLevelItem(i);
            for (int j = 0; j < section->childCount(); ++j)
                section->child(j)->setCheckState(0, Qt::Checked);
        }
    }
    if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName("R404A"))
        window.selectRefrigerant(r);
    kelvra::OperatingConditions conditions = driver.conditions();
    conditions.evapTemp = -10;
    conditions.ambientTemp = 32;
    conditions.capacity = capacityKw;
    driver.applyConditions(conditions);
    driver.changeRequiredCapacity(capacityKw);
    window.applyConditions(driver.conditions());
    Settle();
}

// The shipped Series B1 brine/water heat pumps on R410A at B0/W35, 15 kW required.
// Thermostatic expansion valves for 10 kW of R404A at -10/45 degC.
void ValvesAt10kW(TfrmActivity& window) {
    window.setActivityMode(kelvra::ActivityMode::ExpansionValves);
    if (auto* orda = window.findChild<QTreeWidget*>("lstOrda")) {
        if (orda->topLevelItemCount() > 0 && orda->topLevelItem(0)->childCount() > 0)
            orda->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
    }
    SetPoint(window, "R404A", -10, 45, 10);
    window.applyConditions(window.driver()->conditions());
    Settle();
}

void HeatPumpsAtB0W35(TfrmActivity& window) {
    kelvra::SelectionDriver& driver = *window.driver();
    window.setActivityMode(kelvra::ActivityMode::BrineWaterHeatPumps);
    if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName("R410A"))
        window.selectRefrigerant(r);
    if (const kelvra::TFamily* f = driver.store().FindFamily(71, 'P'))
        driver.tickFamily(const_cast<kelvra::TFamily&>(*f), true);
    kelvra::OperatingConditions conditions = driver.conditions();
    conditions.sourceInletTemp = 0;
    conditions.waterOutletTemp = 35;
    conditions.capacity = 15;
    driver.applyConditions(conditions);
    driver.changeRequiredCapacity(15);
    window.applyConditions(driver.conditions());
    Settle();
}

// The climate locations of the shipped database, loaded once for the pictures.
kelvra::seasonal::Locations& Locations(TfrmActivity& window) {
    static kelvra::seasonal::Locations locations =
        kelvra::seasonal::LoadLocations(window.driver()->store().DataFolder());
    return locations;
}

// The Running Cost window for the selected model at Sacramento (a minimum condensing temperature
// of 30 degC, 0.25 a kWh by day and 0.12 by night), shown; with the comparison at -5 degC
// evaporating for option B and the custom loads panel open when `compare`.
kelvra::TfrmRunning* RunningWindow(TfrmActivity& window, bool compare) {
    kelvra::SelectionDriver& driver = *window.driver();
    auto* running = new kelvra::TfrmRunning(&window, driver.store(), Locations(window));
    running->setAttribute(Qt::WA_DeleteOnClose);
    kelvra::CurrencyFormat currency;
    running->setCustomer("0.25", currency, "Sacramento, California");
    running->openSingle(driver.selectedModel(), driver.conditions(), driver.candidates());
    running->findChild<QDoubleSpinBox*>("edMinCond")->setValue(30);
    running->findChild<QDoubleSpinBox*>("edNightCost")->setValue(0.12);
    if (compare) {
        running->findChild<QPushButton*>("btnCompare")->setChecked(true);
        running->findChild<QCheckBox*>("chkEvap")->setChecked(true);
        running->findChild<QDoubleSpinBox*>("edFloatEvap")->setValue(-5);
        running->findChild<QCheckBox*>("chkHeatRej")->setChecked(true);
    }
    running->show();
    Settle();
    return running;
}

// Network units on R404A at -10 degC evaporating and 32 degC ambient: the three network families
// ticked, as the user would tick them.
void NetworkUnits(TfrmActivity& window) {
    window.setActivityMode(kelvra::ActivityMode::CondensingUnits);
    kelvra::SelectionDriver& driver = *window.driver();
    if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName("R404A")) window.selectRefrigerant(r);
    for (const int code : {22, 23, 26})
        if (const kelvra::TFamily* f = driver.store().FindFamily(code, 'U')) driver.tickFamily(const_cast<kelvra::TFamily&>(*f), true);
    kelvra::OperatingConditions conditions = driver.conditions();
    conditions.evapTemp = -10;
    conditions.ambientTemp = 32;
    conditions.totalNetworkCapacity = 40;
    conditions.networkKind = 2;
    conditions.networkUnitCount = 3;
    driver.applyConditions(conditions);
    window.applyConditions(driver.conditions());
    Settle();
}

std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    shots.push_back({"main-window", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"main-window-german",
                     [](TfrmActivity& window) -> QWidget* {
                         ShowTab(window, "\u00DCbersicht");
                         return nullptr;
                     },
                     kelvra::StartupApplication::Refrigeration, "GERMAN", "german"});
    shots.push_back({"selection-list", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         // the inputs show the point just set
                         window.applyConditions(window.driver()->conditions());
                         ShowTab(window, "Selection List");
                         return nullptr;
                     }});
    shots.push_back({"table", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         ShowTab(window, "Table");
                         return nullptr;
                     }});
    shots.push_back({"mode-7-heat-pumps", [](TfrmActivity& window) -> QWidget* {
                         HeatPumpsAtB0W35(window);
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"mode-1-condensing-units", [](TfrmActivity& window) -> QWidget* {
                         UnitsAt(window, 8);
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"unit-capacity-warning", [](TfrmActivity& window) -> QWidget* {
                         // short of 60 kW: the largest unit is shown with its figures and the
                         // capacity warning
                         UnitsAt(window, 60);
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"envelope-heat-pump", [](TfrmActivity& window) -> QWidget* {
                         // the point lies at the heat pump's own evaporating and condensing
                         // temperatures
                         HeatPumpsAtB0W35(window);
                         ShowTab(window, "Envelope");
                         return nullptr;
                     }});
    shots.push_back({"part-load", [](TfrmActivity& window) -> QWidget* {
                         // a 6-cylinder semi-hermetic chosen for 40 kW at one of its load steps
                         kelvra::SelectionDriver& driver = *window.driver();
                         if (const kelvra::TFamily* f = driver.store().FindFamily(7, 'C'))
                             driver.tickFamily(const_cast<kelvra::TFamily&>(*f), true);
                         SetPoint(window, "R404A", -10, 45, 40);
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"mode-3-expansion-valves", [](TfrmActivity& window) -> QWidget* {
                         ValvesAt10kW(window);
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"orda-tech-data", [](TfrmActivity& window) -> QWidget* {
                         ValvesAt10kW(window);
                         ShowTab(window, "Tech Data");
                         return nullptr;
                     }});
    // --- the envelope tab and the advanced window ---
    // Ticks one compressor family, makes the point and picks the model by hand.
    auto pick = [](TfrmActivity& window, int family, const char* refrigerant, double evap,
                   double cond, const char* model) {
        kelvra::SelectionDriver& driver = *window.driver();
        if (const kelvra::TFamily* f = driver.store().FindFamily(family, 'C'))
            driver.tickFamily(const_cast<kelvra::TFamily&>(*f), true);
        if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName(refrigerant))
            window.selectRefrigerant(r);  // the refrigerant box shows it too
        SetPoint(window, refrigerant, evap, cond, 10);
        driver.chooseByHand();
        for (kelvra::TCModel* m : driver.candidates())
            if (m->name == model) driver.selectModel(m);
        window.applyConditions(driver.conditions());
        Settle();
    };
    shots.push_back({"envelope-scroll", [pick](TfrmActivity& window) -> QWidget* {
                         // a refrigeration scroll on R404A with its extended region
                         pick(window, 2, "R404A", -10, 45, "KSR-030");
                         ShowTab(window, "Envelope");
                         return nullptr;
                     }});
    shots.push_back({"envelope-alternative", [pick](TfrmActivity& window) -> QWidget* {
                         // the scroll's return-gas envelope (up to 35 degC) at 16 degC evaporating
                         // and 20 K superheat: return gas 36 degC lies beyond its band, the
                         // superheat within its alternative's (20 K), which it then stands for
                         pick(window, 2, "R404A", -10, 45, "KSR-030");
                         kelvra::SelectionDriver& driver = *window.driver();
                         kelvra::OperatingConditions c = driver.conditions();
                         c.useSGR = false;
                         c.superheat = 20;
                         c.evapTemp = 16;
                         driver.applyConditions(c);
                         window.applyConditions(driver.conditions());
                         Settle();
                         ShowTab(window, "Envelope");
                         return nullptr;
                     }});
    shots.push_back({"envelope-variable-speed", [pick](TfrmActivity& window) -> QWidget* {
                         // a variable-speed scroll on R410A at its lowest speed, 1800 rpm,
                         // where its envelope is narrower than at the base speeds
                         pick(window, 9, "R410A", 0, 45, "KSX-30");
                         kelvra::OperatingConditions c = window.driver()->conditions();
                         c.rpm = 1800;
                         window.applyConditions(c);
                         window.driver()->changeSpeed(1800, false);
                         Settle();
                         ShowTab(window, "Envelope");
                         return nullptr;
                     }});
    shots.push_back({"envelope-co2", [pick](TfrmActivity& window) -> QWidget* {
                         // a transcritical CO2 compressor at -10 degC and 90 bar
                         pick(window, 15, "R744", -10, 30, "KCO-4");
                         kelvra::OperatingConditions c = window.driver()->conditions();
                         c.condByPressure = 1;
                         c.condPressure = 90;
                         c.gasCoolerOutletTemp = 35;
                         window.applyConditions(c);
                         Settle();
                         ShowTab(window, "Envelope");
                         return nullptr;
                     }});
    shots.push_back({"advanced-window", [pick](TfrmActivity& window) -> QWidget* {
                         // R404A at -10/45 degC with line drops, on the pressure-enthalpy diagram
                         pick(window, 2, "R404A", -10, 45, "KSR-030");
                         kelvra::SelectionDriver& driver = *window.driver();
                         const kelvra::TCModel* model = driver.selectedModel();
                         kelvra::OperatingConditions c = driver.conditions();
                         c.suctionLineDrop = 1;
                         c.dischargeLineDrop = 0.5;
                         c.usefulSuperheat = 5;
                         auto* advanced = new kelvra::TfrmAdvancedWin(
                             driver.refrigerant(), c, driver.unitSystem(), false, false,
                             model && model->Status() >= 0
                                 ? model->Result(kelvra::quantity::DischargeTemp)
                                 : 0.0,
                             &window);
                         advanced->setAttribute(Qt::WA_DeleteOnClose);
                         advanced->resize(1000, 520);
                         advanced->show();
                         Settle();
                         return advanced;
                     }});
    // --- a modern blend ---
    shots.push_back({"selection-r448a", [](TfrmActivity& window) -> QWidget* {
                         // 10 kW of R448A at -10/45 degC (dew points): the blend's glide shows
                         // in the liquid temperature below the condensing dew point
                         kelvra::SelectionDriver& driver = *window.driver();
                         if (kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName("R448A"))
                             window.selectRefrigerant(r);
                         SetPoint(window, "R448A", -10, 45, 10);
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"envelope-r448a", [pick](TfrmActivity& window) -> QWidget* {
                         // the refrigeration scroll on R448A: an envelope of its own, narrower at
                         // low evaporating temperatures where the blend runs hotter
                         pick(window, 2, "R448A", -10, 45, "KSR-030");
                         ShowTab(window, "Envelope");
                         return nullptr;
                     }});
    shots.push_back({"refrigerant-properties-r448a", [](TfrmActivity& window) -> QWidget* {
                         kelvra::SelectionDriver& driver = *window.driver();
                         kelvra::Trefrigerant* r = driver.store().FindRefrigerantByName("R448A");
                         if (!r) return nullptr;
                         kelvra::RefPropInputs in;
                         in.evapTemp = -10;
                         in.condTemp = 45;
                         in.suctionValue = 10;
                         auto* dialog = new kelvra::TfrmRefPropDlg(&window);
                         dialog->setAttribute(Qt::WA_DeleteOnClose);
                         dialog->showProperties(*r, in);
                         dialog->show();
                         Settle();
                         return dialog;
                     }});
    shots.push_back({"first-run-air-conditioning",
                     [](TfrmActivity& window) -> QWidget* {
                         // the window as a new user who chose air conditioning first sees it
                         ShowTab(window, "Summary");
                         return nullptr;
                     },
                     kelvra::StartupApplication::AirConditioning});
    shots.push_back({"report-tab", [](TfrmActivity& window) -> QWidget* {
                         // the data sheet of the first-run refrigeration choice, written and shown
                         SetPoint(window, "R404A", -10, 45, 10);
                         ShowTab(window, "Report");
                         kelvra::TframeReport* frame = window.reportFrame();
                         static QTemporaryDir folder;
                         frame->setSavePathAsker([](const QString&, const QString& name) {
                             return folder.filePath(name + ".pdf");
                         });
                         frame->setFileOpener([](const QUrl&) {});
                         frame->chooseOutput(kelvra::ReportOutput::Pdf);
                         frame->okClick();
                         // the preview renders its pages in the background
                         for (int i = 0; i < 40; ++i) {
                             Settle();
                             QThread::msleep(25);
                         }
                         return nullptr;
                     }});
    // the Running Cost window with its comparison and custom loads open, the Variable Loads
    // dialog, and the season's details
    shots.push_back({"running-cost", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         return RunningWindow(window, true);
                     }});
    shots.push_back({"variable-loads", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         kelvra::TfrmRunning* running = RunningWindow(window, false);
                         kelvra::Tplace* place = Locations(window).Find(running->inputs().place->name);
                         auto* dialog = new kelvra::TfrmVariableLoads(running, *place, place->BinsInUse(),
                                                                      running->inputs().designLoad,
                                                                      running->inputs().nightPercent);
                         dialog->setAttribute(Qt::WA_DeleteOnClose);
                         dialog->show();
                         Settle();
                         return dialog;
                     }});
    shots.push_back({"season-details", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         kelvra::TfrmRunning* running = RunningWindow(window, false);
                         running->setDialogRunner([](QDialog& dialog) {
                             dialog.show();
                             Settle();
                             return static_cast<int>(QDialog::Accepted);
                         });
                         running->openDetails();
                         Settle();
                         return running->details();
                     }});
    // packs, networks and circuit components
    shots.push_back({"pack", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         kelvra::SelectionDriver& driver = *window.driver();
                         auto* pack = new kelvra::TfrmPack(&window, driver.store(), {});
                         pack->setAttribute(Qt::WA_DeleteOnClose);
                         pack->open(driver.unitSystem(), driver.activityMode(), driver.candidates(), driver.conditions());
                         pack->setInputs(60, 4, 2, 10);
                         pack->suggest();
                         pack->show();
                         Settle();
                         return pack;
                     }});
    shots.push_back({"network", [](TfrmActivity& window) -> QWidget* {
                         NetworkUnits(window);
                         kelvra::SelectionDriver& driver = *window.driver();
                         auto* network = new kelvra::TfrmNetPack(&window, driver.store(), {});
                         network->setAttribute(Qt::WA_DeleteOnClose);
                         network->open(driver.refrigerant(), driver.supply(), driver.conditions(), driver.unitSystem());
                         network->show();
                         Settle();
                         return network;
                     }});
    shots.push_back({"mode-1-network-panel", [](TfrmActivity& window) -> QWidget* {
                         NetworkUnits(window);
                         // the network window answered with its preselected network
                         window.setDialogRunner([](QDialog& dialog) {
                             if (auto* network = qobject_cast<kelvra::TfrmNetPack*>(&dialog)) network->ok();
                             return static_cast<int>(dialog.result());
                         });
                         window.btnPackClick();
                         window.setDialogRunner({});
                         ShowTab(window, "Summary");
                         return nullptr;
                     }});
    shots.push_back({"components", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         kelvra::SelectionDriver& driver = *window.driver();
                         auto* components = new kelvra::TfrmComponents(&window, driver.store(), {});
                         components->setAttribute(Qt::WA_DeleteOnClose);
                         components->open(kelvra::SetUpCircuit(driver.store(), *driver.selectedModel(), driver.conditions(),
                                                               driver.activityMode(), driver.unitSystem()));
                         components->show();
                         Settle();
                         return components;
                     }});
    shots.push_back({"component-selection", [](TfrmActivity& window) -> QWidget* {
                         SetPoint(window, "R404A", -10, 45, 10);
                         kelvra::SelectionDriver& driver = *window.driver();
                         const kelvra::CircuitComponents circuit = kelvra::SetUpCircuit(
                             driver.store(), *driver.selectedModel(), driver.conditions(), driver.activityMode(), driver.unitSystem());
                         auto* choice = new kelvra::TfrmOrdaChoice(&window);
                         choice->setAttribute(Qt::WA_DeleteOnClose);
                         const auto& current = circuit.choices[3];
                         choice->setUp(circuit.componentsOf(3), current ? current->valve : nullptr, circuit.capacity,
                                       driver.unitSystem());
                         choice->show();
                         Settle();
                         return choice;
                     }});
    // the chiller rating: one compressor, and three on each of two circuits with logged cases
    shots.push_back({"iplv-single", [](TfrmActivity& window) -> QWidget* {
                         kelvra::TfrmIPLV* chiller = ChillerWindow(window);
                         chiller->calculate();
                         Settle();
                         return chiller;
                     }});
    shots.push_back({"iplv-two-circuits", [](TfrmActivity& window) -> QWidget* {
                         kelvra::TfrmIPLV* chiller = ChillerWindow(window);
                         chiller->expressTrio();
                         chiller->setLogCases(true);
                         chiller->calculate();
                         chiller->applyPreset(1);
                         chiller->calculate();
                         Settle();
                         return chiller;
                     }});
    // the SCOP window of a fixed-speed and of the variable-speed air/water heat pump, calculated
    shots.push_back({"scop", [](TfrmActivity& window) -> QWidget* {
                         kelvra::TfrmHPscop* w = ScopWindow(window, "A1-07 R410A");
                         if (w == nullptr) return nullptr;
                         w->findChild<QComboBox*>("boxCond")->setCurrentIndex(1);  // Medium (45)
                         w->calculate();
                         Settle();
                         return w;
                     }});
    shots.push_back({"scop-variable-speed", [](TfrmActivity& window) -> QWidget* {
                         kelvra::TfrmHPscop* w = ScopWindow(window, "AV-10 R410A");
                         if (w == nullptr) return nullptr;
                         w->findChild<QComboBox*>("boxCond")->setCurrentIndex(1);  // Medium (45)
                         w->findChild<QRadioButton*>("radVariable")->setChecked(true);
                         w->calculate();
                         Settle();
                         return w;
                     }});
    // the heat pump's seasonal efficiency over a location: the input window and the results
    shots.push_back({"pump-seasonal-input", [](TfrmActivity& window) -> QWidget* {
                         kelvra::TfrmPumpCost* input = PumpSeasonalWindows(window);
                         return input;
                     }});
    shots.push_back({"pump-seasonal-results", [](TfrmActivity& window) -> QWidget* {
                         kelvra::TfrmPumpCost* input = PumpSeasonalWindows(window);
                         if (input == nullptr) return nullptr;
                         input->calculate();
                         Settle();
                         return input->results();
                     }});
    // the user's own families: the Custom Families window with a family of three, and the dialog
    // that makes one
    shots.push_back({"custom-families", [](TfrmActivity& window) -> QWidget* {
                         kelvra::TfrmCustFam* w = CustomFamiliesWindow(window);
                         return w;
                     }});
    shots.push_back({"custom-family-add", [](TfrmActivity& window) -> QWidget* {
                         auto* add = new kelvra::TfrmAddFam(&window);
                         add->setAttribute(Qt::WA_DeleteOnClose);
                         add->nameEdit()->setText("Cold rooms, site 2");
                         add->show();
                         Settle();
                         return add;
                     }});
    // Further pictures are added here, one entry each.
    return shots;
}

// Reports written through the Report tab of a prepared window, each page a picture
// "<name>-<page>.png".
struct ReportShot {
    std::string name;
    std::function<void(TfrmActivity&)> prepare;
    kelvra::ReportKind kind;
};

std::vector<ReportShot> ReportShots() {
    using kelvra::ReportKind;
    return {{"model-page", [](TfrmActivity& window) { SetPoint(window, "R404A", -10, 45, 20); }, ReportKind::IndividualModel},
            {"compare-list", [](TfrmActivity& window) { SetPoint(window, "R404A", -10, 45, 10); }, ReportKind::CompareList},
            {"model-page-valve", ValvesAt10kW, ReportKind::IndividualModel},
            {"model-page-heat-pump", HeatPumpsAtB0W35, ReportKind::IndividualModel}};
}

// Data sheets written by the report layer, each page a picture "<name>-<page>.png".
struct SheetShot {
    std::string name;
    const char* model;
    const char* refrigerant;
    kelvra::ActivityMode mode;
    bool en;
    kelvra::UnitSystem units;
};

std::vector<SheetShot> SheetShots() {
    using kelvra::ActivityMode;
    using kelvra::UnitSystem;
    return {{"datasheet-scroll-en", "KSR-030", "R404A", ActivityMode::Compressors, true, UnitSystem::SI},
            {"datasheet-ari-imperial", "KSH-434", "R404A", ActivityMode::Compressors, false, UnitSystem::Imperial},
            {"datasheet-co2", "KCO-6", "R744", ActivityMode::Compressors, true, UnitSystem::SI},
            {"datasheet-unit", "KCU-050", "R404A", ActivityMode::CondensingUnits, true, UnitSystem::SI}};
}

// Each page of a PDF as a PNG of 1240 pixels across (150 dpi on A4), "<stem>-<page>.png".
bool RenderPdfPages(const QString& pdf, const QString& folder, QString stem = {}) {
    QPdfDocument document;
    if (document.load(pdf) != QPdfDocument::Error::None || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot read %s\n", pdf.toLocal8Bit().constData());
        return false;
    }
    if (stem.isEmpty()) stem = QFileInfo(pdf).completeBaseName();
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        const QSize size(1240, static_cast<int>(1240 * points.height() / points.width()));
        QImage image = document.render(page, size);
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        const QString file = folder + "/" + stem + "-" + QString::number(page + 1) + ".png";
        if (!flat.save(file)) return false;
        std::printf("%s\n", file.toLocal8Bit().constData());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Kelvra 7");
    QApplication::setApplicationDisplayName("Kelvra 7");
    QApplication::setOrganizationName("kelvra");

    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvra-screenshots <output folder> [picture name ...]\n");
        return 2;
    }
    if (std::string(argv[1]) == "--pdf") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: kelvra-screenshots --pdf <file.pdf> <output folder>\n");
            return 2;
        }
        return RenderPdfPages(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "cannot create the folder %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> wanted(argv + 2, argv + argc);

    int failures = 0;
    for (const Shot& shot : Shots()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), shot.name) == wanted.end())
            continue;
        QTemporaryDir user;
        kelvra::WorkspaceFolders folders = kelvra::DefaultWorkspaceFolders();
        folders.user = user.path().toStdString();
        std::unique_ptr<TfrmActivity> window;
        if (shot.firstRun) {
            kelvra::StartupChoices choices =
                kelvra::WithApplication(kelvra::UnansweredStartupChoices(), *shot.firstRun);
            if (!shot.language.empty()) choices.language = shot.language;
            if (!shot.help.empty()) choices.help = shot.help;
            window = std::make_unique<TfrmActivity>(folders, [choices](const kelvra::StartupOffer&) { return choices; });
        } else {
            window = std::make_unique<TfrmActivity>(folders);
        }
        if (!window->databaseUsable()) {
            std::fprintf(stderr, "%s\n", window->databaseProblem().toLocal8Bit().constData());
            return 1;
        }
        // Answer every question of the window with "No" so that nothing is written.
        window->setQuestion([](const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::No;
        });
        window->resize(1280, 800);
        window->show();
        Settle();
        QWidget* target = shot.prepare(*window);
        if (!target) target = window.get();
        // KELVRA_SCREENSHOT_TAB=<caption> shows another result tab of the same point, to look
        // at it without adding a picture.
        const QString tab = qEnvironmentVariable("KELVRA_SCREENSHOT_TAB");
        if (!tab.isEmpty() && target == window.get() && !ShowTab(*window, tab))
            std::fprintf(stderr, "no tab %s\n", tab.toLocal8Bit().constData());
        Settle();
        const QString file = QDir(output).filePath(QString::fromStdString(shot.name) + ".png");
        if (target->grab().save(file)) {
            std::printf("%s\n", file.toLocal8Bit().constData());
        } else {
            std::fprintf(stderr, "could not write %s\n", file.toLocal8Bit().constData());
            ++failures;
        }
        if (target != window.get()) target->close();
        window->hide();
    }

    // reports through the Report tab
    for (const ReportShot& shot : ReportShots()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), shot.name) == wanted.end()) continue;
        QTemporaryDir written;
        kelvra::WorkspaceFolders folders = kelvra::DefaultWorkspaceFolders();
        folders.user = written.path().toStdString();
        auto window = std::make_unique<TfrmActivity>(folders);
        window->show();
        Settle();
        shot.prepare(*window);
        kelvra::TframeReport* frame = window->reportFrame();
        const QString pdf = written.filePath(QString::fromStdString(shot.name) + ".pdf");
        frame->setSavePathAsker([&pdf](const QString&, const QString&) { return pdf; });
        frame->setFileOpener([](const QUrl&) {});
        frame->setErrorNotice([](const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); });
        frame->refresh();
        frame->chooseKind(shot.kind);
        frame->chooseOutput(kelvra::ReportOutput::Pdf);
        frame->okClick();
        if (!RenderPdfPages(pdf, output, QString::fromStdString(shot.name))) ++failures;
        window->hide();
    }

    // the data sheets, on the database the windows use
    QTemporaryDir user;
    kelvra::WorkspaceFolders folders = kelvra::DefaultWorkspaceFolders();
    folders.user = user.path().toStdString();
    for (const SheetShot& sheet : SheetShots()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), sheet.name) == wanted.end()) continue;
        TfrmActivity window(folders);
        window.show();
        Settle();
        const kelvra::TdataStore& store = window.driver()->store();
        kelvra::TCModel* model = nullptr;
        const auto match = [&](const kelvra::TCModel& m) { return m.name == sheet.model && m.refrigerant->name == sheet.refrigerant; };
        for (const auto& c : store.Compressors())
            if (model == nullptr && match(*c)) model = c.get();
        for (const auto& u : store.CondensingUnits())
            if (model == nullptr && match(*u)) model = u.get();
        if (model == nullptr) {
            std::fprintf(stderr, "no model %s\n", sheet.model);
            ++failures;
            continue;
        }
        kelvra::DataSheetRequest request;
        request.model = model;
        request.mode = sheet.mode;
        request.en = sheet.en;
        request.units = sheet.units;
        request.conditions = window.driver()->conditions();
        kelvra::Treport report;
        const QString pdf = QDir(user.path()).filePath(QString::fromStdString(sheet.name) + ".pdf");
        if (!kelvra::ReportDataSheet(report, store, request, pdf.toStdString()) ||
            !RenderPdfPages(pdf, output, QString::fromStdString(sheet.name))) {
            std::fprintf(stderr, "could not write %s: %s\n", sheet.name.c_str(), report.error().c_str());
            ++failures;
        }
        window.hide();
    }
    return failures == 0 ? 0 : 1;
}
