// The compressor pack: its rows and counts, its candidates, the mixed-type warning and the
// suggestion, checked on hand-worked cases and against an exhaustive search over random
// candidate sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "model.hpp"
#include "pack.hpp"

namespace kelvra::packs {
namespace {

namespace q = quantity;

// A model that only carries results.
std::unique_ptr<TCModel> Model(const std::string& name, double cooling, double heating = 0, ModelStatus status = 0) {
    auto model = std::make_unique<TCModel>();
    model->name = name;
    model->SetResult(q::CoolingCapacity, cooling);
    model->SetResult(q::HeatingCapacity, heating);
    model->SetStatus(status);
    return model;
}

std::vector<std::int32_t> Counts(std::vector<double> q, double required, int n, int m, double minimum = 0) {
    return SuggestCounts(q, {required, minimum, n, m});
}

// --- the pack's rows -----------------------------------------------------------------------

TEST(Pack, AddingCountingAndRemovingRowsClearsTheSuggestedMark) {
    auto a = Model("A", 10), b = Model("B", 25);
    Tpack pack;
    pack.add(a.get());
    pack.add(b.get());
    pack.add(a.get());
    ASSERT_EQ(pack.entries().size(), 2u);
    EXPECT_EQ(pack.entries()[0].model, a.get());  // in the order added
    EXPECT_EQ(pack.countOf(a.get()), 2);
    EXPECT_DOUBLE_EQ(pack.total(), 2 * 10 + 25);
    EXPECT_EQ(pack.compressorCount(), 3);

    pack.setSuggested(true);
    pack.setCount(b.get(), 4);
    EXPECT_FALSE(pack.suggested());
    EXPECT_DOUBLE_EQ(pack.total(), 20 + 100);
    pack.setCount(b.get(), -2);  // ignored
    EXPECT_EQ(pack.countOf(b.get()), 4);
    pack.setCount(a.get(), 0);  // removes
    ASSERT_EQ(pack.entries().size(), 1u);
    EXPECT_EQ(pack.entries()[0].model, b.get());
    EXPECT_EQ(a->Result(q::CoolingCapacity), 10);  // the models themselves are not written to
}

TEST(Pack, HeatPumpCompressorsAreComparedAndSummedByHeatingCapacity) {
    auto small = Model("small-heat", 30, 12), large = Model("large-heat", 10, 40), failed = Model("failed", 5, 5, -3);
    std::vector<TCModel*> models{small.get(), large.get(), failed.get()};
    const auto cooling = PackCandidates(models, ActivityMode::Compressors);
    const auto heating = PackCandidates(models, ActivityMode::HeatPumpCompressors);
    EXPECT_EQ(cooling, (std::vector<TCModel*>{large.get(), small.get()}));  // the failed one is left out
    EXPECT_EQ(heating, (std::vector<TCModel*>{small.get(), large.get()}));

    Tpack pack(ActivityMode::HeatPumpCompressors);
    pack.setCount(large.get(), 2);
    EXPECT_DOUBLE_EQ(pack.total(), 80);
}

// --- when a suggestion may be asked for ------------------------------------------------------

TEST(Pack, SuggestionNeedsEveryInput) {
    struct Case {
        SuggestionRequest request;
        bool allowed;
    } cases[] = {
        {{100, 0, 4, 1}, true},  {{0, 0, 4, 1}, false},   {{100, 0, 0, 1}, false}, {{100, 0, 4, 0}, false},
        {{100, 0, 2, 3}, false}, {{100, 120, 4, 2}, false}, {{100, 100, 4, 3}, true},
        {{100, 120, 6, 4}, true},  // the minimum only counts for two or three models
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuggestionAllowed(c.request), c.allowed)
            << c.request.required << " " << c.request.minimum << " " << c.request.compressors << " " << c.request.models;
}

// --- hand-worked suggestions -----------------------------------------------------------------

TEST(Pack, SuggestionsOfHandWorkedCases) {
    struct Case {
        const char* what;
        std::vector<double> capacities;
        double required, minimum;
        int n, m;
        std::vector<std::int32_t> expected;
    } cases[] = {
        // one model: 100 / 4 = 25 lies as near to 20 as to 30; the tie goes to the larger
        {"one model, tie to the larger", {20, 30}, 100, 0, 4, 1, {0, 4}},
        {"one model, the smaller is nearer", {10, 20, 30}, 84, 0, 4, 1, {0, 4, 0}},
        {"one model, an exact capacity", {20, 25, 30}, 100, 0, 4, 1, {0, 4, 0}},
        {"one model, none large enough", {5, 8}, 100, 0, 2, 1, {0, 2}},
        {"one model, the smallest exceeds the share", {40, 50}, 60, 0, 2, 1, {2, 0}},
        // one compressor at a time: 75 -> share 37.5 takes 40, 35 left -> share 23.3 takes 30,
        // 5 left -> 10
        {"as many models as compressors", {10, 20, 30, 40}, 75, 0, 3, 3, {1, 0, 1, 1}},
        {"more than three models, none large enough", {10, 20}, 200, 0, 4, 4, {0, 4}},
        // 100 -> share 50: none exceeds it, 40; 60 left -> share 30 takes 40; 20 left -> 20; then
        // nothing is missing and each of the last three takes the smallest
        {"five models of six compressors", {10, 20, 30, 40}, 100, 0, 6, 5, {3, 1, 0, 2}},
        // two models of three compressors: 1x10 + 2x30 = 70 comes first, then 2x10 + 1x30 = 50
        // meets the requirement exactly and must win
        {"an exact total after a larger one", {10, 30, 40}, 50, 0, 3, 2, {2, 1, 0}},
        // the minimum admits a capacity equal to it for every model, the second too
        {"models at the minimum", {10, 10, 20}, 30, 10, 3, 2, {1, 2, 0}},
        {"three models, only two above the minimum", {5, 20, 30}, 60, 10, 4, 3, {0, 0, 0}},
        {"no total reaches the requirement: the largest", {1, 2, 3}, 100, 0, 4, 2, {0, 1, 3}},
        // 10, 12 and 15 reach 67 at most; 1x10 + 3x12 + 1x25 = 71 comes before 3x10 + 15 + 25 = 70
        {"three models of five", {10, 12, 15, 25}, 70, 0, 5, 3, {3, 0, 1, 1}},
        {"no candidates", {}, 50, 0, 3, 2, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Counts(c.capacities, c.required, c.n, c.m, c.minimum), c.expected) << c.what;
}

// --- the suggestion against independent searches -----------------------------------------------

struct Combination {
    std::vector<std::int32_t> counts;
    double total = 0;
};

// Every choice of M different models of at least Qmin (in list order) with every split of N
// into counts of at least 1, in the nesting order of the choice (models, then counts).
std::vector<Combination> AllCombinations(const std::vector<double>& q, double minimum, int n, int m) {
    std::vector<Combination> all;
    const int k = static_cast<int>(q.size());
    std::vector<int> models;
    std::function<void(int)> choose = [&](int from) {
        if (static_cast<int>(models.size()) == m) {
            std::vector<int> split(static_cast<std::size_t>(m));
            std::function<void(int, int)> spread = [&](int index, int left) {
                if (index == m - 1) {
                    split[static_cast<std::size_t>(index)] = left;
                    Combination c;
                    c.counts.assign(q.size(), 0);
                    for (int i = 0; i < m; ++i) {
                        c.counts[static_cast<std::size_t>(models[static_cast<std::size_t>(i)])] = split[static_cast<std::size_t>(i)];
                        c.total += split[static_cast<std::size_t>(i)] * q[static_cast<std::size_t>(models[static_cast<std::size_t>(i)])];
                    }
                    all.push_back(c);
                    return;
                }
                for (int count = 1; count <= left - (m - 1 - index); ++count) {
                    split[static_cast<std::size_t>(index)] = count;
                    spread(index + 1, left - count);
                }
            };
            spread(0, n);
            return;
        }
        for (int i = from; i < k; ++i) {
            if (q[static_cast<std::size_t>(i)] < minimum) continue;
            models.push_back(i);
            choose(i + 1);
            models.pop_back();
        }
    };
    choose(0);
    return all;
}

TEST(Pack, SuggestionsOverRandomCandidatesAgreeWithExhaustiveSearch) {
    std::mt19937 random(20261213);
    int searched = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int k = std::uniform_int_distribution<int>(1, 11)(random);
        std::vector<double> q;
        // half-kW steps give many equal capacities and equal totals, where the order decides
        for (int i = 0; i < k; ++i) q.push_back(0.5 * std::uniform_int_distribution<int>(1, 60)(random));
        std::sort(q.begin(), q.end());
        const int n = std::uniform_int_distribution<int>(1, 8)(random);
        const int m = std::uniform_int_distribution<int>(1, std::min(n, 3))(random);
        const double required = 0.5 * std::uniform_int_distribution<int>(1, 240)(random);
        const double minimum = m > 1 && trial % 3 == 0 ? 0.5 * std::uniform_int_distribution<int>(0, 30)(random) : 0;
        const std::vector<std::int32_t> counts = Counts(q, required, n, m, minimum);
        ASSERT_EQ(counts.size(), q.size());

        if (m == 1) {
            // N of the capacity nearest Qreq / N, a tie going to the larger
            const double t = required / n;
            std::size_t best = 0;
            for (std::size_t i = 1; i < q.size(); ++i) {
                const double d = std::fabs(q[i] - t), bestD = std::fabs(q[best] - t);
                if (d < bestD || (d == bestD && q[i] > q[best])) best = i;
            }
            std::size_t chosen = q.size();
            for (std::size_t i = 0; i < q.size(); ++i)
                if (counts[i] != 0) {
                    EXPECT_EQ(chosen, q.size()) << "one model only";
                    chosen = i;
                }
            ASSERT_LT(chosen, q.size());
            EXPECT_EQ(counts[chosen], n);
            EXPECT_EQ(q[chosen], q[best]) << "t = " << t << ", trial " << trial;
            continue;
        }
        if (m == n) continue;  // one compressor at a time: the hand-worked cases
        ++searched;
        const std::vector<Combination> all = AllCombinations(q, minimum, n, m);
        if (all.empty()) {
            EXPECT_EQ(counts, std::vector<std::int32_t>(q.size(), 0)) << "trial " << trial;
            continue;
        }
        // the smallest total that reaches Qreq, else the largest
        double expectedTotal = -1;
        for (const Combination& c : all)
            if (c.total >= required && (expectedTotal < 0 || c.total < expectedTotal)) expectedTotal = c.total;
        if (expectedTotal < 0)
            for (const Combination& c : all) expectedTotal = std::max(expectedTotal, c.total);
        // the first combination in the search order with that total
        const auto first = std::find_if(all.begin(), all.end(), [&](const Combination& c) { return c.total == expectedTotal; });
        EXPECT_EQ(counts, first->counts) << "trial " << trial << ": Qreq " << required << ", N " << n << ", M " << m
                                         << ", Qmin " << minimum;
        int used = 0, total = 0;
        for (std::size_t i = 0; i < q.size(); ++i) {
            if (counts[i] > 0) {
                ++used;
                EXPECT_GE(q[i], minimum);
            }
            total += counts[i];
        }
        EXPECT_EQ(used, m);
        EXPECT_EQ(total, n);
    }
    EXPECT_GT(searched, 500);  // the two- and three-model search was exercised
}

// --- Suggest on the pack -------------------------------------------------------------------

TEST(Pack, SuggestReplacesThePackInCandidateOrderAndMarksIt) {
    auto a = Model("A", 10), b = Model("B", 30), c = Model("C", 40);
    std::vector<TCModel*> candidates{a.get(), b.get(), c.get()};
    Tpack pack;
    pack.add(c.get());
    Suggest(pack, candidates, {50, 0, 3, 2});
    ASSERT_EQ(pack.entries().size(), 2u);
    EXPECT_EQ(pack.entries()[0].model, a.get());
    EXPECT_EQ(pack.entries()[0].count, 2);
    EXPECT_EQ(pack.entries()[1].model, b.get());
    EXPECT_TRUE(pack.suggested());
    EXPECT_DOUBLE_EQ(pack.total(), 50);

    Suggest(pack, candidates, {50, 0, 2, 3});  // not allowed: only emptied
    EXPECT_TRUE(pack.empty());
    Suggest(pack, {}, {50, 0, 3, 1});  // no candidates: an empty pack
    EXPECT_TRUE(pack.empty());
}

}  // namespace
}  // namespace kelvra::packs
