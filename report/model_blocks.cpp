/*
 * FramedPage wraps a Treport and keeps an open frame's top edge, so a framed block can run over a
 * page break. When the report ends a page, breakFrame (set as the report's page-end hook by the
 * caller) draws the frame's part on that page. room's new-page callback then restarts the frame's
 * top on the next page and repeats the preliminary-data watermark. TechnicalBlock and
 * AccessoryBlock reserve room first, then place a heading and their items between beginFrame and
 * endFrame. ModelDataBlocks chains four such blocks for one model.
 */
#include "model_blocks.hpp"

#include <cctype>
#include <cmath>

#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "report_layout.hpp"

namespace kelvra::sheet {

// room(1) comes first, so a page break falls before the label and the label and value stay on the
// same line.
void FramedPage::condition(const std::string& label, const std::string& value) {
    room(1);
    r_.text(0, TextAlign::Left, Q(label));
    r_.textOnLine(valueX_, TextAlign::Left, Q(value));
}

void FramedPage::bold(const std::string& label, const std::string& value) {
    r_.setFont(12, true);
    condition(label, value);
    r_.setFont(12);
}

void FramedPage::room(double lines) {
    // The callback runs when ensureRoom starts a new page. It repeats the watermark for
    // preliminary data and moves an open frame's top to half a line above the first line of the
    // new page.
    r_.ensureRoom(lines, [this]() {
        if (preliminary_) r_.watermark();
        if (open_) frameTop_ = r_.line() - r_.grid().lineHeight / 2;
    });
}

void FramedPage::beginFrame() {
    frameTop_ = r_.line() - r_.grid().lineHeight / 2;
    open_ = true;
}

void FramedPage::endFrame() {
    if (!open_) return;
    // open_ is cleared before drawing, so a second endFrame draws nothing.
    open_ = false;
    drawFrame(r_.line());
}

void FramedPage::breakFrame() {
    // open_ stays set, so the frame continues on the next page from the top that room's callback
    // sets.
    if (open_) drawFrame(r_.line());
}

void FramedPage::drawFrame(int bottom) {
    const ReportGrid& g = r_.grid();
    // Nothing is drawn when the bottom is not below the top, for example after a page break right
    // after beginFrame.
    if (bottom <= frameTop_) return;
    r_.hLine(g.leftMargin, g.FrameRight(), frameTop_, 2);
    r_.hLine(g.leftMargin, g.FrameRight(), bottom, 2);
    r_.vLine(g.leftMargin, frameTop_, bottom, 2);
    r_.vLine(g.FrameRight(), frameTop_, bottom, 2);
}

void TechnicalBlock(Treport& report, FramedPage& page, const std::string& heading,
                    const std::vector<std::pair<std::string, std::string>>& items, double points) {
    if (items.empty()) return;
    std::vector<std::string> texts;
    for (const auto& [caption, text] : items) texts.push_back(caption + " " + text);
    // An item wider than 1.8 column units gets a line of its own. Narrower items pair up at
    // columns 0.1 and 3.
    const int narrow = static_cast<int>(std::lround(report.grid().columnUnit * 1.8));
    std::vector<std::string> shortItems, longItems;
    for (const std::string& t : texts) (report.textWidth(Q(t)) > narrow ? longItems : shortItems).push_back(t);
    // Room for the whole block is reserved before the frame opens: the pairs rounded up, one line
    // per long item, plus three more. For example, 5 short and 2 long items need 3 + 2 + 3 = 8
    // lines.
    page.room(static_cast<double>((shortItems.size() + 1) / 2 + longItems.size()) + 3);
    page.beginFrame();
    report.setFont(points, true, true);
    report.text(3, TextAlign::Centre, Q(heading));
    report.setFont(points);
    for (std::size_t i = 0; i < shortItems.size(); i += 2) {
        report.text(0.1, TextAlign::Left, Q(shortItems[i]));
        if (i + 1 < shortItems.size()) report.textOnLine(3, TextAlign::Left, Q(shortItems[i + 1]));
    }
    for (const std::string& t : longItems) report.text(0.1, TextAlign::Left, Q(t));
    report.skipLines(1);
    page.endFrame();
}

void AccessoryBlock(Treport& report, FramedPage& page, const std::string& heading,
                    const std::vector<std::pair<std::string, std::string>>& items, bool framed, double textX,
                    bool wrap, double points) {
    if (items.empty()) return;
    // One line per item plus four is reserved up front. Each item then asks for room again for its
    // wrapped line count.
    page.room(static_cast<double>(items.size()) + 4);
    if (framed) page.beginFrame();
    report.setFont(points, true, framed);
    report.text(3, TextAlign::Centre, Q(heading));
    report.setFont(points);
    for (const auto& [caption, text] : items) {
        std::vector<std::string> lines{text};
        if (wrap)
            lines = WrapWords(text, report.grid().columnUnit * 4,
                              [&report](std::string_view t) { return report.textWidth(Q(std::string(t))); });
        // An item whose wrapping gives no lines is skipped, caption included.
        if (lines.empty()) continue;
        page.room(static_cast<double>(lines.size()));
        report.text(0.1, TextAlign::Left, Q(caption));
        report.textOnLine(textX, TextAlign::Left, Q(lines.front()));
        for (std::size_t i = 1; i < lines.size(); ++i) report.text(textX + 0.1, TextAlign::Left, Q(lines[i]));
    }
    report.skipLines(1);
    if (framed) page.endFrame();
}

void ModelDataBlocks(Treport& report, FramedPage& page, const TdataStore& store, const TCModel& model,
                     bool unitLayout, double points) {
    // Trailing spaces of the supply name are removed before it goes in parentheses after the
    // electrical heading.
    std::string supply = model.supply != nullptr ? model.supply->name : std::string();
    while (!supply.empty() && supply.back() == ' ') supply.pop_back();
    report.skipLines(1);
    TechnicalBlock(report, page,
                   unitLayout ? Text("strCondUnitMechData", "Condensing Unit Mechanical Data")
                              : Text("strCompMechPhysData", "COMPRESSOR MECHANICAL AND PHYSICAL DATA"),
                   sheet::Items(store, model, 'M'), points);
    TechnicalBlock(report, page,
                   (unitLayout ? Text("strCondUnitElecData", "Condensing Unit Electrical Data")
                               : Text("strCompElecData", "COMPRESSOR ELECTRICAL DATA")) +
                       " (" + supply + ")",
                   sheet::Items(store, model, 'E'), points);
    std::string included = Text("strIncluded", "Included"), optional = Text("strOptional", "Optional");
    for (char& ch : included) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (char& ch : optional) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string accessories = Text("strAccessoriesCAPS", "ACCESSORIES");
    // Compressors frame both accessory blocks with the text at column 3. Units leave them
    // unframed, put the text at column 2 and wrap only the optional accessories.
    AccessoryBlock(report, page, accessories + " " + included, sheet::Items(store, model, 'I'), !unitLayout,
                   unitLayout ? 2 : 3, false, points);
    AccessoryBlock(report, page, accessories + " " + optional, sheet::Items(store, model, 'O'), !unitLayout,
                   unitLayout ? 2 : 3, unitLayout, points);
    if (unitLayout) {
        report.skipLines(2);
        report.frameLine(2);
    }
}

}  // namespace kelvra::sheet
