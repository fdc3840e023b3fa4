// The windows around the main window on the small product database, offscreen: project details
// into the project file, preferences into the settings (and Cancel into nothing), the help pages
// shipped beside the program, the disclaimer, the maker's pages and the menus of later tools.

#include <gtest/gtest.h>

#include <QTabWidget>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <fstream>
#include <memory>
#include <sstream>

#include "customer_window.hpp"
#include "help_windows.hpp"
#include "language_table.hpp"
#include "language_texts.hpp"
#include "main_window.hpp"
#include "preferences.hpp"
#include "preferences_window.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "project_file.hpp"
#include "property_library.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"
#include "table_layout_file.hpp"
#include "custom_family_window.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

// Creates the parent folders first, so help pages can be written into new set folders. Binary mode
// writes the bytes exactly as given.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Returns the whole file as a string. A file that cannot be opened yields nothing to copy, so the
// result is empty.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds a child by object name. EXPECT is used rather than ASSERT, so the helper can return: a
// missing child is reported by name and nullptr is returned.
template <class T>
T* Child(QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Clears the edit and types the text key by key, as a user would. The project test relies on this:
// 40 typed characters end up as 30 and the postcode appears in capitals.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// A layout record with only name, product type and unit system set. The product enum is stored as
// int32 and the unit system through ToInt.
TableLayoutRecord Table(const char* name, TableProduct product, UnitSystem system) {
    TableLayoutRecord r;
    r.name = name;
    r.productType = static_cast<std::int32_t>(product);
    r.unitSystem = ToInt(system);
    return r;
}

// --- plain classes -------------------------------------------------------------------------

TEST(MoneyTest, FormatsTheSampleAmountInEveryPositionAndNegativeFormat) {
    struct Case {
        double amount;
        CurrencyFormat format;
        const char* shown;
    };
    // Each format holds a symbol, two format codes and a number of decimals. For example,
    // 1234.5679 with 0 decimals rounds to "1,235" and with 3 to "1,234.568". The same -5.5 appears
    // as "($5.50)" under negative code 0 and as "-$5.50" under code 1.
    const Case cases[] = {
        {1234.5679, {"$", 0, 0, 2}, "$1,234.57"},
        {1234.5679, {"EUR", 1, 5, 2}, "1,234.57EUR"},
        {1234.5679, {"kr", 3, 8, 0}, "1,235 kr"},
        {1234.5679, {"Fr.", 2, 9, 3}, "Fr. 1,234.568"},
        {0.999, {"$", 0, 0, 2}, "$1.00"},
        {1234567.0, {"$", 0, 0, 2}, "$1,234,567.00"},
        {-5.5, {"$", 0, 0, 2}, "($5.50)"},
        {-5.5, {"$", 0, 1, 2}, "-$5.50"},
        {-5.5, {"EUR", 1, 5, 2}, "-5.50EUR"},
        {-5.5, {"EUR", 3, 8, 2}, "-5.50 EUR"},
        {-5.5, {"$", 0, 15, 1}, "(5.5 $)"},
        {-0.001, {"$", 0, 0, 2}, "$0.00"},  // rounds to nothing: no minus
    };
    // The expected text is streamed into the failure message, so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.amount, c.format), c.shown) << c.shown;
}

// Price texts take a point or a comma as the decimal mark, and surrounding spaces are ignored.
// Empty text, letters, a trailing letter, a minus sign, an 11-digit number and "nan" are all
// refused.
TEST(PriceTest, AcceptsNumbersWithPointOrCommaOnly) {
    struct Case {
        const char* typed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0.15", 0.15}, {"0,15", 0.15}, {" 12 ", 12.0}, {"1", 1.0}, {"0", 0.0},
        {"", std::nullopt}, {"abc", std::nullopt}, {"0.15p", std::nullopt},
        {"-1", std::nullopt}, {"12345678901", std::nullopt}, {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = ParsePrice(c.typed);
        // ASSERT here, so *value is only read when a value was expected and parsed.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.typed << '"';
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.typed;
        }
    }
}

// The model gets five layouts: three SI compressor tables (A, B, C), one condensing-unit table and
// one imperial compressor table. It also gets two language files and a local currency with the
// pound sign.
class PreferencesModelTest : public ::testing::Test {
  protected:
    PreferencesModel Model(const Settings& s) const {
        return PreferencesModel(s,
                                {Table("A", TableProduct::Compressors, UnitSystem::SI),
                                 Table("U", TableProduct::CondensingUnits, UnitSystem::SI),
                                 Table("B", TableProduct::Compressors, UnitSystem::SI),
                                 Table("F", TableProduct::Compressors, UnitSystem::Imperial),
                                 Table("C", TableProduct::Compressors, UnitSystem::SI)},
                                {"english.lng", "german.lng"}, {"english"}, CurrencyFormat{"£", 0, 1, 2});
    }
};

// The list shows the built-in entry first, then only the layouts of the chosen product and unit
// system, in file order. kcal uses the SI layouts.
TEST_F(PreferencesModelTest, ListsTheTablesOfOneProductAndUnitSystemAfterTheBuiltInOne) {
    PreferencesModel m = Model(Settings());
    m.setTableKind(TableProduct::Compressors, UnitSystem::SI);
    EXPECT_EQ(m.tableEntries("built-in"), (std::vector<std::string>{"built-in", "A", "B", "C"}));
    m.setTableKind(TableProduct::Compressors, UnitSystem::Kcal);  // kcal shares the SI tables
    EXPECT_EQ(m.tableEntries("built-in").size(), 4u);
    m.setTableKind(TableProduct::Compressors, UnitSystem::Imperial);
    EXPECT_EQ(m.tableEntries("built-in"), (std::vector<std::string>{"built-in", "F"}));
    // Under imperial units only entry 1 (F) is a user layout. Entry 0 is the built-in one, and
    // entry 2 lies past the end of the list.
    EXPECT_FALSE(m.isUserEntry(0));
    EXPECT_TRUE(m.isUserEntry(1));
    EXPECT_FALSE(m.isUserEntry(2));
}

// Entries are 0 built-in, 1 A, 2 B, 3 C. For example, in {3, 1, 2} the default is C; deleting A
// moves C up to entry 2, and the default follows it.
TEST_F(PreferencesModelTest, DeletingATableKeepsTheDefaultOnTheSameTable) {
    struct Case {
        int defaultEntry;
        int deleted;
        int defaultAfter;
    };
    const Case cases[] = {
        {3, 1, 2},  // the default moves up with its table
        {1, 3, 1},  // a later table goes: the default stays
        {2, 2, 0},  // the default itself goes: the built-in table
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        PreferencesModel m = Model(Settings());
        m.setTableKind(TableProduct::Compressors, UnitSystem::SI);
        m.setDefaultEntry(c.defaultEntry);
        // The default's name is taken before the deletion, so the check below proves the default
        // still points at the same table and not just the same index.
        const std::string name = m.tableEntries("x")[static_cast<std::size_t>(c.defaultEntry)];
        m.deleteEntry(c.deleted);
        EXPECT_TRUE(m.tablesChanged());
        EXPECT_EQ(m.defaultEntry(), c.defaultAfter) << c.defaultEntry << " " << c.deleted;
        if (c.defaultAfter > 0) {
            EXPECT_EQ(m.tableEntries("x")[static_cast<std::size_t>(c.defaultAfter)], name);
        }
        // the other kinds' tables are untouched
        EXPECT_EQ(m.tables().size(), 4u);
        // apply writes the adjusted default index into the SI compressor slot of the settings.
        EXPECT_EQ(m.apply(Settings(), "/i").defaultTables.For(TableProduct::Compressors, UnitSystem::SI),
                  c.defaultAfter);
    }
}

// Index 7 is past the three SI compressor tables, so the built-in entry 0 is shown as the default.
TEST_F(PreferencesModelTest, ADefaultBeyondTheTablesIsTheBuiltInOne) {
    Settings s;
    s.defaultTables.For(TableProduct::Compressors, UnitSystem::SI) = 7;
    PreferencesModel m = Model(s);
    m.setTableKind(TableProduct::Compressors, UnitSystem::SI);
    EXPECT_EQ(m.defaultEntry(), 0);
}

// The stored language name in capitals is matched without regard to case. The list shows names
// without the extension, in capitals.
TEST_F(PreferencesModelTest, AppliesWhatItEditsAndKeepsTheRest) {
    Settings s;
    s.language = "GERMAN.LNG";  // written on Windows
    s.help = "/old/english.chm";
    s.refrigerant = "R134a";
    s.currency = CurrencyFormat{"SEK", 3, 8, 0};
    PreferencesModel m = Model(s);
    EXPECT_EQ(m.languageIndex(), 1);  // found ignoring case
    EXPECT_EQ(m.languageNames(), (std::vector<std::string>{"ENGLISH", "GERMAN"}));
    m.dealer().salesman = "Ann Other";
    m.dealer().postcode = "ab1 2cd";
    m.setUnits(UnitSystem::Kcal);
    m.setLanguageIndex(0);
    m.setCurrencyChoice(CurrencyChoice::Euro);
    // The sample amount is 1234.57 formatted with the chosen currency.
    EXPECT_EQ(m.sampleAmount(), "1,234.57\xE2\x82\xAC");
    m.setCurrencyChoice(CurrencyChoice::Local);
    // Local takes the format given to the constructor, and Default takes the settings' own format.
    // The last choice, US dollar, is the one applied.
    EXPECT_EQ(m.currency().symbol, "£");
    m.setCurrencyChoice(CurrencyChoice::Default);
    EXPECT_EQ(m.currency(), s.currency);
    m.setCurrencyChoice(CurrencyChoice::UsDollar);
    m.electricity = " 0,21 ";
    EXPECT_FALSE(m.problem());

    // apply uppercases the dealer postcode and writes the chosen language's file name in lower
    // case. It builds the help path under the folder it is given, and copies the electricity price
    // trimmed but with its comma. Fields the model does not edit, such as the refrigerant, stay as
    // they were.
    const Settings out = m.apply(s, "/opt/kelvra");
    EXPECT_EQ(out.dealer.salesman, "Ann Other");
    EXPECT_EQ(out.dealer.postcode, "AB1 2CD");
    EXPECT_EQ(out.units, UnitSystem::Kcal);
    EXPECT_EQ(out.language, "english.lng");
    EXPECT_EQ(out.help, (std::filesystem::path("/opt/kelvra") / "english.chm").string());
    EXPECT_EQ(out.currency, UsDollarCurrency());
    EXPECT_EQ(out.electricity, "0,21");  // as typed
    EXPECT_EQ(out.refrigerant, "R134a");

    // A price that is not a number is a problem. The problem text quotes what was typed.
    m.directCost = "cheap";
    ASSERT_TRUE(m.problem());
    EXPECT_NE(m.problem()->find("cheap"), std::string::npos);
}

// The help set is the stem of the help file name, matched without regard to case or folder, so a
// Windows path also works. The context number picks the page: 12 gives selection.html with the
// #table anchor, 0 gives index.html, and 1 gives getting_started.html.
TEST(HelpPagesTest, ContextNumbersOpenTheirPageOfTheChosenSetOrTheEnglishOne) {
    testing::ScratchFolder folder;
    for (const char* page : {"index.html", "getting_started.html", "selection.html"})
        Write(folder.path() / "help" / "english" / page, "<p>english</p>");
    Write(folder.path() / "help" / "deutsch" / "index.html", "<p>deutsch</p>");
    const auto help = folder.path() / "help";
    EXPECT_EQ(HelpPageFor(folder.path(), "/x/english.chm", 12).string(),
              (help / "english" / "selection.html").string() + "#table");
    EXPECT_EQ(HelpPageFor(folder.path(), "/x/english.chm", 0), help / "english" / "index.html");
    // a set without the topic's page opens its contents
    EXPECT_EQ(HelpPageFor(folder.path(), "C:\\Kelvra\\DEUTSCH.CHM", 1).filename(), "index.html");
    EXPECT_EQ(HelpPageFor(folder.path(), "/x/deutsch.chm", 1), help / "deutsch" / "index.html");
    // a set that is not installed: English
    EXPECT_EQ(HelpPageFor(folder.path(), "/x/francais.chm", 1), help / "english" / "getting_started.html");
    EXPECT_EQ(HelpPageFor(folder.path(), "", 1), help / "english" / "getting_started.html");
    // no help at all
    testing::ScratchFolder none;
    // With no help folder at all, the result is an empty path.
    EXPECT_TRUE(HelpPageFor(none.path(), "english.chm", 1).empty());
}

// The pages shipped beside the program: every context opens a page that exists, its anchor is
// on the page, and every link between the pages leads to a page that exists.
TEST(HelpPagesTest, TheShippedPagesAreCompleteAndTheirLinksLead) {
    // Context 99 is also checked. An unknown context must still open a page that exists.
    const std::filesystem::path installation = InstallationFolder();
    for (int context : {0, 1, 7, 12, 13, 19, 21, 99}) {
        const std::string page = HelpPageFor(installation, "english.chm", context).string();
        ASSERT_FALSE(page.empty()) << context;
        // The part after '#' is an anchor. It must appear as an id attribute on the page it points
        // into.
        const std::size_t hash = page.find('#');
        const std::string file = page.substr(0, hash);
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        if (hash != std::string::npos) {
            EXPECT_NE(Read(file).find("id=\"" + page.substr(hash + 1) + "\""), std::string::npos) << page;
        }
    }
    const std::filesystem::path folder = installation / "help" / "english";
    // Only relative links to .html files are matched. Excluding '#' and ':' skips anchors and any
    // address that has a scheme.
    const QRegularExpression link(R"(href="([^"#:]+\.html))");
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++pages;
        const QString text = QString::fromStdString(Read(entry.path()));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const std::string target = it.next().captured(1).toStdString();
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / target))
                << entry.path().filename() << " links to " << target;
        }
    }
    // At least five pages must exist, so an empty folder does not pass because it has no links to
    // check.
    EXPECT_GE(pages, 5);
}

