// The selection driver's chains on a small product database: candidates, evaluation, the
// automatic and the manual choice, and the reactions to inputs.

#include "selection_driver.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data_store.hpp"
#include "result_quantities.hpp"
#include "running_state.hpp"
#include "selection_fixture.hpp"

namespace kelvra {
namespace {

using testing::FixtureCapacity;
namespace q = quantity;
namespace st = model_status;

// Records what the driver asks its views to do, in order.
class RecordingViews : public SelectionViews {
  public:
    // Each override appends one event string, so a test can compare the whole sequence of view
    // calls the driver made with an expected list.
    void candidatesRebuilt(const SelectionDriver&) override { events.push_back("rebuilt"); }
    void showSelectedModel(const SelectionDriver& d) override {
        // The driver's selection is read when the call arrives, so the recorded name is the model
        // selected at the moment the driver asked to show it, or "none" when nothing was selected.
        events.push_back("show " + (d.selectedModel() ? d.selectedModel()->name : "none"));
    }
    void refreshSelectedModel(const SelectionDriver&) override { events.push_back("refresh"); }
    void listChanged(const SelectionList&) override { events.push_back("list"); }
    void showStatus(const StatusPanelText& text) override {
        // The panel text is quoted so that an empty status still appears in the event list, as
        // "status ''".
        events.push_back("status '" + text.text + "'");
    }
    void supplyChanged(const SelectionDriver&) override { events.push_back("supply"); }
    // Grows in call order and is emptied only when a test clears it before the calls it wants to
    // check.
    std::vector<std::string> events;
};

// Writes the fixture product database to a scratch folder, opens a store on it and creates a
// driver attached to the recording views. Each test then passes a setup to Start, which builds the
// first candidates.
class SelectionDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without the property libraries no refrigerant point can be resolved, so the test stops
        // before opening any store.
        ASSERT_TRUE(libraries.loaded.general);
        WriteProductDatabase(folder.path(), testing::SelectionFixtureDatabase());
        store = std::make_unique<TdataStore>(DatabaseSources{folder.path(), nullptr});
        // If the store cannot be opened, its first reported problem, if there is one, goes into
        // the failure message.
        ASSERT_TRUE(store->Valid() && !store->Missing())
            << (store->Problems().empty() ? "" : store->Problems().front());
        // Both refrigerants must exist: the refrigerant change and the comparison tests need R404A
        // as well as R134a.
        r134a = store->FindRefrigerantByName("R134a");
        r404a = store->FindRefrigerantByName("R404A");
        ASSERT_NE(r134a, nullptr);
        ASSERT_NE(r404a, nullptr);
        // The driver receives the store and the address of the views. Because it is the last
        // member, it is destroyed before both of them.
        driver = std::make_unique<SelectionDriver>(*store, &views);
    }

    // Compressors of family 1 and the standard point -10/40 degC, 10 K superheat.
    SelectionDriver::Setup Standard(double capacity, bool automatic = true) const {
        // The same family code 1 goes on the compressor page and on the condensing-unit page, so a
        // later page switch finds candidates on either page.
        SelectionDriver::Setup setup;
        setup.refrigerant = r134a;
        setup.conditions.evapTemp = -10;
        setup.conditions.condTemp = 40;
        setup.conditions.superheat = 10;
        setup.conditions.subcooling = 0;
        setup.conditions.capacity = capacity;
        setup.families[FamilyPage::Compressors].Add(1);
        setup.families[FamilyPage::CondensingUnits].Add(1);
        // With automatic off, the driver keeps the first candidate or the model the test picks,
        // and does not choose by capacity.
        setup.autoSelect = automatic;
        return setup;
    }

    void Start(const SelectionDriver::Setup& setup) {
        // Events raised by setUp are thrown away, so the recorded sequence starts with the calls
        // made by layoutForMode.
        driver->setUp(setup);
        views.events.clear();
        driver->layoutForMode();
    }

    std::vector<std::string> CandidateNames() const {
        std::vector<std::string> names;
        // Names come in the driver's candidate order, which the expected vectors show to be the
        // database's load order.
        for (const TCModel* model : driver->candidates()) names.push_back(model->name);
        return names;
    }

    std::string Selected() const {
        return driver->selectedModel() != nullptr ? driver->selectedModel()->name : "none";
    }

    // Returns the candidate object itself, so a test can hand it back to the driver. An unknown
    // name records a non-fatal failure and returns null.
    TCModel* Candidate(const std::string& name) const {
        for (TCModel* model : driver->candidates())
            if (model->name == name) return model;
        ADD_FAILURE() << name << " is no candidate";
        return nullptr;
    }

