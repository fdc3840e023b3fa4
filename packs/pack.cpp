/*
 * Keeps a compressor pack as rows of model and count, and proposes packs that meet a required
 * capacity. Capacities are always read from the models at call time through PackCapacity, so
 * totals follow the models' current results. Suggest turns the candidates into an ascending list
 * of capacities, and SuggestCounts picks a count per index by one of three rules. Suggest then
 * writes the result back with assign and only afterwards sets the suggested mark, because assign,
 * like every editing call, clears it. The two- and three-model rule runs CombinationSearch over
 * the models that reach Qmin and maps its counts back to the full list.
 */
#include "pack.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "compressor.hpp"
#include "model.hpp"
#include "rating_data.hpp"

namespace kelvra::packs {

// Every total, sort and sheet value in the packs reads capacities through here.
double PackCapacity(const TCModel& model, ActivityMode mode) {
    return model.SelectionValue(mode);
}

std::vector<TCModel*> PackCandidates(std::span<TCModel* const> models, ActivityMode mode) {
    std::vector<TCModel*> list;
    for (TCModel* model : models)
        if (model != nullptr && model->Status() >= 0) list.push_back(model);
    // A stable sort keeps models of equal capacity in input order, which decides ties, because the
    // suggestion prefers the first in list order; the search's bisection also relies on this
    // ascending order.
    std::stable_sort(list.begin(), list.end(), [mode](const TCModel* a, const TCModel* b) {
        return PackCapacity(*a, mode) < PackCapacity(*b, mode);
    });
    return list;
}

// --- the pack --------------------------------------------------------------------------------

std::int32_t Tpack::countOf(const TCModel* model) const {
    // Rows are unique per model when built through add and setCount, so the first match is the
    // model's count.
    for (const PackEntry& entry : entries_)
        if (entry.model == model) return entry.count;
    return 0;
}

void Tpack::add(TCModel* model) {
    if (model == nullptr) return;
    // Cleared only after the null check, so an ignored call keeps the suggested mark.
    suggested_ = false;
    for (PackEntry& entry : entries_)
        if (entry.model == model) {
            ++entry.count;
            return;
        }
    entries_.push_back({model, 1});
}

void Tpack::setCount(TCModel* model, std::int32_t count) {
    // A null model or a negative count returns before the mark is cleared, so an ignored call
    // changes nothing.
    if (model == nullptr || count < 0) return;
    suggested_ = false;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [model](const PackEntry& entry) { return entry.model == model; });
    if (found == entries_.end()) {
        // Setting 0 for a model not in the pack adds no row.
        if (count > 0) entries_.push_back({model, count});
    } else if (count == 0) {
        entries_.erase(found);
    } else {
        found->count = count;
    }
}

void Tpack::clear() {
    entries_.clear();
    suggested_ = false;
}

// Null models and counts below 1 are dropped. The mark is cleared here too, so Suggest must set it
// after assigning.
void Tpack::assign(std::vector<PackEntry> entries) {
    entries_.clear();
    for (const PackEntry& entry : entries)
        if (entry.model != nullptr && entry.count > 0) entries_.push_back(entry);
    suggested_ = false;
}

double Tpack::total() const {
    double sum = 0;
    for (const PackEntry& entry : entries_) sum += entry.count * PackCapacity(*entry.model, mode_);
    return sum;
}

std::int32_t Tpack::compressorCount() const {
    std::int32_t sum = 0;
    for (const PackEntry& entry : entries_) sum += entry.count;
    return sum;
}

