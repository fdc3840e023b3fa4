/*
 * Reads and writes the program's settings as an INI file with sections for defaults, dealer
 * details, customer values, the selection-list columns and custom families, plus the conditions
 * handled by ReadConditions and WriteConditions. On reading, each value is checked against a
 * range, a length or a simple form, and a bad or missing value gets its default, so a damaged file
 * still yields usable Settings. LoadSettingsFile reads the whole file, parses it and falls back to
 * defaults when it is missing or unreadable. SaveSettingsFile starts from the existing file's
 * parsed contents and writes the settings over them. SettingsFileCustomFamilies reads only the
 * families section and reports why it cannot.
 */
#include "settings_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "conditions_keys.hpp"
#include "family_set_text.hpp"
#include "file_names.hpp"
#include "language_table.hpp"
#include "model_text.hpp"
#include "persistence_texts.hpp"
#include "safe_file.hpp"

namespace kelvra {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaults = "DEFAULTS";
constexpr std::string_view kDealer = "DEALER";
constexpr std::string_view kCust = "CUST";
constexpr std::string_view kSelectionList = "sellist";
constexpr std::string_view kFamilies = "FAMILIES";
// A stored model name of "X" means no model, so an empty modelName is written as "X" and read back
// as empty.
constexpr std::string_view kNoModel = "X";
// Longer help or heat-pump file paths are discarded when read.
constexpr std::size_t kMaxPathLength = 4096;
constexpr std::size_t kRefrigerantNameLength = 35;
constexpr std::size_t kCustomFamilyNameLength = 35;

// Entry i of each array is the key of defaultTables.metric[i] or defaultTables.imperial[i].
constexpr std::array<std::string_view, 3> kMetricTableKeys{"DefCTable", "DefUCTable", "DefHCTable"};
constexpr std::array<std::string_view, 3> kImperialTableKeys{"DefFTable", "DefUFTable",
                                                             "DefHFTable"};

// A value outside lo..hi gives the fallback, not the nearer bound; for example winwidth 0 reads as
// 790, not 1.
int ReadInRange(const IniFile& ini, std::string_view section, std::string_view key, int fallback,
                int lo, int hi) {
    const int value = ini.ReadInteger(section, key, fallback);
    return (value >= lo && value <= hi) ? value : fallback;
}

std::string ReadLimited(const IniFile& ini, std::string_view section, std::string_view key,
                        std::string_view fallback, std::size_t maxCharacters) {
    return CutToCharacters(ini.ReadString(section, key, fallback), maxCharacters);
}

// One pair of double quotes is taken off only when the value both begins and ends with one; a lone
// quote character stays as it is.
std::string Unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

// Cuts each field to its character limit; it is called after reading and on a copy before writing.
void DealerDetails::Limit() {
    for (std::string* text :
         {&salesman, &company, &address1, &address2, &address3, &email, &printFont, &pdfFont})
        *text = CutToCharacters(*text, kTextLength);
    postcode = CutToCharacters(postcode, kPostcodeLength);
    phone = CutToCharacters(phone, kPhoneLength);
    fax = CutToCharacters(fax, kPhoneLength);
}

// These family sets match the defaults ReadSettings uses for "group", "groupU", "groupV" and
// "groupP".
Settings::Settings()
    : compressorFamilies(ParseFamilySet("C")),
      condensingUnitFamilies(ParseFamilySet("A")),
      controlsFamilies(ParseFamilySet("A")),
      heatPumpFamilies(ParseFamilySet("A")) {}

SelectionListColumns ReadSelectionListColumns(const IniFile& ini) {
    SelectionListColumns columns;
    // A numcols value outside 0..kMaxColumns gives 6 columns.
    columns.count =
        ReadInRange(ini, kSelectionList, "numcols", 6, 0, SelectionListColumns::kMaxColumns);
    columns.kinds = ini.ReadString(kSelectionList, "itemKind", "");
    if (columns.kinds.size() > SelectionListColumns::kMaxColumns)
        columns.kinds.resize(SelectionListColumns::kMaxColumns);
    // One code is read for each counted column, whatever the length of kinds; a missing code reads
    // as -1.
    for (int i = 0; i < columns.count; ++i)
        columns.codes.push_back(ini.ReadInteger(kSelectionList, fmt::format("c{}", i), -1));
    return columns;
}

void WriteSelectionListColumns(IniFile& ini, const SelectionListColumns& columns) {
    // The count is clamped, so no more than kMaxColumns codes are written, and a codes vector
    // shorter than the count is padded with -1.
    const int count = std::clamp(columns.count, 0, SelectionListColumns::kMaxColumns);
    ini.WriteInteger(kSelectionList, "numcols", count);
    ini.WriteString(kSelectionList, "itemKind", columns.kinds);
    for (int i = 0; i < count; ++i) {
        const int code = static_cast<std::size_t>(i) < columns.codes.size() ? columns.codes[i] : -1;
        ini.WriteInteger(kSelectionList, fmt::format("c{}", i), code);
    }
}

std::vector<CustomFamilyRecord> ReadCustomFamilies(const IniFile& ini) {
    // One pass over the section; look-ups by key afterwards, the first occurrence counting.
    const auto entries = ini.SectionEntries(kFamilies);
    std::unordered_map<std::string, std::string> values;
    values.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        // Keys are lower-cased (ASCII letters only) so "numFam" and "F0M1", as written by
        // WriteCustomFamilies, are found as "numfam" and "f0m1".
        std::string lower = key;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        values.emplace(std::move(lower), Unquoted(value));
    }
    const auto get = [&](const std::string& lowerKey) -> const std::string* {
        const auto it = values.find(lowerKey);
        return it == values.end() ? nullptr : &it->second;
    };
    const auto integer = [&](const std::string& lowerKey, int fallback) {
        const std::string* text = get(lowerKey);
        if (!text) return fallback;
        return ParseInteger(*text).value_or(fallback);
    };
    // Counts are capped by the number of entries in the section, so a huge numfam cannot make the
    // loop run long; for example, 5 entries and numfam 1000 give at most 5 families read.
    const int bound = static_cast<int>(std::min<std::size_t>(entries.size(), 1'000'000));

