// SPDX-License-Identifier: MIT
#pragma once
// Histories for tests and benchmarks: the shipped real one and reproducible synthetic ones.

#include <cstdint>
#include <string>
#include <vector>

#include "data/DrawCsvReader.h"
#include "data/DrawHistory.h"
#include "predict/StraightModel.h"

namespace tessimo::testing {

inline std::string RealHistoryPath() {
    return std::string(TESSIMO_SOURCE_DIR) + "/res/Numbers3data_all.csv";
}
inline std::string FixturePath(const std::string& name) {
    return std::string(TESSIMO_SOURCE_DIR) + "/tests/data/" + name;
}

inline DrawHistory RealHistory() {
    DrawHistory history;
    MergeDraws(history, ReadDrawCsv(RealHistoryPath()).records);
    return history;
}

// A draw with the given number, digits and Straight and Mini payouts.
inline DrawRecord MakeDraw(std::int32_t drawNumber, int h, int t, int u, double straight = 0,
                           double mini = 0) {
    DrawRecord draw;
    draw.drawNumber = drawNumber;
    draw.drawDate = "2024/05/01";
    draw.digits = {h, t, u};
    draw.prizes[0].payout = straight;
    draw.prizes[4].payout = mini;
    return draw;
}

// A draw whose prizes follow from the tickets on the number (straight), on its digit set (box,
// per permutation) and on its ending (mini): the pool is shared over the units they make.
inline DrawRecord DrawWithTickets(std::int32_t drawNumber, std::int32_t number, int straight,
                                  int box, int mini) {
    DrawRecord draw = MakeDraw(drawNumber, number / 100, (number / 10) % 10, number % 10);
    const double pool = 90'000'000.0;
    const double units = straight + box + mini / 10.0;
    const double prize = pool / units;
    draw.prize(PrizeKind::Straight) = {prize, straight};
    draw.prize(PrizeKind::Box) = {prize / 6, box * 6};
    draw.prize(PrizeKind::Mini) = {prize / 10, mini};
    return draw;
}

// Pseudo-random draws with payouts that depend on the number's popularity; some payouts are
// missing, as in real files.
inline DrawHistory SyntheticHistory(int drawCount, std::uint64_t seed = 12345) {
    std::vector<DrawRecord> draws;
    draws.reserve(static_cast<std::size_t>(drawCount));
    std::uint64_t state = seed;
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % bound);
    };
    for (int i = 0; i < drawCount; ++i) {
        const int h = next(10), t = next(10), u = next(10);
        const bool missing = next(50) == 0;
        const double straight =
            missing ? 0.0 : 40000.0 + 1000.0 * next(120) + (h == t ? -20000 : 0);
        const double mini = missing ? 0.0 : 5000.0 + 100.0 * next(90);
        draws.push_back(MakeDraw(i + 1, h, t, u, straight, mini));
    }
    DrawHistory history;
    MergeDraws(history, std::move(draws));
    return history;
}

// Every straight model of the list, for the tests that run each one.
inline std::vector<StraightModel> AllStraightModels() {
    std::vector<StraightModel> models;
    for (const StraightModelEntry& entry : kStraightModels) {
        models.push_back(entry.model);
    }
    return models;
}

}  // namespace tessimo::testing
