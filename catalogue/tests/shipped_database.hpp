#pragma once
// The product database compiled at build time, loaded once per test program with the data store,
// beside the catalogue source it was compiled from.

#include <gtest/gtest.h>

#include <string_view>

#include "catalogue_source.hpp"
#include "catalogue_support.hpp"
#include "data_store.hpp"

namespace kelvra::catalogue {

class ShippedDatabase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(testing::LoadLibraries());
        source_ = new CatalogueSource(ReadCatalogueSource(testing::kSourceFolder));
        store_ = new TdataStore(DatabaseSources{testing::kDataFolder, nullptr});
    }
    static void TearDownTestSuite() {
        delete store_;
        delete source_;
        store_ = nullptr;
        source_ = nullptr;
    }
    static const CatalogueSource& Source() { return *source_; }
    static const TdataStore& Store() { return *store_; }

    static const CompressorFamilyDef* FamilyOf(const TComp& c) { return Source().FindCompressorFamily(c.familyNumber); }

    // The compressor record of a model on a refrigerant and supply (the first supply by default).
    static TComp* Compressor(std::string_view model, std::string_view refrigerant, int supply = 1) {
        for (const auto& c : Store().Compressors())
            if (c->name == model && c->refrigerant->name == refrigerant && c->supply != nullptr && c->supply->id == supply)
                return c.get();
        return nullptr;
    }

  private:
    inline static CatalogueSource* source_ = nullptr;
    inline static TdataStore* store_ = nullptr;
};

}  // namespace kelvra::catalogue
