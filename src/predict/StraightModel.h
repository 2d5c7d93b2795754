// SPDX-License-Identifier: MIT
#pragma once
// The straight payout models, behind one seam. A model learns walk-forward, draw by draw, and
// says every number's expected straight payout for the next draw; the ranking, the replays, the
// payout range and the number look-up read only those 1,000 payouts, whichever model made them.
//
// Adding a model: one file with a class derived from StraightPayoutModel, its name in the enum
// below and its line in the list in StraightModel.cpp. The menus, settings and command line
// take it from the list.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "data/DrawRecord.h"

namespace tessimo {

enum class StraightModel { Standard, Structural };

class StraightPayoutModel {
  public:
    StraightPayoutModel() = default;
    StraightPayoutModel(const StraightPayoutModel&) = default;
    StraightPayoutModel& operator=(const StraightPayoutModel&) = default;
    virtual ~StraightPayoutModel() = default;

    // Learns one more draw, the draws coming in the order they were drawn.
    virtual void Add(const DrawRecord& draw) = 0;
    // The expected straight payout (yen) of each number 000–999 for the draw after the added
    // ones, from those draws only: kStraightNumberCount finite values above zero. Valid until
    // the next Add. A model may compute them here, so one model is not shared between threads.
    virtual std::span<const double> ExpectedPayouts() const = 0;
};

struct StraightModelEntry {
    StraightModel model;
    std::string_view key;   // for settings files and command lines
    std::string_view name;  // what the program shows
    std::unique_ptr<StraightPayoutModel> (*make)();
};

// Every model, in the order the menus list them; the first is the default.
extern const std::array<StraightModelEntry, 2> kStraightModels;

// A new model of that kind, before any draw.
std::unique_ptr<StraightPayoutModel> MakeStraightPayoutModel(StraightModel model);
// "標準モデル" or "構造モデル".
std::string_view StraightModelName(StraightModel model);
// "standard" or "structural".
std::string_view StraightModelKey(StraightModel model);
std::optional<StraightModel> ParseStraightModelKey(std::string_view key);

}  // namespace tessimo
