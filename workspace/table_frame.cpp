/*
 * Builds the table tab: a caption or quantity combo box, a message label, a grid of cells, a
 * colour legend and a bottom line. refreshTable computes a fresh table under a busy cursor and
 * hands it to showTable. showTable either falls back to a message from TableMessage, or stores the
 * table with its conditions, rebuilds the quantity list, finds the separator row and operating
 * cell, and calls paintGrid. paintGrid refills every grid item and tags it with a cell kind, value
 * and decimals in custom roles, which TableCellPainter reads to draw numbers, pictures and
 * separator labels. The combo box, single clicks and double-clicks feed back through chosen_, the
 * status callback and the condition callbacks.
 */
#include "table_frame.hpp"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "language_texts.hpp"
#include "number_cell.hpp"
#include "selection_driver.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

// Splits a packed 0xRRGGBB value into its three bytes, e.g. 0x123456 gives red 0x12, green 0x34,
// blue 0x56.
QColor Rgb(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// The window colour of header cells and of the separator row.
const QColor kWindowColour(0xF0, 0xF0, 0xF0);
// The grid's own lines are turned off, so the painter draws each cell's right and bottom edge in
// this colour.
const QColor kGridLine(0xC0, 0xC0, 0xC0);

// What a grid cell is, for the painter.
enum CellKind { kHeaderCell = 0, kNumberCell, kBlankCell, kSeparatorCell, kPictureCell };
// Custom item roles: the kind selects the painter's branch, while value and decimals feed the
// number layout. Number cells are drawn from kValueRole, not from the item's display text.
constexpr int kKindRole = Qt::UserRole;
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kDecimalsRole = Qt::UserRole + 2;

// Widths of the number fields: axis values and results.
constexpr int kHeaderWidth = 6;
// Also sizes the columns in paintGrid: eight advances of a "5" plus padding.
constexpr int kNumberWidth = 8;
// The number painter keeps the right edge of a number 6 pixels inside its cell.
constexpr int kExtraRightMargin = 1;

// The busy cursor while a table is computed, restored however the computation ends.
class BusyCursor {
  public:
    // Overrides the cursor in the constructor and restores it in the destructor, so an exception
    // or early return out of refreshTable still restores it.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Copies are forbidden so that each override is restored exactly once.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Paints the cells: numbers right-aligned with every digit as wide as a "5", the status
// background behind them, the picture in the top-left corner.
class TableCellPainter : public QStyledItemDelegate {
  public:
    TableCellPainter(const std::map<QString, QPixmap>& pictures, QObject* parent)
        : QStyledItemDelegate(parent), pictures_(pictures) {}

    // Fills the whole cell with its background (the item's BackgroundRole, else the window
    // colour), draws by kind, and then draws the right and bottom grid lines. save, clip and
    // restore keep the pen, font and drawing from spilling into other cells.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        const int kind = index.data(kKindRole).toInt();
        // Only number and blank cells show the highlight; header, separator and picture cells keep
        // their colours even when current.
        const bool selected = (option.state & QStyle::State_Selected) != 0 &&
                              (kind == kNumberCell || kind == kBlankCell);
        QColor back = kWindowColour;
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) back = background.value<QBrush>().color();
        if (selected) back = option.palette.color(QPalette::Highlight);

        painter->save();
        painter->setClipRect(r);
        painter->fillRect(r, back);
        if (kind == kPictureCell) {
            // A name with no picture leaves just the background.
            const auto found = pictures_.find(index.data(Qt::DisplayRole).toString());
            if (found != pictures_.end()) {
                // The picture is fitted into the cell less 2 pixels per edge, keeping its aspect
                // ratio. For example, a 72x44 picture in a 64x40 cell must fit 60x36, so it scales
                // by 36/44 to about 59x36 and is then centred.
                const QPixmap scaled = found->second.scaled(r.size() - QSize(4, 4),
                                                            Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation);
                painter->drawPixmap(r.left() + (r.width() - scaled.width()) / 2,
                                    r.top() + (r.height() - scaled.height()) / 2, scaled);
            }
        } else if (kind == kHeaderCell || kind == kNumberCell) {
            QColor fore = Qt::black;
            const QVariant foreground = index.data(Qt::ForegroundRole);
            if (foreground.canConvert<QBrush>()) fore = foreground.value<QBrush>().color();
            if (selected) fore = option.palette.color(QPalette::HighlightedText);
            painter->setFont(option.font);
            painter->setPen(fore);
            const QFontMetrics metrics(option.font);
            // QRect::right() and bottom() are the last pixel, so adding 1 gives exclusive edges;
            // the right edge is then pulled in by the extra margin.
            const CellRect cell{r.left(), r.top(), r.right() + 1 - kExtraRightMargin,
                                r.bottom() + 1};
            // Header cells get a 6-character field and result cells 8. The layout positions each
            // character from the font's own advance for that character, given by the lambda.
            const NumberCellLayout layout = LayoutNumberCell(
                kind == kHeaderCell ? kHeaderWidth : kNumberWidth,
                index.data(kDecimalsRole).toInt(), cell, index.data(kValueRole).toDouble(),
                [&metrics](char c) { return metrics.horizontalAdvance(QChar(c)); });
            for (const NumberGlyph& glyph : layout.glyphs) {
                // Spaces only take room in the layout and are not drawn.
                if (glyph.character == ' ') continue;
                // Each character is centred in a box as wide as its own advance, so it sits
                // exactly where the layout placed it.
                painter->drawText(QRect(glyph.x, layout.top, glyph.advance, r.height()),
                                  Qt::AlignHCenter | Qt::AlignTop, QString(QChar(glyph.character)));
            }
        } else if (kind == kSeparatorCell) {
            painter->setPen(Qt::black);
            // The separator label is inset 5 pixels from the left and 2 from the top of the cell.
            painter->drawText(r.adjusted(5, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop,
                              index.data(Qt::DisplayRole).toString());
        }
        painter->setPen(kGridLine);
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

  private:
    // This is a reference to the caller's map, not a copy, so the map must outlive the painter.
    const std::map<QString, QPixmap>& pictures_;
};

// Every grid item starts here. Only number and blank cells are selectable, so the single selection
// and the current cell land only on results. The window-colour background may be overridden by
// paintGrid.
QTableWidgetItem* NewCell(CellKind kind) {
    auto* item = new QTableWidgetItem;
    item->setData(kKindRole, static_cast<int>(kind));
    item->setFlags(kind == kNumberCell || kind == kBlankCell
                       ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                       : Qt::ItemIsEnabled);
    item->setBackground(kWindowColour);
    return item;
}

// Stores the numeric value and decimals for the painter alongside the text.
QTableWidgetItem* NumberItem(CellKind kind, double value, int decimals, const QString& text) {
    QTableWidgetItem* item = NewCell(kind);
    item->setData(kValueRole, value);
    item->setData(kDecimalsRole, decimals);
    item->setText(text);
    return item;
}

// A picture of the axes of a table: `across` to the right, `down` downwards.
QPixmap AxesPicture(const QString& across, const QString& down, const QColor& colour) {
    // Draws on a 72x44 transparent pixmap: a horizontal arrow along y=8 and a vertical arrow along
    // x=8, each with its label below or beside it.
    QPixmap picture(72, 44);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 2);
    p.setPen(pen);
    // arrow across
    p.drawLine(8, 8, 62, 8);
    // The shaft stops at x=62 and the filled head spans x=60 to 68, so the head covers the end of
    // the line; the vertical arrow works the same way.
    QPainterPath right;
    right.moveTo(68, 8);
    right.lineTo(60, 4);
    right.lineTo(60, 12);
    right.closeSubpath();
    p.fillPath(right, colour);
    // arrow down
    p.drawLine(8, 8, 8, 36);
    QPainterPath bottom;
    bottom.moveTo(8, 42);
    bottom.lineTo(4, 34);
    bottom.lineTo(12, 34);
    bottom.closeSubpath();
    p.fillPath(bottom, colour);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(14, 10, 56, 14), Qt::AlignLeft | Qt::AlignTop, across);
    p.drawText(QRect(14, 26, 56, 16), Qt::AlignLeft | Qt::AlignTop, down);
    return picture;
}

