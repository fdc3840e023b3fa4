/*
 * Edits a PreferencesModel copy across four tabs: comparison tables, dealer details, language and
 * help, and units with currency and energy prices. Each page is built once in the constructor from
 * the model's values. Table and unit or currency controls write into the model as they are used.
 * The text fields, language list and help choice reach the model only through readFields, which
 * both model() and an accepted done() call. Table layouts are added or edited in a custom table
 * dialog shown through the injected runner. Accepting is refused, with the model's message shown
 * on the units page, while the model reports a problem.
 */
#include "preferences_window.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "custom_table_dialog.hpp"
#include "language_texts.hpp"
#include "project_details.hpp"
#include "table_layouts.hpp"
#include "qt_text.hpp"
#include "dialog_buttons.hpp"

namespace kelvra {

namespace {

// Converts a QString to a std::string through QString::toStdString, which encodes it as UTF-8.
std::string S(const QString& text) { return text.toStdString(); }

// One choice in the table-kind combo box: a product and the unit system its tables are for.
struct TableKind {
    TableProduct product;
    UnitSystem system;
};
// Row i of the table-kind combo box stands for kTableKinds[i], so the rows follow this order.
// There are six entries, which is the bound of the loop in buildTablesPage.
constexpr TableKind kTableKinds[] = {
    {TableProduct::Compressors, UnitSystem::SI},
    {TableProduct::Compressors, UnitSystem::Imperial},
    {TableProduct::CondensingUnits, UnitSystem::SI},
    {TableProduct::CondensingUnits, UnitSystem::Imperial},
    {TableProduct::HeatPumpCompressors, UnitSystem::SI},
    {TableProduct::HeatPumpCompressors, UnitSystem::Imperial},
};

// Maps a table product to the activity mode the custom table dialog works in; any product not
// named here falls back to Compressors.
ActivityMode ModeOf(TableProduct product) {
    switch (product) {
        case TableProduct::CondensingUnits: return ActivityMode::CondensingUnits;
        case TableProduct::HeatPumpCompressors: return ActivityMode::HeatPumpCompressors;
        default: return ActivityMode::Compressors;
    }
}

// Besides QChar::isSpace, also accepts the no-break space and the narrow no-break space, which
// locales may put between an amount and its symbol.
bool IsSpace(QChar c) { return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F); }

}  // namespace

// Works out the layout of a currency by formatting 1.0 and -1.0 in the locale and inspecting the
// strings. When the locale has no symbol, "$" is stored and the symbol is treated as a suffix.
CurrencyFormat LocaleCurrency(const QLocale& locale) {
    CurrencyFormat f;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    f.symbol = S(symbol.isEmpty() ? QString("$") : symbol);
    const QString positive = locale.toCurrencyString(1.0);
    const bool prefix = !symbol.isEmpty() && positive.startsWith(symbol);
    // For a prefix, the character just after the symbol is tested. Otherwise the symbol is taken
    // to end the string and the character just before it is tested. For example, "1,00 €" has size
    // 6 and symbol size 1, so index 4 is tested, finds a space, and gives spaced suffix.
    const bool spaced = prefix ? positive.size() > symbol.size() && IsSpace(positive[symbol.size()])
                               : positive.size() > symbol.size() &&
                                     IsSpace(positive[positive.size() - symbol.size() - 1]);
    // Positive layout codes: 0 for a prefix with no space, 2 for a spaced prefix, 1 for a suffix
    // with no space, 3 for a spaced suffix.
    f.format = prefix ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    const QString negative = locale.toCurrencyString(-1.0);
    // A negative amount that starts with "(" selects the bracketed codes; otherwise the minus-sign
    // codes are used. Both depend on the prefix and spacing found for the positive amount.
    if (negative.startsWith('(')) f.negativeFormat = prefix ? (spaced ? 14 : 0) : (spaced ? 15 : 4);
    else f.negativeFormat = prefix ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
    // The decimal count is the run of digits after the locale's decimal point in the formatted
    // 1.0. For example, "$1.00" gives 2, and a string with no decimal point gives 0.
    const int point = positive.indexOf(locale.decimalPoint());
    int digits = 0;
    for (int i = point + 1; point >= 0 && i < positive.size() && positive[i].isDigit(); ++i) ++digits;
    f.decimals = point < 0 ? 0 : digits;
    return f;
}

