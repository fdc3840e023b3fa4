#pragma once

// The report engine: pages of a report painted once, on a PDF document held in memory (written
// to its file safely when the report ends) or on a printer. Every report lays its pages out on
// the same grid (report_layout.hpp) in device units of the page: a PDF page has 254 units to the
// inch, so A4 is 2100 units wide; on a printer the grid follows its page, and the few lengths
// given in device units (pen widths, small offsets) are scaled to its resolution.
//
// The engine also draws the blocks every report shares (header, project details, footer, the
// logo and the preliminary-data watermark) and keeps where each text went, so that a report's
// layout can be checked without reading the PDF back.

#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QRect>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project_details.hpp"
#include "report_artwork.hpp"
#include "report_layout.hpp"
#include "settings_file.hpp"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QBuffer;

namespace kelvra {

// What the shared blocks print besides the report's own content.
struct ReportContext {
    std::string pdfFont = "Arial";    // the "pdfFont" setting
    std::string printFont = "Arial";  // the "printFont" setting
    std::string versionLabel;         // the database's version label
    std::string webAddress = "www.kelvra.example";
    DealerDetails dealer;
    ProjectDetails project;
    int year = 0, month = 0, day = 0;  // the report's date; 0: today
};

// A text as placed on a page.
struct PlacedText {
    int page = 0;  // from 1
    QRect box;     // device units
    QString text;
};

class Treport {
  public:
    // The resolution of PDF documents: 0.1 mm per device unit.
    static constexpr int kPdfResolution = 254;

    explicit Treport(ReportContext context = {});
    ~Treport();
    Treport(const Treport&) = delete;
    Treport& operator=(const Treport&) = delete;

    ReportContext& context() { return context_; }
    const ReportContext& context() const { return context_; }

    // --- document ---
    // Starts a PDF document in memory on pages of `size` (A4 unless given). False when it
    // cannot be started (the error says why).
    bool beginPdf(const QPageSize& size = QPageSize(QPageSize::A4));
    // Starts a document on a printer set up by the caller (a print dialog, or a PDF file
    // printer). False when the printer cannot be painted on: the error is "strCheckPrinter".
    bool beginPrinter(QPrinter& printer);
    // Ends the document. A PDF is then written to `path` safely: on a failure the error is
    // "Unable to write to " + path (or the caller's prefix) and an old file stays as it was. A
    // printer job that fails is aborted.
    bool finish(const std::filesystem::path& pdfPath = {},
                const std::string& failurePrefix = "Unable to write to ");
    // Ends a document without writing it (a failure part-way): a printer job is aborted.
    void abandon();
    // The PDF bytes of the last finished document (kept also when written to a file).
    const QByteArray& pdfBytes() const { return pdf_; }
    bool toPdf() const { return pdfWriter_ != nullptr; }
    const std::string& error() const { return error_; }
    // Records why a report cannot be written; always false.
    bool fail(std::string error) {
        error_ = std::move(error);
        return false;
    }

    // --- pages ---
    // Starts a page: the first page of the document, or a new one. The font becomes the
    // target's report font at 10 points and the grid is laid out for the page kind.
    void newPage(ReportPageKind kind);
    int pageNumber() const { return page_; }
    const ReportGrid& grid() const { return grid_; }
    QPainter& painter() { return painter_; }
    // Device units per PDF unit: 1 on a PDF, the printer's resolution over 254 on a printer.
    double scale() const { return scale_; }
    // A length given in PDF device units on this target.
    int units(double pdfUnits) const;

    // --- text ---
    void setFont(double points, bool bold = false, bool italic = false);
    int textWidth(const QString& text) const;
    int textHeight() const;  // of "My" in the current font
    // Draws a text at `x` column units on the current line and moves down one line height.
    void text(double x, TextAlign align, const QString& text);
    // Draws on the line just written (without moving down).
    void textOnLine(double x, TextAlign align, const QString& text);
    // Draws a text with its left edge at device position `left`, top at `top`.
    void textAt(int left, int top, const QString& text);
    int line() const { return line_; }
    void setLine(int top) { line_ = top; }
    void skipLines(double lines) { line_ += static_cast<int>(std::lround(lines * grid_.lineHeight)); }
    void moveDown(int deviceUnits) { line_ += deviceUnits; }
    void setLineHeight(int height) { grid_.lineHeight = height; }

    // --- rules ---
    // A line across the frame (margin to 6 column units) at the current line, `width` PDF units.
    void frameLine(double width = 1);
    void hLine(int left, int right, int y, double width = 1);
    void vLine(int x, int top, int bottom, double width = 1);

    // --- shared blocks ---
    // The data-sheet footer: version at the left, web address centred at 2.7, date right at 6.
    void footer();
    // The logo of the document's product line stretched into a rectangle.
    void logo(const QRect& box, LogoKind kind = LogoKind::Brand);
    // The preliminary-data watermark over the page.
    void watermark();
    // A cover picture as large as the page holds it, centred; nothing for a null image.
    void coverSheet(const QImage& image);
    // Where the last cover picture went (empty before, or when there was none).
    const QRect& coverRect() const { return cover_; }
    // The project-details block (project, contact and company, address).
    void projectDetails();
    // The dealer header of individual-model and network pages.
    void dealerHeader();
    // A text of `date` as the reports write it ("13 December 2026").
    std::string dateText() const;

    // Whether `lines` more lines fit above the footer from the current line.
    bool fits(double lines) const;
    // Starts a new page of the same kind when `lines` more lines do not fit: first the page end
    // (setPageEnd) is drawn on the page left, then `continuation` heads the new page. True when
    // a page was started.
    bool ensureRoom(double lines, const std::function<void()>& continuation);
    // What closes every page a report leaves for a continuation page (its footer and logo).
    void setPageEnd(std::function<void()> pageEnd) { pageEnd_ = std::move(pageEnd); }

    // Every text placed so far, page by page.
    const std::vector<PlacedText>& placed() const { return placed_; }

  private:
    void startPainting(QPagedPaintDevice& device, const std::string& fontFamily);
    void applyGrid();

    ReportContext context_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> pdfWriter_;
    QPrinter* printer_ = nullptr;
    QPagedPaintDevice* device_ = nullptr;
    QPainter painter_;
    QByteArray pdf_;
    std::string error_;
    std::string fontFamily_ = "Arial";
    ReportPageKind kind_ = ReportPageKind::Other;
    ReportGrid grid_;
    double scale_ = 1.0;
    int page_ = 0;
    int line_ = 0;
    std::vector<PlacedText> placed_;
    std::function<void()> pageEnd_;
    QRect cover_;
};

}  // namespace kelvra
