// How documents state the liquid condition of a compressor's rating data.

#include "liquid_subcooling.hpp"

#include <gtest/gtest.h>

#include "compressor.hpp"
#include "rating_set_builder.hpp"

namespace kelvra {
namespace {

TEST(LiquidSubcoolingTest, IncludedOrPlainWithTheCountedPart) {
    const struct {
        std::uint16_t optionWord;
        bool injection;
        double subcooling;
        UnitSystem units;
        bool included;
        const char* label;
        const char* value;
    } kCases[] = {
        {0, false, 5, UnitSystem::SI, false, "Liquid subcooling", "5.0 K"},
        {0, false, 0, UnitSystem::SI, false, "Liquid subcooling", "0.0 K"},
        {12, false, 5, UnitSystem::SI, false, "Liquid subcooling", "5.0 K"},   // bits 2 and 3: not "included"
        {4, false, 5, UnitSystem::SI, true, "Liquid subcooling included", ""},  // nothing more counts
        {8, false, 5, UnitSystem::SI, true, "Liquid subcooling included", "+ 3.0 K"},
        {8, false, 2, UnitSystem::SI, true, "Liquid subcooling included", "+ 2.0 K"},
        {8, true, 8, UnitSystem::SI, true, "Liquid subcooling included", "+ 5.6 K"},   // with vapour injection
        {8, false, 0, UnitSystem::SI, true, "Liquid subcooling included", ""},         // nothing above 0
        {8, false, 5, UnitSystem::Imperial, true, "Liquid subcooling included", "+ 5.4 \u00B0F"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.optionWord);
        RatingDataFixture data;
        RatingSetBuilder builder(1);
        // Kind 3 builds rating data with vapour injection and kind 2 without; the option word is
        // the only other field set.
        builder.Kind(c.injection ? 3 : 2).OptionWord(c.optionWord);
        TComp comp;
        comp.ratingSetA = &data.Build(builder);
        const LiquidSubcoolingText text = LiquidSubcooling(&comp, c.subcooling, c.units);
        EXPECT_EQ(text.included, c.included);
        EXPECT_EQ(text.label, c.label);
        EXPECT_EQ(text.value, c.value);
    }
    // Without a compressor, the plain subcooling value is given.
    EXPECT_EQ(LiquidSubcooling(nullptr, 4, UnitSystem::SI).value, "4.0 K");
}

}  // namespace
}  // namespace kelvra
