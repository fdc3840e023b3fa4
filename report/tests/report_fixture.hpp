#pragma once
// What the report tests share: the application object of the offscreen platform (fonts and the
// PDF writer need one) and the shipped product database beside the programs.

#include <QFile>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compressor.hpp"
#include "data_store.hpp"
#include "language_table.hpp"
#include "property_library.hpp"

namespace kelvra::testing {

// The application of a report test program, made on first use and never destroyed.
inline QGuiApplication& GuiApplication() {
    static int argc = 1;
    static char name[] = "kelvra_report_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    return *application;
}

// The shipped product database (build/bin/data), loaded once per program with its property
// libraries.
inline TdataStore& ShippedStore() {
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    static TdataStore* store = [] {
        const std::filesystem::path installation(InstallationFolder());
        auto* s = new TdataStore(DatabaseSources{installation / "data", nullptr});
        LoadLanguage(installation / std::string(kDefaultLanguageFile), installation / "data" / std::string(kProductTextsFile));
        s->ApplyLanguage();
        return s;
    }();
    (void)libraries;
    return *store;
}

// A shipped compressor record by model, refrigerant and supply number.
inline TComp* ShippedCompressor(std::string_view model, std::string_view refrigerant, int supply = 1) {
    for (const auto& c : ShippedStore().Compressors())
        if (c->name == model && c->refrigerant->name == refrigerant && c->supply != nullptr && c->supply->id == supply)
            return c.get();
    return nullptr;
}

// The text of each page of a PDF document held in memory.
inline std::vector<std::string> PdfPagesText(const QByteArray& bytes) {
    QTemporaryDir dir;
    QFile file(dir.filePath("read.pdf"));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    QPdfDocument document;
    std::vector<std::string> pages;
    if (document.load(dir.filePath("read.pdf")) != QPdfDocument::Error::None) return pages;
    for (int page = 0; page < document.pageCount(); ++page) pages.push_back(document.getAllText(page).text().toStdString());
    return pages;
}

}  // namespace kelvra::testing