    std::vector<CustomFamilyRecord> families;
    const int count = std::clamp(integer("numfam", 0), 0, bound);
    for (int i = 0; i < count; ++i) {
        const std::string* name = get(fmt::format("fam{}", i));
        // A blank name skips that index without renumbering, so family i's other keys are still
        // looked up by i.
        if (!name || TrimText(*name).empty()) continue;
        CustomFamilyRecord family;
        family.name = CutToCharacters(TrimText(*name), kCustomFamilyNameLength);
        const std::string* kind = get(fmt::format("kind{}", i));
        // The kind is taken only when its first character is printable ASCII above the space;
        // otherwise the record keeps its default kind.
        if (kind && !kind->empty() && (*kind)[0] > ' ' &&
            static_cast<unsigned char>((*kind)[0]) < 0x7F)
            family.kind = (*kind)[0];
        // A missing or non-numeric category reads as 9.
        family.category = integer(fmt::format("cat{}", i), 9);
        const int members = std::clamp(integer(fmt::format("numfam{}", i), 0), 0, bound);
        for (int j = 0; j < members; ++j) {
            const std::string* id = get(fmt::format("f{}m{}", i, j));
            if (!id) continue;
            // Member ids that are not whole numbers are dropped without notice.
            if (const auto value = ParseInteger(*id)) family.memberIds.push_back(*value);
        }
        families.push_back(std::move(family));
    }
    return families;
}

void WriteCustomFamilies(IniFile& ini, const std::vector<CustomFamilyRecord>& families) {
    // Erasing first removes the entries of a longer earlier list, which would otherwise stay
    // behind under higher indices.
    ini.EraseSection(kFamilies);
    ini.WriteInteger(kFamilies, "numFam", static_cast<int>(families.size()));
    for (std::size_t i = 0; i < families.size(); ++i) {
        const CustomFamilyRecord& family = families[i];
        ini.WriteString(kFamilies, fmt::format("fam{}", i),
                        CutToCharacters(family.name, kCustomFamilyNameLength));
        ini.WriteString(kFamilies, fmt::format("kind{}", i), std::string(1, family.kind));
        ini.WriteInteger(kFamilies, fmt::format("cat{}", i), family.category);
        ini.WriteInteger(kFamilies, fmt::format("numfam{}", i),
                         static_cast<int>(family.memberIds.size()));
        for (std::size_t j = 0; j < family.memberIds.size(); ++j)
            ini.WriteInteger(kFamilies, fmt::format("F{}M{}", i, j), family.memberIds[j]);
    }
}

