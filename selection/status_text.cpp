/*
 * Turns a model status code into the status-bar text and into bare words for lists, and decides
 * whether a summary shows figures. showModelStatus picks an action first: controls modes use the
 * four valve errors, and other modes go through tableText, which indexes the 25 general errors or
 * maps the warning codes. statusWords reuses showModelStatus and falls back to tableText when a
 * controls code keeps the panel. Each looked-up text asks the installed language, with the English
 * default, and is cut to kStatusTextMax characters.
 */
#include "status_text.hpp"

#include <array>
#include <string_view>

#include "language_texts.hpp"

namespace kelvra {

namespace {

// Pairs a language key with the English text used when the installed language has no entry for it.
struct KeyedText {
    std::string_view key;
    std::string_view english;
};

// The error texts, entry n - 1 for status -n.
constexpr std::array<KeyedText, 25> kErrors{{
    {"strError1", "Evaporating temperature too high"},
    {"strError2", "Outside the operating envelope"},
    {"strError3", "Condensing temperature too low"},
    {"strError4", "Condensing temperature too high"},
    {"strError5", "Evaporating temperature too low"},
    {"strError6", "Superheat too low"},
    {"strError7", "Outside the operating envelope"},
    {"strError8", "Outside the operating envelope"},
    {"strError9", "Unknown rating model"},
    {"strError10", "Rating data not usable"},
    {"strError11", "No condenser data"},
    {"strError12", "Condensing unit balance not found"},
    {"strError13", "Rating data not usable"},
    {"strError14", "Liquid temperature below evaporating temperature"},
    {"strError15", "Rating data not usable"},
    {"strError16", "Suction gas temperature too high"},
    {"strError17", "No rating data or calculation error"},
    {"strError18", "Condensing temperature above the unit's maximum"},
    {"strError19", "Useful superheat above the superheat"},
    {"strError20", "Motor power limit exceeded"},
    {"strError21", "Discharge temperature too high"},
    {"strError22", "Speed below the operating envelope"},
    {"strError23", "Speed above the operating envelope"},
    {"strError24", "Operating point outside the limits of this compressor"},
    {"strError25", "No data for this load step"},
}};

// The valve errors, entry n - 1 for status -n.
constexpr std::array<KeyedText, 4> kValveErrors{{
    {"strValvError1", "No data for these conditions"},
    {"strValvError2", "Valve too large"},
    {"strValvError3", "Valve too small"},
    {"strValvError4", "Outside the range of this valve"},
}};

constexpr KeyedText kFanWarning{"strErrorFan", "Additional fan cooling required"};
constexpr KeyedText kPreliminary{"strPrelimData", "Preliminary data"};
constexpr KeyedText kLimitedSuperheat{"strMaxSup", "Limited Superheat"};
constexpr KeyedText kCapacityWarning{"strWarnCap", "Capacity below the requirement"};
constexpr std::string_view kEngineering = "Engineering";
constexpr std::string_view kEngineeringMark = " (Eng)";
constexpr std::string_view kLeadingBlanks = "   ";

// A language entry holds at most kStatusTextMax characters (UTF-8 sequences kept whole).
std::string cut(std::string text) {
    // Counts only lead bytes, so the cut at index i, made when the first byte of character
    // kStatusTextMax + 1 is reached, never splits a UTF-8 sequence; 101 ASCII letters leave 100.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0u) == 0x80u) continue;  // continuation byte
        if (++characters > kStatusTextMax) {
            text.resize(i);
            break;
        }
    }
    return text;
}

std::string lookUp(const KeyedText& entry) {
    return cut(Text(entry.key, entry.english));
}

// True for the range from ExpansionValves to FilterDriers in the mode enumeration.
bool isControlsMode(ActivityMode mode) {
    const auto m = ToInt(mode);
    return m >= ToInt(ActivityMode::ExpansionValves) && m <= ToInt(ActivityMode::FilterDriers);
}

// The status table: the text of a code that the panel shows.
std::string tableText(ModelStatus code) {
    // Error -3 reads kErrors[2]; a code such as -40 lies past the table's end and reads the
    // failed-calculation entry instead.
    if (code < 0) {
        // Codes below the table's end are failed calculations too.
        const auto n = code < -static_cast<ModelStatus>(kErrors.size())
                           ? -model_status::EvaluationFailed
                           : -code;
        return lookUp(kErrors[static_cast<std::size_t>(n - 1)]);
    }
    switch (code) {
        case model_status::OtherEnvelopeKind:
            return lookUp(kFanWarning);
        // A fixed word rather than a language entry, so it is neither translated nor cut.
        case 2:
            return std::string(kEngineering);
        case model_status::Clamped:
            return lookUp(kFanWarning) + std::string(kEngineeringMark);
        case 4:
        case model_status::PreliminaryData:
            return lookUp(kPreliminary);
        case model_status::ExtendedEnvelope:
            return lookUp(kLimitedSuperheat);
        default:
            return {};
    }
}

}  // namespace

StatusPanelText showModelStatus(ModelStatus code, ActivityMode mode, bool autoSelect) {
    using Action = StatusPanelText::Action;
    // Controls modes never reach tableText here: 0 and above clear, -1 to -4 index kValveErrors
    // (-2 reads entry 1, "Valve too large"), and lower codes return Keep with no text.
    if (isControlsMode(mode)) {
        if (code >= 0) return {Action::Clear, {}};
        if (code >= -static_cast<ModelStatus>(kValveErrors.size()))
            return {Action::Show, lookUp(kValveErrors[static_cast<std::size_t>(-code - 1)])};
        return {Action::Keep, {}};
    }
    // Tested before the clearing test below, which also lists BelowRequirement, so automatic
    // selection is the only case where this status shows text.
    if (code == model_status::BelowRequirement && autoSelect)
        return {Action::Show, lookUp(kCapacityWarning)};
    if (code == model_status::Valid || code == 6 || code == model_status::BelowRequirement ||
        code > model_status::ExtendedEnvelope)
        return {Action::Clear, {}};
    // The three blanks are part of the shown text; statusWords strips them again.
    return {Action::Show, std::string(kLeadingBlanks) + tableText(code)};
}

std::string statusWords(ModelStatus code, ActivityMode mode, bool autoSelect) {
    const StatusPanelText panel = showModelStatus(code, mode, autoSelect);
    // Keep arises only in controls mode for codes below -4; such a code, say -5, gets the general
    // error text of the same number.
    if (panel.action != StatusPanelText::Action::Show) {
        // A controls error without a text of its own still is an error.
        if (panel.action == StatusPanelText::Action::Keep) return tableText(code);
        return {};
    }
    std::string_view text = panel.text;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(text);
}

bool SummaryShowsFigures(ModelStatus code, ActivityMode mode) {
    // Errors never show figures in any mode; compressors and controls reach the default and show
    // them for every non-negative code.
    if (code < 0) return false;
    switch (mode) {
        case ActivityMode::CondensingUnits:
            return code == 0 || code == 4 || code == 5 || code == 7 || code == 8;
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            return code == 0 || code == 1 || code == 4 || code == 5 || code == 7 || code == 8;
        default:
            return true;
    }
}

}  // namespace kelvra
