#pragma once

// The pieces the two data-sheet layouts share (compressors and heat-pump compressors in
// data_sheet.cpp, condensing units in data_sheet_unit.cpp). Private to the report layer.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "data_sheet.hpp"
#include "model.hpp"
#include "performance_table.hpp"
#include "report_engine.hpp"

namespace kelvra {

class TComp;

namespace sheet {

QString Q(const std::string& text);

// A value in the report's unit system with the quantity's decimals.
std::string Number(QuantityCode code, UnitSystem units, double value);

// Keeps a model's speed, load and results (and a condensing unit's compressor's) and gives
// them back when it goes.
class ModelState {
  public:
    explicit ModelState(TCModel& model);
    ~ModelState();
    ModelState(const ModelState&) = delete;
    ModelState& operator=(const ModelState&) = delete;

  private:
    struct Kept {
        TCModel* model;
        std::int32_t speed, load;
        ResultVector results;
    };
    std::vector<Kept> kept_;
};

// Starts a sheet page: watermark when the model reports preliminary data, the logo's place, the
// frame and the title line (frequency, model, refrigerant). Returns the logo's rectangle.
QRect StartPage(Treport& report, const TCModel& model, bool preliminary);

// Prints the four quantity blocks of a filled performance table, framed: for each quantity its
// caption, the evaporating temperatures, and the printed rows (transcritical CO2: "Tgc" before
// the first row at or above the critical temperature). Rows that would pass the footer go on a
// new page under the title line, after the block's caption and headings again. `blankBefore`
// starts each block with an empty line (condensing units); returns the line of the last rule.
int PrintTableBlocks(Treport& report, const TTableObject& table, const std::vector<QuantityCode>& quantities,
                     UnitSystem units, ActivityMode mode, const OperatingConditions& conditions,
                     double criticalTemperature, bool blankBefore, const std::function<void()>& continuation);

// Page 2 items: heading caption at `captionX`, text at `textX`, each line checked against the
// footer.
// Long texts wrap, their further lines at `wrapX` (else at `textX`).
void PrintItems(Treport& report, const std::vector<std::pair<std::string, std::string>>& items, double captionX,
                double textX, const std::function<void()>& continuation, bool wrapText = false, double wrapX = 0);

// The model's technical data ('M', 'E') or accessories ('I', 'O') as caption and text.
std::vector<std::pair<std::string, std::string>> Items(const TdataStore& store, const TCModel& model, char letter);

// Accessories: included and optional, each under its heading (in capitals).
void PrintAccessories(Treport& report, const TdataStore& store, const TCModel& model, double captionX,
                      double textX, const std::function<void()>& continuation, bool wrapOptional, double wrapX = 0);

// The motor-code block: title, rule, column headers and one line a code.
void PrintMotorCodes(Treport& report, const TdataStore& store, const TCModel& model,
                     const std::function<void()>& continuation);

// The label of the rows' axis (condensing or ambient temperature and its unit) at the table's
// top left, beside the first block's caption.
void TableCornerLabel(Treport& report, int top, const std::string& label, const std::string& unit);

// The footer at 8 points and the logo.
void FinishPage(Treport& report, const QRect& logo, LogoKind kind);

// The logo of a sheet: the semi-hermetic line's for models lettered "D", the outdoor units' for
// condensing units of the families of category 10 to 19, the brand's otherwise.
LogoKind SheetLogo(const TdataStore& store, const TCModel& model, bool unit);

}  // namespace sheet
}  // namespace kelvra
