// SPDX-License-Identifier: MIT
#pragma once
// Writes draws as a winning-numbers CSV in the official file's layout, so that this reader and
// other programs that read the official file read them back to the same values.

#include <string>
#include <vector>

#include "data/DrawRecord.h"

namespace tessimo {

// The official file's header line (without its line end).
inline constexpr const char* kOfficialCsvHeader =
    "回別,抽せん日,曜日,当せん番号,ストレート当せん金額,ストレート口数,ボックス当せん金額,"
    "ボックス口数,セットストレート当せん金額,セットストレート口数,セットボックス当せん金額,"
    "セットボックス口数,ミニ当せん金額,ミニ口数";

// The header, then one row a record: 第N回, the date as stored, the weekday, the three digits,
// and for each prize the amount ("90,000円" quoted, 該当なし for none) and the winners. CR LF
// line ends, which every CSV reader takes.
std::string FormatDrawCsv(const std::vector<DrawRecord>& records);

}  // namespace tessimo