// Heat-pump compressors count as heating alongside the heat-pump modes; showTable uses this to
// detect a switch between cooling and heating.
bool IsHeating(ActivityMode mode) {
    return mode == ActivityMode::HeatPumpCompressors || IsHeatPumpMode(mode);
}

}  // namespace

// The keys must match the names returned by pictureName, which the corner cell carries as its
// text.
std::map<QString, QPixmap> MakeTablePictures() {
    std::map<QString, QPixmap> pictures;
    pictures["TABLEOPS"] = AxesPicture("te", "tc", QColor(0x00, 0x60, 0xB0));
    pictures["TABLEUOPS"] = AxesPicture("te", "ta", QColor(0x00, 0x80, 0x40));
    pictures["waterbrine"] = AxesPicture("brine", "water", QColor(0x80, 0x40, 0xA0));
    pictures["waterair"] = AxesPicture("air", "water", QColor(0xC0, 0x60, 0x00));
    return pictures;
}

TframeTable::TframeTable(QWidget* parent) : QWidget(parent) {
    setObjectName("frameTable");
    pictures_ = MakeTablePictures();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblCaption_ = new QLabel(this);
    lblCaption_->setObjectName("lblTableCaption");
    boxQuantity_ = new QComboBox(this);
    boxQuantity_->setObjectName("boxQuantity");
    boxQuantity_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Hidden until showTable finds that the model has preliminary data.
    lblPrelim_ = new QLabel(Q(Text("strPrelimData", "Preliminary data")), this);
    lblPrelim_->setObjectName("lblPrelim");
    lblPrelim_->setStyleSheet("color: red; font-weight: bold;");
    lblPrelim_->setVisible(false);
    top->addWidget(lblCaption_);
    top->addWidget(boxQuantity_);
    top->addStretch(1);
    top->addWidget(lblPrelim_);
    layout->addLayout(top);

    lblMessage_ = new QLabel(this);
    lblMessage_->setObjectName("lblTableMessage");
    lblMessage_->setStyleSheet("color: red;");
    lblMessage_->setWordWrap(true);
    lblMessage_->setVisible(false);
    layout->addWidget(lblMessage_);

    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    theGrid_->verticalHeader()->setVisible(false);
    theGrid_->horizontalHeader()->setVisible(false);
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    theGrid_->setShowGrid(false);
    // Clicking the grid leaves the keyboard focus in the input being typed into.
    theGrid_->setFocusPolicy(Qt::NoFocus);
    theGrid_->setWordWrap(false);
    theGrid_->setItemDelegate(new TableCellPainter(pictures_, theGrid_));
    layout->addWidget(theGrid_, 1);

    // what the cell colours mean
    lblLegend_ = new QLabel(this);
    lblLegend_->setObjectName("lblStatusLegend");
    lblLegend_->setTextFormat(Qt::RichText);
    lblLegend_->setWordWrap(true);
    layout->addWidget(lblLegend_);

    lblBottom_ = new QLabel(this);
    lblBottom_->setObjectName("lblTranscrit");
    layout->addWidget(lblBottom_);

    // buildQuantityList blocks this signal while it refills the box, so only the user's choices
    // reach boxQuantityChange.
    connect(boxQuantity_, &QComboBox::currentIndexChanged, this, &TframeTable::boxQuantityChange);
    connect(theGrid_, &QTableWidget::cellClicked, this, &TframeTable::theGridMouseUp);
    connect(theGrid_, &QTableWidget::cellDoubleClicked, this, &TframeTable::theGridDblClick);
    // The frame starts in the message state with shown_ false until a table is shown.
    showMessage(Q(Text("strNoModels", "No models available")));
}

