// SPDX-License-Identifier: MIT
#pragma once
// The winning-numbers CSV reader as it was before it was made fast, kept as the oracle (its
// amount rules follow the reader's, written out plainly): the fast reader must give exactly its
// results on every input.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Utf8.h"
#include "data/DrawCsvReader.h"

namespace tessimo::reference {

class ReferenceCsvParser {
  public:
    void Feed(std::string_view bytes);
    CsvReadResult Finish();

  private:
    void HandleLine(std::string_view line);
    void HandleDataRow(std::string_view line);
    void HandleOverlongLine();
    void CountSkipped();
    void Keep(DrawRecord record);

    std::string pending_;
    bool overlong_ = false;
    bool headerSeen_ = false;
    std::vector<DrawRecord> records_;
    std::int32_t skipped_ = 0;
    std::vector<std::uint32_t> slotOfDraw_;
    std::vector<std::string> fields_;
};

namespace detail {

// Columns that carry meaning; a row's later fields are only counted.
inline constexpr std::size_t kStoredFields = 14;

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits on commas outside double quotes; quotes toggle and are dropped. Returns the number of
// fields (saturating), keeping only the first kStoredFields of them.
inline std::size_t SplitCsvLine(std::string_view line, std::vector<std::string>& fields) {
    fields.resize(kStoredFields);
    for (std::string& field : fields) {
        field.clear();
    }
    std::size_t count = 0;
    bool insideQuotes = false;
    for (const char c : line) {
        if (c == '"') {
            insideQuotes = !insideQuotes;
        } else if (c == ',' && !insideQuotes) {
            if (count < std::numeric_limits<std::size_t>::max() - 1) {
                ++count;
            }
        } else if (count < kStoredFields) {
            fields[count].push_back(c);
        }
    }
    return count + 1;
}

inline std::string DigitsOnly(std::string_view field) {
    std::string digits;
    for (const char c : field) {
        if (IsDigit(c)) {
            digits.push_back(c);
        }
    }
    return digits;
}

inline bool AllDigits(std::string_view text, std::size_t minLength, std::size_t maxLength) {
    if (text.size() < minLength || text.size() > maxLength) {
        return false;
    }
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// year/month/day with a 4-digit year and 1- or 2-digit month and day; no calendar check.
inline bool IsDrawDate(std::string_view field) {
    const std::size_t firstSlash = field.find('/');
    if (firstSlash == std::string_view::npos || firstSlash + 1 == field.size()) {
        return false;
    }
    const std::size_t secondSlash = field.find('/', firstSlash + 1);
    if (secondSlash == std::string_view::npos) {
        return false;
    }
    return AllDigits(field.substr(0, firstSlash), 4, 4) &&
           AllDigits(field.substr(firstSlash + 1, secondSlash - firstSlash - 1), 1, 2) &&
           AllDigits(field.substr(secondSlash + 1), 1, 2);
}

// An amount field, read plainly: its characters one by one (UTF-8 where the field is, else
// Shift_JIS pairs), the digits before a decimal point as the whole part (full-width ones too),
// digits after it as a fraction, and whether 円 is written.
struct Amount {
    std::string whole;  // its digits, leading zeros dropped
    bool fraction = false;
    bool yen = false;
};

inline Amount ReadAmount(std::string_view field) {
    Amount amount;
    bool afterPoint = false;
    const auto add = [&](char digit) {
        if (afterPoint) {
            amount.fraction = amount.fraction || digit != '0';
        } else if (!amount.whole.empty() || digit != '0') {
            amount.whole.push_back(digit);
        }
    };
    const bool utf8 = IsValidUtf8(field);
    std::size_t i = 0;
    while (i < field.size()) {
        const std::string_view rest = field.substr(i);
        const auto lead = static_cast<unsigned char>(rest[0]);
        std::size_t length = 1;
        if (lead < 0x80) {
            if (IsDigit(rest[0])) {
                add(rest[0]);
            } else if (rest[0] == '.') {
                afterPoint = true;
            }
        } else if (utf8) {
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            const std::string_view character = rest.substr(0, length);
            if (character == "円") {
                amount.yen = true;
            } else if (character >= "０" && character <= "９" && character.size() == 3) {
                add(static_cast<char>('0' + (static_cast<unsigned char>(character[2]) - 0x90)));
            }
        } else if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) {
            length = std::min<std::size_t>(2, rest.size());
            const std::string_view pair = rest.substr(0, length);
            if (pair == "\x89\x7E") {
                amount.yen = true;
            } else if (pair.size() == 2 && pair >= "\x82\x4F" && pair <= "\x82\x58") {
                add(static_cast<char>('0' + (static_cast<unsigned char>(pair[1]) - 0x4F)));
            }
        }
        i += length;
    }
    return amount;
}

// The whole part's value; +infinity from 20 digits on, beyond every limit.
inline double AmountValue(const Amount& amount) {
    if (amount.whole.empty()) {
        return 0.0;
    }
    if (amount.whole.size() > 19) {
        return std::numeric_limits<double>::infinity();
    }
    double value = 0.0;
    std::from_chars(amount.whole.data(), amount.whole.data() + amount.whole.size(), value);
    return value;
}

// A whole number of hundreds: no fraction, and 0 or ending in 00.
inline bool WholeHundreds(const Amount& amount) {
    return !amount.fraction && amount.whole.size() <= 19 &&
           (amount.whole.empty() || amount.whole.ends_with("00"));
}

// Payouts at or beyond 2^63 yen cannot be shown or added up as whole yen; winners must fit
// their 32-bit count. Such a value comes only from a broken file.
constexpr double kPayoutLimit = 9223372036854775808.0;
constexpr double kWinnersLimit = 2147483648.0;

inline bool HasComma(std::string_view field) {
    return field.find(',') != std::string_view::npos;
}

// The amount is the field with 円, else the one field that is a whole number of hundreds, else
// the one with a thousands separator, else the larger (the first where equal). Nothing when a
// value does not fit its type or the count has a fraction: the row is then skipped.
inline std::optional<PrizeResult> ParsePrize(std::string_view a, std::string_view b) {
    const bool commaA = HasComma(a);
    const bool commaB = HasComma(b);
    const Amount amountA = ReadAmount(a);
    const Amount amountB = ReadAmount(b);
    const double valueA = AmountValue(amountA);
    const double valueB = AmountValue(amountB);
    bool aIsPayout;
    if (amountA.yen != amountB.yen) {
        aIsPayout = amountA.yen;
    } else if (WholeHundreds(amountA) != WholeHundreds(amountB)) {
        aIsPayout = WholeHundreds(amountA);
    } else if (commaA != commaB) {
        aIsPayout = commaA;  // a thousands separator marks the amount
    } else {
        aIsPayout = !(valueB > valueA);
    }
    const double payout = aIsPayout ? valueA : valueB;
    const double winners = aIsPayout ? valueB : valueA;
    if ((aIsPayout ? amountB : amountA).fraction || !(payout < kPayoutLimit) ||
        !(winners < kWinnersLimit)) {
        return std::nullopt;
    }
    return PrizeResult{payout, static_cast<std::int32_t>(winners)};
}

}  // namespace detail

using namespace detail;

inline void ReferenceCsvParser::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, lineEnd);
        if (!overlong_ && pending_.size() + piece.size() > kMaxLineBytes) {
            // Too long to be a row of ours: drop what is held and pass over the rest of it.
            overlong_ = true;
            std::string().swap(pending_);
        }
        if (lineEnd == std::string_view::npos) {
            if (!overlong_) {
                pending_.append(piece);
            }
            return;
        }
        if (overlong_) {
            HandleOverlongLine();
        } else if (pending_.empty()) {
            HandleLine(piece);
        } else {
            pending_.append(piece);
            HandleLine(pending_);
            pending_.clear();
        }
        bytes.remove_prefix(lineEnd + 1);
    }
}