// The text comes from Eula/eula<code>.dat under the given folder. Without that file the built-in
// text is used, so the file for "02" is not used for "01".
TEST(DisclaimerTest, TheLanguagesFileElseTheBuiltInText) {
    testing::ScratchFolder folder;
    EXPECT_EQ(DisclaimerText(folder.path(), "02"), BuiltInDisclaimer());
    Write(folder.path() / "Eula" / "eula02.dat", "Haftungsausschluss");
    EXPECT_EQ(DisclaimerText(folder.path(), "02"), "Haftungsausschluss");
    EXPECT_EQ(DisclaimerText(folder.path(), "01"), BuiltInDisclaimer());
    // two paragraphs: the selection and the running costs
    const std::string text = BuiltInDisclaimer();
    EXPECT_NE(text.find("\n\n"), std::string::npos);
    EXPECT_NE(text.find("running cost"), std::string::npos);
}

// --- windows -----------------------------------------------------------------------------------

class AroundWindowsTest : public testing::WindowTest {
  protected:
    // Each window test starts with R134a and only compressor family 1 ticked. These settings are
    // written before the window reads them.
    void SetUp() override {
        WindowTest::SetUp();
        Settings settings;
        settings.refrigerant = "R134a";
        settings.compressorFamilies.Clear();
        settings.compressorFamilies.Add(1);
        WriteSettings(settings);
    }

