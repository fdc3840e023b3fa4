// The Report tab: its rules without a display (what is offered, shown and enabled, the custom
// page list, the data-sheet labels), and the tab in the main window writing a data sheet, asking
// for nothing it should not, reporting failures and leaving the Summary as it was.

#include "report_tab.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <fstream>

#include "main_window.hpp"
#include "model.hpp"
#include "output_folder.hpp"
#include "report_frame.hpp"
#include "selection_driver.hpp"
#include "selection_list.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

using Kind = ReportKind;
using Output = ReportOutput;

// The rules as one table: a state reached by a few steps, and what it shows.
TEST(ReportTabStateTest, RulesOfTheTab) {
    // Each case names itself for the failure trace, then runs its steps on a freshly built
    // ReportTabState and checks the result through a const reference, so no case can see another
    // case's steps or change the state while checking it.
    struct Case {
        const char* name;
        std::function<void(ReportTabState&)> steps;
        std::function<void(const ReportTabState&)> check;
    };
    // This is the usual starting point: a model is present, compressor mode, SI units, sheet class
    // 1 and the last flag false. Most cases call it first and then change one thing, and the
    // lambdas capture it by reference, which is valid because the array and the loop stay inside
    // this scope.
    const auto compressor = [](ReportTabState& s) { s.refresh(true, ActivityMode::Compressors, UnitSystem::SI, 1, false); };
    const Case cases[] = {
        {"without a model only the error shows",
         [](ReportTabState& s) { s.refresh(false, ActivityMode::Compressors, UnitSystem::SI, 0, false); },
         [](const ReportTabState& s) {
             // With no model and no sheet class, the error is the only thing shown. The single
             // combined check fails if any one of the four groups is still shown.
             EXPECT_TRUE(s.errorShown());
             EXPECT_FALSE(s.kindBoxShown() || s.datasheetGroupShown() || s.outputGroupShown() || s.okShown());
         }},
        {"a data sheet by default, printed, OK enabled",
         compressor,
         [](const ReportTabState& s) {
             // These are the defaults right after a refresh with a model: a data sheet, sent to
             // Print, with no Excel and no View File Now, since those belong to other kinds or
             // outputs.
             EXPECT_EQ(s.kind(), Kind::DataSheet);
             EXPECT_EQ(s.output(), Output::Print);
             EXPECT_TRUE(s.datasheetGroupShown());
             EXPECT_FALSE(s.tablesGroupShown());
             EXPECT_FALSE(s.excelEnabled());
             EXPECT_FALSE(s.viewNowEnabled());
             EXPECT_TRUE(s.okEnabled());
         }},
        {"Imperial: EN disabled, ARI chosen",
         [](ReportTabState& s) { s.refresh(true, ActivityMode::Compressors, UnitSystem::Imperial, 1, false); },
         [](const ReportTabState& s) {
             // Under Imperial the EN choice is both unticked and disabled, and the ARI label
             // switches to Fahrenheit. For the same sheet class 1, the SI label in
             // DataSheetLabelsOfEachClass reads 18.3 °C, and 18.3 °C is 65 °F to one decimal.
             EXPECT_FALSE(s.enEnabled());
             EXPECT_FALSE(s.en());
             EXPECT_EQ(s.ariA(), "65.0 \u00B0F Suction gas return");
         }},
        {"another model puts the target back to Print",
         [&compressor](ReportTabState& s) {
             // The second refresh stands for choosing another model. It must undo the PDF choice
             // made between the two refreshes.
             compressor(s);
             s.chooseOutput(Output::Pdf);
             compressor(s);
         },
         [](const ReportTabState& s) { EXPECT_EQ(s.output(), Output::Print); }},
        {"PDF enables View File Now",
         [&compressor](ReportTabState& s) {
             compressor(s);
             s.chooseOutput(Output::Pdf);
         },
         [](const ReportTabState& s) { EXPECT_TRUE(s.viewNowEnabled()); }},
        {"Excel and Compare List: the core choice replaces the boxes, OK with none ticked",
         [&compressor](ReportTabState& s) {
             compressor(s);
             s.chooseKind(Kind::CompareList);
             s.chooseOutput(Output::Excel);
             // This unticks every quantity box. Under Excel the core choice is shown in place of
             // the boxes, so OK stays enabled even with none ticked.
             for (int i = 0; i < kReportQuantityBoxes; ++i) s.setQuantity(i, false);
         },
         [](const ReportTabState& s) {
             EXPECT_FALSE(s.quantityBoxesShown());
             EXPECT_TRUE(s.coreChoiceShown());
             EXPECT_TRUE(s.okEnabled());
         }},
        {"Compare List by PDF with no box ticked: OK disabled",
         [&compressor](ReportTabState& s) {
             // The steps are the same as the Excel case but with PDF. The boxes are shown here,
             // and none is ticked, so OK must be disabled.
             compressor(s);
             s.chooseKind(Kind::CompareList);
             s.chooseOutput(Output::Pdf);
             for (int i = 0; i < kReportQuantityBoxes; ++i) s.setQuantity(i, false);
         },
         [](const ReportTabState& s) { EXPECT_FALSE(s.okEnabled()); }},
        {"Excel chosen, then Data Sheet: PDF instead",
         [&compressor](ReportTabState& s) {
             compressor(s);
             s.chooseKind(Kind::Tables);
             s.chooseOutput(Output::Excel);
             // Excel is not offered for a data sheet (see the default case), so switching back to
             // Data Sheet moves the output to PDF, not to Print.
             s.chooseKind(Kind::DataSheet);
         },
         [](const ReportTabState& s) { EXPECT_EQ(s.output(), Output::Pdf); }},
        {"Tables needs a computed table",
         [&compressor](ReportTabState& s) {
             compressor(s);
             s.chooseKind(Kind::Tables);
             // A Tables report with no computed table is the only difference from the default
             // state, and it alone disables OK.
             s.setTableComputed(false);
         },
         [](const ReportTabState& s) { EXPECT_FALSE(s.okEnabled()); }},
        {"only condensing units count Discharge temp",
         [](ReportTabState& s) {
             // In compressor mode the Discharge temp box is hidden and not counted. Unticking the
             // first six boxes therefore leaves no counted quantity, and OK is disabled.
             s.refresh(true, ActivityMode::Compressors, UnitSystem::SI, 1, false);
             s.chooseKind(Kind::IndividualModel);
             for (int i = 0; i < 6; ++i) s.setQuantity(i, false);
         },
         [](const ReportTabState& s) {
             EXPECT_FALSE(s.dischargeBoxShown());
             EXPECT_FALSE(s.okEnabled());
         }},
        {"valves and heat pumps: the individual model, no kind box",
         [](ReportTabState& s) { s.refresh(true, ActivityMode::ExpansionValves, UnitSystem::SI, 0, false); },
         [](const ReportTabState& s) {
             // For expansion valves the kind is forced to the individual model and the kind box is
             // hidden. A sheet class of 0 is passed here.
             EXPECT_EQ(s.kind(), Kind::IndividualModel);
             EXPECT_TRUE(s.ordaLabelShown());
             EXPECT_FALSE(s.kindBoxShown());
         }},
        {"custom report: PDF only, the page list rules",
         [&compressor](ReportTabState& s) {
             compressor(s);
             s.chooseKind(Kind::Custom);
             s.setTableComputed(true);
             s.deletePage(0);  // nothing selected: nothing changes
             // Twenty-five additions are attempted, but the list stops at kCustomPagesMax. Once
             // the list is full, even the cover sheet can no longer be added, and since a custom
             // report is PDF only, Print is disabled.
             for (int i = 0; i < 25; ++i) s.addPage(kCustomTables);
         },
         [](const ReportTabState& s) {
             EXPECT_EQ(s.output(), Output::Pdf);
             EXPECT_FALSE(s.printEnabled());
             EXPECT_EQ(s.pages().size(), kCustomPagesMax);  // a 21st entry is not added
             EXPECT_FALSE(s.addEnabled(kCustomCoverSheet));
             EXPECT_TRUE(s.okEnabled());
         }},
        {"Tables entries leave the list when the table is no longer computed",
         [&compressor](ReportTabState& s) {
             compressor(s);
             s.chooseKind(Kind::Custom);
             s.setTableComputed(true);
             s.addPage(kCustomCoverSheet);
             s.addPage(kCustomTables);
             s.addPage(kCustomIndividualModel);
             s.addPage(kCustomTables);
             s.setCustomProjectDetails(true);
             // Clearing the computed table removes both Tables entries and keeps the other pages
             // in their order. Project details stays ticked because the individual-model page is
             // still in the list.
             s.setTableComputed(false);
         },
         [](const ReportTabState& s) {
             EXPECT_EQ(s.pages(), (std::vector<int>{kCustomCoverSheet, kCustomIndividualModel}));
             EXPECT_FALSE(s.addEnabled(kCustomTables));
             EXPECT_TRUE(s.customProjectDetails());
         }},
        {"deleting the individual-model page unticks its project details",
         [&compressor](ReportTabState& s) {
             compressor(s);
             s.chooseKind(Kind::Custom);
             s.addPage(kCustomIndividualModel);
             s.setCustomProjectDetails(true);
             // Unlike the delete on the empty list above, this delete takes effect: the
             // individual-model page leaves, its project details are unticked and disabled, and
             // the empty list disables OK.
             s.deletePage(0);
         },
         [](const ReportTabState& s) {
             EXPECT_FALSE(s.customProjectDetails());
             EXPECT_FALSE(s.customProjectDetailsEnabled());
             EXPECT_FALSE(s.okEnabled());  // an empty list
         }},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE puts the case name on every failure raised inside this iteration.
        SCOPED_TRACE(c.name);
        ReportTabState state;
        c.steps(state);
        c.check(state);
    }
}