bool MixedCompressorTypes(const Tpack& pack) {
    // Condensing units never count as mixed, whatever their rating sets.
    if (pack.mode() == ActivityMode::CondensingUnits) return false;
    bool subcoolingKind = false, otherThanSubcooling = false, cappedKind = false, otherThanCapped = false;
    for (const PackEntry& entry : pack.entries()) {
        // A row that is not a compressor, or has no first rating set, counts as word 0, which is
        // the other kind in both tests.
        const auto* compressor = dynamic_cast<const TComp*>(entry.model);
        const std::uint16_t word =
            compressor != nullptr && compressor->ratingSetA != nullptr ? compressor->ratingSetA->OptionWord() : 0;
        (word == 4 || word == 8 ? subcoolingKind : otherThanSubcooling) = true;
        (word == 16 ? cappedKind : otherThanCapped) = true;
    }
    // Words 4 and 0 give true; words 4 and 8 give false, since both are of the subcooling kind and
    // neither is 16; an empty pack gives false.
    return (subcoolingKind && otherThanSubcooling) || (cappedKind && otherThanCapped);
}

// --- the suggestion --------------------------------------------------------------------------

bool SuggestionAllowed(const SuggestionRequest& r) {
    // Written as !(required > 0) so that a NaN requirement is refused along with zero and negative
    // ones.
    if (!(r.required > 0) || r.compressors <= 0 || r.models <= 0 || r.compressors < r.models) return false;
    // Qmin only matters for two or three models, the case where SuggestCounts filters candidates
    // by it.
    if ((r.models == 2 || r.models == 3) && r.minimum > r.required) return false;
    return true;
}

namespace {

// The first candidate whose capacity exceeds `share`; the largest when none does.
std::size_t FirstAbove(std::span<const double> q, double share) {
    for (std::size_t i = 0; i < q.size(); ++i)
        if (q[i] > share) return i;
    // The comparison is strict: with q = {5, 10, 20} and share 10 this returns 2. It needs a
    // non-empty q, which SuggestCounts checks.
    return q.size() - 1;
}

// The combinations of two or three models. Each is a prefix of M - 1 models, the last model
// after them and a split of N into M counts. For a fixed prefix and split the total grows with
// the last model's capacity (the list is ascending), so the best total is found by bisection and
// then the first combination in list order that reaches it.
class CombinationSearch {
  public:
    // Example N = 4, M = 3 gives the splits (1,1,2), (1,2,1), (2,1,1). The third count of a
    // two-model split stays 0 and is never read.
    CombinationSearch(std::span<const double> q, int compressors, int models) : q_(q), m_(models) {
        // splits in nesting order: the first count ascending, then the second
        if (models == 2) {
            for (int a = 1; a <= compressors - 1; ++a) splits_.push_back({a, compressors - a, 0});
        } else {
            for (int a = 1; a <= compressors - 2; ++a)
                for (int b = 1; b <= compressors - a - 1; ++b) splits_.push_back({a, b, compressors - a - b});
        }
    }

    // Counts of the chosen combination (over the candidates given), empty when there is none.
    std::vector<std::int32_t> Run(double required) {
        const std::size_t k = q_.size();
        // Fewer passing models than M, or no split at all, means there is no combination.
        if (k < static_cast<std::size_t>(m_) || splits_.empty()) return {};
        // pass 1: the best total
        double above = std::numeric_limits<double>::infinity();
        double largest = -std::numeric_limits<double>::infinity();
        // Pass 1 takes, for each prefix and split, the total with the largest model last and, by
        // bisection, the smallest total that reaches Qreq.
        ForEachPrefix([&](std::size_t first, const Split& split, double base) {
            const int lastCount = split[static_cast<std::size_t>(m_ - 1)];
            largest = std::max(largest, Total(base, lastCount, k - 1));
            const std::size_t at = FirstReaching(first, base, lastCount, required);
            if (at < k) above = std::min(above, Total(base, lastCount, at));
            return false;
        });
        // Example q = {2, 5, 8}, N = 3, M = 2, Qreq 12. Prefix 2 gives 2 + 2×5 = 12 and 4 + 8 =
        // 12, and prefix 5 gives 21 and 18, so best is 12.
        const double best = std::isfinite(above) ? above : largest;
        // Only reached when no positive total exists; then every combination is walked by the
        // replacement rule.
        if (!(best > 0)) return Literal(required);  // only zero totals: the plain rule decides
        // pass 2: the first combination in list order with that total
        std::vector<std::int32_t> counts;
        std::vector<std::size_t> prefix;
        ForEachPrefixGroup([&](const std::vector<std::size_t>& models, std::size_t first,
                               const std::vector<double>& bases) {
            std::size_t lastModel = k;
            for (std::size_t s = 0; s < splits_.size(); ++s) {
                const int lastCount = splits_[s][static_cast<std::size_t>(m_ - 1)];
                const std::size_t at = FirstReaching(first, bases[s], lastCount, best);
                // Exact equality holds because pass 2 recomputes each total from the same bases
                // with the same expression as pass 1. Totals never fall as the last index grows,
                // so only the first reaching index can equal best.
                if (at < lastModel && Total(bases[s], lastCount, at) == best) lastModel = at;
            }
            if (lastModel == k) return false;
            for (std::size_t s = 0; s < splits_.size(); ++s) {
                const int lastCount = splits_[s][static_cast<std::size_t>(m_ - 1)];
                // With the smallest last model fixed, the first split in order that hits best
                // wins. In the example, prefix 2 with split (1,2) gives counts {1, 2, 0}.
                if (Total(bases[s], lastCount, lastModel) != best) continue;
                counts.assign(k, 0);
                for (std::size_t i = 0; i < models.size(); ++i) counts[models[i]] = splits_[s][i];
                counts[lastModel] = lastCount;
                // Returning true ends the walk at the first prefix in list order.
                return true;
            }
            return false;
        });
        return counts;
    }

