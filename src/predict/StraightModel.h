// SPDX-License-Identifier: MIT
#pragma once
// The straight payout models, behind one seam. A model learns walk-forward, draw by draw, and
// says every number's expected straight payout for the next draw; the ranking, the replays, the
// payout range and the number look-up read only those 1,000 payouts, whichever model made them.
//
// Adding a model: one file with a class derived from StraightPayoutModel, and its line in the
// list in StraightModel.cpp. A model is named by its place in that list; the menus, settings,
// command line, report and the tests of every model take it from the list.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/DrawRecord.h"

namespace tessimo {

// A straight model: its place in the list of models.
class StraightModel {
  public:
    static const StraightModel Standard;    // the first, the default
    static const StraightModel Structural;  // named for the code that compares with it

    constexpr StraightModel() = default;
    constexpr explicit StraightModel(std::size_t index) : index_(index) {}
    constexpr std::size_t index() const { return index_; }
    friend constexpr bool operator==(StraightModel, StraightModel) = default;

  private:
    std::size_t index_ = 0;
};
inline constexpr StraightModel StraightModel::Standard{0};
inline constexpr StraightModel StraightModel::Structural{1};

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
    StraightModel model;       // its place in the list
    std::string_view key;      // for settings files and command lines
    std::string_view name;     // what the program shows
    std::string_view summary;  // what it learns from, for a command line's help
    std::unique_ptr<StraightPayoutModel> (*make)();
};

// Every model, in the order the menus list them; the first is the default.
extern const std::span<const StraightModelEntry> kStraightModels;
// "standard or structural": the keys, for a command line's help and errors.
std::string StraightModelKeyList();

// A new model of that kind, before any draw.
std::unique_ptr<StraightPayoutModel> MakeStraightPayoutModel(StraightModel model);
// "標準モデル" or "構造モデル".
std::string_view StraightModelName(StraightModel model);
// "standard" or "structural".
std::string_view StraightModelKey(StraightModel model);
std::optional<StraightModel> ParseStraightModelKey(std::string_view key);

}  // namespace tessimo