    // Errors are collected in the fixture's list instead of being shown, and every question is
    // answered No. Nothing blocks an offscreen run, and the tests can count the notices.
    std::unique_ptr<TfrmActivity> Start() {
        auto window = std::make_unique<TfrmActivity>(folders);
        window->setErrorNotice([this](const QString& text) { errors << text; });
        window->setQuestion([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; });
        window->show();
        return window;
    }

};

// Saving first gives the window a project file, so accepting the details later does not ask for a
// file.
TEST_F(AroundWindowsTest, ProjectDetailsGoIntoTheProjectFileAndCancelChangesNothing) {
    auto window = Start();
    const std::filesystem::path project = user.path() / "dairy.kvj";
    ASSERT_TRUE(window->saveProject(project));

    // Cancel: nothing changes, nothing is asked
    QStringList shown;
    // The runner types into the dialog and then rejects it. Nothing typed is taken, and the
    // project is not marked modified.
    window->setDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        TypeInto(Child<QLineEdit>(dialog, "edProject"), "Never");
        return static_cast<int>(QDialog::Rejected);
    });
    window->mnuCustomerClick();
    EXPECT_EQ(shown, QStringList{"frmCustomer"});
    EXPECT_EQ(window->projectDetails().project, "");
    EXPECT_FALSE(window->driver()->projectModified());

    window->setDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        EXPECT_EQ(dialog.windowTitle(), "Project Details");
        TypeInto(Child<QLineEdit>(dialog, "edProject"), "Dairy cold store");
        TypeInto(Child<QLineEdit>(dialog, "edCompany"), "Northfield Dairies");
        TypeInto(Child<QLineEdit>(dialog, "edAddress1"), QString(40, 'x'));  // 30 at most
        TypeInto(Child<QLineEdit>(dialog, "edPostcode"), "ne1 4st");
        EXPECT_EQ(Child<QLineEdit>(dialog, "edPostcode")->text(), "NE1 4ST");  // typed in capitals
        dialog.accept();
        return dialog.result();
    });
    QAction* menu = window->findChild<QAction*>("mnuCustomer");
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    // Two entries were recorded: the rejected run and this one. No file dialog followed.
    EXPECT_EQ(shown.size(), 2);  // a loaded project: no save dialog
    EXPECT_EQ(window->projectDetails().project, "Dairy cold store");
    EXPECT_TRUE(window->driver()->projectModified());

    // written with the next save
    EXPECT_TRUE(ReadProjectFile(project, ProjectRecord{}).project.details.project.empty());
    ASSERT_TRUE(window->saveProject(project));
    const ProjectLoad load = ReadProjectFile(project, ProjectRecord{});
    ASSERT_TRUE(load.status);
    EXPECT_EQ(load.project.details.project, "Dairy cold store");
    EXPECT_EQ(load.project.details.company, "Northfield Dairies");
    EXPECT_EQ(load.project.details.address1, std::string(30, 'x'));
    EXPECT_EQ(load.project.details.postcode, "NE1 4ST");

    // and read back by another window
    auto other = Start();
    ASSERT_TRUE(other->loadProject(project));
    EXPECT_EQ(other->projectDetails().company, "Northfield Dairies");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// With no project file, accepting the details is followed by a save dialog. The project is written
// to the chosen file right away, without an explicit save.
TEST_F(AroundWindowsTest, ANewProjectAsksForItsDetailsAndThenForItsFile) {
    auto window = Start();
    const std::filesystem::path project = user.path() / "new-job.kvj";
    QStringList shown;
    window->setDialogRunner([&](QDialog& dialog) {
        shown << dialog.metaObject()->className();
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            // The non-native dialog is used so that selectFile and accept take effect offscreen.
            files->setOption(QFileDialog::DontUseNativeDialog);
            files->selectFile(QString::fromStdString(project.string()));
            static_cast<QDialog*>(files)->accept();
            return files->result();
        }
        TypeInto(Child<QLineEdit>(dialog, "edProject"), "New job");
        dialog.accept();
        return dialog.result();
    });
    window->mnuCustomerClick();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "kelvra::TfrmCustomer");
    EXPECT_EQ(shown[1], "QFileDialog");
    EXPECT_EQ(window->projectFile(), project);
    const ProjectLoad load = ReadProjectFile(project, ProjectRecord{});
    ASSERT_TRUE(load.status);
    EXPECT_EQ(load.project.details.project, "New job");
}