// Each sheet class is refreshed under SI in a compressor mode, and its four data-sheet labels are
// checked. Only class 2 has ISO and ARI subcooling labels that differ, and class 6 has empty A
// labels on both sides.
TEST(ReportTabStateTest, DataSheetLabelsOfEachClass) {
    const struct {
        int sheetClass;
        const char* isoA;
        const char* isoB;
        const char* ariA;
        const char* ariB;
    } kCases[] = {
        {1, "20.0 \u00B0C Suction gas return", "0 K Subcooling", "18.3 \u00B0C Suction gas return", "0 K Subcooling"},
        {2, "10.0 K Superheat", "0 K Subcooling", "11.1 K Superheat", "8.3 K Subcooling"},
        {4, "5.0 K Superheat", "4 K Subcooling", "5.0 K Superheat", "4 K Subcooling"},
        {8, "10.0 K Superheat", "0 K Subcooling", "22.2 K Superheat", "0 K Subcooling"},
        {6, "", "0 K Subcooling", "", "0 K Subcooling"},
    };
    for (const auto& c : kCases) {
        ReportTabState state;
        state.refresh(true, ActivityMode::Compressors, UnitSystem::SI, c.sheetClass, false);
        // Streaming the class into each expectation tells which row of the table failed.
        EXPECT_EQ(state.isoA(), c.isoA) << c.sheetClass;
        EXPECT_EQ(state.isoB(), c.isoB) << c.sheetClass;
        EXPECT_EQ(state.ariA(), c.ariA) << c.sheetClass;
        EXPECT_EQ(state.ariB(), c.ariB) << c.sheetClass;
    }
}