Settings ReadSettings(const IniFile& ini, std::string_view startupHelpFile) {
    Settings s;
    const std::string_view d = kDefaults;

    // Window position is not range-checked and may be negative, unlike width and height.
    s.window.left = ini.ReadInteger(d, "winleft", 0);
    s.window.top = ini.ReadInteger(d, "wintop", 0);
    s.window.width = ReadInRange(ini, d, "winwidth", 790, 1, 100000);
    s.window.height = ReadInRange(ini, d, "winheight", 550, 1, 100000);
    // Maximised only by a value beginning with a capital "M".
    const std::string winmax = ini.ReadString(d, "winmax", "NORMAL");
    s.window.maximised = !winmax.empty() && winmax.front() == 'M';
    // Manual choice only by a value beginning with a capital "F"; "false" keeps automatic
    // selection, as it always has.
    const std::string autoSelect = ini.ReadString(d, "autoSelect", "True");
    s.autoSelect = autoSelect.empty() || autoSelect.front() != 'F';
    s.activeTab = ReadInRange(ini, d, "Activity", 0, 0, 1000);

    const std::string language = ini.ReadString(d, "language", kDefaultLanguageFile);
    // Only a plain file name is accepted for the language file; anything else gives the default
    // one.
    s.language = IsPlainFileName(language) ? language : std::string(kDefaultLanguageFile);

    std::string help = ini.ReadString(d, "help", startupHelpFile);
    // An overlong help path falls back to the startup help file, an empty one to the default help
    // file, and any other gets its extension forced to ".chm".
    if (help.size() > kMaxPathLength) help = std::string(startupHelpFile);
    s.help = help.empty() ? std::string(kDefaultHelpFile) : ForceExtension(help, ".chm");

    const int mode = ini.ReadInteger(d, "mode", 0);
    // An unknown mode number gives compressors; units outside 1..3 give 1.
    s.mode = IsActivityMode(mode) ? static_cast<ActivityMode>(mode) : ActivityMode::Compressors;
    s.units = static_cast<UnitSystem>(ReadInRange(ini, d, "units", 1, 1, 3));
    for (std::size_t i = 0; i < 3; ++i) {
        s.defaultTables.metric[i] = ReadInRange(ini, d, kMetricTableKeys[i], 0, 0, 1'000'000);
        s.defaultTables.imperial[i] = ReadInRange(ini, d, kImperialTableKeys[i], 0, 0, 1'000'000);
    }

    s.refrigerant = ReadLimited(ini, d, "refrigerant", "R404A", kRefrigerantNameLength);
    const std::string glide = ini.ReadString(d, "glide", "");
    // Only the first character of glide is kept, and a blank when it is empty.
    s.glide = glide.empty() ? ' ' : glide.front();
    s.powerSupply = ini.ReadInteger(d, "powerSupply", 1);
    s.compressorFamilies = ParseFamilySet(ini.ReadString(d, "group", "C"));
    s.condensingUnitFamilies = ParseFamilySet(ini.ReadString(d, "groupU", "A"));
    s.controlsFamilies = ParseFamilySet(ini.ReadString(d, "groupV", "A"));
    s.heatPumpFamilies = ParseFamilySet(ini.ReadString(d, "groupP", "A"));
    const std::string name = ini.ReadString(d, "name", kNoModel);
    s.modelName = name == kNoModel ? std::string() : name;
    s.heatPumpFile = ini.ReadString(d, "hpfile", "X");
    if (s.heatPumpFile.size() > kMaxPathLength) s.heatPumpFile = "X";

    DealerDetails& dealer = s.dealer;
    dealer.salesman = ini.ReadString(kDealer, "salesman", "");
    dealer.company = ini.ReadString(kDealer, "company", "");
    dealer.address1 = ini.ReadString(kDealer, "address1", "");
    dealer.address2 = ini.ReadString(kDealer, "address2", "");
    dealer.address3 = ini.ReadString(kDealer, "address3", "");
    dealer.postcode = ini.ReadString(kDealer, "postcode", "");
    dealer.phone = ini.ReadString(kDealer, "phone", "");
    dealer.fax = ini.ReadString(kDealer, "fax", "");
    dealer.email = ini.ReadString(kDealer, "email", "");
    dealer.printFont = ini.ReadString(kDealer, "printFont", "Arial");
    dealer.pdfFont = ini.ReadString(kDealer, "pdfFont", "Arial");
    // Blank fonts are replaced before Limit runs, so a font made only of spaces becomes Arial.
    if (TrimText(dealer.printFont).empty()) dealer.printFont = "Arial";
    if (TrimText(dealer.pdfFont).empty()) dealer.pdfFont = "Arial";
    dealer.Limit();

    s.place = ReadLimited(ini, kCust, "place", "X", 30);
    s.currency.symbol = ReadLimited(ini, kCust, "currency", "$", 10);
    s.currency.format = ReadInRange(ini, kCust, "currFormat", 0, 0, 3);
    s.currency.negativeFormat = ReadInRange(ini, kCust, "currNeg", 0, 0, 15);
    s.currency.decimals = ReadInRange(ini, kCust, "currDps", 2, 0, 9);
    s.electricity = ReadLimited(ini, kCust, "electricity", "1", 10);
    s.directCost = ReadLimited(ini, kCust, "directcost", "1", 10);

    ReadConditions(ini, s.conditions);

    // Without their sections, selectionList and customFamilies stay empty, and WriteSettings then
    // writes neither section.
    if (ini.HasSection(kSelectionList)) s.selectionList = ReadSelectionListColumns(ini);
    if (ini.HasSection(kFamilies)) s.customFamilies = ReadCustomFamilies(ini);
    return s;
}