// Prices and currency are set in the preferences. The first project's file dialog is rejected and
// the project is saved by hand. A new project must then clear the customer fields but carry the
// prices and the currency.
TEST_F(AroundWindowsTest, ANewProjectForgetsTheCustomerButKeepsCurrencyAndPrices) {
    auto window = Start();
    window->setDialogRunner([&](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, "edElectricity"), "0");
        TypeInto(Child<QLineEdit>(dialog, "edDirectCost"), "0.5");
        Child<QRadioButton>(dialog, "radCurrency2")->click();  // Euro
        dialog.accept();
        return dialog.result();
    });
    window->mnuPreferencesClick(TfrmActivity::PreferencesPage::Units);
    const std::filesystem::path first = user.path() / "first.kvj";
    window->setDialogRunner([&](QDialog& dialog) {
        if (qobject_cast<QFileDialog*>(&dialog)) return static_cast<int>(QDialog::Rejected);
        TypeInto(Child<QLineEdit>(dialog, "edProject"), "First");
        dialog.accept();
        return dialog.result();
    });
    // When the save dialog is rejected, the details are kept in memory. The explicit save below
    // writes them.
    window->mnuCustomerClick();  // no file yet: the save dialog is cancelled
    ASSERT_TRUE(window->saveProject(first));
    EXPECT_EQ(window->projectDetails().project, "First");

    const std::filesystem::path second = user.path() / "second.kvj";
    QStringList shown;
    window->setDialogRunner([&](QDialog& dialog) {
        shown << dialog.metaObject()->className();
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->setOption(QFileDialog::DontUseNativeDialog);
            files->selectFile(QString::fromStdString(second.string()));
            static_cast<QDialog*>(files)->accept();
            return files->result();
        }
        // The new project's details dialog opens with an empty project name.
        EXPECT_TRUE(Child<QLineEdit>(dialog, "edProject")->text().isEmpty());
        TypeInto(Child<QLineEdit>(dialog, "edProject"), "Second");
        dialog.accept();
        return dialog.result();
    });
    QAction* newProject = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == "&New Project") newProject = action;
    ASSERT_NE(newProject, nullptr);
    newProject->trigger();
    EXPECT_EQ(shown, (QStringList{"kelvra::TfrmCustomer", "QFileDialog"}));
    EXPECT_EQ(window->projectFile(), second);
    const ProjectDetails& details = window->projectDetails();
    EXPECT_EQ(details.project, "Second");
    EXPECT_EQ(details.electricity, "1");  // a price of nothing becomes 1
    EXPECT_EQ(details.directCost, "0.5");
    EXPECT_EQ(details.currency, EuroCurrency().symbol);
    const ProjectLoad load = ReadProjectFile(second, ProjectRecord{});
    ASSERT_TRUE(load.status);
    EXPECT_EQ(load.project.details.project, "Second");
    EXPECT_EQ(load.project.details.directCost, "0.5");
}

// The preferences open on the page the menu item names. Accepting changes the settings and the
// project's prices in memory, and the unit system of the selection at once. The settings file is
// written only when the window closes.
TEST_F(AroundWindowsTest, PreferencesOkKeepsTheValuesAndTheClosingWritesThem) {
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable());
    window->setDialogRunner([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmPreferences");
        // Tab index 1 is the user page, which the mnuPrefUser item asks for.
        EXPECT_EQ(Child<QTabWidget>(dialog, "pgPreferences")->currentIndex(), 1);  // user page
        TypeInto(Child<QLineEdit>(dialog, "edSalesman"), "Ann Other");
        TypeInto(Child<QLineEdit>(dialog, "edDealerPostcode"), "m1 1aa");
        TypeInto(Child<QLineEdit>(dialog, "edEmail"), "ann@example.com");
        Child<QRadioButton>(dialog, "radUnits2")->click();    // Imperial
        Child<QRadioButton>(dialog, "radCurrency2")->click();  // Euro
        EXPECT_EQ(Child<QLabel>(dialog, "lblSample")->text(), QString::fromUtf8("1,234.57\u20ac"));
        TypeInto(Child<QLineEdit>(dialog, "edElectricity"), "0.21");
        dialog.accept();
        return dialog.result();
    });
    QAction* menu = window->findChild<QAction*>("mnuPrefUser");
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    EXPECT_EQ(window->settings().dealer.salesman, "Ann Other");
    EXPECT_EQ(window->settings().dealer.postcode, "M1 1AA");
    EXPECT_EQ(window->settings().currency, EuroCurrency());
    EXPECT_EQ(window->settings().electricity, "0.21");
    EXPECT_EQ(window->projectDetails().electricity, "0.21");  // what a project saves
    // The selection switches to imperial units as soon as the dialog is accepted.
    EXPECT_EQ(window->driver()->unitSystem(), UnitSystem::Imperial);  // the window follows

    ASSERT_TRUE(window->close());
    const SettingsLoad load = LoadSettingsFile(SettingsPath(), kDefaultHelpFile);
    ASSERT_TRUE(load.status);
    EXPECT_EQ(load.settings.dealer.salesman, "Ann Other");
    EXPECT_EQ(load.settings.dealer.email, "ann@example.com");
    EXPECT_EQ(load.settings.units, UnitSystem::Imperial);
    EXPECT_EQ(load.settings.currency, EuroCurrency());
    EXPECT_EQ(load.settings.electricity, "0.21");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// A project saved by one window is edited on disk to carry its own prices. Another window that