inline CsvReadResult ReferenceCsvParser::Finish() {
    if (overlong_) {
        HandleOverlongLine();
    } else if (!pending_.empty()) {
        const std::string lastLine = std::move(pending_);
        pending_.clear();
        HandleLine(lastLine);
    }
    CsvReadResult result;
    result.skipped = skipped_;
    if (records_.empty()) {
        result.error = headerSeen_ ? CsvReadError::NoValidRows : CsvReadError::EmptyFile;
        return result;
    }
    result.ok = true;
    // Draw numbers are unique already (a repeated one replaced the earlier row in place).
    std::sort(records_.begin(), records_.end(),
              [](const DrawRecord& a, const DrawRecord& b) { return a.drawNumber < b.drawNumber; });
    result.records = std::move(records_);
    records_.clear();
    slotOfDraw_.clear();
    return result;
}

inline void ReferenceCsvParser::HandleOverlongLine() {
    overlong_ = false;
    if (!headerSeen_) {
        headerSeen_ = true;  // a non-empty first line is the header, whatever it holds
    } else {
        CountSkipped();
    }
}

inline void ReferenceCsvParser::CountSkipped() {
    if (skipped_ < std::numeric_limits<std::int32_t>::max()) {
        ++skipped_;
    }
}

inline void ReferenceCsvParser::HandleLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return;
    }
    if (!headerSeen_) {
        headerSeen_ = true;
        return;
    }
    HandleDataRow(line);
}

