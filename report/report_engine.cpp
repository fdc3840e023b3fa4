/*
 * Paints a report's pages onto one of two targets: a QPdfWriter writing into an in-memory QBuffer,
 * or a caller's QPrinter. A report calls beginPdf or beginPrinter, then newPage before each page,
 * draws with the text, rule and shared-block methods, and ends with finish or abandon; the
 * destructor abandons a document still being painted. Positions come from a ReportGrid rebuilt at
 * every newPage and from the current line `line_`, which text() moves down by the grid's line
 * height. Each drawn text is also recorded in `placed_` with its page and box, and the first error
 * met while painting is kept in `error_`.
 */
#include "report_engine.hpp"

#include <QBuffer>
#include <QDate>
#include <QFontMetrics>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

#include "language_texts.hpp"
#include "report_artwork.hpp"
#include "safe_file.hpp"

namespace kelvra {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

Treport::Treport(ReportContext context) : context_(std::move(context)) {}

Treport::~Treport() {
    // Ends painting and aborts a printer job, so a report dropped part-way leaves no job open.
    if (painter_.isActive()) abandon();
}

int Treport::units(double pdfUnits) const {
    // Rounds a PDF-unit length to this target and never gives less than 1: on a 600 dpi printer
    // the scale is 600/254 ≈ 2.36, so a 1-unit pen becomes 2 device units and a 0.2-unit pen
    // becomes 1.
    return std::max(1, static_cast<int>(std::lround(pdfUnits * scale_)));
}

bool Treport::beginPdf(const QPageSize& size) {
    // Clears what a previous document left, so page numbers and placed texts start again.
    error_.clear();
    pdf_.clear();
    placed_.clear();
    page_ = 0;
    buffer_ = std::make_unique<QBuffer>();
    buffer_->open(QIODevice::WriteOnly);
    // The writer writes into the buffer, which must outlive it; finish resets the writer before
    // reading the buffer.
    pdfWriter_ = std::make_unique<QPdfWriter>(buffer_.get());
    pdfWriter_->setResolution(kPdfResolution);
    pdfWriter_->setPageSize(size);
    // Zero margins make the painter's viewport the whole page, which is the area the grid is laid
    // out on.
    pdfWriter_->setPageMargins(QMarginsF(0, 0, 0, 0));
    pdfWriter_->setCreator("Kelvra 7");
    printer_ = nullptr;
    scale_ = 1.0;
    startPainting(*pdfWriter_, context_.pdfFont);
    if (!painter_.isActive()) {
        error_ = "the PDF document cannot be started";
        pdfWriter_.reset();
        return false;
    }
    return true;
}

bool Treport::beginPrinter(QPrinter& printer) {
    error_.clear();
    pdf_.clear();
    placed_.clear();
    page_ = 0;
    pdfWriter_.reset();
    buffer_.reset();
    printer_ = &printer;
    // Grid lengths follow the printer's page, but lengths given in PDF units are multiplied by
    // this ratio in units().
    scale_ = printer.resolution() / static_cast<double>(kPdfResolution);
    startPainting(printer, context_.printFont);
    if (!painter_.isActive()) {
        error_ = Text("strCheckPrinter", "Please check the printer and try again");
        printer_ = nullptr;
        return false;
    }
    return true;
}

void Treport::startPainting(QPagedPaintDevice& device, const std::string& fontFamily) {
    device_ = &device;
    // An empty font setting falls back to Arial.
    fontFamily_ = fontFamily.empty() ? std::string("Arial") : fontFamily;
    painter_.begin(&device);
}

bool Treport::finish(const std::filesystem::path& pdfPath, const std::string& failurePrefix) {
    // Success needs a clean painter end and no error recorded while painting, such as a failed
    // page break; an inactive painter counts as failure.
    const bool ended = (painter_.isActive() ? painter_.end() : false) && error_.empty();
    device_ = nullptr;
    if (printer_ != nullptr) {
        // `printer_` is cleared before any return, so later calls no longer touch this printer.
        QPrinter* printer = printer_;
        printer_ = nullptr;
        if (!ended || printer->printerState() == QPrinter::Error) {
            printer->abort();
            error_ = Text("strCheckPrinter", "Please check the printer and try again");
            return false;
        }
        return true;
    }
    // Without a writer no PDF was begun, or beginPdf failed; `error_` keeps whatever it holds.
    if (!pdfWriter_) return false;
    pdfWriter_.reset();  // flushes the document into the buffer
    // The bytes are copied out before the buffer is dropped and stay in `pdf_` for pdfBytes.
    pdf_ = buffer_->data();
    buffer_.reset();
    if (!ended || pdf_.isEmpty()) {
        // With an empty path the error is the prefix alone.
        error_ = failurePrefix + pdfPath.string();
        return false;
    }
    // An empty path keeps the document in memory only.
    if (pdfPath.empty()) return true;
    const IoStatus written = WriteFileSafely(pdfPath, std::string_view(pdf_.constData(), static_cast<std::size_t>(pdf_.size())));
    if (!written.ok) {
        // "Unable to write to" when the file cannot be created or replaced, "Error writing"
        // when writing it fails
        // with the system's reason on a second line
        error_ = written.message.empty() ? failurePrefix + pdfPath.string() : written.FullText();
        return false;
    }
    return true;
}

// Repeated calls do nothing more, since each step checks or clears its own state.
void Treport::abandon() {
    if (painter_.isActive()) painter_.end();
    device_ = nullptr;
    if (printer_ != nullptr) printer_->abort();
    printer_ = nullptr;
    pdfWriter_.reset();
    buffer_.reset();
}

void Treport::newPage(ReportPageKind kind) {
    if (device_ == nullptr) return;
    // No break before the first page, which the device already has; a failed break records an
    // error only when none is recorded, and the page still advances so the report can run to
    // finish, which reports it.
    if (page_ > 0 && !device_->newPage() && error_.empty())
        error_ = printer_ != nullptr ? Text("strCheckPrinter", "Please check the printer and try again")
                                     : "the PDF document cannot take another page";
    ++page_;
    kind_ = kind;
    // The font is reset before applyGrid because the grid's line height comes from the current
    // font's text height.
    setFont(10);
    applyGrid();
}

void Treport::applyGrid() {
    const QRect page = painter_.viewport();
    grid_ = MakeReportGrid(page.width(), page.height(), textHeight(), kind_);
    // Every page starts at the grid's first line.
    line_ = grid_.firstLine;
}

void Treport::setFont(double points, bool bold, bool italic) {
    QFont font(Q(fontFamily_));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    painter_.setFont(font);
}

int Treport::textWidth(const QString& text) const {
    return QFontMetrics(painter_.font(), device_).horizontalAdvance(text);
}

int Treport::textHeight() const {
    // The bounding box of "My" spans a capital's height and a descender.
    return QFontMetrics(painter_.font(), device_).boundingRect("My").height();
}

void Treport::textAt(int left, int top, const QString& text) {
    if (text.isEmpty()) return;
    const QFontMetrics metrics(painter_.font(), device_);
    // `top` is the text's top edge; adding the ascent gives the baseline drawText needs.
    painter_.drawText(QPoint(left, top + metrics.ascent()), text);
    // The recorded box is the text's advance by the font's height, in device units of the current
    // page.
    placed_.push_back({page_, QRect(left, top, metrics.horizontalAdvance(text), metrics.height()), text});
}

void Treport::text(double x, TextAlign align, const QString& text) {
    textAt(grid_.TextLeft(x, textWidth(text), align), line_, text);
    line_ += grid_.lineHeight;
}

void Treport::textOnLine(double x, TextAlign align, const QString& text) {
    // One line height above the current line is the line the last text() call drew, provided the
    // line height has not changed since.
    textAt(grid_.TextLeft(x, textWidth(text), align), line_ - grid_.lineHeight, text);
}

void Treport::frameLine(double width) {
    hLine(grid_.leftMargin, grid_.FrameRight(), line_, width);
}

void Treport::hLine(int left, int right, int y, double width) {
    painter_.save();
    painter_.setPen(QPen(Qt::black, units(width)));
    painter_.drawLine(left, y, right, y);
    painter_.restore();
}

void Treport::vLine(int x, int top, int bottom, double width) {
    painter_.save();
    painter_.setPen(QPen(Qt::black, units(width)));
    painter_.drawLine(x, top, x, bottom);
    painter_.restore();
}

std::string Treport::dateText() const {
    // A year above 0 selects the context's fixed date.
    if (context_.year > 0) return ReportDateText(context_.year, context_.month, context_.day);
    const QDate today = QDate::currentDate();
    return ReportDateText(today.year(), today.month(), today.day());
}

void Treport::footer() {
    // The footer draws in the current font and puts `line_` back, so the page's content position
    // is unchanged.
    const int keep = line_;
    line_ = grid_.footerTop;
    // text() puts the version on the footer line; the web address and date share that line through
    // textOnLine.
    text(0, TextAlign::Left, Q(Text("strVersion", "Version") + " " + context_.versionLabel));
    textOnLine(2.7, TextAlign::Centre, Q(context_.webAddress));
    textOnLine(6, TextAlign::Right, Q(dateText()));
    line_ = keep;
}

void Treport::logo(const QRect& box, LogoKind kind) {
    PaintBrandLogo(painter_, box, kind);
}

void Treport::watermark() {
    const QRect page = painter_.viewport();
    const int m = std::min(page.width(), page.height());
    const int d = m / 7;
    const bool portrait = page.height() >= page.width();
    // On an A4 PDF page (2100×2970) m is 2100 and d is 300, so the square is 1500 wide at (300,
    // 600); a landscape page starts it one d from the top instead of two.
    const QRect square = portrait ? QRect(d, 2 * d, m - 2 * d, m - 2 * d) : QRect(d, d, m - 2 * d, m - 2 * d);
    PaintPreliminaryWatermark(painter_, square, Q(Text("strPrelimData", "Preliminary data")));
}

void Treport::coverSheet(const QImage& image) {
    // `cover_` is stored even when empty, so coverRect always reflects the last call.
    cover_ = CoverImageRect(image.size(), painter_.viewport());
    if (cover_.isEmpty()) return;
    painter_.save();
    // Smooth transformation for a picture scaled to the page.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(cover_, image);
    painter_.restore();
}

void Treport::projectDetails() {
    const ProjectDetails& p = context_.project;
    text(0, TextAlign::Left, Q(Text("strProjDetails", "Project") + ": " + p.project));
    std::string contact = Text("strContact", "Contact") + ": " + p.contact;
    if (!p.company.empty()) contact += ", " + p.company;
    text(0, TextAlign::Left, Q(contact));
    std::string address = p.address1;
    // Non-empty parts after the first address line are appended with ", ".
    for (const std::string* part : {&p.address2, &p.address3, &p.postcode})
        if (!part->empty()) address += ", " + *part;
    text(0, TextAlign::Left, Q(address));
}

void Treport::dealerHeader() {
    const DealerDetails& d = context_.dealer;
    setFont(8);
    text(0, TextAlign::Left, Q(Text("strVersion", "Version") + " " + context_.versionLabel));
    textOnLine(2.7, TextAlign::Left, Q(context_.webAddress));
    setFont(12, true);
    // The date is in bold 12 points on the version line, at 4.5 column units.
    textOnLine(4.5, TextAlign::Left, Q(dateText()));
    setFont(8);
    text(0, TextAlign::Left, Q(d.salesman + "      " + d.company));
    std::string address = d.address1;
    for (const std::string* part : {&d.address2, &d.address3, &d.postcode})
        if (!part->empty()) address += ", " + *part;
    if (!address.empty()) text(0, TextAlign::Left, Q(address));
    // Phone, fax and email share one line at columns 0, 1.75 and 3.5 through textAt, which does
    // not move down; the line advances once afterwards, even when all three are empty.
    if (!d.phone.empty()) textAt(grid_.X(0), line_, Q(Text("lblPhone", "Phone") + ": " + d.phone));
    if (!d.fax.empty()) textAt(grid_.X(1.75), line_, Q(Text("lblFax", "Fax") + ": " + d.fax));
    if (!d.email.empty()) textAt(grid_.X(3.5), line_, Q(Text("lblEmail", "E-mail") + ": " + d.email));
    line_ += grid_.lineHeight;
}

bool Treport::fits(double lines) const {
    // With a line height of 40, a line at 2700 and the footer at 2750, one more line fits (2740)
    // but two do not (2780).
    return line_ + lines * grid_.lineHeight <= grid_.footerTop;
}

// When the lines fit nothing is drawn and false is returned. Otherwise the font and line height
// are saved because newPage resets both and the continuation may change them; they are put back so
// the caller's content goes on as before.
bool Treport::ensureRoom(double lines, const std::function<void()>& continuation) {
    if (fits(lines)) return false;
    const QFont font = painter_.font();
    const int lineHeight = grid_.lineHeight;
    if (pageEnd_) pageEnd_();
    newPage(kind_);
    if (continuation) continuation();
    painter_.setFont(font);
    grid_.lineHeight = lineHeight;
    return true;
}

}  // namespace kelvra