TfrmPreferences::TfrmPreferences(PreferencesModel model, int page, DialogRunner runner, QWidget* parent)
    : QDialog(parent), model_(std::move(model)), runner_(std::move(runner)) {
    setObjectName("frmPreferences");
    setWindowTitle(Q(Text("frmPreferences", "Preferences")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("pgPreferences");
    pages_->addTab(buildTablesPage(), Q(Text("tabPrefTables", "Tables")));
    pages_->addTab(buildUserPage(), Q(Text("tabPrefUser", "User")));
    pages_->addTab(buildLanguagePage(), Q(Text("tabPrefLanguage", "Language")));
    pages_->addTab(buildUnitsPage(), Q(Text("tabPrefUnits", "Units")));
    // The requested page is clamped to the four tabs, so a negative number opens Tables and a
    // number above 3 opens Units.
    pages_->setCurrentIndex(std::clamp(page, 0, 3));
    layout->addWidget(pages_, 1);

    auto* buttons = OkCancelButtons(*this);
    layout->addWidget(buttons);
}

// --- tables ------------------------------------------------------------------------------------

QWidget* TfrmPreferences::buildTablesPage() {
    // Every page is parented to pages_, so the tab widget must exist before any build function
    // runs.
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    boxTableKind_ = new QComboBox(page);
    boxTableKind_->setObjectName("boxTableKind");
    const QString products[] = {Q(Text("strTableCompressors", "Compressors")),
                                Q(Text("strTableCondUnits", "Condensing Units")),
                                Q(Text("strTableHPCompressors", "Heat Pump Compressors"))};
    // Selects the row whose product matches the model and whose imperial-or-not flag matches too.
    // A Kcal table system therefore selects the "S.I. and kCal" row: Kcal condensing units select
    // row 2.
    int current = 0;
    for (int i = 0; i < 6; ++i) {
        const TableKind kind = kTableKinds[i];
        const QString system = kind.system == UnitSystem::Imperial
                                   ? Q(Text("strTableImperial", "Imperial"))
                                   : Q(Text("strTableSIkcal", "S.I. and kCal"));
        // The products array is indexed by the enum's integer value, so its captions must follow
        // the enum's order.
        boxTableKind_->addItem(products[static_cast<int>(kind.product)] + " - " + system);
        const bool imperial = model_.tableSystem() == UnitSystem::Imperial;
        if (kind.product == model_.tableProduct() && (kind.system == UnitSystem::Imperial) == imperial)
            current = i;
    }
    boxTableKind_->setCurrentIndex(current);
    layout->addWidget(boxTableKind_);

    auto* row = new QHBoxLayout;
    lstTables_ = new QListWidget(page);
    lstTables_->setObjectName("lstTables");
    row->addWidget(lstTables_, 1);
    auto* buttons = new QVBoxLayout;
    // Creates a button with an object name and stacks it in the column to the right of the list.
    auto button = [page, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    btnSetDefault_ = button("btnSetDefault", Q(Text("btnSetDefault", "Set as Default")));
    btnAdd_ = button("btnTableAdd", Q(Text("btnTableAdd", "Add")));
    btnEdit_ = button("btnTableEdit", Q(Text("btnTableEdit", "Edit")));
    btnDelete_ = button("btnTableDelete", Q(Text("btnTableDelete", "Delete")));
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    connect(boxTableKind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, from an emptied box, is ignored. Otherwise the model switches kind
        // before the list refills, so the entries shown belong to the new kind.
        if (index < 0) return;
        model_.setTableKind(kTableKinds[index].product, kTableKinds[index].system);
        fillTables();
    });
    connect(lstTables_, &QListWidget::currentRowChanged, this, [this] { updateTableButtons(); });
    // A double click on an entry makes it the default, like pressing "Set as Default".
    connect(lstTables_, &QListWidget::itemDoubleClicked, this, [this] { btnSetDefaultClick(); });
    connect(btnSetDefault_, &QPushButton::clicked, this, &TfrmPreferences::btnSetDefaultClick);
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmPreferences::btnAddClick);
    connect(btnEdit_, &QPushButton::clicked, this, &TfrmPreferences::btnEditClick);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmPreferences::btnDeleteClick);
    // Runs last because fillTables calls updateTableButtons, which needs every button created
    // above.
    fillTables();
    return page;
}