void WriteSettings(IniFile& ini, const Settings& s) {
    const std::string_view d = kDefaults;
    ini.WriteString(d, "winmax", s.window.maximised ? "MAX" : "NORMAL");
    ini.WriteInteger(d, "Activity", s.activeTab);
    ini.WriteString(d, "autoSelect", s.autoSelect ? "True" : "False");
    ini.WriteString(d, "hpfile", s.heatPumpFile);
    ini.WriteInteger(d, "mode", ToInt(s.mode));
    ini.WriteInteger(d, "winleft", s.window.left);
    ini.WriteInteger(d, "wintop", s.window.top);
    ini.WriteInteger(d, "winwidth", s.window.width);
    ini.WriteInteger(d, "winheight", s.window.height);
    // An empty language is not written, so the stored one stays in the file.
    if (!s.language.empty()) ini.WriteString(d, "language", s.language);
    ini.WriteString(d, "help", s.help);
    ini.WriteInteger(d, "units", ToInt(s.units));
    for (std::size_t i = 0; i < 3; ++i) {
        ini.WriteInteger(d, kMetricTableKeys[i], s.defaultTables.metric[i]);
        ini.WriteInteger(d, kImperialTableKeys[i], s.defaultTables.imperial[i]);
    }
    // Glide is written only together with a non-empty refrigerant.
    if (!s.refrigerant.empty()) {
        ini.WriteString(d, "refrigerant", s.refrigerant);
        ini.WriteString(d, "glide", std::string(1, s.glide));
    }
    // powerSupply is optional here; when it has no value, no key is written.
    if (s.powerSupply) ini.WriteInteger(d, "powerSupply", *s.powerSupply);
    ini.WriteString(d, "group", FamilySetText(s.compressorFamilies));
    ini.WriteString(d, "groupU", FamilySetText(s.condensingUnitFamilies));
    ini.WriteString(d, "groupV", FamilySetText(s.controlsFamilies));
    ini.WriteString(d, "groupP", FamilySetText(s.heatPumpFamilies));
    ini.WriteString(d, "name", s.modelName.empty() ? kNoModel : s.modelName);

    // Limiting a copy keeps the caller's settings unchanged while the file gets cut texts.
    DealerDetails dealer = s.dealer;
    dealer.Limit();
    ini.WriteString(kDealer, "salesman", dealer.salesman);
    ini.WriteString(kDealer, "company", dealer.company);
    ini.WriteString(kDealer, "address1", dealer.address1);
    ini.WriteString(kDealer, "address2", dealer.address2);
    ini.WriteString(kDealer, "address3", dealer.address3);
    ini.WriteString(kDealer, "postcode", dealer.postcode);
    ini.WriteString(kDealer, "phone", dealer.phone);
    ini.WriteString(kDealer, "fax", dealer.fax);
    ini.WriteString(kDealer, "email", dealer.email);

    // These limits are the same as those used on reading, so a value survives saving and loading
    // unchanged.
    ini.WriteString(kCust, "place", CutToCharacters(s.place, 30));
    ini.WriteString(kCust, "currency", CutToCharacters(s.currency.symbol, 10));
    ini.WriteInteger(kCust, "currFormat", s.currency.format);
    ini.WriteInteger(kCust, "currNeg", s.currency.negativeFormat);
    ini.WriteInteger(kCust, "currDps", s.currency.decimals);
    ini.WriteString(kCust, "electricity", CutToCharacters(s.electricity, 10));
    ini.WriteString(kCust, "directcost", CutToCharacters(s.directCost, 10));

    WriteConditions(ini, s.conditions);

    if (s.selectionList) WriteSelectionListColumns(ini, *s.selectionList);
    if (s.customFamilies) WriteCustomFamilies(ini, *s.customFamilies);
}