    testing::PropertyLibraries libraries;
    testing::ScratchFolder folder;
    std::unique_ptr<TdataStore> store;
    Trefrigerant* r134a = nullptr;
    Trefrigerant* r404a = nullptr;
    RecordingViews views;
    std::unique_ptr<SelectionDriver> driver;
};

TEST_F(SelectionDriverTest, RebuildEvaluatesEveryCandidateAndChoosesByCapacityInOrder) {
    Start(Standard(10));

    // The setup names no supply, so the driver takes the first 50 Hz supply in the store.
    EXPECT_EQ(driver->supply()->name, "400V-3-50");  // the first 50 Hz supply
    EXPECT_EQ(CandidateNames(),
              (std::vector<std::string>{"KS-05", "KS-07", "KS-10", "KS-12", "KS-09N"}));
    for (const double scale : {0.5, 0.75, 1.0, 1.2}) {
        // The nested conditional turns each scale into the index of its model in load order: 0.5
        // gives KS-05 at 0, 0.75 gives KS-07 at 1, 1.0 gives KS-10 at 2, and 1.2 gives KS-12 at 3.
        const TCModel* model = driver->candidates()[static_cast<std::size_t>(scale == 0.5    ? 0
                                                                             : scale == 0.75 ? 1
                                                                             : scale == 1.0  ? 2
                                                                                             : 3)];
        EXPECT_EQ(model->Status(), st::Valid) << model->name;
        // Each valid model must rate at exactly the fixture's capacity for its scale at -10/40
        // degC, within 1e-6.
        EXPECT_NEAR(model->Result(q::CoolingCapacity), FixtureCapacity(scale, -10, 40), 1e-6)
            << model->name;
    }
    // Outside its envelope: evaluated with an error, never chosen.
    EXPECT_LT(Candidate("KS-09N")->Status(), 0);
    // KS-10 meets the 10 kW requirement, so the larger KS-12 is not chosen.
    EXPECT_EQ(Selected(), "KS-10");
    EXPECT_EQ(driver->statusText(), "");
    EXPECT_EQ(driver->resolveStatus(), ResolveOk);

    // Show the choice, then fill the list, then the inputs follow the candidates.
    EXPECT_EQ(views.events,
              (std::vector<std::string>{"show KS-10", "list", "status ''", "list", "rebuilt"}));
    // All five candidates are listed, including the failed KS-09N. The current row points to the
    // chosen model.
    const SelectionList& list = driver->list();
    ASSERT_EQ(list.items().size(), 5u);
    ASSERT_GE(list.currentItem(), 0);
    // currentItem is a signed index into items(), so it is cast to size_t before indexing.
    EXPECT_EQ(list.items()[static_cast<std::size_t>(list.currentItem())].model->name, "KS-10");
}

TEST_F(SelectionDriverTest, ARequiredCapacityChangeChoosesAgainAndNeverKeepsAnOldWarning) {
    Start(Standard(10));
    struct Step {
        double capacity;
        std::string chosen;
        ModelStatus status;
        std::string text;
    };
    // The steps show the rule: take the smallest valid model that reaches 98 % of the requirement.
    // For 11.5 kW the bar is 11.27, and only KS-12's 12 kW reaches it. For 13 kW no model reaches
    // 12.74, so KS-12 is kept and marked BelowRequirement.
    const Step steps[] = {
        {11.5, "KS-12", st::Valid, ""},
        {13.0, "KS-12", st::BelowRequirement, "Capacity below the requirement"},  // 12 < 12.74
        {7.6, "KS-07", st::Valid, ""},   // 7.5 > 7.448 and closer than 10
        {12.2, "KS-12", st::Valid, ""},  // 12 is above 98 % of 12.2
        {0.0, "KS-05", st::Valid, ""},
    };
    for (const Step& step : steps) {
        // Failures inside the loop are labelled with the step's capacity.
        SCOPED_TRACE(step.capacity);
        views.events.clear();
        driver->changeRequiredCapacity(step.capacity);
        EXPECT_EQ(Selected(), step.chosen);
        EXPECT_EQ(driver->selectedModel()->Status(), step.status);
        EXPECT_EQ(driver->statusText(), step.text);
        // The list holds its own copy of the requirement, and that copy must follow every change.
        EXPECT_EQ(driver->list().requiredCapacity(), step.capacity);
        // The warning of one requirement is gone with it.
        for (const TCModel* model : driver->candidates())
            if (model != driver->selectedModel()) {
                // After the 13 kW step, KS-12 carries BelowRequirement. The 7.6 kW step chooses
                // KS-07 and must clear that mark, so only a selected model may ever hold it.
                EXPECT_NE(model->Status(), st::BelowRequirement) << model->name;
            }
        // Evaluate, refresh the list, choose and show.
        ASSERT_GE(views.events.size(), 3u);
        // The list is refreshed before the choice is shown. Later events are not checked.
        EXPECT_EQ(views.events[0], "list");
        EXPECT_EQ(views.events[1], "show " + step.chosen);
    }
}