TframeTable::~TframeTable() = default;

void TframeTable::refreshTable(const SelectionDriver& driver) {
    const BusyCursor busy;
    TCModel* model = driver.selectedModel();
    const ActivityMode mode = driver.activityMode();
    const UnitSystem units = driver.unitSystem();
    // A new table from this mode's and unit system's layout; the previous table stays shown until
    // showTable replaces it.
    std::unique_ptr<TTableObject> table = layouts_.MakeTable(mode, units);
    try {
        // On failure, the reset table is still handed to showTable, which then shows a message
        // instead of a grid.
        ComputeTable(*table, model, driver.conditions(), mode, units);
    } catch (const std::exception&) {
        // A table that could not be computed is not shown; the model kept its results.
        table->Reset();
    }
    // A supply attached to the model takes precedence over the driver's.
    const TSupply* supply = model != nullptr && model->supply != nullptr ? model->supply
                                                                          : driver.supply();
    showTable(driver.conditions(), model, mode, units, std::move(table), supply,
              driver.isTranscritical());
}

// Clears shown_, so paintGrid and both click handlers do nothing until a table is shown again.
void TframeTable::showMessage(const QString& text) {
    shown_ = false;
    theGrid_->setVisible(false);
    boxQuantity_->setVisible(false);
    lblCaption_->setVisible(false);
    lblBottom_->clear();
    if (lblLegend_ != nullptr) lblLegend_->setVisible(false);
    lblPrelim_->setVisible(false);
    lblMessage_->setText(text);
    lblMessage_->setVisible(true);
}

