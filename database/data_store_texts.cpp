// The texts of the data store: technical data and accessories of a model, drawing files, the
// captions of families, and the language of its own texts.

#include "data_store.hpp"
#include "refrigerant.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "language_texts.hpp"
#include "model_text.hpp"
#include "data_store_internal.hpp"

namespace kelvra {

using namespace store_detail;

// Only the class letters 'U' and 'V' map to themselves; every other letter, 'C' included, falls to
// 'C'. So the kind is always one of three letters, and that letter picks the technical-data,
// accessory and drawing lists.
char TdataStore::ProductKindOf(const TCModel& model) const {
    if (model.classLetter == 'U') return 'U';
    if (model.classLetter == 'V') return 'V';
    return 'C';
}

// The heading's key selector decides which of the model's keys the item's modelKey must equal: 'C'
// compares it with keys.id, 'M' with mKey and 'R' with rKey. For example, selector 'M' with
// modelKey 7 and keys.mKey 7 gives true. An item without a heading, or with any other selector,
// belongs to no model.
bool TdataStore::BelongsTo(const TTecObj& item, const ModelKeys& keys) const {
    if (item.heading == nullptr) return false;
    switch (item.heading->keySelector) {
        case 'C':
            return item.modelKey == keys.id;
        case 'M':
            return item.modelKey == keys.mKey;
        case 'R':
            return item.modelKey == keys.rKey;
        default:
            return false;
    }
}

void TdataStore::TechList(const TCModel& model, char letter,
                          std::vector<const TTecObj*>& list) const {
    list.clear();
    const char kind = ProductKindOf(model);
    std::span<const std::unique_ptr<TTecObj>> source;
    if (letter == 'E' || letter == 'M') {
        source = TechData(kind, letter);
    } else if (letter == 'I' || letter == 'O') {
        source = Accessories(kind, letter);
    }
    const ModelKeys keys = KeysOf(model);
    for (const auto& item : source) {
        if (BelongsTo(*item, keys)) list.push_back(item.get());
    }
}

// Valve items match on valve.key directly, with no heading selector. They keep the order of
// ordaTech_.
void TdataStore::OrdaTechList(const TCModel& valve, std::vector<const TordaTech*>& list) const {
    list.clear();
    for (const auto& item : ordaTech_) {
        if (item->modelKey == valve.key) list.push_back(item.get());
    }
}

const TTecObj* TdataStore::FindTechItem(const TCModel& model, char letter,
                                        std::int32_t headingId) const {
    // For valves the letter is ignored and the item is found by key and heading id among
    // ordaTech_. For other kinds, 'M' selects the M list and any other letter selects the E list.
    // The first match is returned, and nullptr means none.
    const char kind = ProductKindOf(model);
    if (kind == 'V') {
        for (const auto& item : ordaTech_) {
            if (item->modelKey == model.key && item->headingId == headingId) return item.get();
        }
        return nullptr;
    }
    const ModelKeys keys = KeysOf(model);
    for (const auto& item : TechData(kind, letter == 'M' ? 'M' : 'E')) {
        if (item->headingId == headingId && BelongsTo(*item, keys)) return item.get();
    }
    return nullptr;
}

const TTecObj* TdataStore::FindAccessoryItem(const TCModel& model, std::int32_t headingId) const {
    const char kind = ProductKindOf(model);
    const ModelKeys keys = KeysOf(model);
    for (const char list : {'I', 'O'}) {
        for (const auto& item : Accessories(kind, list)) {
            if (item->headingId == headingId && BelongsTo(*item, keys)) return item.get();
        }
    }
    return nullptr;
}

std::string TdataStore::TechText(const TCModel& model, char letter, std::int32_t headingId) const {
    std::string text;
    // With letter 'A' the accessory text is taken first. FindTechItem still runs afterwards with
    // 'A', which falls to the E list or, for valves, to ordaTech_. When it finds an item, that
    // item's text replaces the accessory text. Nothing found gives an empty string.
    if (letter == 'A') {
        if (const TTecObj* accessory = FindAccessoryItem(model, headingId)) text = accessory->text;
    }
    if (const TTecObj* item = FindTechItem(model, letter, headingId)) {
        // Valve items are TordaTech and give their longText; all other items give text.
        const auto* controls = dynamic_cast<const TordaTech*>(item);
        text = controls != nullptr ? controls->longText : item->text;
    }
    return text;
}

float TdataStore::TechValue(const TCModel& model, char letter, std::int32_t headingId) const {
    const TTecObj* item = FindTechItem(model, letter, headingId);
    // A missing item yields 0, the same value as an item whose value is 0.
    return item != nullptr ? item->ValueAsSingle() : 0.0f;
}

std::filesystem::path TdataStore::DrawingPath(std::int32_t number, char productKind) const {
    // A number of 0 or less, or a kind other than C, U or V, gives an empty path, which callers
    // receive as "no drawing". The first drawing with the number decides the result. If its file
    // name is not a plain name, the result is empty and no later drawing is tried.
    if (number <= 0) return {};
    if (productKind != 'C' && productKind != 'U' && productKind != 'V') return {};
    for (const auto& drawing : Drawings(productKind)) {
        if (drawing->number != number) continue;
        if (!IsPlainFileName(drawing->fileName)) return {};
        return sources_.dataFolder / "Drawings" / "files" / drawing->fileName;
    }
    return {};
}

// --- texts ---

std::string TdataStore::FamilyCaption(const TFamily& family, char productKind) const {
    // The caption joins brand, product, category text and family name with " - ". Any part may be
    // empty. For example, kind 'C' with category 11 is not below 9.9, so it takes the second brand
    // text; it rounds to 11 and takes the semi-hermetic air-conditioning text.
    const float category = family.category;
    auto below = [category](double limit) { return static_cast<double>(category) < limit; };
    std::string brand;
    if (productKind == 'C') {
        brand = below(9.9) ? Text("strHarwick", "Harwick") : Text("strZQV", "ZQV");
    } else if (productKind == 'U') {
        brand = below(19.9) ? Text("strHarwick", "Harwick") : Text("strZQV", "ZQV");
    } else if (productKind == 'H') {
        brand = Text("strHarwick", "Harwick");
    }
    std::string product;
    if (productKind == 'C') {
        product = Text("strCompressor", "Compressor");
    } else if (productKind == 'U') {
        product = Text("strCondUnit", "Condensing Unit");
    } else {
        product = Text("strCompCatScrollHeat", "Scroll Heat Pump");
    }

    std::string categoryText;
    const double rounded =
        std::isfinite(category) ? std::nearbyint(static_cast<double>(category)) : -1.0;
    if (productKind == 'H') {
        categoryText = Text("strCompCatScrollHeat", "Scroll Heat Pump");
    } else if (productKind == 'C') {
        if (rounded == 1) categoryText = Text("strCompCatScrollAC", "Scroll Air Conditioning");
        if (rounded == 2) categoryText = Text("strCompCatScrollRef", "Scroll Refrigeration");
        if (rounded == 11) categoryText = Text("strCompCatZqvAC", "Semi-Hermetic Air Conditioning");
        if (rounded == 12) categoryText = Text("strCompCatZqvRef", "Semi-Hermetic Refrigeration");
    } else {
        if (rounded == 1) categoryText = Text("strUnitCatScrollIn", "Indoor Scroll Units");
        if (rounded == 11) categoryText = Text("strUnitCatScrollOut", "Outdoor Scroll Units");
        if (rounded == 12) categoryText = Text("strUnitCatNetwork", "Networking Units");
        if (rounded == 21) categoryText = Text("strUnitCatZqvIn", "Indoor Semi-Hermetic Units");
    }
    return brand + " - " + product + " - " + categoryText + " - " + family.name;
}

void TdataStore::ApplyLanguage() {
    // Every language-dependent text is rebuilt from Text(key, fallback). The supply label is cut
    // to 15 characters and the two drawing messages to 100.
    supplyLabel_ = CutToCharacters(Text("lblSupply", "Supply"), 15);
    refrigerantLabel_ = Text("lblRefrig", "Refrigerant");
    noDrawingsText_ = CutToCharacters(Text("strNoDrawings", "No drawings available"), 100);
    drawingMissingText_ = CutToCharacters(Text("strDrawingMissing", "Drawing not found"), 100);
    dataAt50Label_ = Text("strDataAt50", "Data at 50Hz");
    // how blends rated at their dew or mid point are named
    strDewPoint = Text("strDewPoint", "Dew Point");
    strMidPoint = Text("strMidPoint", "Mid Point");
    // Supplies receive the new 50 Hz label, so their own labels follow the language.
    for (const auto& supply : supplies_) supply->ApplyDataLabel(dataAt50Label_);
    for (const auto& family : families_) {
        // Controls families always use sub-letter 'A' in their key. The key is "str" followed by
        // kind, sub-letter and code as fmt writes them. An empty translation keeps the family's
        // current name.
        const char sub = family->kind == TFamily::kControls ? 'A' : family->subLetter;
        const std::string key = fmt::format("str{}{}{}", family->kind, sub, family->code);
        const std::string text = Text(key, "");
        if (!text.empty()) family->SetName(text);
    }
    for (const auto& heading : headings_) {
        // Headings are keyed by their id in decimal. The current caption is the fallback, so with
        // no translation the caption is left as it was.
        heading->SetCaption(Text(std::to_string(heading->id), heading->caption));
    }
    // accessories_ is nested by kind, then by list. Each item's text is keyed by its textKey,
    // falls back to its current text and is cut to TTecObj::kTextLength.
    for (auto& kind : accessories_) {
        for (auto& list : kind) {
            for (const auto& item : list) {
                item->text = CutToCharacters(Text(std::to_string(item->textKey), item->text),
                                             TTecObj::kTextLength);
            }
        }
    }
}

// --- heat pumps and custom families ---

}  // namespace kelvra
