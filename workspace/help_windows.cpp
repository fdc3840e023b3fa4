/*
 * Finds help pages and disclaimer text under an installation folder and builds three small
 * dialogs: a help browser, an about box and a disclaimer viewer. HelpTopicFor maps a numeric
 * context to a page name, which may carry an anchor. HelpPageFor looks that page up in the chosen
 * help set's folder and then in "english", and returns a path with the anchor glued back on;
 * TfrmHelp::showPage splits that path again before loading it. DisclaimerText reads a per-language
 * file, or falls back to built-in text, for TfrmDisclaimer to show. OpenWebPage hands a URL to an
 * injected opener and reports failure through an injected notice.
 */
#include "help_windows.hpp"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <optional>

#include "dialog_buttons.hpp"
#include "file_names.hpp"
#include "language_texts.hpp"
#include "safe_file.hpp"
#include "startup_choices.hpp"
#include "startup_window.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

// The folder in `parent` named `name` ignoring case; the exact name wins.
std::optional<std::filesystem::path> FolderIgnoringCase(const std::filesystem::path& parent,
                                                        const std::string& name) {
    // Filesystem errors such as a missing or unreadable parent go into ec, so they give "not
    // found" instead of throwing.
    std::error_code ec;
    // The exact spelling is tried first, so on a case-sensitive disk it wins over any other folder
    // that differs only in case.
    if (std::filesystem::is_directory(parent / name, ec)) return parent / name;
    // The loop stops at the first listing error. Otherwise it returns the first case-insensitive
    // match in directory order, and that order is unspecified.
    for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        // Each entry gets its own error code, so one unreadable entry is skipped without ending
        // the listing.
        std::error_code inner;
        if (it->is_directory(inner) && EqualIgnoringCase(it->path().filename().string(), name))
            return it->path();
    }
    return std::nullopt;
}

}  // namespace

// Any context not listed, including 0 and negative values, falls through to index.html.
std::string HelpTopicFor(int context) {
    switch (context) {
        case 1: return "getting_started.html";
        case 7: return "selection.html#envelope";
        case 12: return "selection.html#table";
        case 13: return "selection.html#drawing";
        case 19: return "conditions.html#controls";
        case 21: return "conditions.html#heat-pumps";
        default: return "index.html";
    }
}

// Returns an empty path when neither help set has the page or an index.html, so callers must treat
// an empty result as "no help available".
std::filesystem::path HelpPageFor(const std::filesystem::path& installation,
                                  const std::string& helpSetting, int context) {
    const std::string topic = HelpTopicFor(context);
    // The page name is split at '#'. For example, "selection.html#table" gives file
    // "selection.html" and anchor "#table", keeping the '#'. "index.html" has no '#', so substr(0,
    // npos) keeps the whole name and the anchor stays empty.
    const std::size_t hash = topic.find('#');
    const std::string file = topic.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? std::string() : topic.substr(hash);

    const std::string chosen = HelpSetOf(helpSetting);
    const std::filesystem::path help = installation / "help";
    // The chosen set is tried before "english". If the chosen set is itself english, the same
    // folder is simply checked twice.
    for (const std::string& set : {chosen, std::string("english")}) {
        // Empty set names, and names that IsPlainFileName rejects, are skipped rather than joined
        // onto the help folder.
        if (set.empty() || !IsPlainFileName(set)) continue;
        const auto folder = FolderIgnoringCase(help, set);
        if (!folder) continue;
        std::error_code ec;
        // The anchor is appended to the string form, so the returned path is not a real file name.
        // showPage splits it off again.
        if (std::filesystem::is_regular_file(*folder / file, ec))
            return std::filesystem::path((*folder / file).string() + anchor);
        // A set that lacks the page but has an index.html returns that index, without the anchor.
        // In that case the "english" set is never tried for the page.
        if (std::filesystem::is_regular_file(*folder / "index.html", ec)) return *folder / "index.html";
    }
    return {};
}

std::string BuiltInDisclaimer() {
    return "Halvorn provides this software to assist with the selection of compressors, condensing "
           "units and Orda controls. Halvorn accepts no liability for any issue arising from "
           "applying them with information obtained from this software.\n\n"
           "Running-cost information is given for comparison only. Halvorn accepts no liability "
           "for measured running costs that differ from the predictions of this software.";
}