TEST_F(SelectionDriverTest, ANewOperatingPointIsResolvedAndEveryCandidateReevaluated) {
    Start(Standard(7.5));
    // A copy of the driver's current point, so that only the evaporating temperature changes.
    OperatingConditions point = driver->conditions();
    point.evapTemp = -20;
    driver->applyConditions(point);
    EXPECT_EQ(driver->resolveStatus(), ResolveOk);
    // Resolving fills in the evaporating pressure from the refrigerant, so it is non-zero after
    // applyConditions.
    EXPECT_GT(driver->conditions().evapPressure, 0.0);
    EXPECT_NEAR(Candidate("KS-10")->Result(q::CoolingCapacity), FixtureCapacity(1.0, -20, 40),
                1e-6);
    EXPECT_EQ(Selected(), "KS-10");  // 7.7 kW; KS-07 gives 5.8
    // Applying conditions marks the project as modified.
    EXPECT_TRUE(driver->projectModified());

    // A point the refrigerant cannot have: resolving fails and so does every model; the first
    // candidate is shown with its own error.
    point.evapTemp = 120;
    point.condTemp = 130;
    driver->applyConditions(point);
    EXPECT_LT(driver->resolveStatus(), 0);
    for (const TCModel* model : driver->candidates()) EXPECT_LT(model->Status(), 0) << model->name;
    // When every model fails, the first candidate in load order is selected, so its error can
    // still be shown.
    EXPECT_EQ(Selected(), "KS-05");
    // The status panel then carries a non-empty error text.
    EXPECT_FALSE(driver->statusText().empty());
}

TEST_F(SelectionDriverTest, ManualChoiceRecomputesTheShownModelAndKeepsItsNameAcrossRebuilds) {
    Start(Standard(10, false));
    EXPECT_EQ(Selected(), "KS-05");  // the first candidate
    // selectModel takes the candidate pointer returned by Candidate and makes it the shown model.
    driver->selectModel(Candidate("KS-12"));
    EXPECT_EQ(Selected(), "KS-12");

    views.events.clear();
    OperatingConditions point = driver->conditions();
    point.condTemp = 45;
    driver->applyConditions(point);
    EXPECT_EQ(Selected(), "KS-12");  // no automatic choice
    // Under manual choice, a new point re-evaluates in place: the list is refreshed, then the
    // shown model is refreshed (not shown again), then the status is set. No candidate rebuild is
    // reported.
    EXPECT_EQ(views.events, (std::vector<std::string>{"list", "refresh", "status ''"}));

    // A model that is not a candidate cannot be chosen.
    TCModel stranger;
    // A default-constructed model that is not among the candidates is ignored, and the selection
    // stays KS-12.
    driver->selectModel(&stranger);
    EXPECT_EQ(Selected(), "KS-12");

    // Another refrigerant: the model of the same name is kept.
    driver->selectModel(Candidate("KS-10"));
    // Family 1 has only KS-10 for R404A. The selection follows the name to that refrigerant's own
    // model object, which the next lines check through its refrigerant pointer.
    driver->changeRefrigerant(r404a);
    EXPECT_EQ(CandidateNames(), std::vector<std::string>{"KS-10"});
    ASSERT_NE(driver->selectedModel(), nullptr);
    EXPECT_EQ(driver->selectedModel()->refrigerant, r404a);
    EXPECT_EQ(driver->selectedModel()->Status(), st::Valid);
}