void TfrmPreferences::fillTables() {
    // The selected row is kept across the refill and clamped into the new list. With nothing
    // selected, the first row is chosen; after the last row is deleted, the new last row is
    // chosen.
    const int keep = lstTables_->currentRow();
    lstTables_->clear();
    const auto entries = model_.tableEntries(Text("strBuiltInTable", "Built-in table"));
    const int defaultEntry = model_.defaultEntry();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        auto* item = new QListWidgetItem(Q(entries[static_cast<std::size_t>(i)]), lstTables_);
        // The default entry is shown in bold with a "(Default)" suffix; the suffix is only display
        // text.
        if (i == defaultEntry) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setText(item->text() + "  (" + Q(Text("strTableDefault", "Default")) + ")");
        }
    }
    lstTables_->setCurrentRow(std::clamp(keep, 0, lstTables_->count() - 1));
    updateTableButtons();
}

void TfrmPreferences::updateTableButtons() {
    // Only entries the model reports as user tables can be edited or deleted. Any selected entry,
    // built-in ones included, can become the default.
    const bool user = model_.isUserEntry(lstTables_->currentRow());
    btnEdit_->setEnabled(user);
    btnDelete_->setEnabled(user);
    btnSetDefault_->setEnabled(lstTables_->currentRow() >= 0);
}

void TfrmPreferences::btnSetDefaultClick() {
    model_.setDefaultEntry(lstTables_->currentRow());
    fillTables();
}

void TfrmPreferences::btnAddClick() {
    // A new layout starts from the template for the current product and unit system. A cancelled
    // dialog leaves the model unchanged.
    TableDefinition layout = NewTableLayout(model_.tableProduct(), model_.tableSystem());
    TfrmCustabDLG dialog(layout, true, ModeOf(model_.tableProduct()), this);
    if (runner_(dialog) != QDialog::Accepted) return;
    // addTable returns the new entry's row, which is selected after the list refills.
    const int entry = model_.addTable(RecordFromDefinition(dialog.result()));
    fillTables();
    lstTables_->setCurrentRow(entry);
}

void TfrmPreferences::btnEditClick() {
    const int entry = lstTables_->currentRow();
    TableLayoutRecord* record = model_.tableOfEntry(entry);
    // Entries without a record, as the model reports them, cannot be edited, and nothing happens
    // for them.
    if (record == nullptr) return;
    const TableDefinition layout = DefinitionFromRecord(*record);
    TfrmCustabDLG dialog(layout, IsRegularLayout(layout), ModeOf(model_.tableProduct()), this);
    if (runner_(dialog) != QDialog::Accepted) return;
    TableLayoutRecord edited = RecordFromDefinition(dialog.result());
    // The edited record keeps the original product and unit system, so editing never moves a table
    // to another kind.
    edited.productType = record->productType;
    edited.unitSystem = record->unitSystem;
    *record = edited;
    // The record was changed in place through the pointer, so the model is told about the change
    // afterwards.
    model_.tableEdited();
    fillTables();
    lstTables_->setCurrentRow(entry);
}

