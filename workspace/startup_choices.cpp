/*
 * Turns what the installation folder holds and what the user picks on first run into the first
 * saved settings. StartupOfferFor lists the language files and help folders that can be offered
 * and preselects English in each list. WithApplication and StartupOkEnabled keep the semi-hermetic
 * choice consistent with the chosen application. FirstRunSettings then derives the mode,
 * refrigerant, operating conditions and family selections from the choices and the loaded
 * families. UnansweredStartupChoices gives a preset set of choices: refrigeration, with English
 * language and help.
 */
#include "startup_choices.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "data_store.hpp"
#include "file_names.hpp"
#include "product_records.hpp"

namespace kelvra {

namespace {

// Passes each byte through unsigned char so bytes above 127 never reach toupper as negative
// values; multibyte characters are not case-mapped.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Returns -1 only for an empty list, otherwise the first case-insensitive "ENGLISH" match, else 0,
// so a non-empty list always has an entry preselected; {"FRENCH", "English"} gives 1.
int IndexOfEnglish(const std::vector<std::string>& names) {
    if (names.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualIgnoringCase(names[i], "ENGLISH")) return static_cast<int>(i);
    return 0;
}

// Rounds to the nearest whole number, halves away from zero (11.6 becomes 12), so the category
// tests below compare integers.
int RoundedCategory(const TFamily& family) { return static_cast<int>(std::lround(family.category)); }

}  // namespace

// Lists the subfolders of installation/help that contain an index.html, by folder name; the
// non-throwing overloads turn a missing folder into an empty list, an iteration error ends the
// loop keeping what was found, and a bad single entry just counts as not matching.
std::vector<std::string> HelpSets(const std::filesystem::path& installation) {
    std::vector<std::string> sets;
    std::error_code ec;
    const std::filesystem::path folder = installation / "help";
    if (!std::filesystem::is_directory(folder, ec)) return sets;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code inner;
        if (it->is_directory(inner) && std::filesystem::is_regular_file(it->path() / "index.html", inner))
            sets.push_back(it->path().filename().string());
    }
    // Compares upper-cased copies so "english" sorts before "French" instead of after every
    // upper-case name.
    std::sort(sets.begin(), sets.end(), [](const std::string& a, const std::string& b) {
        return Upper(a) < Upper(b);
    });
    return sets;
}

// Reduces a help setting to its bare name: everything up to the last slash or backslash and the
// last extension go, so "x\\german.chm" gives "german"; the dot > 0 test keeps a name that is only
// ".chm", and text without a separator is used whole.
std::string HelpSetOf(std::string_view helpSetting) {
    const std::size_t slash = helpSetting.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? helpSetting : helpSetting.substr(slash + 1));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// Languages are the .lng file stems upper-cased ("german.lng" gives "GERMAN"); help sets keep
// their folder spelling; either index is -1 when its list is empty.
StartupOffer StartupOfferFor(const std::filesystem::path& installation) {
    StartupOffer offer;
    for (const std::string& file : FilesWithExtension(installation, ".lng"))
        offer.languages.push_back(Upper(std::filesystem::path(file).stem().string()));
    offer.helps = HelpSets(installation);
    offer.language = IndexOfEnglish(offer.languages);
    offer.help = IndexOfEnglish(offer.helps);
    return offer;
}

// The semi-hermetic line is offered for every application except Heating.
bool SemiHermeticAvailable(StartupApplication application) {
    return application != StartupApplication::Heating;
}

// Works on a copy; switching to Heating clears a semi-hermetic tick so it can no longer count in
// StartupOkEnabled.
StartupChoices WithApplication(StartupChoices choices, StartupApplication application) {
    choices.application = application;
    if (!SemiHermeticAvailable(application)) choices.semiHermetic = false;
    return choices;
}

// At least one product line must be ticked, and semi-hermetic counts only where offered: Heating
// with only semi-hermetic ticked gives false.
bool StartupOkEnabled(const StartupChoices& choices) {
    return choices.scroll || (choices.semiHermetic && SemiHermeticAvailable(choices.application));
}

ActivityMode StartMode(StartupApplication application) {
    switch (application) {
        case StartupApplication::Heating: return ActivityMode::HeatPumpCompressors;
        case StartupApplication::CondensingUnits: return ActivityMode::CondensingUnits;
        default: return ActivityMode::Compressors;
    }
}

bool AirConditioningLike(StartupApplication application) {
    return application == StartupApplication::AirConditioning ||
           application == StartupApplication::Heating;
}