SettingsLoad LoadSettingsFile(const fs::path& path, std::string_view startupHelpFile) {
    SettingsLoad load;
    FileContents file = ReadWholeFile(path);
    load.exists = file.exists;
    // A missing file gives default settings, with exists false and status left at its default.
    if (!file.exists) {
        load.settings = ReadSettings(IniFile{}, startupHelpFile);
        return load;
    }
    load.status = file.status;
    // A file that exists but cannot be read keeps its status and still gives default settings.
    load.settings =
        ReadSettings(file.status ? IniFile::Parse(file.bytes) : IniFile{}, startupHelpFile);
    return load;
}

IoStatus SaveSettingsFile(const fs::path& path, const Settings& settings) {
    IniFile ini;
    FileContents existing = ReadWholeFile(path);
    if (existing.exists) {
        // An existing file that cannot be read is left alone, rather than being replaced by the
        // settings alone.
        if (!existing.status)
            return IoStatus::Failure(Text(texts::kUnableToWrite) + " " + path.string(),
                                     existing.status.FullText());
        ini = IniFile::Parse(existing.bytes);
    }
    WriteSettings(ini, settings);
    return ini.Save(path);
}

std::vector<CustomFamilyRecord> SettingsFileCustomFamilies::CustomFamilies() const {
    // problem_ is reset on every call; a missing file or a missing families section gives no
    // families and no problem.
    problem_.clear();
    const FileContents file = ReadWholeFile(path_);
    if (!file.exists) return {};
    if (!file.status) {
        problem_ = "The custom families cannot be read: " + file.status.FullText();
        return {};
    }
    const IniFile ini = IniFile::Parse(file.bytes);
    if (!ini.HasSection(kFamilies)) return {};
    // a family count that is no whole number of 0 or more: no family is taken from the section
    std::optional<std::int64_t> count;
    // The count key is found the same way ReadCustomFamilies finds it: case-insensitive, the first
    // occurrence counting, quotes removed.
    for (const auto& [key, value] : ini.SectionEntries(kFamilies)) {
        std::string lower = key;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (lower != "numfam") continue;
        count = ParseInteger(Unquoted(value));
        break;
    }
    // ReadCustomFamilies would quietly read a count like "abc" or -1 as no families; here it is
    // reported as a problem instead.
    if (!count || *count < 0) {
        problem_ = "The custom families in " + path_.string() + " cannot be read: their count is missing or not a number";
        return {};
    }
    return ReadCustomFamilies(ini);
}

}  // namespace kelvra