void TfrmPreferences::btnDeleteClick() {
    model_.deleteEntry(lstTables_->currentRow());
    fillTables();
}

// --- user ------------------------------------------------------------------------------------

QWidget* TfrmPreferences::buildUserPage() {
    auto* page = new QWidget(pages_);
    auto* form = new QFormLayout(page);
    // Creates a labelled line edit whose maximum length comes from the DealerDetails limits.
    auto edit = [page, form](const char* name, const QString& caption, std::size_t length) {
        auto* line = new QLineEdit(page);
        line->setObjectName(name);
        line->setMaxLength(static_cast<int>(length));
        form->addRow(caption, line);
        return line;
    };
    constexpr std::size_t text = DealerDetails::kTextLength;
    edSalesman_ = edit("edSalesman", Q(Text("lblUserName", "User Name")), text);
    edCompany_ = edit("edDealerCompany", Q(Text("lblCompanyName", "Company Name")), text);
    edAddress1_ = edit("edDealerAddress1", Q(Text("lblAddress1", "Address 1")), text);
    edAddress2_ = edit("edDealerAddress2", Q(Text("lblAddress2", "Address 2")), text);
    edAddress3_ = edit("edDealerAddress3", Q(Text("lblAddress3", "Address 3")), text);
    edPostcode_ = edit("edDealerPostcode", Q(Text("lblPostcode", "Postcode")), DealerDetails::kPostcodeLength);
    edPhone_ = edit("edPhone", Q(Text("lblPhone", "Phone")), DealerDetails::kPhoneLength);
    edFax_ = edit("edFax", Q(Text("lblFax", "Fax")), DealerDetails::kPhoneLength);
    edEmail_ = edit("edEmail", Q(Text("lblEmail", "E-mail")), text);
    // Upper-cases the postcode as it is typed or pasted and puts the cursor back where it was.
    // setText does not emit textEdited, so the handler does not run again, and text that is
    // already upper case is left untouched.
    connect(edPostcode_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString upper = Q(UpperCaseText(S(typed)));
        if (upper == typed) return;
        const int cursor = edPostcode_->cursorPosition();
        edPostcode_->setText(upper);
        edPostcode_->setCursorPosition(cursor);
    });
    // Runs after all nine fields exist.
    fillUserFields();
    return page;
}

void TfrmPreferences::fillUserFields() {
    const DealerDetails& d = model_.dealer();
    edSalesman_->setText(Q(d.salesman));
    edCompany_->setText(Q(d.company));
    edAddress1_->setText(Q(d.address1));
    edAddress2_->setText(Q(d.address2));
    edAddress3_->setText(Q(d.address3));
    edPostcode_->setText(Q(d.postcode));
    edPhone_->setText(Q(d.phone));
    edFax_->setText(Q(d.fax));
    edEmail_->setText(Q(d.email));
}

// --- language --------------------------------------------------------------------------------

QWidget* TfrmPreferences::buildLanguagePage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QHBoxLayout(page);
    auto* languages = new QGroupBox(Q(Text("grpPrefLanguage", "Language")), page);
    auto* languageLayout = new QVBoxLayout(languages);
    lstLanguages_ = new QListWidget(languages);
    lstLanguages_->setObjectName("lstLanguages");
    for (const std::string& name : model_.languageNames()) lstLanguages_->addItem(Q(name));
    // The list rows follow the order of languageNames, so languageIndex is a row number.
    lstLanguages_->setCurrentRow(model_.languageIndex());
    languageLayout->addWidget(lstLanguages_);
    layout->addWidget(languages, 1);

    auto* helps = new QGroupBox(Q(Text("grpPrefHelp", "Help")), page);
    helps->setObjectName("grpHelp");
    auto* helpLayout = new QVBoxLayout(helps);
    // Each help radio's id is its index in helps(). checkedId therefore gives the help index
    // directly, or -1 when no radio is checked.
    helpGroup_ = new QButtonGroup(this);
    for (int i = 0; i < static_cast<int>(model_.helps().size()); ++i) {
        auto* radio = new QRadioButton(Q(model_.helps()[static_cast<std::size_t>(i)]), helps);
        radio->setObjectName(QString("radHelp%1").arg(i));
        radio->setChecked(i == model_.helpIndex());
        helpGroup_->addButton(radio, i);
        helpLayout->addWidget(radio);
    }
    helpLayout->addStretch(1);
    layout->addWidget(helps, 1);
    return page;
}