void TframeTable::showTable(const OperatingConditions& conditions, const TCModel* model,
                            ActivityMode mode, UnitSystem unitSystem,
                            std::unique_ptr<TTableObject> table, const TSupply* supply,
                            bool transcriticalPoint) {
    // Runs before mode_ is overwritten, so it compares the old and new modes. A move between
    // cooling and heating resets the quantity to that side's capacity, while a move within one
    // side keeps the user's choice.
    if (IsHeating(mode) != IsHeating(mode_)) chosen_ = InitialTableQuantity(mode);
    conditions_ = conditions;
    model_ = model;
    mode_ = mode;
    unitSystem_ = unitSystem;
    table_ = std::move(table);
    supply_ = supply;
    transcriticalPoint_ = transcriticalPoint;
    // Reset here so that the message state never keeps the previous table's separator.
    separator_ = -1;

    // If TableMessage returns a message, it replaces the grid; the table is kept but not shown.
    if (const auto message = TableMessage(model_, table_.get(), mode_, conditions_)) {
        showMessage(Q(*message));
        return;
    }
    shown_ = true;
    lblMessage_->setVisible(false);
    // Must precede OperatingCell and paintGrid, which both insert the separator row through
    // TableGridRows.
    separator_ = TranscriticalSeparator(*table_, *model_);
    // Runs before paintGrid because it may change chosen_.
    buildQuantityList();
    lblBottom_->setText(model_->IsCO2Transcritical()
                            ? Q(TranscriticalLine(conditions_, unitSystem_))
                            : QString());
    // Computed before paintGrid, which makes this cell the grid's current cell.
    operatingCell_ = OperatingCell(*table_, separator_, conditions_, mode_, transcriticalPoint_);
    paintGrid();
    theGrid_->setVisible(true);
    lblPrelim_->setVisible(TableShowsPreliminary(model_, mode_));
}

// Rebuilds only while a table is shown; the label text is fetched again, so it follows the current
// language.
void TframeTable::resetTable() {
    if (shown_ && model_ != nullptr) buildQuantityList();
    lblPrelim_->setText(Q(Text("strPrelimData", "Preliminary data")));
}