TEST_F(SelectionDriverTest, TheFrequencyRadioAlwaysTakesTheFirstSupplyOfTheFrequency) {
    SelectionDriver::Setup setup = Standard(10);
    // A single-phase 50 Hz supply, for which the fixture has no family-1 model, so nothing can be
    // selected.
    setup.supply = store->FindSupply(testing::kSupplySingle50);
    Start(setup);
    EXPECT_EQ(driver->supply()->name, "230V-1-50");
    EXPECT_TRUE(driver->candidates().empty());
    EXPECT_EQ(Selected(), "none");

    // Switching the frequency takes the first supply with that frequency, not the one that was set
    // before.
    driver->changeFrequency(60);
    EXPECT_EQ(driver->supply()->name, "460V-3-60");
    ASSERT_EQ(driver->supplyChoices().size(), 1u);
    EXPECT_EQ(Selected(), "KS-10");
    // At 60 Hz, KS-10's figures are those of the 1.2 scale in the fixture, 1.2 times its 50 Hz
    // capacity.
    EXPECT_NEAR(driver->selectedModel()->Result(q::CoolingCapacity), FixtureCapacity(1.2, -10, 40),
                1e-6);

    driver->changeFrequency(50);
    // Going back to 50 Hz gives the first 50 Hz supply (three-phase), not the single-phase supply
    // the setup started with.
    EXPECT_EQ(driver->supply()->name, "400V-3-50");
    EXPECT_EQ(driver->supplyChoices().size(), 2u);

    views.events.clear();
    driver->changeSupply(driver->supply());  // unchanged: ignored
    // Choosing the current supply again raises no event at all.
    EXPECT_TRUE(views.events.empty());
    driver->changeSupply(store->FindSupply(testing::kSupplySingle50));
    ASSERT_FALSE(views.events.empty());
    // A real supply change tells the views about the supply before anything else.
    EXPECT_EQ(views.events.front(), "supply");
    EXPECT_TRUE(driver->candidates().empty());
}

TEST_F(SelectionDriverTest, FamilyTicksSwitchBetweenCompressorAndHeatPumpCompressorModes) {
    Start(Standard(10));
    // FindFamily returns a const family, but tickFamily takes a mutable reference, hence the
    // const_cast.
    TFamily* scrollRefrigeration = const_cast<TFamily*>(store->FindFamily(2, 'C'));
    TFamily* heatPump = const_cast<TFamily*>(store->FindFamily(5, 'H'));
    ASSERT_TRUE(scrollRefrigeration && heatPump);

    driver->tickFamily(*scrollRefrigeration, true);  // added in the same mode
    EXPECT_EQ(driver->activityMode(), ActivityMode::Compressors);
    EXPECT_EQ(driver->families()[FamilyPage::Compressors].Codes(), (std::vector<int>{1, 2}));
    // Seven candidates: the five of family 1 and the two of family 2, KR-15 and KR-20-2S.
    EXPECT_EQ(driver->candidates().size(), 7u);

    driver->tickFamily(*heatPump, true);
    // A heat-pump family ('H') switches the mode and replaces the compressor page's families,
    // instead of adding to them.
    EXPECT_EQ(driver->activityMode(), ActivityMode::HeatPumpCompressors);
    EXPECT_EQ(driver->families()[FamilyPage::Compressors].Codes(), std::vector<int>{5});
    EXPECT_EQ(CandidateNames(), std::vector<std::string>{"KP-10"});
    const TCModel* pump = driver->selectedModel();
    ASSERT_NE(pump, nullptr);
    // Heating capacity, compared with the requirement, is the capacity plus most of the power.
    EXPECT_GT(pump->Result(q::HeatingCapacity), 13.0);
    // The upper bound gets a 1e-9 margin, so a heating capacity of exactly 14 kW still passes.
    EXPECT_LT(pump->Result(q::HeatingCapacity), 14.0 + 1e-9);
    EXPECT_EQ(pump->Status(), st::Valid);

    TFamily* scroll = const_cast<TFamily*>(store->FindFamily(1, 'C'));
    // Ticking a refrigeration family again returns to compressor mode with only that family.
    // Family 2 is not brought back.
    driver->tickFamily(*scroll, true);
    EXPECT_EQ(driver->activityMode(), ActivityMode::Compressors);
    EXPECT_EQ(driver->families()[FamilyPage::Compressors].Codes(), std::vector<int>{1});

    driver->tickFamily(*scroll, false);
    // Unticking the last family empties the candidates, the selection and the list together.
    EXPECT_TRUE(driver->candidates().empty());
    EXPECT_EQ(Selected(), "none");
    EXPECT_EQ(driver->list().items().size(), 0u);
}