// The tab of the main window on the selection tests' database.
class ReportFrameTest : public testing::WindowTest {
  protected:
    void SetUp() override {
        testing::WindowTest::SetUp();
        // The settings are written before the window opens, so the window starts from them and has
        // a selected model.
        WriteSettings(testing::StandardWindowSettings());
        window = OpenWindow();
        ASSERT_NE(window, nullptr);
        frame = window->reportFrame();
        ASSERT_NE(frame, nullptr);
        // The opener records each URL instead of launching a viewer. The tests count these records
        // to tell whether a written file was opened.
        frame->setFileOpener([this](const QUrl& url) { opened.push_back(url); });
        // Error notices are collected rather than shown, so the tests can check both that there
        // are none and what the text says.
        frame->setErrorNotice([this](const QString& text) { reportErrors << text; });
        ASSERT_TRUE(out.isValid());
    }

    // The fixture owns the window. frame points into it and is valid only as long as window is.
    std::unique_ptr<TfrmActivity> window;
    TframeReport* frame = nullptr;
    std::vector<QUrl> opened;
    QStringList reportErrors;
    // Each written file goes under this temporary folder, which is removed when the fixture is
    // destroyed.
    QTemporaryDir out;
};

TEST_F(ReportFrameTest, WritesTheDataSheetShowsItAndOpensItWhenAsked) {
    const TCModel* model = window->driver()->selectedModel();
    ASSERT_NE(model, nullptr);
    // The results, speed and load are copied before the report is made. At the end they are
    // compared, to prove that writing the sheet leaves the Summary's model unchanged.
    const ResultVector before = model->Results();
    const std::int32_t speed = model->Speed(), load = model->Load();
    QString askedFolder, askedName;
    // The asker records the folder and default name it is offered, and returns a path under the
    // temporary folder instead of showing a dialog.
    frame->setSavePathAsker([&](const QString& folder, const QString& name) {
        askedFolder = folder;
        askedName = name;
        return out.filePath(name + ".pdf");
    });
    frame->chooseOutput(ReportOutput::Pdf);
    frame->okClick();
    EXPECT_TRUE(reportErrors.isEmpty()) << reportErrors.join("\n").toStdString();
    // The default file name offered is the selected model's name.
    EXPECT_EQ(askedName.toStdString(), model->name);
    EXPECT_TRUE(QFile::exists(out.filePath(askedName + ".pdf")));
    EXPECT_EQ(frame->lastFile(), out.filePath(askedName + ".pdf"));
    // Exactly one URL is opened, and it is the written PDF.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().toLocalFile(), out.filePath(askedName + ".pdf"));
    // the Summary's model is as it was
    EXPECT_EQ(model->Results().Get(quantity::CoolingCapacity), before.Get(quantity::CoolingCapacity));
    EXPECT_EQ(model->Speed(), speed);
    EXPECT_EQ(model->Load(), load);

    // the next dialog opens where the sheet went
    QString nextFolder;
    // Returning an empty string is a cancelled dialog. The folder offered must now be the folder
    // of the last sheet written.
    frame->setSavePathAsker([&](const QString& folder, const QString&) {
        nextFolder = folder;
        return QString();  // cancelled: nothing written, nothing opened
    });
    frame->chooseOutput(ReportOutput::Pdf);
    frame->setFileOpener([this](const QUrl& url) { opened.push_back(url); });
    frame->okClick();
    EXPECT_EQ(QDir(nextFolder), QDir(out.path()));
    // The count is still 1 because the cancelled report neither wrote nor opened anything.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ReportFrameTest, AFailedWriteIsReportedAndTheFolderStays) {
    QString folderBefore;
    frame->setSavePathAsker([&](const QString& folder, const QString&) {
        folderBefore = folder;
        // The "missing" subfolder does not exist under the temporary folder, so the write fails.
        return out.filePath("missing/sheet.pdf");
    });
    frame->chooseOutput(ReportOutput::Pdf);
    frame->okClick();
    ASSERT_EQ(reportErrors.size(), 1);
    // Only the first line of the notice is compared. section('\n', 0, 0) drops any detail that
    // follows it.
    EXPECT_EQ(reportErrors.front().section('\n', 0, 0), "Unable to write to " + out.filePath("missing/sheet.pdf"));
    EXPECT_TRUE(opened.empty());
    QString folderAfter;
    frame->setSavePathAsker([&](const QString& folder, const QString&) {
        folderAfter = folder;
        return QString();
    });
    frame->chooseOutput(ReportOutput::Pdf);
    frame->okClick();
    // The failed write does not move the remembered folder, so the next dialog is offered the same
    // folder as before.
    EXPECT_EQ(folderAfter, folderBefore);
}