void TframeTable::buildQuantityList() {
    // Without the blocker, clear and addItem would fire boxQuantityChange and repaint with a
    // half-built list.
    const QSignalBlocker block(boxQuantity_);
    boxQuantity_->clear();
    quantities_.clear();
    const std::string caption = TableCaption(mode_, unitSystem_, conditions_);
    // Modes with a fixed caption show a label instead of the box and leave quantities_ empty.
    if (!caption.empty()) {
        boxQuantity_->setVisible(false);
        lblCaption_->setText(Q(caption));
        lblCaption_->setVisible(true);
        return;
    }
    lblCaption_->setVisible(false);
    quantities_ = TableQuantities(*model_, mode_, unitSystem_, conditions_, supply_);
    // The previous choice is kept if it is still listed, otherwise the first entry is used. For
    // example, if chosen_ is absent from a list starting with cooling capacity, index 0 is
    // selected and chosen_ becomes cooling capacity.
    int chosenIndex = 0;
    for (std::size_t i = 0; i < quantities_.size(); ++i) {
        boxQuantity_->addItem(Q(quantities_[i].text), quantities_[i].code);
        if (quantities_[i].code == chosen_) chosenIndex = static_cast<int>(i);
    }
    if (!quantities_.empty()) {
        chosen_ = quantities_[static_cast<std::size_t>(chosenIndex)].code;
        boxQuantity_->setCurrentIndex(chosenIndex);
    }
    boxQuantity_->setVisible(true);
}

QString TframeTable::pictureName() const {
    switch (mode_) {
        case ActivityMode::CondensingUnits: return "TABLEUOPS";
        case ActivityMode::BrineWaterHeatPumps: return "waterbrine";
        case ActivityMode::AirWaterHeatPumps: return "waterair";
        default: return "TABLEOPS";
    }
}

void TframeTable::paintGrid() {
    // Guards against the message state and against being called before any table exists.
    if (!shown_ || !table_) return;
    const TTableObject& table = *table_;
    // The table rows with the separator row inserted, if there is one.
    const std::vector<TableGridRow> rows = TableGridRows(table, separator_);
    const int columns = table.ColumnCount();
    // Valve and drier modes show a fixed quantity whatever chosen_ is.
    const QuantityCode code = TableCellQuantity(mode_, chosen_);
    const QColor textColour = Rgb(TableQuantityColour(code));

    // The cells are replaced one by one rather than cleared, which would reset the grid's
    // model: a click under way (the first half of a double-click) keeps its cell.
    const QSignalBlocker block(theGrid_);
    // One extra row and column hold the axis headers. At least one data row and column are kept,
    // so the grid never collapses to headers only.
    theGrid_->setColumnCount(std::max(columns, 1) + 1);
    theGrid_->setRowCount(std::max(static_cast<int>(rows.size()), 1) + 1);

    QTableWidgetItem* corner = NewCell(kPictureCell);
    corner->setText(pictureName());
    theGrid_->setItem(0, 0, corner);
    // Header cells are always laid out with 1 decimal, converted from the layout's axis units to
    // the display units.
    for (int j = 0; j < columns; ++j) {
        const double stored = table.ColumnValue(j);
        theGrid_->setItem(0, j + 1,
                          NumberItem(kHeaderCell,
                                     TableHeaderValue(stored, table.AxisUnitSystem(), unitSystem_),
                                     1,
                                     Q(TableHeaderText(stored, table.AxisUnitSystem(), unitSystem_))));
    }
    for (std::size_t g = 0; g < rows.size(); ++g) {
        const int gridRow = static_cast<int>(g) + 1;
        // A separator row is a "Tgc" label followed by empty separator cells across the row.
        if (rows[g].separator) {
            QTableWidgetItem* label = NewCell(kSeparatorCell);
            label->setText("Tgc");
            theGrid_->setItem(gridRow, 0, label);
            for (int j = 0; j < columns; ++j) theGrid_->setItem(gridRow, j + 1, NewCell(kSeparatorCell));
            continue;
        }
        // tableRow is the index into the table's rows, which differs from g once a separator row
        // has been inserted.
        const TrowObj& row = *table.Rows()[static_cast<std::size_t>(rows[g].tableRow)];
        const double stored = row.Value();
        theGrid_->setItem(gridRow, 0,
                          NumberItem(kHeaderCell,
                                     TableHeaderValue(stored, table.AxisUnitSystem(), unitSystem_),
                                     1,
                                     Q(TableHeaderText(stored, table.AxisUnitSystem(), unitSystem_))));
        for (int j = 0; j < columns; ++j) {
            const ResultVector& result = row.Cell(j);
            const ModelStatus status = result.Status();
            QTableWidgetItem* item = nullptr;
            // Cells with a non-negative status show a number in the quantity's colour; negative
            // statuses leave the cell blank. Both kinds are coloured by status.
            if (status >= 0) {
                const TableNumber number = TableCellNumber(code, unitSystem_, result.Get(code));
                item = NumberItem(kNumberCell, number.value, number.decimals,
                                  Q(TableCellText(number)));
                item->setForeground(textColour);
            } else {
                item = NewCell(kBlankCell);
            }
            item->setBackground(Rgb(TableStatusColour(status)));
            // Cleared so that no tooltip shows for result cells.
            item->setData(Qt::ToolTipRole, QVariant());
            theGrid_->setItem(gridRow, j + 1, item);
        }
    }

    const QFontMetrics metrics(theGrid_->font());
    const int digit = metrics.horizontalAdvance(QChar('5'));
    // Each column is wide enough for 8 digits plus padding; for example, a "5" advance of 7 pixels
    // gives 7*8+14 = 70 pixels.
    const int columnWidth = digit * kNumberWidth + 14;
    for (int c = 0; c < theGrid_->columnCount(); ++c)
        theGrid_->setColumnWidth(c, c == 0 ? std::max(columnWidth, 64) : columnWidth);
    const int rowHeight = metrics.height() + 6;
    for (int r = 0; r < theGrid_->rowCount(); ++r)
        theGrid_->setRowHeight(r, r == 0 ? std::max(rowHeight, 40) : rowHeight);
    // Selects the operating point's cell; only number and blank cells can show the highlight.
    theGrid_->setCurrentCell(operatingCell_.row, operatingCell_.column);

    QString legend;
    for (const TableLegendEntry& entry : TableStatusLegend(table, mode_)) {
        if (!legend.isEmpty()) legend += "&nbsp;&nbsp;&nbsp; ";
        // a square in the cell colour; a white one drawn as an outline, to be seen at all
        const bool white = entry.colour == 0xFFFFFF;
        // The colour is printed as 6 zero-padded hex digits, e.g. 0x80 becomes "000080". The text
        // is HTML-escaped because the label uses rich text.
        legend += QString("<span style=\"color:#%1; font-size:large\">%2</span>&nbsp;%3")
                      .arg(white ? 0x808080u : entry.colour, 6, 16, QChar('0'))
                      .arg(white ? QString(QChar(0x25A1)) : QString(QChar(0x25A0)))
                      .arg(Q(entry.text).toHtmlEscaped());
    }
    lblLegend_->setText(legend);
    lblLegend_->setVisible(!legend.isEmpty());
}