TEST_F(SelectionDriverTest, TheRangeFilterAppliesWhileItsBoxIsShown) {
    // A 30 kW requirement, which the semi-hermetic family 12 is ticked to meet.
    Start(Standard(30));
    TFamily* semiHermetic = const_cast<TFamily*>(store->FindFamily(12, 'C'));
    ASSERT_NE(semiHermetic, nullptr);
    // The range box exists only for family 12, so it is hidden while only family 1 is ticked.
    EXPECT_FALSE(driver->rangeBoxVisible());

    driver->tickFamily(*semiHermetic, true);
    EXPECT_TRUE(driver->rangeBoxVisible());
    EXPECT_EQ(Selected(), "KH-30-LT");
    driver->changeRange(kRangeMediumTemperature);
    // The medium-temperature filter keeps the five family-1 models and adds only the MT model of
    // family 12.
    EXPECT_EQ(CandidateNames(),
              (std::vector<std::string>{"KS-05", "KS-07", "KS-10", "KS-12", "KS-09N", "KH-40-MT"}));
    driver->changeRange(kRangeLowTemperature);
    EXPECT_EQ(CandidateNames().back(), "KH-30-LT");
    driver->changeRange(kRangeBoth);
    // With both ranges, both family-12 models join the five of family 1.
    EXPECT_EQ(CandidateNames().size(), 7u);
    driver->changeRange(17);  // no such entry: all models
    // An unknown range value falls back to all models, not to the value passed in.
    EXPECT_EQ(driver->rangeFilter(), kRangeAll);

    driver->changeRange(kRangeMediumTemperature);
    driver->tickFamily(*semiHermetic, false);  // the box disappears and forgets its choice
    EXPECT_FALSE(driver->rangeBoxVisible());
    EXPECT_EQ(driver->rangeFilter(), kRangeAll);
}

TEST_F(SelectionDriverTest, LoadStepsAreSolvedForTheRequirementOrSetByHand) {
    SelectionDriver::Setup setup = Standard(12);
    setup.families[FamilyPage::Compressors].Clear();
    setup.families[FamilyPage::Compressors].Add(2);
    Start(setup);
    // Family 2 holds a model with load steps, so the driver reports load control.
    EXPECT_TRUE(driver->hasLoadControl());
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"KR-15", "KR-20-2S"}));
    // 20 kW at full load, 10 kW at the 50 % step: 12 kW at 60 % beats KR-15's 15 kW.
    EXPECT_EQ(Selected(), "KR-20-2S");
    // The load is solved for the requirement, and the figures below are those at 60 %.
    EXPECT_EQ(driver->selectedModel()->Load(), 60);
    EXPECT_NEAR(driver->selectedModel()->Result(q::CoolingCapacity), 12.0, 0.01);

    driver->chooseByHand();  // every candidate at the load setting, 100 %
    EXPECT_EQ(Selected(), "KR-20-2S");
    EXPECT_EQ(driver->selectedModel()->Load(), 100);
    EXPECT_NEAR(driver->selectedModel()->Result(q::CoolingCapacity), 20.0, 0.01);

    // A hand-set load goes into the driver's conditions and re-rates the model: 50 % of 20 kW
    // gives 10 kW.
    driver->changeLoad(50);
    EXPECT_NEAR(driver->selectedModel()->Result(q::CoolingCapacity), 10.0, 0.01);
    EXPECT_EQ(driver->conditions().loadPercent, 50);

    // Going back to automatic choice solves the load again, ignoring the 50 % setting.
    driver->chooseByCapacity();
    EXPECT_EQ(Selected(), "KR-20-2S");
    EXPECT_EQ(driver->selectedModel()->Load(), 60);
}

// A row picked from the list (or reached with previous/next) under automatic choice shows the
// figures its row showed: the choice turns manual with the model's solved load as the setting.
TEST_F(SelectionDriverTest, APickedRowKeepsTheLoadItWasSolvedFor) {
    SelectionDriver::Setup setup = Standard(12);
    setup.families[FamilyPage::Compressors].Clear();
    setup.families[FamilyPage::Compressors].Add(2);
    Start(setup);
    ASSERT_EQ(Selected(), "KR-20-2S");
    ASSERT_EQ(driver->selectedModel()->Load(), 60);
    // A model running at part load reports its load as running-state text.
    EXPECT_EQ(RunningStateText(RunningStateOf(*driver->selectedModel())), "60 % load");

    // Picking the row that is already chosen still turns the choice manual. The solved 60 %
    // becomes the load setting, so the figures stay at 12 kW instead of jumping to full load.
    driver->pickModel(Candidate("KR-20-2S"));
    EXPECT_FALSE(driver->autoSelect());
    EXPECT_EQ(driver->conditions().loadPercent, 60);
    EXPECT_EQ(driver->selectedModel()->Load(), 60);
    EXPECT_NEAR(driver->selectedModel()->Result(q::CoolingCapacity), 12.0, 0.01);

    // at full load a model says nothing about its load
    driver->changeLoad(100);
    EXPECT_NEAR(driver->selectedModel()->Result(q::CoolingCapacity), 20.0, 0.01);
    EXPECT_EQ(RunningStateText(RunningStateOf(*driver->selectedModel())), "");
}