// Tables: as PDF pages and as the spreadsheet text file, from the Table tab's layout.
TEST_F(ReportFrameTest, WritesTheTablesAsPagesAndAsASpreadsheetFile) {
    frame->chooseKind(ReportKind::Tables);
    // A Tables report needs a computed table, otherwise OK stays disabled and nothing would be
    // written.
    frame->setTableComputed(true);
    frame->setSavePathAsker([&](const QString&, const QString& name) { return out.filePath(name + "-tables.pdf"); });
    frame->chooseOutput(ReportOutput::Pdf);
    frame->okClick();
    EXPECT_TRUE(reportErrors.isEmpty()) << reportErrors.join("\n").toStdString();
    const QString model = QString::fromStdString(window->driver()->selectedModel()->name);
    EXPECT_TRUE(QFile::exists(out.filePath(model + "-tables.pdf")));
    // The PDF was opened once after it was written.
    EXPECT_EQ(opened.size(), 1u);

    frame->setSavePathAsker([&](const QString&, const QString&) { return out.filePath("tables.XLS"); });
    frame->chooseOutput(ReportOutput::Excel);
    // Choosing Excel for Tables shows the core choice in place of the quantity boxes.
    EXPECT_TRUE(frame->state().coreChoiceShown());
    frame->okClick();
    EXPECT_TRUE(reportErrors.isEmpty()) << reportErrors.join("\n").toStdString();
    // The file is read in binary so that the "\r\n" line endings reach the search unchanged.
    std::ifstream in(out.filePath("tables.XLS").toStdString(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Compressor\t" + model.toStdString() + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("Cooling capacity kW"), std::string::npos);
    // The count is still 1 from the PDF, because the spreadsheet file is written but not opened.
    EXPECT_EQ(opened.size(), 1u);  // a spreadsheet file is not opened
}

TEST_F(ReportFrameTest, TheCustomReportNeedsItsPages) {
    frame->chooseKind(ReportKind::Custom);
    // With an empty page list OK is disabled, and clicking it neither writes, sets a status nor
    // opens anything.
    frame->okClick();
    EXPECT_FALSE(frame->state().okEnabled());  // an empty page list
    EXPECT_TRUE(frame->statusText().isEmpty());
    EXPECT_TRUE(opened.empty());
}

// A custom report of a cover, the model's page and the selection list: one PDF of their pages,
// opened when written.
TEST_F(ReportFrameTest, WritesTheCustomReportsPagesAsOnePdf) {
    frame->chooseKind(ReportKind::Custom);
    for (const int code : {kCustomCoverSheet, kCustomIndividualModel, kCustomSelectionList}) {
        // The pages are added through the buttons found by their object name, "btnCustomAdd" plus
        // the page code, so the user's path through the frame is exercised rather than the state
        // alone.
        auto* add = frame->findChild<QPushButton*>(QString("btnCustomAdd%1").arg(code));
        ASSERT_NE(add, nullptr);
        add->click();
    }
    EXPECT_EQ(frame->state().pages(),
              (std::vector<int>{kCustomCoverSheet, kCustomIndividualModel, kCustomSelectionList}));
    ASSERT_TRUE(frame->state().okEnabled());
    frame->setSavePathAsker([&](const QString&, const QString& name) { return out.filePath(name + "-custom.pdf"); });
    frame->okClick();
    EXPECT_TRUE(reportErrors.isEmpty()) << reportErrors.join("\n").toStdString();
    const QString model = QString::fromStdString(window->driver()->selectedModel()->name);
    const QString path = out.filePath(model + "-custom.pdf");
    ASSERT_TRUE(QFile::exists(path));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    // The three entries may span more than three pages, so only a lower bound is checked.
    EXPECT_GE(pdf.pageCount(), 3);
    // Page index 1 is the second page: the model's page, which follows the cover.
    EXPECT_TRUE(pdf.getAllText(1).text().contains(model));
    ASSERT_EQ(opened.size(), 1u);
}

// The compare list of the Selection List tab: PDF pages of its models, and a workbook.
TEST_F(ReportFrameTest, WritesTheCompareListAsPagesAndAsAWorkbook) {
    frame->chooseKind(ReportKind::CompareList);
    // A compare list can be reported as soon as the kind is chosen, because the fixture's window
    // already has a selection list.
    ASSERT_TRUE(frame->state().okEnabled());
    frame->setSavePathAsker([&](const QString&, const QString&) { return out.filePath("list.pdf"); });
    frame->chooseOutput(ReportOutput::Pdf);
    frame->okClick();
    EXPECT_TRUE(reportErrors.isEmpty()) << reportErrors.join("\n").toStdString();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(out.filePath("list.pdf")), QPdfDocument::Error::None);
    // Only the first page's text is searched, so every listed model is expected to appear on it.
    const QString page = pdf.getAllText(0).text();
    const SelectionList& list = window->driver()->list();
    ASSERT_FALSE(list.items().empty());
    for (const ListItem& item : list.items())
        if (item.status() >= 0) {
            EXPECT_TRUE(page.contains(QString::fromStdString(item.model->name))) << item.model->name;
        }

    frame->setSavePathAsker([&](const QString&, const QString&) { return out.filePath("list.xlsx"); });
    frame->chooseOutput(ReportOutput::Excel);
    frame->okClick();
    EXPECT_TRUE(reportErrors.isEmpty()) << reportErrors.join("\n").toStdString();
    std::ifstream in(out.filePath("list.xlsx").toStdString(), std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    // The workbook is checked only by its first two bytes, the signature of a zip package.
    EXPECT_EQ(std::string(magic, 2), "PK");  // a zip package: the workbook
}

}  // namespace
}  // namespace kelvra