// loads it must show those prices in the preferences and keep them when only the salesman changes.
TEST_F(AroundWindowsTest, PreferencesShowAndKeepTheLoadedProjectsPrices) {
    const std::filesystem::path project = user.path() / "priced.kvj";
    {
        auto first = Start();
        ASSERT_TRUE(first->saveProject(project));
    }
    // another user's project with its own prices
    std::string text = Read(project);
    const auto at = text.find("[DEFAULTS]");
    ASSERT_NE(at, std::string::npos);
    // "[DEFAULTS]" is 10 characters long, so the price lines go in directly after the section
    // header.
    text.insert(at + 10, "\nelectricity=0.3\ndirectcost=0.12\n");
    Write(project, text);

    auto window = Start();
    // Before the project is loaded, the prices come from the user's settings.
    EXPECT_EQ(window->projectDetails().electricity, "1");  // the user's own settings
    ASSERT_TRUE(window->loadProject(project));
    ASSERT_EQ(window->projectDetails().electricity, "0.3");
    window->setDialogRunner([&](QDialog& dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "edElectricity")->text(), "0.3");
        TypeInto(Child<QLineEdit>(dialog, "edSalesman"), "Only the name changes");
        dialog.accept();
        return dialog.result();
    });
    window->mnuPreferencesClick(TfrmActivity::PreferencesPage::User);
    EXPECT_EQ(window->projectDetails().electricity, "0.3");
    EXPECT_EQ(window->projectDetails().directCost, "0.12");
    EXPECT_EQ(window->settings().dealer.salesman, "Only the name changes");
}

// The runner changes the salesman, the units and the table selection, then rejects. The settings,
// the unit system and the absent layout file all stay as they were.
TEST_F(AroundWindowsTest, PreferencesCancelChangesNothing) {
    auto window = Start();
    const Settings before = window->settings();
    window->setDialogRunner([&](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, "edSalesman"), "Somebody");
        Child<QRadioButton>(dialog, "radUnits3")->click();
        Child<QListWidget>(dialog, "lstTables")->setCurrentRow(0);
        dialog.reject();
        return dialog.result();
    });
    window->mnuPreferencesClick(TfrmActivity::PreferencesPage::Tables);
    EXPECT_EQ(window->settings().dealer, before.dealer);
    EXPECT_EQ(window->settings().units, before.units);
    EXPECT_EQ(window->driver()->unitSystem(), UnitSystem::SI);
    EXPECT_FALSE(std::filesystem::exists(user.path() / std::string(kTableLayoutFileName)));
}

// The runner is called only once. The first accept with a bad price leaves the dialog unaccepted,
// with the problem label shown and the other fields intact. The second accept, with a valid price,
// is the result that is returned.
TEST_F(AroundWindowsTest, APriceThatIsNoNumberKeepsThePreferencesOpen) {
    auto window = Start();
    bool stayedOpen = false;
    window->setDialogRunner([&](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, "edSalesman"), "Kept");
        TypeInto(Child<QLineEdit>(dialog, "edElectricity"), "cheap");
        dialog.accept();
        stayedOpen = dialog.result() != QDialog::Accepted;
        auto* problem = Child<QLabel>(dialog, "lblProblem");
        EXPECT_FALSE(problem->isHidden());
        EXPECT_TRUE(problem->text().contains("cheap")) << problem->text().toStdString();
        EXPECT_EQ(Child<QLineEdit>(dialog, "edSalesman")->text(), "Kept");  // nothing typed is lost
        TypeInto(Child<QLineEdit>(dialog, "edElectricity"), "0.30");
        dialog.accept();
        return dialog.result();
    });
    window->mnuPreferencesClick(TfrmActivity::PreferencesPage::Units);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(window->settings().electricity, "0.30");
    EXPECT_EQ(window->settings().dealer.salesman, "Kept");
}

// A layout file is written with one SI and one imperial compressor table. The SI compressor list
// then shows the built-in entry plus the SI table.
TEST_F(AroundWindowsTest, DeletingTheDefaultTableWritesTheTableFileAndTheBuiltInDefault) {
    ASSERT_TRUE(SaveTableLayouts(user.path() / std::string(kTableLayoutFileName),
                                 {Table("Low temperature", TableProduct::Compressors, UnitSystem::SI),
                                  Table("Imperial one", TableProduct::Compressors, UnitSystem::Imperial)}));
    auto window = Start();
    window->setDialogRunner([&](QDialog& dialog) {
        auto* list = Child<QListWidget>(dialog, "lstTables");
        EXPECT_EQ(list->count(), 2);
        list->setCurrentRow(0);
        EXPECT_FALSE(Child<QPushButton>(dialog, "btnTableDelete")->isEnabled());  // built-in table
        list->setCurrentRow(1);
        Child<QPushButton>(dialog, "btnSetDefault")->click();
        // The default entry is shown in bold. Edit is enabled for a user table.
        EXPECT_TRUE(list->item(1)->font().bold());
        EXPECT_TRUE(Child<QPushButton>(dialog, "btnTableEdit")->isEnabled());
        Child<QPushButton>(dialog, "btnTableDelete")->click();
        EXPECT_EQ(list->count(), 1);
        // After the delete, only the built-in entry remains, and the delete button is disabled
        // again.
        EXPECT_FALSE(Child<QPushButton>(dialog, "btnTableDelete")->isEnabled());  // built-in table
        dialog.accept();
        return dialog.result();
    });
    window->mnuPreferencesClick(TfrmActivity::PreferencesPage::Tables);
    // The deleted table was the default, so the default falls back to the built-in entry 0. The
    // file keeps only the imperial table.
    EXPECT_EQ(window->settings().defaultTables.For(TableProduct::Compressors, UnitSystem::SI), 0);
    const TableLayoutLoad tables = LoadTableLayouts(user.path() / std::string(kTableLayoutFileName));
    ASSERT_TRUE(tables.status);
    ASSERT_EQ(tables.tables.size(), 1u);
    EXPECT_EQ(tables.tables[0].name, "Imperial one");
}