// --- units -----------------------------------------------------------------------------------

QWidget* TfrmPreferences::buildUnitsPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);

    auto* units = new QGroupBox(Q(Text("grpPrefUnits", "Units")), page);
    auto* unitLayout = new QHBoxLayout(units);
    // Each unit radio's id is ToInt(system), and idClicked casts it back. The two conversions must
    // round-trip, and the model's units change as soon as a radio is clicked.
    unitGroup_ = new QButtonGroup(this);
    const std::pair<UnitSystem, QString> systems[] = {
        {UnitSystem::SI, Q(Text("radPrefSI", "S.I."))},
        {UnitSystem::Imperial, Q(Text("radPrefImperial", "Imperial"))},
        {UnitSystem::Kcal, Q(Text("radPrefKcal", "kCal"))}};
    for (const auto& [system, caption] : systems) {
        auto* radio = new QRadioButton(caption, units);
        radio->setObjectName(QString("radUnits%1").arg(ToInt(system)));
        radio->setChecked(system == model_.units());
        unitGroup_->addButton(radio, ToInt(system));
        unitLayout->addWidget(radio);
    }
    connect(unitGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.setUnits(static_cast<UnitSystem>(id)); });
    layout->addWidget(units);

    auto* money = new QGroupBox(Q(Text("grpPrefCurrency", "Currency")), page);
    auto* moneyLayout = new QGridLayout(money);
    currencyGroup_ = new QButtonGroup(this);
    const QString choices[] = {Q(Text("radCurrDefault", "Default")),
                               Q(Text("radCurrDollar", "U.S. Dollar")),
                               Q(Text("radCurrEuro", "Euro")),
                               Q(Text("radCurrLocal", "Local Currency")),
                               Q(Text("radCurrOther", "Other"))};
    // Ids 0 to 4 are cast to CurrencyChoice in currencyChanged, so this order must follow that
    // enum. Default is checked when the page opens, and the model hears of a choice only on a
    // click or a locale change.
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(choices[i], money);
        radio->setObjectName(QString("radCurrency%1").arg(i));
        radio->setChecked(i == 0);
        currencyGroup_->addButton(radio, i);
        moneyLayout->addWidget(radio, i, 0);
    }
    boxLocale_ = new QComboBox(money);
    boxLocale_->setObjectName("boxLocale");
    // Every known locale is listed, sorted by name, and locales without a currency symbol are
    // skipped. Each item keeps the locale name as data so currencyChanged can rebuild the QLocale.
    QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                      QLocale::AnyTerritory);
    std::sort(locales.begin(), locales.end(), [](const QLocale& a, const QLocale& b) {
        return a.name() < b.name();
    });
    for (const QLocale& locale : locales) {
        if (locale.currencySymbol().isEmpty()) continue;
        boxLocale_->addItem(locale.nativeLanguageName() + " (" + locale.nativeTerritoryName() + ") " +
                                locale.currencySymbol(),
                            locale.name());
    }
    boxLocale_->setEnabled(false);
    // The locale box sits in grid row 4, beside the fifth radio, "Other"; the sample spans both
    // columns below it.
    moneyLayout->addWidget(boxLocale_, 4, 1);
    lblSample_ = new QLabel(money);
    lblSample_->setObjectName("lblSample");
    moneyLayout->addWidget(lblSample_, 5, 0, 1, 2);
    connect(currencyGroup_, &QButtonGroup::idClicked, this, [this] { currencyChanged(); });
    // The box was filled before this connection was made, so filling it does not call
    // currencyChanged.
    connect(boxLocale_, &QComboBox::currentIndexChanged, this, [this] { currencyChanged(); });
    layout->addWidget(money);

    auto* prices = new QFormLayout;
    // Prices are kept as the typed text, up to 10 characters; the model checks them when the
    // dialog is accepted.
    edElectricity_ = new QLineEdit(Q(model_.electricity), page);
    edElectricity_->setObjectName("edElectricity");
    edElectricity_->setMaxLength(10);
    edDirectCost_ = new QLineEdit(Q(model_.directCost), page);
    edDirectCost_->setObjectName("edDirectCost");
    edDirectCost_->setMaxLength(10);
    prices->addRow(Q(Text("lblElectricity", "Electricity cost per kWh")), edElectricity_);
    prices->addRow(Q(Text("lblDirectCost", "Direct heating cost per kWh")), edDirectCost_);
    layout->addLayout(prices);
    // The red problem label stays hidden until an accepted close finds a problem.
    lblProblem_ = new QLabel(page);
    lblProblem_->setObjectName("lblProblem");
    lblProblem_->setStyleSheet("color: red;");
    lblProblem_->setWordWrap(true);
    lblProblem_->setVisible(false);
    layout->addWidget(lblProblem_);
    layout->addStretch(1);
    showSample();
    return page;
}