  private:
    using Split = std::array<int, 3>;

    double Total(double base, int lastCount, std::size_t last) const { return base + lastCount * q_[last]; }

    // The first model from `first` on whose total reaches `target`; size() when none does.
    std::size_t FirstReaching(std::size_t first, double base, int lastCount, double target) const {
        // Valid only because q ascends and lastCount is at least 1, so Total never falls as mid
        // grows.
        std::size_t lo = first, hi = q_.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (Total(base, lastCount, mid) >= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    // The prefixes in list order, each with the index after it and the prefix's sum per split.
    template <typename F>
    void ForEachPrefixGroup(F&& visit) const {
        const std::size_t k = q_.size();
        std::vector<double> bases(splits_.size());
        if (m_ == 2) {
            // Leaves at least one model after the prefix for the last model; the three-model loops
            // below do the same with j.
            for (std::size_t i = 0; i + 1 < k; ++i) {
                for (std::size_t s = 0; s < splits_.size(); ++s) bases[s] = splits_[s][0] * q_[i];
                // bases is reused between calls, so a visitor must copy whatever it keeps; a true
                // return stops the walk.
                if (visit(std::vector<std::size_t>{i}, i + 1, bases)) return;
            }
        } else {
            for (std::size_t i = 0; i + 2 < k; ++i)
                for (std::size_t j = i + 1; j + 1 < k; ++j) {
                    for (std::size_t s = 0; s < splits_.size(); ++s)
                        bases[s] = splits_[s][0] * q_[i] + splits_[s][1] * q_[j];
                    if (visit(std::vector<std::size_t>{i, j}, j + 1, bases)) return;
                }
        }
    }

    template <typename F>
    void ForEachPrefix(F&& visit) const {
        ForEachPrefixGroup([&](const std::vector<std::size_t>&, std::size_t first, const std::vector<double>& bases) {
            for (std::size_t s = 0; s < splits_.size(); ++s)
                if (visit(first, splits_[s], bases[s])) return true;
            return false;
        });
    }

    // Every combination in nesting order under the replacement rule: the best total B (0 at the
    // start) gives way to T when B is 0, when B < Qreq and T > B, or when B > Qreq and
    // Qreq <= T < B.
    std::vector<std::int32_t> Literal(double required) const {
        // 0 stands for nothing chosen yet, so while every total is 0 each combination replaces the
        // previous one, and the last one walked is kept.
        double best = 0;
        std::vector<std::int32_t> counts;
        ForEachPrefixGroup([&](const std::vector<std::size_t>& models, std::size_t first,
                               const std::vector<double>& bases) {
            for (std::size_t last = first; last < q_.size(); ++last)
                for (std::size_t s = 0; s < splits_.size(); ++s) {
                    const int lastCount = splits_[s][static_cast<std::size_t>(m_ - 1)];
                    const double t = Total(bases[s], lastCount, last);
                    if (best == 0 || (best < required && t > best) || (best > required && t >= required && t < best)) {
                        best = t;
                        counts.assign(q_.size(), 0);
                        for (std::size_t i = 0; i < models.size(); ++i) counts[models[i]] = splits_[s][i];
                        counts[last] = lastCount;
                    }
                }
            return false;
        });
        return counts;
    }

    // A borrowed view of the caller's capacities, so the search must not outlive them.
    std::span<const double> q_;
    int m_;
    std::vector<Split> splits_;
};

}  // namespace

std::vector<std::int32_t> SuggestCounts(std::span<const double> capacities, const SuggestionRequest& request) {
    std::vector<std::int32_t> counts(capacities.size(), 0);
    const int n = request.compressors;
    const int m = request.models;
    // M above N cannot be split into counts of at least 1.
    if (capacities.empty() || n <= 0 || m <= 0 || m > n) return counts;

    if (m == 1) {
        // Example capacities {4, 6, 9}, Qreq 20, N = 4: t = 5 and FirstAbove gives 6. Since 5 − 4
        // is not less than 6 − 5, the tie keeps 6, giving counts {0, 4, 0}.
        const double t = request.required / n;
        std::size_t pick = FirstAbove(capacities, t);
        // When t is above every capacity, the last index comes back and its difference is
        // negative, so there is no step back.
        if (pick > 0 && t - capacities[pick - 1] < capacities[pick] - t) --pick;
        counts[pick] = n;
        return counts;
    }
    if (m == n || m > 3) {
        double missing = request.required;
        for (int left = n; left >= 1; --left) {
            // Example Qreq 30, N = M = 2, capacities {10, 15, 25}: share 20 picks 25, leaving 5
            // missing; the last share, 5, picks 10, giving {1, 0, 1}. A negative missing value
            // makes the share negative, which picks the smallest model.
            const double share = left == 1 ? missing : left == 2 ? 2 * missing / 3 : missing / 2;
            const std::size_t pick = FirstAbove(capacities, share);
            ++counts[pick];
            missing -= capacities[pick];
        }
        return counts;
    }
    // two or three models, fewer models than compressors: only models of at least Qmin take part
    std::vector<std::size_t> passing;
    std::vector<double> q;
    // Indexes of the passing models are kept so that the search's counts, which cover q only, can
    // be mapped back.
    for (std::size_t i = 0; i < capacities.size(); ++i)
        if (capacities[i] >= request.minimum) {
            passing.push_back(i);
            q.push_back(capacities[i]);
        }
    // An empty result leaves every count at 0.
    const std::vector<std::int32_t> found = CombinationSearch(q, n, m).Run(request.required);
    for (std::size_t i = 0; i < found.size(); ++i) counts[passing[i]] = found[i];
    return counts;
}

void Suggest(Tpack& pack, std::span<TCModel* const> candidates, const SuggestionRequest& request) {
    // Cleared first so that a refused request leaves an empty pack.
    pack.clear();
    if (!SuggestionAllowed(request)) return;
    std::vector<double> capacities;
    capacities.reserve(candidates.size());
    // Candidates must be non-null and ascending in the pack's mode, as PackCandidates returns
    // them, because the search's bisection relies on that order.
    for (const TCModel* model : candidates) capacities.push_back(PackCapacity(*model, pack.mode()));
    const std::vector<std::int32_t> counts = SuggestCounts(capacities, request);
    std::vector<PackEntry> entries;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) entries.push_back({candidates[i], counts[i]});
    pack.assign(std::move(entries));
    // Set after assign, because assign clears the mark.
    pack.setSuggested(true);
}

}  // namespace kelvra::packs