inline void ReferenceCsvParser::HandleDataRow(std::string_view line) {
    const std::size_t fieldCount = SplitCsvLine(line, fields_);
    if (fieldCount < 4) {
        return CountSkipped();
    }
    const std::string drawDigits = DigitsOnly(fields_[0]);
    if (drawDigits.empty() || drawDigits.size() > 6) {
        return CountSkipped();
    }
    if (!IsDrawDate(fields_[1])) {
        return CountSkipped();
    }
    const std::string& number = fields_[3];
    if (!AllDigits(number, 1, 3)) {
        return CountSkipped();
    }

    DrawRecord record;
    for (const char c : drawDigits) {
        record.drawNumber = record.drawNumber * 10 + (c - '0');
    }
    record.drawDate = fields_[1];
    const std::string padded = std::string(3 - number.size(), '0') + number;
    for (std::size_t place = 0; place < 3; ++place) {
        record.digits[place] = padded[place] - '0';
    }
    record.givenPrizes = 0;
    for (std::size_t kind = 0; kind < kPrizeKindCount; ++kind) {
        if (fieldCount >= 6 + 2 * kind) {
            ++record.givenPrizes;
            const std::optional<PrizeResult> prize =
                ParsePrize(fields_[4 + 2 * kind], fields_[5 + 2 * kind]);
            if (!prize) {
                return CountSkipped();
            }
            record.prizes[kind] = *prize;
        }
    }
    Keep(std::move(record));
}

inline void ReferenceCsvParser::Keep(DrawRecord record) {
    // A draw number seen again replaces the earlier row at once, so memory follows the
    // distinct draws (at most a million), not the rows.
    const auto draw = static_cast<std::size_t>(record.drawNumber);
    if (draw >= slotOfDraw_.size()) {
        slotOfDraw_.resize(std::max(draw + 1, slotOfDraw_.size() * 2), 0);
    }
    std::uint32_t& slot = slotOfDraw_[draw];
    if (slot != 0) {
        records_[slot - 1] = std::move(record);
        return;
    }
    records_.push_back(std::move(record));
    slot = static_cast<std::uint32_t>(records_.size());
}

// Line ends as the reader takes them: CR LF, LF, or a CR alone, each one line end.
inline std::string OneLineEnd(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            text.push_back(bytes[i]);
            continue;
        }
        text.push_back('\n');
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
    }
    return text;
}

inline CsvReadResult ParseReference(std::string_view bytes) {
    const std::optional<std::string> utf16 = DecodeMarkedUtf16(bytes);
    ReferenceCsvParser parser;
    parser.Feed(OneLineEnd(utf16 ? std::string_view(*utf16) : bytes));
    return parser.Finish();
}

}  // namespace tessimo::reference