// Evaporating at or above condensing: no model is rated or chosen, and the status panel says
// what is wrong; a possible point brings the choice back.
TEST_F(SelectionDriverTest, AnImpossiblePointChoosesNothingAndSaysWhy) {
    // Both choice modes must lose the selection on an impossible point and get it back afterwards.
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "by hand");
        Start(Standard(10, automatic));
        // Under manual choice a non-first model is picked, so getting it back later proves it was
        // kept by name.
        if (!automatic) driver->selectModel(Candidate("KS-12"));
        const std::string before = Selected();
        ASSERT_NE(before, "none");

        OperatingConditions c = driver->conditions();
        // Evaporating at 50 degC above condensing at 45 degC.
        c.evapTemp = 50;
        c.condTemp = 45;
        views.events.clear();
        driver->applyConditions(c);
        EXPECT_EQ(Selected(), "none");
        EXPECT_EQ(driver->pointProblem(),
                  "Evaporating temperature must be below condensing temperature");
        // The status panel shows the point's problem after three leading spaces.
        EXPECT_EQ(driver->statusText(), "   " + driver->pointProblem());
        EXPECT_TRUE(driver->list().items().empty());
        ASSERT_FALSE(views.events.empty());
        // The status text is the last thing the views are told.
        EXPECT_EQ(views.events.back(),
                  "status '   Evaporating temperature must be below condensing temperature'");

        c.condTemp = 50;  // equal is impossible too
        driver->applyConditions(c);
        EXPECT_EQ(Selected(), "none");

        c.evapTemp = -10;
        c.condTemp = 40;
        driver->applyConditions(c);
        EXPECT_EQ(driver->pointProblem(), "");
        // A possible point restores the earlier choice. Automatic mode chooses KS-10 again by
        // capacity, and manual mode returns to KS-12.
        EXPECT_EQ(Selected(), before);
        EXPECT_GE(driver->selectedModel()->Status(), 0);
        EXPECT_FALSE(driver->list().items().empty());
    }
}

TEST_F(SelectionDriverTest, EachFamilyPageRemembersItsModel) {
    Start(Standard(10, false));
    driver->selectModel(Candidate("KS-12"));

    // Changing the page switches the mode. CU-10 is a candidate because Standard put family 1 on
    // the condensing-unit page as well.
    driver->changeFamilyPage(FamilyPage::CondensingUnits);
    EXPECT_EQ(driver->activityMode(), ActivityMode::CondensingUnits);
    EXPECT_EQ(CandidateNames(), std::vector<std::string>{"CU-10"});
    // The page being left remembers the model that was selected on it.
    EXPECT_EQ(driver->lastModelByPage(FamilyPage::Compressors)->name, "KS-12");

    driver->changeFamilyPage(FamilyPage::Compressors);
    EXPECT_EQ(driver->activityMode(), ActivityMode::Compressors);
    // Coming back to the compressor page restores both its families and its remembered model, even
    // under manual choice.
    EXPECT_EQ(Selected(), "KS-12");
    EXPECT_EQ(driver->families()[FamilyPage::Compressors].Codes(), std::vector<int>{1});
}

TEST_F(SelectionDriverTest, ListCandidatesComparesRefrigerants) {
    Start(Standard(10));
    std::vector<Trefrigerant*> both = {r134a, r404a};
    std::vector<std::string> names;
    // The candidates of each refrigerant follow one another in the vector's refrigerant order: the
    // five of R134a, then R404A's single KS-10.
    for (const TCModel* model : driver->listCandidates(both)) names.push_back(model->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"KS-05", "KS-07", "KS-10", "KS-12", "KS-09N", "KS-10"}));

    // The list holds both refrigerants' models, each at the point of its own refrigerant.
    SelectionList& list = driver->list();
    // Compares against R404A, with R134a as the main refrigerant. The list only fills once the
    // candidates are rebuilt.
    ASSERT_TRUE(list.compareRefrigerants({r404a}, r134a));
    driver->rebuildCandidates();
    ASSERT_EQ(list.items().size(), 6u);
    EXPECT_EQ(list.fixedColumns(),
              (std::vector<FixedColumn>{FixedColumn::Name, FixedColumn::Refrigerant}));
    const ListItem& last = list.items().back();
    EXPECT_EQ(last.refrigerant, r404a);
    EXPECT_EQ(last.status(), st::Valid);
    EXPECT_GT(last.result(q::CoolingCapacity), 0.0);
    // Moving onto another refrigerant's row does not select it in the main window.
    driver->selectModel(Candidate("KS-09N"));  // the last of R134a in load order
    // Negative indices address the fixed columns, counting from -fixedCount(). This sorts by the
    // first fixed column, the name.
    list.sortBy(-list.fixedCount());           // by name: ..., KS-10, KS-10, KS-12
    while (list.hasNext()) {
        // Moving forward returns the model only on rows of the main refrigerant. On R404A's rows
        // it returns null, so the main window keeps its selection.
        TCModel* model = list.moveSelection(true);
        const ListItem& item = list.items()[static_cast<std::size_t>(list.currentItem())];
        EXPECT_EQ(model != nullptr, item.refrigerant == r134a) << item.model->name;
    }

    driver->changeMode(ActivityMode::Compressors);  // a re-layout ends the comparison
    EXPECT_FALSE(list.isComparison());
    // After the re-layout, only the five R134a candidates are listed.
    EXPECT_EQ(list.items().size(), 5u);
}