void TframeTable::boxQuantityChange(int index) {
    // Rejects -1, which QComboBox sends when it has no current item, and any index outside the
    // list.
    if (index < 0 || index >= static_cast<int>(quantities_.size())) return;
    chosen_ = quantities_[static_cast<std::size_t>(index)].code;
    paintGrid();
}

void TframeTable::theGridMouseUp(int row, int column) {
    // Clicks on the header row or column are ignored; TableCellStatus maps the grid row through
    // the separator row.
    if (!shown_ || !table_ || row < 1 || column < 1) return;
    if (callbacks_.showModelStatus)
        callbacks_.showModelStatus(TableCellStatus(*table_, separator_, {row, column}));
}

// ConditionsAtCell rejects header and separator cells, as well as advanced conditions.
void TframeTable::theGridDblClick(int row, int column) {
    if (!shown_ || !table_) return;
    const std::optional<OperatingConditions> moved =
        ConditionsAtCell(*table_, separator_, {row, column}, conditions_, mode_);
    if (!moved) return;
    // The conditions are applied before the inputs are refreshed, so the inputs show the moved
    // point.
    if (callbacks_.applyConditions) callbacks_.applyConditions(*moved);
    if (callbacks_.refreshConditionInputs) callbacks_.refreshConditionInputs();
}

}  // namespace kelvra
