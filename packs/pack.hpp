#pragma once

// A compressor pack: several compressors on common suction and discharge lines, built from the
// candidate models of the current selection. The pack keeps its own count per model (the models
// are shared with the selection and are never written to). The suggestion assembles a pack of a
// given number of compressors from one, two or three different models that meets a required
// capacity.

#include <cstdint>
#include <span>
#include <vector>

#include "activity_mode.hpp"

namespace kelvra {

class TCModel;

namespace packs {

// The capacity a pack compares and sums for a model: heating capacity for heat-pump
// compressors, cooling capacity otherwise (kW).
double PackCapacity(const TCModel& model, ActivityMode mode);

// The candidates of a pack: the models whose status is not negative, ascending by the capacity
// the mode compares (equal capacities keep their order).
std::vector<TCModel*> PackCandidates(std::span<TCModel* const> models, ActivityMode mode);

struct PackEntry {
    TCModel* model = nullptr;  // not owned
    std::int32_t count = 0;
};

class Tpack {
  public:
    explicit Tpack(ActivityMode mode = ActivityMode::Compressors) : mode_(mode) {}

    ActivityMode mode() const { return mode_; }
    const std::vector<PackEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // The count of a model in the pack; 0 when it is not in it.
    std::int32_t countOf(const TCModel* model) const;

    // Adds one of the model: a new row with count 1, or one more of a row already there.
    void add(TCModel* model);
    // Sets the model's count: 0 removes it, a new model is appended; a negative count is
    // ignored.
    void setCount(TCModel* model, std::int32_t count);
    void clear();
    // Replaces the whole pack (rows with a count below 1 are left out).
    void assign(std::vector<PackEntry> entries);

    // Sum of count x capacity over the pack (kW).
    double total() const;
    // Number of compressors in the pack.
    std::int32_t compressorCount() const;

    // Set by a suggestion, cleared by any change by hand.
    bool suggested() const { return suggested_; }
    void setSuggested(bool suggested) { suggested_ = suggested; }

  private:
    ActivityMode mode_;
    std::vector<PackEntry> entries_;
    bool suggested_ = false;
};

// True when compressors that should not share a pack are combined: compressors rated with a
// rating-set option word of exactly 4 or 8 beside ones with another word, or compressors with a
// word of exactly 16 beside ones with another word. Never in the condensing-unit mode.
bool MixedCompressorTypes(const Tpack& pack);

// What a suggestion is asked for. Capacities in kW.
struct SuggestionRequest {
    double required = 0;   // Qreq
    double minimum = 0;    // Qmin: every model of a two- or three-model pack has at least this
    std::int32_t compressors = 0;  // N
    std::int32_t models = 0;       // M
};

// Whether a suggestion can be asked for: Qreq > 0, N > 0, M > 0, N >= M, and for two or three
// models Qmin not above Qreq.
bool SuggestionAllowed(const SuggestionRequest& request);

// The count of each candidate (same order and size as `capacities`, ascending) in the suggested
// pack; all 0 when no pack can be built.
//  - One model: the capacity nearest Qreq / N (a tie goes to the larger), N of it.
//  - M = N or more than three models: one compressor at a time, each the first whose capacity
//    exceeds a share of what is still missing (all of it for the last compressor, two thirds for
//    the last but one, half otherwise), the largest when none does.
//  - Two or three models with M < N: every choice of M different models of at least Qmin and
//    every split of N into M counts of at least 1; the smallest total that reaches Qreq wins,
//    else the largest total; among equal totals the first in list order (the models, then the
//    counts of the first and second model ascending).
std::vector<std::int32_t> SuggestCounts(std::span<const double> capacities, const SuggestionRequest& request);

// Runs the suggestion on the candidates and replaces the pack with its result (candidate order),
// marked as suggested. Unless allowed, the pack is only emptied.
void Suggest(Tpack& pack, std::span<TCModel* const> candidates, const SuggestionRequest& request);

}  // namespace packs
}  // namespace kelvra
