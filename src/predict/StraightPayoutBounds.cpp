// SPDX-License-Identifier: MIT
#include "predict/StraightPayoutBounds.h"

#include <algorithm>
#include <cmath>

namespace tessimo {
namespace {

NumberType TypeOf(std::size_t n) {
    const auto number = static_cast<std::int32_t>(n);
    return ClassifyNumber(number);
}

// Rebuild when the type means have drifted this far, relative to their size.
constexpr double kRebuildDrift = 2e-3;
// Covers the roundings between a reference payout and the payout a ranking computes.
constexpr double kRoundingMargin = 1.0 + 1e-8;

}  // namespace

double StraightPayoutBounds::ReferencePayout(const StraightPayoutStats& stats,
                                             std::size_t n) const {
    return StraightPayoutNumerator(stats, referenceWeightedMeans_, n, TypeOf(n)) /
           StraightPayoutDenominator(stats, n);
}

void StraightPayoutBounds::Rebuild(const StraightPayoutStats& stats) {
    referenceWeightedMeans_ = ComputeWeightedTypeMeans(stats);
    for (std::size_t n = 0; n < referencePayout_.size(); ++n) {
        referencePayout_[n] = ReferencePayout(stats, n);
    }
    for (std::size_t group = 0; group < referenceGroupMax_.size(); ++group) {
        RebuildGroup(group);
    }
    built_ = true;
}

void StraightPayoutBounds::RebuildGroup(std::size_t group) {
    const auto first = referencePayout_.begin() + static_cast<std::ptrdiff_t>(group * 10);
    referenceGroupMax_[group] = *std::max_element(first, first + 10);
}

void StraightPayoutBounds::NumberChanged(const StraightPayoutStats& stats, std::int32_t number) {
    if (!built_ || number < 0 || number > 999) {
        return;
    }
    const auto n = static_cast<std::size_t>(number);
    referencePayout_[n] = ReferencePayout(stats, n);
    RebuildGroup(n / 10);
}

std::span<const double> StraightPayoutBounds::Current(const StraightPayoutStats& stats) {
    const WeightedTypeMeans means = ComputeWeightedTypeMeans(stats);
    double drift = 0.0;
    double size = 0.0;
    for (std::size_t t = 0; t < means.size(); ++t) {
        drift = std::max(drift, std::fabs(means[t] - referenceWeightedMeans_[t]));
        size = std::max(size, std::fabs(means[t]));
    }
    if (!built_ || !(drift <= kRebuildDrift * size)) {
        Rebuild(stats);
        drift = 0.0;
    }
    // (w + s) / (c + 4) moves by the change of w divided by c + 4, which is at least 4.
    const double slack = drift / kNumberWeight;
    for (std::size_t group = 0; group < bounds_.size(); ++group) {
        bounds_[group] = (referenceGroupMax_[group] + slack) * kRoundingMargin;
    }
    return bounds_;
}

}  // namespace tessimo