TEST_F(SelectionDriverTest, ComparedModelsThatWereNeverCandidatesAreRatedAtTheUsersSettings) {
    SelectionDriver::Setup setup = Standard(10);
    // Family 2 is added to family 1, so R404A's KR-20-2S enters the comparison without ever being
    // a candidate under R134a.
    setup.families[FamilyPage::Compressors].Add(2);
    Start(setup);
    SelectionList& list = driver->list();
    ASSERT_TRUE(list.compareRefrigerants({r404a}, r134a));
    driver->rebuildCandidates();
    const ListItem* other = nullptr;
    for (const ListItem& item : list.items())
        if (item.refrigerant == r404a && item.model->name == "KR-20-2S") other = &item;
    ASSERT_NE(other, nullptr);
    // Never a candidate, so never given a load: rated at the load setting, not at none.
    EXPECT_EQ(other->status(), st::Valid);
    // A model that never went through capacity choice runs at the load setting, 100 % here.
    EXPECT_EQ(other->model->Load(), 100);
    EXPECT_GT(other->result(q::CoolingCapacity), 0.0);
}

TEST_F(SelectionDriverTest, EachModeSelectsFromItsOwnFamilies) {
    struct Case {
        ActivityMode mode;
        std::vector<int> codes;
    };
    // The expected codes are those of the fixture database, in ascending order. It has no
    // head-pressure-control family, so that mode expects an empty list.
    const Case cases[] = {
        {ActivityMode::Compressors, {1, 2, 3, 12}},    {ActivityMode::HeatPumpCompressors, {5}},
        {ActivityMode::CondensingUnits, {1}},          {ActivityMode::ExpansionValves, {1}},
        {ActivityMode::SolenoidValves, {3}},           {ActivityMode::HeadPressureControls, {}},
        {ActivityMode::BrineWaterHeatPumps, {70, 71}},  // the built-in heat-pump families
        {ActivityMode::AirWaterHeatPumps, {72, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToInt(c.mode));
        // familiesOfMode reads the families from the store, not from the driver, so it can be
        // checked for each mode without switching.
        EXPECT_EQ(familiesOfMode(*store, c.mode).Codes(), c.codes);
    }
}

TEST_F(SelectionDriverTest, FilledQuantitiesFollowWhatEachModelCanDo) {
    SelectionDriver::Setup setup = Standard(10);
    // Every compressor family of the mode is ticked, so KR-20-2S and KV-10 are candidates too.
    setup.families[FamilyPage::Compressors] = familiesOfMode(*store, ActivityMode::Compressors);
    Start(setup);
    const auto has = [](const std::vector<QuantityCode>& codes, QuantityCode code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    const auto fixed = filledQuantities(*Candidate("KS-10"), ActivityMode::Compressors);
    EXPECT_TRUE(has(fixed, q::CoolingCapacity) && has(fixed, q::SuctionPressure));
    // A fixed-speed, single-step model in compressor mode fills no speed, load, condensing
    // temperature, refrigeration COP or economiser figure.
    EXPECT_FALSE(has(fixed, q::Speed) || has(fixed, q::Load) || has(fixed, q::CondensingTemp) ||
                 has(fixed, q::RefrigerationCOP) || has(fixed, q::EconomiserCapacity));
    EXPECT_TRUE(has(filledQuantities(*Candidate("KR-20-2S"), ActivityMode::Compressors), q::Load));
    EXPECT_TRUE(has(filledQuantities(*Candidate("KV-10"), ActivityMode::Compressors), q::Speed));
    // The same model fills the refrigeration COP once it is rated in heat-pump compressor mode.
    EXPECT_TRUE(has(filledQuantities(*Candidate("KS-10"), ActivityMode::HeatPumpCompressors),
                    q::RefrigerationCOP));
    // For condensing units the filled quantities are exactly these five, in this order.
    EXPECT_EQ(filledQuantities(*store->CondensingUnits().front(), ActivityMode::CondensingUnits),
              (std::vector<QuantityCode>{q::CoolingCapacity, q::PowerInput, q::Current, q::COP,
                                         q::CondensingTemp}));
}

TEST_F(SelectionDriverTest, TheListSortsTechnicalDataColumnsByTheStoresValues) {
    Start(Standard(10));
    SelectionList& list = driver->list();
    // 'P' columns hold a rated quantity, and the 'M' column holds the store's technical field 10.
    // Sort indices count the chosen columns from 0.
    list.setColumns({{'P', q::CoolingCapacity}, {'M', 10}});
    list.sortBy(1);
    std::vector<std::string> names;
    // order() gives item indices in displayed order. items() itself keeps load order.
    for (const int i : list.order())
        names.push_back(list.items()[static_cast<std::size_t>(i)].model->name);
    // Weights 20, 25 and 28 kg; the models without one count as 0.
    EXPECT_EQ(names, (std::vector<std::string>{"KS-07", "KS-09N", "KS-05", "KS-10", "KS-12"}));
    // The title of the 'M' column is the caption of the store's first heading.
    EXPECT_EQ(list.columnTitle(1), store->Headings().front()->caption);
}

TEST_F(SelectionDriverTest, SpeedsFollowEachModelsKindSetByHandOrSolvedForTheRequirement) {
    SelectionDriver::Setup setup = Standard(10, false);
    setup.families[FamilyPage::Compressors].Clear();
    setup.families[FamilyPage::Compressors].Add(3);
    Start(setup);
    // Family 3 has one variable-speed model (KV-10) and one inverter model (KI-10). Each kind has
    // its own speed setting.
    ASSERT_EQ(CandidateNames(), (std::vector<std::string>{"KV-10", "KI-10"}));
    EXPECT_TRUE(driver->hasVariableSpeed());
    EXPECT_TRUE(driver->hasInverterSpeed());
    TCModel* variable = Candidate("KV-10");
    TCModel* inverter = Candidate("KI-10");
    // By hand: each at the speed setting of its kind (3000 and 1500 rpm), never at an unset
    // speed nor at the other kind's.
    EXPECT_EQ(variable->Speed(), 3000);
    EXPECT_EQ(inverter->Speed(), 1500);
    EXPECT_EQ(variable->Status(), st::Valid);
    EXPECT_EQ(inverter->Status(), st::Valid);
    // The speed result shows the setting the model ran at.
    EXPECT_EQ(variable->Result(q::Speed), 3000.0);
    const double nominal = variable->Result(q::CoolingCapacity);

    driver->changeSpeed(40, true);  // Hz of the variable-speed models
    // With the flag set, the value is in Hz and is stored as rpm: 40 Hz times 60 gives 2400 rpm.
    // Only the variable-speed model takes it.
    EXPECT_EQ(driver->conditions().rpm, 2400);
    EXPECT_EQ(variable->Speed(), 2400);
    EXPECT_EQ(inverter->Speed(), 1500);
    EXPECT_LT(variable->Result(q::CoolingCapacity), nominal);
    // Without the flag, the value is taken directly in rpm, and again only the variable-speed
    // model changes.
    driver->changeSpeed(4500, false);
    EXPECT_EQ(variable->Speed(), 4500);
    EXPECT_GT(variable->Result(q::CoolingCapacity), nominal);
    EXPECT_EQ(inverter->Status(), st::Valid);

    // Automatic: the smallest speed on a 60 rpm grid that still gives the requirement; the
    // inverter stays at its setting.
    driver->changeRequiredCapacity(nominal * 1.2);
    // chooseByCapacity solves the speed of the variable-speed model for the new requirement.
    driver->chooseByCapacity();
    const std::int32_t solved = variable->Speed();
    EXPECT_EQ(solved % 60, 0);
    EXPECT_GT(solved, 3000);
    EXPECT_GE(variable->Result(q::CoolingCapacity), nominal * 1.2);
    EXPECT_EQ(inverter->Speed(), 1500);
    EXPECT_EQ(inverter->Status(), st::Valid);
    // One 60 rpm step below the solved speed no longer reaches the requirement, which shows the
    // solved speed is the smallest on the grid. The model is evaluated directly, without going
    // through the driver.
    variable->SetSpeed(solved - 60);
    variable->Evaluate(driver->conditions(), ActivityMode::Compressors);
    EXPECT_LT(variable->Result(q::CoolingCapacity), nominal * 1.2);

    // A rebuild under automatic choice solves again and keeps the inverter's setting.
    driver->rebuildCandidates();
    // After the rebuild the solved speed returns, even though the test just set the model one step
    // lower.
    EXPECT_EQ(variable->Speed(), solved);
    EXPECT_EQ(inverter->Speed(), 1500);
}

}  // namespace
}  // namespace kelvra