std::string DisclaimerText(const std::filesystem::path& installation, const std::string& languageCode) {
    // The language code is joined straight into the name; for example, code "de" gives
    // Eula/eulade.dat.
    const std::filesystem::path file = installation / "Eula" / ("eula" + languageCode + ".dat");
    // A one-megabyte limit (1024 × 1024 bytes) is passed to ReadWholeFile.
    const FileContents contents = ReadWholeFile(file, 1024u * 1024u);
    // A missing file, a failed read or an empty file each fall back to the built-in text.
    // Otherwise the bytes are used as they are, with no change of encoding.
    if (contents.exists && contents.status && !contents.bytes.empty())
        return std::string(contents.bytes.begin(), contents.bytes.end());
    return BuiltInDisclaimer();
}

// Returns true only when an opener is given and reports success. A null opener counts as a
// failure, and the notice is optional.
bool OpenWebPage(const QUrl& url, const std::function<bool(const QUrl&)>& opener,
                 const std::function<void(const QString&)>& errorNotice) {
    if (opener && opener(url)) return true;
    if (errorNotice)
        errorNotice(Q(Text("strNoBrowser", "No web browser could be started to show the page.")));
    return false;
}

// ---------------------------------------------------------------------------------------------

TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent) {
    setObjectName("frmHelp");
    setWindowTitle(Q(Text("frmHelp", "Kelvra Help")));
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("helpBrowser");
    // Links that leave the local help pages are handed to the system's browser instead of being
    // loaded in this viewer.
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    LanguageButtonTexts(*buttons);
    // The Close button emits rejected, so closing ends the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 560);
}

// Accepts the path HelpPageFor returns, anchor included. For example, ".../selection.html#drawing"
// loads selection.html and sets the fragment to "drawing". Returns false for an empty path or a
// missing file, and true only when the browser ends up holding some text.
bool TfrmHelp::showPage(const std::filesystem::path& page) {
    const std::string text = page.string();
    const std::size_t hash = text.find('#');
    const std::filesystem::path file = text.substr(0, hash);
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
    QUrl url = QUrl::fromLocalFile(Q(file.string()));
    // QUrl stores the fragment without its '#', so the text after it is used.
    if (hash != std::string::npos) url.setFragment(Q(text.substr(hash + 1)));
    browser_->setSource(url);
    // Checking the loaded text makes an empty or unreadable page count as a failure.
    return !browser_->toPlainText().isEmpty();
}

// ---------------------------------------------------------------------------------------------

TfrmAbout::TfrmAbout(const std::filesystem::path& installation, const QString& versionLine,
                     QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle(Q(Text("frmAbout", "About Kelvra")));
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName("imgAbout");
    picture_->setPixmap(ProgramBanner(installation));
    // The filter sends the banner's events through eventFilter below, which watches for a
    // double-click.
    picture_->installEventFilter(this);
    layout->addWidget(picture_);
    lblProduct_ = new QLabel(versionLine, this);
    lblProduct_->setObjectName("lblProduct");
    lblProduct_->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblProduct_);
    lblLetters_ = new QLabel(this);
    lblLetters_->setObjectName("lblLetters");
    lblLetters_->setAlignment(Qt::AlignCenter);
    lblLetters_->setVisible(false);
    layout->addWidget(lblLetters_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    LanguageButtonTexts(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString TfrmAbout::productLine() const { return lblProduct_->text(); }

// A double-click on the banner shows the label that was hidden at construction, and returning true
// swallows that click. All other events go on to QDialog.
bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::MouseButtonDblClick) {
        lblLetters_->setText("Version letters AY");
        lblLetters_->setVisible(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

TfrmDisclaimer::TfrmDisclaimer(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName("frmDisclaimer");
    setWindowTitle(Q(Text("strSelect", "Kelvra 7.7")));
    auto* layout = new QVBoxLayout(this);
    // The menu caption may carry an '&' accelerator mark, which would show up literally in a
    // label, so it is removed.
    auto* title = new QLabel(Q(Text("mnuDisclaimer", "Disclaimer")).remove('&'), this);
    title->setObjectName("lblTitle");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    layout->addWidget(title);
    auto* body = new QPlainTextEdit(text, this);
    body->setObjectName("memDisclaimer");
    body->setReadOnly(true);
    // A stretch factor of 1 lets the text body take all the spare height when the dialog is
    // resized.
    layout->addWidget(body, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    LanguageButtonTexts(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(520, 360);
}

}  // namespace kelvra