// Add opens the table dialog for a new layout, and Edit opens it again. The runner uses the count
// of shown dialogs to tell the two calls apart: at the first call "frmPreferences" and one table
// dialog have been recorded.
TEST_F(AroundWindowsTest, TablesAddedAndRenamedInTheTableDialogAreSavedForTheNextRun) {
    auto window = Start();
    QStringList shown;
    window->setDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (dialog.objectName() == "frmCustabDLG") {
            auto* name = Child<QLineEdit>(dialog, "edName");
            TypeInto(name, shown.size() == 2 ? "Cold room" : "Cold room, wider");
            dialog.accept();
            return dialog.result();
        }
        auto* list = Child<QListWidget>(dialog, "lstTables");
        EXPECT_EQ(list->count(), 1);  // the built-in table only
        Child<QPushButton>(dialog, "btnTableAdd")->click();
        EXPECT_EQ(list->count(), 2);
        // The added layout is selected, so Edit and Set Default act on it.
        EXPECT_EQ(list->currentRow(), 1);
        Child<QPushButton>(dialog, "btnTableEdit")->click();
        EXPECT_TRUE(list->item(1)->text().startsWith("Cold room, wider"));
        Child<QPushButton>(dialog, "btnSetDefault")->click();
        dialog.accept();
        return dialog.result();
    });
    window->mnuPreferencesClick(TfrmActivity::PreferencesPage::Tables);
    EXPECT_EQ(shown, (QStringList{"frmPreferences", "frmCustabDLG", "frmCustabDLG"}));
    const TableLayoutLoad tables = LoadTableLayouts(user.path() / std::string(kTableLayoutFileName));
    ASSERT_TRUE(tables.status);
    ASSERT_EQ(tables.tables.size(), 1u);
    EXPECT_EQ(tables.tables[0].name, "Cold room, wider");
    EXPECT_EQ(tables.tables[0].productType, static_cast<std::int32_t>(TableProduct::Compressors));
    EXPECT_FALSE(tables.tables[0].IsImperial());
    // The renamed table is saved as the only SI compressor layout and becomes default entry 1.
    EXPECT_EQ(window->settings().defaultTables.For(TableProduct::Compressors, UnitSystem::SI), 1);
}

TEST_F(AroundWindowsTest, HelpAboutDisclaimerAndTheMakersPages) {
    auto window = Start();
    // F1 on the table tab opens the table topic
    window->findChild<QTabWidget*>("pgResults")->setCurrentIndex(1);
    EXPECT_EQ(window->helpContext(), 12);
    window->findChild<QAction*>("mnuHelpTopic")->trigger();
    // The help window is a non-modal child that is shown directly, not run through the dialog
    // runner, so findChild reaches it.
    auto* help = window->findChild<TfrmHelp*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->source().toString().endsWith("selection.html#table"))
        << help->browser()->source().toString().toStdString();
    EXPECT_TRUE(help->browser()->toPlainText().contains("Selecting a model"));

    QStringList shown;
    window->setDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (dialog.objectName() == "frmAbout") {
            const QString line = qobject_cast<TfrmAbout*>(&dialog)->productLine();
            EXPECT_TRUE(line.startsWith("Version")) << line.toStdString();
            EXPECT_TRUE(line.contains("7.7")) << line.toStdString();
            // A double-click on the picture in the About box shows the letters line.
            QTest::mouseDClick(Child<QLabel>(dialog, "imgAbout"), Qt::LeftButton);
            EXPECT_EQ(Child<QLabel>(dialog, "lblLetters")->text(), "Version letters AY");
        } else {
            EXPECT_TRUE(dialog.findChild<QWidget*>("memDisclaimer") != nullptr);
        }
        return static_cast<int>(QDialog::Accepted);
    });
    window->findChild<QAction*>("mnuAbout")->trigger();
    window->findChild<QAction*>("mnuDisclaimer")->trigger();
    EXPECT_EQ(shown, (QStringList{"frmAbout", "frmDisclaimer"}));

    QList<QUrl> opened;
    bool browser = false;
    // The opener records every address even when it reports failure. With no browser, the first
    // address gives exactly one notice mentioning the browser. The second, opened with a browser,
    // adds none.
    window->setUrlOpener([&](const QUrl& url) {
        opened << url;
        return browser;
    });
    window->findChild<QAction*>("mnuWebSite")->trigger();
    ASSERT_EQ(errors.size(), 1);  // no browser: said in words
    EXPECT_TRUE(errors[0].contains("browser"));
    browser = true;
    window->findChild<QAction*>("mnuDownload")->trigger();
    EXPECT_EQ(errors.size(), 1);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(kWebSiteAddress));
    EXPECT_EQ(opened[1], QUrl(kDownloadAddress));
}