void TfrmPreferences::currencyChanged() {
    // When no radio is checked, checkedId returns -1, which is raised to 0, Default. The other
    // format stays default-constructed unless Other is chosen with a locale selected.
    const auto choice = static_cast<CurrencyChoice>(std::max(0, currencyGroup_->checkedId()));
    boxLocale_->setEnabled(choice == CurrencyChoice::Other);
    CurrencyFormat other;
    if (choice == CurrencyChoice::Other && boxLocale_->currentIndex() >= 0)
        other = LocaleCurrency(QLocale(boxLocale_->currentData().toString()));
    model_.setCurrencyChoice(choice, other);
    showSample();
}

void TfrmPreferences::showSample() { lblSample_->setText(Q(model_.sampleAmount())); }

// --- closing ---------------------------------------------------------------------------------

void TfrmPreferences::readFields() {
    // Copies every typed value into the model. The postcode is upper-cased again so the stored
    // value is upper case however it got into the field.
    DealerDetails& d = model_.dealer();
    d.salesman = S(edSalesman_->text());
    d.company = S(edCompany_->text());
    d.address1 = S(edAddress1_->text());
    d.address2 = S(edAddress2_->text());
    d.address3 = S(edAddress3_->text());
    d.postcode = UpperCaseText(S(edPostcode_->text()));
    d.phone = S(edPhone_->text());
    d.fax = S(edFax_->text());
    d.email = S(edEmail_->text());
    model_.setLanguageIndex(lstLanguages_->currentRow());
    // Stores -1 when no help radio is checked.
    model_.setHelpIndex(helpGroup_->checkedId());
    model_.electricity = S(edElectricity_->text());
    model_.directCost = S(edDirectCost_->text());
}

const PreferencesModel& TfrmPreferences::model() {
    // The fields are read before returning, so a caller sees what was typed even when the dialog
    // was not accepted.
    readFields();
    return model_;
}

void TfrmPreferences::done(int result) {
    // Only an accepted close is checked; a rejected one closes straight away without reading the
    // fields.
    if (result == QDialog::Accepted) {
        readFields();
        if (const auto problem = model_.problem()) {
            // the window stays open with everything typed
            pages_->setCurrentIndex(3);
            lblProblem_->setText(Q(*problem));
            lblProblem_->setVisible(true);
            return;
        }
    }
    QDialog::done(result);
}

}  // namespace kelvra