Settings FirstRunSettings(const StartupChoices& choices,
                          const std::vector<std::unique_ptr<TFamily>>& families,
                          const std::filesystem::path& installation) {
    // The four family selections are emptied so only the families picked below end up selected.
    Settings s;
    s.compressorFamilies.Clear();
    s.condensingUnitFamilies.Clear();
    s.controlsFamilies.Clear();
    s.heatPumpFamilies.Clear();

    // The language is set only when a matching .lng file exists; otherwise s.language keeps its
    // default.
    if (!choices.language.empty()) {
        // the file as the folder spells it: file systems may tell "GERMAN.LNG" from "german.lng"
        if (const auto file = FindFileIgnoringCase(installation, choices.language + ".lng"))
            s.language = file->filename().string();
    }
    // The help is stored as installation/<name>.chm, which HelpSetOf turns back into the name, and
    // only when the help folder holds an index.html.
    if (!choices.help.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(installation / "help" / choices.help / "index.html", ec))
            s.help = (installation / (choices.help + ".chm")).string();
    }

    const bool airConditioning = AirConditioningLike(choices.application);
    const ActivityMode mode = StartMode(choices.application);
    // Air conditioning and Heating use R407C; refrigeration and condensing units use R404A.
    s.refrigerant = airConditioning ? "R407C" : "R404A";
    s.mode = mode;

    OperatingConditions& c = s.conditions;
    switch (mode) {
        case ActivityMode::Compressors:
            if (airConditioning) {
                c.evapTemp = 5;
                c.condTemp = 50;
                Preset(2, RatingStandard::EN, c);
            } else {
                c.evapTemp = -10;
                c.condTemp = 45;
                Preset(1, RatingStandard::EN, c);
            }
            break;
        case ActivityMode::CondensingUnits:
            c.evapTemp = -10;
            c.ambientTemp = 32;
            c.suctionGasReturn = 20;
            c.useSGR = true;
            c.subcooling = 0;
            break;
        default:  // heat-pump compressors
            c.evapTemp = -8;
            c.condTemp = 50;
            c.subcooling = 4;
            c.superheat = 5;
            c.useSGR = false;
            break;
    }
    // Condensing units and heat-pump compressors get no line drops and no pressure-given inputs;
    // useful superheat copies the superheat after the switch, so heat pumps get 5.
    if (mode != ActivityMode::Compressors) {
        c.suctionLineDrop = 0;
        c.dischargeLineDrop = 0;
        c.usefulAll = true;
        c.usefulSuperheat = c.superheat;
        c.evapByPressure = 0;
        c.condByPressure = 0;
        c.liquidTempGiven = false;
    }
    c.capacity = 20;

    // Air conditioning wants scroll category 1 and semi-hermetic 11, the other applications 2 and
    // 12.
    const int scrollCategory = airConditioning ? 1 : 2;
    const int semiCategory = airConditioning ? 11 : 12;
    for (const auto& family : families) {
        const int category = RoundedCategory(*family);
        switch (mode) {
            case ActivityMode::HeatPumpCompressors:
                if (family->kind == TFamily::kHeatPumpCompressor) s.compressorFamilies.Add(family->code);
                break;
            case ActivityMode::Compressors:
                if (family->kind != TFamily::kCompressor) break;
                if (choices.scroll && category < 10 && category == scrollCategory)
                    s.compressorFamilies.Add(family->code);
                if (choices.semiHermetic && category > 10 && category == semiCategory)
                    s.compressorFamilies.Add(family->code);
                break;
            default:  // condensing units
                if (family->kind != TFamily::kCondensingUnit) break;
                // Condensing units take any scroll category below 10 except 3; a category of
                // exactly 10 is never chosen in either branch.
                if (choices.scroll && category < 10 && category != 3)
                    s.condensingUnitFamilies.Add(family->code);
                // Network units are a tool of their own: ticking them would list nothing else.
                if (choices.semiHermetic && category > 10 && !TdataStore::IsNetworkFamily(family->code))
                    s.condensingUnitFamilies.Add(family->code);
                break;
        }
        // Category 1 heat-pump families are selected in every mode.
        if (family->kind == TFamily::kHeatPump && category == 1) s.heatPumpFamilies.Add(family->code);
    }

    // A database without the chosen lines still opens on something to select from.
    FamilySelection& own = mode == ActivityMode::CondensingUnits ? s.condensingUnitFamilies
                                                                 : s.compressorFamilies;
    const char kind = mode == ActivityMode::CondensingUnits    ? TFamily::kCondensingUnit
                      : mode == ActivityMode::HeatPumpCompressors ? TFamily::kHeatPumpCompressor
                                                                  : TFamily::kCompressor;
    // The fallback adds every family of the mode's own kind in database order, e.g. when scroll is
    // unticked and no category 12 compressor exists.
    if (own.Empty())
        for (const auto& family : families)
            if (family->kind == kind) own.Add(family->code);
    return s;
}

// Only application, language and help are set; scroll and semiHermetic keep the StartupChoices
// defaults.
StartupChoices UnansweredStartupChoices() {
    StartupChoices choices;
    choices.application = StartupApplication::Refrigeration;
    choices.language = "ENGLISH";
    choices.help = "english";
    return choices;
}

}  // namespace kelvra
