#pragma once

// The blocks the individual-model page and the pack pages share: a page that keeps frames and
// the preliminary-data watermark across page breaks, and a model's technical data and accessories
// in framed blocks. Private to the report layer.

#include <string>
#include <utility>
#include <vector>

#include "report_engine.hpp"

namespace kelvra {

class TCModel;
class TdataStore;

namespace sheet {

// Lines of a page with a value column: room is made before each line, an open frame is closed
// on a page that ends and goes on at the top of the next.
class FramedPage {
  public:
    FramedPage(Treport& report, double valueX) : r_(report), valueX_(valueX) {}

    // A condition line: label at the left, value at the value column.
    void condition(const std::string& label, const std::string& value);
    void bold(const std::string& label, const std::string& value);
    // Room for `lines` more lines: else a new page, with the watermark of preliminary data, an
    // open frame closed on the page left and going on at the top of the new one.
    void room(double lines);
    void setPreliminary(bool preliminary) { preliminary_ = preliminary; }
    // A framed block: the frame's top half a line above the current line.
    void beginFrame();
    void endFrame();
    // The part of an open frame on a page that ends (the report's page end).
    void breakFrame();

  private:
    void drawFrame(int bottom);

    Treport& r_;
    double valueX_;
    int frameTop_ = 0;
    bool open_ = false;
    bool preliminary_ = false;
};

// The technical items of a model in a framed block: short items two to a line, long ones alone.
void TechnicalBlock(Treport& report, FramedPage& page, const std::string& heading,
                    const std::vector<std::pair<std::string, std::string>>& items, double points = 12);
// Accessories under a heading, framed or not, long texts wrapped when asked.
void AccessoryBlock(Treport& report, FramedPage& page, const std::string& heading,
                    const std::vector<std::pair<std::string, std::string>>& items, bool framed, double textX,
                    bool wrap, double points = 12);
// A compressor's or condensing unit's mechanical and electrical data and its included and
// optional accessories, as on the individual-model page, at `points`.
void ModelDataBlocks(Treport& report, FramedPage& page, const TdataStore& store, const TCModel& model,
                     bool unitLayout, double points = 12);

}  // namespace sheet
}  // namespace kelvra