// Choosing GERMAN loads that language at once. Lowercase "german.lng" is stored, and the menus and
// the captions of the open window change before the dialog is closed.
TEST_F(AroundWindowsTest, AnotherLanguageChosenInThePreferencesIsLoadedAndKept) {
    auto window = Start();
    window->setDialogRunner([&](QDialog& dialog) {
        auto* list = Child<QListWidget>(dialog, "lstLanguages");
        const auto found = list->findItems("GERMAN", Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (!found.isEmpty()) list->setCurrentItem(found.front());
        dialog.accept();
        return dialog.result();
    });
    window->mnuPreferencesClick(TfrmActivity::PreferencesPage::Language);
    EXPECT_EQ(window->settings().language, "german.lng");
    EXPECT_EQ(Text("mnuHelp", "&Help"), "&Hilfe");
    // the menus follow at once
    EXPECT_EQ(Child<QMenu>(*window, "mnuHelp")->title(), "&Hilfe");
    EXPECT_EQ(Child<QAction>(*window, "mnuCustomer")->text(), "Projekt&daten...");
    // and so do the captions of the open windows
    EXPECT_EQ(Child<QTabWidget>(*window, "pgResults")->tabText(0).toStdString(), Text("tabSummary", "Summary"));
    EXPECT_NE(Text("tabSummary", "Summary"), "Summary");
    EXPECT_EQ(Child<QRadioButton>(*window, "radManual")->text().toStdString(), Text("radManual", "Choose model"));
    EXPECT_NE(Text("radManual", "Choose model"), "Choose model");
    ASSERT_TRUE(window->close());
    EXPECT_EQ(LoadSettingsFile(SettingsPath(), kDefaultHelpFile).settings.language, "german.lng");
    // Text() reads one language table for the whole process. English is loaded again so later
    // tests see English captions.
    ASSERT_TRUE(LoadLanguage(std::filesystem::path(InstallationFolder()) / "english.lng"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// TfrmUpdate is the interface through which tool windows call the main window. Each call is
// checked against the selection it drives.
TEST_F(AroundWindowsTest, ToolWindowsReachTheMainWindowThroughItsCallbacks) {
    auto window = Start();
    TfrmUpdate& main = *window;
    ASSERT_TRUE(window->driver()->autoSelect());
    const std::vector<TCModel*> candidates = window->driver()->candidates();
    ASSERT_GE(candidates.size(), 2u);
    // Takes the first candidate, or the last one if the first is the current selection, so the
    // chosen model always differs from the current one.
    TCModel* other = candidates.front() == window->driver()->selectedModel() ? candidates.back()
                                                                             : candidates.front();
    main.selectModel(other);
    EXPECT_EQ(window->driver()->selectedModel(), other);
    // A model picked by a tool turns automatic choice off and checks the manual radio button.
    EXPECT_FALSE(window->driver()->autoSelect());  // a model picked by a tool is a manual choice
    EXPECT_TRUE(Child<QRadioButton>(*window, "radManual")->isChecked());

    OperatingConditions point = window->driver()->conditions();
    point.evapTemp = -17;
    main.applyConditions(point);
    EXPECT_NEAR(window->driver()->conditions().evapTemp, -17, 1e-9);
    // Applying new conditions keeps the model the tool chose.
    EXPECT_EQ(window->driver()->selectedModel(), other);

    const TFamily* family = window->driver()->store().FindFamily(1, TFamily::kCompressor);
    ASSERT_NE(family, nullptr);
    std::vector<TCModel*> listed;
    // Only models of family 1 are listed for family 1.
    main.listCandidates(*family, listed);
    ASSERT_FALSE(listed.empty());
    for (const TCModel* model : listed) EXPECT_EQ(model->familyNumber, 1) << model->name;

    Trefrigerant* r404a = window->driver()->store().FindRefrigerantByName("R404A");
    ASSERT_NE(r404a, nullptr);
    main.selectRefrigerant(r404a);
    EXPECT_EQ(window->driver()->refrigerant(), r404a);
    // A null refrigerant is ignored, and the current one stays.
    main.selectRefrigerant(nullptr);  // ignored
    EXPECT_EQ(window->driver()->refrigerant(), r404a);

    main.setListLock(true);
    EXPECT_TRUE(window->listLocked());
    main.setListLock(false);
    EXPECT_FALSE(window->listLocked());
}

// Checks which menu items are enabled for the selected compressor under each activity mode. The
// mode is switched back to Compressors after each check, so the next one starts from the same
// state.
TEST_F(AroundWindowsTest, ToolsCanBeChosenWhereTheyApply) {
    auto window = Start();
    // the seasonal tools: for a selected compressor or condensing unit in S.I. units only
    auto* seasonal = window->findChild<QAction*>("mnuSeasonal");
    auto* runCost = window->findChild<QAction*>("mnuRunCost");
    ASSERT_NE(seasonal, nullptr);
    ASSERT_NE(runCost, nullptr);
    EXPECT_NE(window->driver()->selectedModel(), nullptr);
    EXPECT_TRUE(seasonal->isEnabled());
    EXPECT_TRUE(runCost->isEnabled());
    window->setActivityMode(ActivityMode::ExpansionValves);
    EXPECT_FALSE(seasonal->isEnabled());
    EXPECT_FALSE(runCost->isEnabled());
    window->setActivityMode(ActivityMode::Compressors);
    // the chiller rating: for a selected compressor in S.I. units
    auto* iplv = window->findChild<QAction*>("mnuIPLV");
    ASSERT_NE(iplv, nullptr);
    EXPECT_TRUE(iplv->isEnabled());
    window->setActivityMode(ActivityMode::CondensingUnits);
    EXPECT_FALSE(iplv->isEnabled());
    window->setActivityMode(ActivityMode::Compressors);
    EXPECT_FALSE(window->findChild<QAction*>("mnuSCOP")->isEnabled());  // heat pumps only
    // custom families: in the compressor and heat-pump modes
    EXPECT_TRUE(window->findChild<QAction*>("mnuCustomFamilies")->isEnabled());
    window->setActivityMode(ActivityMode::CondensingUnits);
    EXPECT_FALSE(window->findChild<QAction*>("mnuCustomFamilies")->isEnabled());
    window->setActivityMode(ActivityMode::Compressors);
    // packs and components for compressors; networks only for network units
    EXPECT_TRUE(window->findChild<QAction*>("mnuPack")->isEnabled());
    EXPECT_TRUE(window->findChild<QAction*>("mnuComponents")->isEnabled());
    EXPECT_FALSE(window->findChild<QAction*>("mnuNetwork")->isEnabled());
    window->setActivityMode(ActivityMode::ExpansionValves);
    EXPECT_FALSE(window->findChild<QAction*>("mnuPack")->isEnabled());
    EXPECT_FALSE(window->findChild<QAction*>("mnuComponents")->isEnabled());
    window->setActivityMode(ActivityMode::Compressors);
    // These items do not depend on the activity mode; they are enabled for compressors.
    for (const char* name : {"mnuCustomer", "mnuPrefTables", "mnuPrefUser", "mnuPrefLanguage",
                             "mnuPrefCurrency", "mnuHelpContents", "mnuAbout"}) {
        auto* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

TEST_F(AroundWindowsTest, PolynomialsAreExportedForTheSelectedCompressor) {
    auto window = Start();
    ASSERT_NE(window->driver()->selectedModel(), nullptr);
    QStringList messages;
    // The runner records the text of each message box and accepts it. The test counts and reads
    // what the user was told.
    window->setDialogRunner([&](QDialog& dialog) {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) messages << box->text();
        return static_cast<int>(QDialog::Accepted);
    });
    auto* en = window->findChild<QAction*>("mnuPolyEN");
    auto* ari = window->findChild<QAction*>("mnuPolyARI");
    ASSERT_NE(en, nullptr);
    ASSERT_NE(ari, nullptr);
    EXPECT_TRUE(en->isEnabled());
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::filesystem::path enFile = user.path() / "poly-en.xls", ariFile = user.path() / "poly-ari.xls";
    ASSERT_TRUE(window->exportPolynomials(RatingStandard::EN, QString::fromStdString(enFile.string())));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromStdString("Coefficients output to " + enFile.string())))
        << messages[0].toStdString();
    const std::string text = read(enFile);
    // The exported text must begin with the selected model's name followed by two tabs.
    EXPECT_EQ(text.rfind(window->driver()->selectedModel()->name + "\t\t", 0), 0u) << text.substr(0, 80);
    ASSERT_TRUE(window->exportPolynomials(RatingStandard::ARI, QString::fromStdString(ariFile.string())));
    EXPECT_TRUE(std::filesystem::exists(ariFile));
    // a file that cannot be written is told, nothing is left behind
    const std::filesystem::path missing = user.path() / "no such folder" / "poly.xls";
    // The folder does not exist. The export fails, an error is shown, and no file is created.
    EXPECT_FALSE(window->exportPolynomials(RatingStandard::EN, QString::fromStdString(missing.string())));
    EXPECT_TRUE(messages.back().startsWith("Error in writing file\nUnable to write to")) << messages.back().toStdString();
    EXPECT_FALSE(std::filesystem::exists(missing));
    // only compressors and heat-pump compressors have rating polynomials to export; elsewhere
    // nothing is asked, told or written
    const std::size_t told = static_cast<std::size_t>(messages.size());
    std::filesystem::remove(enFile);
    for (ActivityMode mode : {ActivityMode::CondensingUnits, ActivityMode::ExpansionValves, ActivityMode::SolenoidValves,
                              ActivityMode::BrineWaterHeatPumps, ActivityMode::AirWaterHeatPumps}) {
        window->setActivityMode(mode);
        EXPECT_FALSE(en->isEnabled()) << static_cast<int>(mode);
        EXPECT_FALSE(window->exportPolynomials(RatingStandard::EN, QString::fromStdString(enFile.string())));
    }
    EXPECT_EQ(static_cast<std::size_t>(messages.size()), told);
    EXPECT_FALSE(std::filesystem::exists(enFile));
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

// A model that automatic choice would not take is picked by hand and saved. A new window, still
// under automatic choice, must load the project and show that model.
TEST_F(AroundWindowsTest, ALoadedProjectShowsItsModelUnderAutomaticChoiceToo) {
    // a model picked by hand that the automatic choice would not take
    auto window = Start();
    SelectionDriver& driver = *window->driver();
    ASSERT_TRUE(driver.autoSelect());
    TCModel* automatic = driver.selectedModel();
    ASSERT_NE(automatic, nullptr);
    TCModel* other = nullptr;
    // The loop keeps the last candidate that differs from the automatic pick and has a status of 0
    // or more.
    for (TCModel* m : driver.candidates())
        if (m != automatic && m->Status() >= 0) other = m;
    ASSERT_NE(other, nullptr);
    driver.chooseByHand();
    driver.selectModel(other);
    const std::filesystem::path project = user.path() / "picked.kvj";
    ASSERT_TRUE(window->saveProject(project));

    auto again = Start();
    ASSERT_TRUE(again->driver()->autoSelect());
    ASSERT_TRUE(again->loadProject(project));
    ASSERT_NE(again->driver()->selectedModel(), nullptr);
    // The models belong to different windows' stores, so they are compared by name, not by
    // pointer.
    EXPECT_EQ(again->driver()->selectedModel()->name, other->name);
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

// The families dialog calls addFamily, which runs the add dialog through the same runner, so the
// runner handles both dialogs. The first two available models are then added as members.
TEST_F(AroundWindowsTest, ACustomFamilyIsMadeListedTickedAndStored) {
    auto window = Start();
    SelectionDriver& driver = *window->driver();
    const std::vector<TCModel*> candidates = driver.candidates();
    ASSERT_GE(candidates.size(), 2u);
    auto* item = window->findChild<QAction*>("mnuCustomFamilies");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool shown = false;
    window->setDialogRunner([&](QDialog& dialog) {
        if (auto* add = dynamic_cast<TfrmAddFam*>(&dialog)) {
            add->nameEdit()->setText("Cold room");
            add->findChild<QRadioButton*>("radScrollRef")->setChecked(true);
            return static_cast<int>(QDialog::Accepted);
        }
        auto* families = dynamic_cast<TfrmCustFam*>(&dialog);
        if (families == nullptr) return static_cast<int>(QDialog::Rejected);
        shown = true;
        families->addFamily();
        auto* avail = families->findChild<QListWidget*>("boxAvail");
        avail->item(0)->setSelected(true);
        avail->item(1)->setSelected(true);
        families->addMembers();
        EXPECT_EQ(families->findChild<QListWidget*>("boxChosen")->count(), 2);
        return static_cast<int>(QDialog::Accepted);
    });
    item->trigger();
    ASSERT_TRUE(shown);

    // listed last in the refrigeration-scroll section, unticked
    auto* list = window->findChild<QTreeWidget*>("lstCompressors");
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* entry = nullptr;
    // The new family is the last child of the section it was filed under.
    for (int s = 0; s < list->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = list->topLevelItem(s);
        if (section->childCount() > 0 && section->child(section->childCount() - 1)->text(0) == "Cold room")
            entry = section->child(section->childCount() - 1);
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->checkState(0), Qt::Unchecked);
    // ticked alone, it makes exactly its members the candidates
    for (const auto& family : driver.store().Families())
        if (family->kind == TFamily::kCompressor) driver.tickFamily(*family, false);
    entry->setCheckState(0, Qt::Checked);
    QApplication::processEvents();
    std::vector<std::string> names;
    for (TCModel* m : driver.candidates()) names.push_back(m->name);
    // The candidates become exactly the two members, in the order they had as candidates.
    EXPECT_EQ(names, (std::vector<std::string>{candidates[0]->name, candidates[1]->name}));

    // stored at close and read back the same
    window->close();
    const Settings stored = LoadSettingsFile(user.path() / std::string(kSettingsFileName), "").settings;
    ASSERT_TRUE(stored.customFamilies.has_value());
    ASSERT_EQ(stored.customFamilies->size(), 1u);
    EXPECT_EQ((*stored.customFamilies)[0].name, "Cold room");
    // Closing writes the family to the settings file. The chosen kind is stored as category 2, and
    // the members are stored by their keys.
    EXPECT_EQ((*stored.customFamilies)[0].category, 2);
    EXPECT_EQ((*stored.customFamilies)[0].memberIds,
              (std::vector<std::int32_t>{candidates[0]->key, candidates[1]->key}));
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

// A FAMILIES section with a count that is not a number is appended to the settings file, with CR
// LF line ends. One error mentions custom families, and no custom family is loaded.
TEST_F(AroundWindowsTest, CustomFamiliesThatCannotBeReadAreToldAndKept) {
    // a FAMILIES section whose count is no number
    {
        std::ofstream out(SettingsPath(), std::ios::app | std::ios::binary);
        out << "\r\n[FAMILIES]\r\nnumFam=lots\r\nfam0=Kept as written\r\n";
    }
    auto window = Start();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("custom families")) << errors[0].toStdString();
    EXPECT_TRUE(window->driver()->store().CustomFamilies().empty());
    // closed without a change to the families: the section is left as it was
    window->close();
    std::ifstream in(SettingsPath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("numFam=lots"), std::string::npos) << text;
    EXPECT_NE(text.find("fam0=Kept as written"), std::string::npos);
}

}  // namespace
}  // namespace kelvra
