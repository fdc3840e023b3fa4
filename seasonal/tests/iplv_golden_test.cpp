// The chiller rating of a shipped compressor -- on its own, three on one circuit and three on
// each of two circuits -- against golden files of its log and of the export with logged cases.
// Renewing them (after a deliberate change): KELVRA_WRITE_GOLDEN=1 and run this test once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "iplv.hpp"
#include "iplv_sheet.hpp"
#include "refrigerant.hpp"
#include "season_fixture.hpp"

namespace kelvra::seasonal::iplv {
namespace {

using testing::CompareWithGolden;
using testing::ReadAll;

struct ShippedChiller : ::testing::Test {
    TComp* model = testing::ShippedCompressor("KSA-095", "R410A");
    OperatingConditions conditions;
    void SetUp() override {
        ASSERT_NE(model, nullptr);
        OperatingConditions c;
        c.evapTemp = c.satSuctionTemp = 5;
        c.condTemp = c.satDischargeTemp = 45;
        c.superheat = 10;
        c.subcooling = 0;
        conditions = ChillerConditions(c, model->refrigerant);
    }
    Inputs Opening(Configuration configuration) {
        Inputs in = OpeningInputs(conditions, model->refrigerant, model);
        in.configuration = configuration;
        if (configuration != Configuration::Single) in.circuitA = {model, model, model, nullptr};
        if (configuration == Configuration::TwoCircuits) in.circuitB = {model, model, model, nullptr};
        return in;
    }
};

TEST_F(ShippedChiller, TheLogsOfTheThreeConfigurations) {
    const struct {
        Configuration configuration;
        const char* golden;
    } cases[] = {{Configuration::Single, "iplv-single.log"},
                 {Configuration::OneCircuit, "iplv-1x3.log"},
                 {Configuration::TwoCircuits, "iplv-2x3.log"}};
    for (const auto& c : cases) {
        const Outcome o = Calculate(Opening(c.configuration), conditions, model->refrigerant);
        ASSERT_TRUE(o.hasResult) << c.golden << ": " << o.error;
        CompareWithGolden(LogText(o), c.golden);
    }
}

TEST_F(ShippedChiller, TheExportOfTwoLoggedCases) {
    std::vector<CaseRecord> cases;
    Inputs in = Opening(Configuration::TwoCircuits);
    Outcome o = Calculate(in, conditions, model->refrigerant);
    ASSERT_TRUE(o.hasResult) << o.error;
    cases.push_back(MakeCase(1, in, o));
    ApplyPreset(in, kPresets[1]);  // the same chiller to AHRI's points
    o = Calculate(in, conditions, model->refrigerant);
    ASSERT_TRUE(o.hasResult) << o.error;
    cases.push_back(MakeCase(2, in, o));

    ExportContext x;
    x.title = "Kelvra 7";
    x.version = "Sample catalogue";
    x.date = "13 December 2026";
    x.refrigerantCaption = "REFRIGERANT";
    x.refrigerant = model->refrigerant->DisplayName();
    x.superheatCaption = "Superheat";
    x.subcoolingCaption = "Subcooling";
    x.superheat = conditions.superheat;
    x.subcooling = conditions.subcooling;
    x.configurationCaption = kConfigurationNames[2];
    x.modelCaptions = {"Model 1", "Model 2", "Model 3", "Model 4"};
    x.modelsA = {"KSA-095", "KSA-095", "KSA-095", "None"};
    x.modelsB = x.modelsA;
    x.logCases = true;
    CompareWithGolden(ExportText(x, in, ResultGrid(in.configuration, &o), o, cases), "iplv-2x3.XLS");

    // one compressor without logged cases: one selector on the model line, the grid, the result
    const Inputs single = Opening(Configuration::Single);
    const Outcome one = Calculate(single, conditions, model->refrigerant);
    ASSERT_TRUE(one.hasResult) << one.error;
    x.configurationCaption = kConfigurationNames[0];
    x.logCases = false;
    CompareWithGolden(ExportText(x, single, ResultGrid(single.configuration, &one), one, {}), "iplv-single.XLS");
}

}  // namespace
}  // namespace kelvra::seasonal::iplv
