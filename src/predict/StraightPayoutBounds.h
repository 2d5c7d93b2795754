// SPDX-License-Identifier: MIT
#pragma once
// Upper bounds of the expected straight payouts of each group of ten numbers, kept current as
// a replay adds draws, so rankings can pass over whole groups without dividing.

#include <array>
#include <span>

#include "predict/PayoutModel.h"

namespace tessimo {

class StraightPayoutBounds {
  public:
    // Call after the statistics counted another draw of this number.
    void NumberChanged(const StraightPayoutStats& stats, std::int32_t number);
    // Bounds for the statistics as they are now (100 values, group g = numbers 10g … 10g + 9).
    std::span<const double> Current(const StraightPayoutStats& stats);

  private:
    void Rebuild(const StraightPayoutStats& stats);
    void RebuildGroup(std::size_t group);
    double ReferencePayout(const StraightPayoutStats& stats, std::size_t n) const;

    bool built_ = false;
    // Expected payouts at the weighted type means of the last rebuild. The payout of a number
    // moves from there by at most a quarter of its type mean's weighted change.
    WeightedTypeMeans referenceWeightedMeans_{};
    std::array<double, 1000> referencePayout_{};
    std::array<double, 100> referenceGroupMax_{};
    std::array<double, 100> bounds_{};
};

}  // namespace tessimo
