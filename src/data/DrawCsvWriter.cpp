// SPDX-License-Identifier: MIT
#include "data/DrawCsvWriter.h"

#include <cstdio>

#include "common/TextFormat.h"

namespace tessimo {
namespace {

// The weekday of a stored "yyyy/m/d" date, or nothing when it is no calendar date.
std::string_view WeekdayOf(const std::string& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (std::sscanf(date.c_str(), "%d/%d/%d", &year, &month, &day) != 3) {
        return {};
    }
    return WeekdayNames(GregorianWeekday(year, month, day));
}

// The reader tells the amount from the count by its thousands separator, or else as the larger
// of the two. An amount under 1,000 that is not above its count gets a leading "0," so that it
// still reads as the amount ("0,500円" is 500).
void AppendAmountField(std::string& csv, const PrizeResult& prize) {
    if (prize.payout <= 0.0 && prize.winners == 0) {
        csv += "該当なし";
        return;
    }
    csv += '"';
    if (prize.payout < 1000.0 && !(prize.payout >= static_cast<double>(prize.winners))) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0,%03d", static_cast<int>(prize.payout));
        csv += buffer;
    } else {
        csv += FormatGrouped(prize.payout);
    }
    csv += "円\"";
}

}  // namespace

std::string FormatDrawCsv(const std::vector<DrawRecord>& records) {
    std::string csv = kOfficialCsvHeader;
    csv += "\r\n";
    csv.reserve(records.size() * 120);
    for (const DrawRecord& record : records) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", record.winningNumber());
        csv += "第";
        csv += std::to_string(record.drawNumber);
        csv += "回,";
        csv += record.drawDate;
        csv += ',';
        csv += WeekdayOf(record.drawDate);
        csv += ',';
        csv += number;
        // Only the prizes the record has: a column left out reads back as unknown, an empty
        // one would read as 該当なし.
        for (int kind = 0; kind < record.givenPrizes && kind < kPrizeKindCount; ++kind) {
            const PrizeResult& prize = record.prizes[static_cast<std::size_t>(kind)];
            csv += ',';
            AppendAmountField(csv, prize);
            csv += ',';
            csv += std::to_string(prize.winners);
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace tessimo
