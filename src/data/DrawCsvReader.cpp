// SPDX-License-Identifier: MIT
#include "data/DrawCsvReader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/Utf8.h"

namespace tessimo {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Fresh memory about to be filled: on Linux, large pages there make the first touch cost one
// fault per 2 MiB instead of one per 4 KiB, which is most of the time a big file takes.
void PreferLargePages([[maybe_unused]] void* begin, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    constexpr std::size_t kLargePage = 2 * 1024 * 1024;
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(begin) % kLargePage;
    const std::size_t skip = misalignment == 0 ? 0 : kLargePage - misalignment;
    if (bytes > skip) {
        const std::size_t whole = (bytes - skip) / kLargePage * kLargePage;
        if (whole > 0) {
            madvise(static_cast<char*>(begin) + skip, whole, MADV_HUGEPAGE);  // only a hint
        }
    }
#endif
}

#ifdef __SSE2__
// Bit i set where the byte at `at + i` (of sixteen) is `a` or `b`.
unsigned MatchesOfEither(const char* at, __m128i a, __m128i b) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, a), _mm_cmpeq_epi8(chunk, b))));
}
#endif

// Where the first CR or LF of `bytes` stands, or npos. (find_first_of would call memchr on its
// two-byte set for every byte of the file.)
std::size_t FindLineEnd(std::string_view bytes) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= size; i += 16) {
        if (const unsigned found = MatchesOfEither(data + i, cr, lf); found != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(found));
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Splits on commas outside double quotes: `spans` marks the raw bytes of the first
// kStoredFields fields in the line, their quotes still in (a quote toggles and belongs to no
// field's text); later fields are only counted. Returns the number of fields (saturating).
std::size_t SplitCsvLine(std::string_view line, FieldSpans& spans) {
    std::size_t fieldStart = 0;
    std::size_t count = 0;
    bool insideQuotes = false;
    bool quotedComma = false;
    const char* const data = line.data();
    const std::size_t size = line.size();
    // Called for each comma and quote, in order.
    const auto special = [&](std::size_t i) {
        if (data[i] == '"') {
            insideQuotes = !insideQuotes;
            return;
        }
        if (insideQuotes) {
            quotedComma = true;
            return;
        }
        if (count < kStoredFields) {
            spans[count] = {fieldStart, i - fieldStart, quotedComma};
        }
        quotedComma = false;
        fieldStart = i + 1;
        if (count < std::numeric_limits<std::size_t>::max() - 1) {
            ++count;
        }
    };
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: a row has a comma or quote every few bytes, the rest is digits
    // and Japanese text that need no look.
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; i + 16 <= size; i += 16) {
        unsigned found = MatchesOfEither(data + i, comma, quote);
        while (found != 0) {
            special(i + static_cast<std::size_t>(std::countr_zero(found)));
            found &= found - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == ',' || data[i] == '"') {
            special(i);
        }
    }
    if (count < kStoredFields) {
        spans[count] = {fieldStart, size - fieldStart, quotedComma};
        for (std::size_t k = count + 1; k < kStoredFields; ++k) {
            spans[k] = {size, 0, false};
        }
    }
    return count + 1;
}

// A field's text: its raw bytes without their quotes (copied into `buffer` only when there
// are quotes to drop).
std::string_view Unquoted(std::string_view raw, std::string& buffer) {
    if (raw.find('"') == std::string_view::npos) {
        return raw;
    }
    buffer.clear();
    for (const char c : raw) {
        if (c != '"') {
            buffer.push_back(c);
        }
    }
    return buffer;
}

// The draw number from the field's digits alone ("第6543回" is 6543); nothing when there are
// none or more than six.
std::optional<std::int32_t> DrawNumberOf(std::string_view field) {
    std::int32_t value = 0;
    std::size_t digits = 0;
    for (const char c : field) {
        if (IsDigit(c)) {
            if (++digits > 6) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return value;
}

bool AllDigits(std::string_view text, std::size_t minLength, std::size_t maxLength) {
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
bool IsDrawDate(std::string_view field) {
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

// What an amount field says: its whole part and how it is written.
struct Amount {
    double value = 0.0;     // the digits before any decimal point; +infinity from 10^19 up
    bool fraction = false;  // a decimal point followed by a digit other than 0
    bool yen = false;       // written with 円
    bool hundreds = false;  // a whole number of hundreds (every prize is), 0 included
};

// A field's digits: ASCII, and full-width ones (０–９) in UTF-8 or, where the field is not
// UTF-8, Shift_JIS, the two encodings winning-numbers files come in; every other character is
// passed over, so "90,000円" is 90000 and 該当なし is 0. Digits after a decimal point are a
// fraction, not part of the amount: a spreadsheet writes 90000 as "90000.0".
Amount ReadAmountSlowly(std::string_view field);

Amount ReadAmount(std::string_view field) {
    // The forms nearly every file has first, without a branch a byte: ASCII digits and
    // separators, perhaps a 円 at the end ("90,000円", quoted or not, and 1234).
    std::string_view body = field;
    bool yen = false;
    for (const std::string_view end : {std::string_view("円\""), std::string_view("円")}) {
        if (body.ends_with(end)) {
            body.remove_suffix(end.size());
            yen = true;
            break;
        }
    }
    std::uint64_t whole = 0;
    std::size_t digits = 0;
    unsigned other = 0;  // a byte beyond ASCII, or a decimal point: the general reading
    for (const char c : body) {
        const auto byte = static_cast<unsigned char>(c);
        const auto digit = static_cast<std::uint64_t>(byte - '0');
        const bool isDigit = digit < 10;
        whole = isDigit ? whole * 10 + digit : whole;
        digits += isDigit ? 1 : 0;
        other |= (byte & 0x80u) | (byte == '.' ? 1u : 0u);
    }
    if (other != 0 || digits > 19) {
        return ReadAmountSlowly(field);
    }
    Amount amount;
    amount.value = static_cast<double>(whole);
    amount.yen = yen;
    amount.hundreds = whole % 100 == 0;
    return amount;
}

Amount ReadAmountSlowly(std::string_view rawField) {
    // The characters as the field holds them once its quotes are gone: a quote between the two
    // bytes of a character must not pair them otherwise.
    std::string unquoted;
    unquoted.reserve(rawField.size());
    for (const char c : rawField) {
        if (c != '"') {
            unquoted.push_back(c);
        }
    }
    const std::string_view field = unquoted;
    Amount amount;
    std::uint64_t whole = 0;
    bool huge = false;  // past 19 significant digits: beyond every limit a value must keep
    bool afterPoint = false;
    const auto add = [&](unsigned digit) {
        if (afterPoint) {
            amount.fraction = amount.fraction || digit != 0;
        } else if (whole >= 1'000'000'000'000'000'000ULL) {
            huge = true;
        } else {
            whole = whole * 10 + digit;
        }
    };
    bool ascii = true;
    for (const char c : field) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    const bool utf8 = ascii || IsValidUtf8(field);
    const auto byte = [field](std::size_t i) {
        return i < field.size() ? static_cast<unsigned char>(field[i]) : 0u;
    };
    for (std::size_t i = 0; i < field.size();) {
        const unsigned c = byte(i);
        std::size_t length = 1;
        if (c < 0x80) {
            if (c >= '0' && c <= '9') {
                add(c - '0');
            } else if (c == '.') {
                afterPoint = true;
            }
        } else if (utf8) {
            length = NextUtf8Step(field, i).bytes;
            if (c == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) >= 0x90 && byte(i + 2) <= 0x99) {
                add(byte(i + 2) - 0x90);
            } else if (c == 0xE5 && byte(i + 1) == 0x86 && byte(i + 2) == 0x86) {
                amount.yen = true;
            }
        } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {  // a Shift_JIS pair
            length = std::min<std::size_t>(2, field.size() - i);
            if (c == 0x82 && byte(i + 1) >= 0x4F && byte(i + 1) <= 0x58) {
                add(byte(i + 1) - 0x4F);
            } else if (c == 0x89 && byte(i + 1) == 0x7E) {
                amount.yen = true;
            }
        }
        i += length;
    }
    amount.value = huge ? std::numeric_limits<double>::infinity() : static_cast<double>(whole);
    amount.hundreds = !huge && !amount.fraction && whole % 100 == 0;
    return amount;
}

// Payouts at or beyond 2^63 yen cannot be shown or added up as whole yen; winners must fit
// their 32-bit count. Such a value comes only from a broken file.
constexpr double kPayoutLimit = 9223372036854775808.0;
constexpr double kWinnersLimit = 2147483648.0;

// Which of a prize's two fields is the amount: the one written with 円; else the one that is a
// whole number of hundreds, where only one is (a prize always is, and real prizes can be below
// their winners' count); else the one with a thousands separator; else the larger (the first
// where equal). Nothing when a value does not fit its type or the count is no whole number:
// the row is then skipped.
std::optional<PrizeResult> ParsePrize(std::string_view a, bool commaA, std::string_view b,
                                      bool commaB) {
    const Amount amountA = ReadAmount(a);
    const Amount amountB = ReadAmount(b);
    bool aIsPayout;
    if (amountA.yen != amountB.yen) {
        aIsPayout = amountA.yen;
    } else if (amountA.hundreds != amountB.hundreds) {
        aIsPayout = amountA.hundreds;
    } else if (commaA != commaB) {
        aIsPayout = commaA;  // a thousands separator marks the amount
    } else {
        aIsPayout = !(amountB.value > amountA.value);
    }
    const Amount& payout = aIsPayout ? amountA : amountB;
    const Amount& winners = aIsPayout ? amountB : amountA;
    if (winners.fraction || !(payout.value < kPayoutLimit) || !(winners.value < kWinnersLimit)) {
        return std::nullopt;
    }
    return PrizeResult{payout.value, static_cast<std::int32_t>(winners.value)};
}

}  // namespace

bool EndsInCutLine(std::string_view bytes) {
    const std::size_t lastEnd = bytes.find_last_of("\r\n");
    if (lastEnd == std::string_view::npos) {
        return false;  // one line, or none: nothing says how lines end
    }
    return lastEnd + 1 < bytes.size();
}

void DrawCsvParser::Feed(std::string_view bytes) {
    // A line ends at LF, CR LF, or a CR alone: a lone CR is never data, and a row after one
    // must not be glued into the row before.
    if (afterCr_ && !bytes.empty()) {
        afterCr_ = false;
        if (bytes.front() == '\n') {
            consumedBytes_ += 1;
            bytes.remove_prefix(1);
        }
    }
    while (!bytes.empty()) {
        const std::size_t lineEnd = FindLineEnd(bytes);
        std::size_t endLength = 1;
        if (lineEnd != std::string_view::npos && bytes[lineEnd] == '\r') {
            if (lineEnd + 1 == bytes.size()) {
                afterCr_ = true;  // its LF, if any, comes with the next piece
            } else if (bytes[lineEnd + 1] == '\n') {
                endLength = 2;
            }
        }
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
        consumedBytes_ += pending_.size() + lineEnd + endLength;
        if (overlong_) {
            HandleOverlongLine();
        } else if (pending_.empty()) {
            HandleLine(piece);
        } else {
            pending_.append(piece);
            HandleLine(pending_);
            pending_.clear();
        }
        bytes.remove_prefix(lineEnd + endLength);
    }
}

CsvReadResult DrawCsvParser::Finish() {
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
    // Draw numbers are unique already (a repeated one replaced the earlier row in place), and
    // files usually hold them in order.
    const auto byDrawNumber = [](const DrawRecord& a, const DrawRecord& b) {
        return a.drawNumber < b.drawNumber;
    };
    if (!std::is_sorted(records_.begin(), records_.end(), byDrawNumber)) {
        std::sort(records_.begin(), records_.end(), byDrawNumber);
    }
    result.records = std::move(records_);
    records_.clear();
    slotOfDraw_.clear();
    return result;
}

void DrawCsvParser::HandleOverlongLine() {
    overlong_ = false;
    if (!headerSeen_) {
        headerSeen_ = true;  // a non-empty first line is the header, whatever it holds
    } else {
        CountSkipped();
    }
}

void DrawCsvParser::CountSkipped() {
    if (skipped_ < std::numeric_limits<std::int32_t>::max()) {
        ++skipped_;
    }
}

void DrawCsvParser::HandleLine(std::string_view line) {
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

void DrawCsvParser::HandleDataRow(std::string_view line) {
    const std::size_t fieldCount = SplitCsvLine(line, spans_);
    // Raw fields, quotes included: the digits, the thousands separator and the amount are the
    // same with or without them; the date and the number are compared whole, so unquoted.
    const auto field = [this, line](std::size_t i) {
        return line.substr(spans_[i].begin, spans_[i].size);
    };
    if (fieldCount < 4) {
        return CountSkipped();
    }
    const std::optional<std::int32_t> drawNumber = DrawNumberOf(field(0));
    if (!drawNumber) {
        return CountSkipped();
    }
    const std::string_view date = Unquoted(field(1), dateBuffer_);
    if (!IsDrawDate(date)) {
        return CountSkipped();
    }
    const std::string_view number = Unquoted(field(3), numberBuffer_);
    if (!AllDigits(number, 1, 3)) {
        return CountSkipped();
    }

    DrawRecord record;
    record.drawNumber = *drawNumber;
    record.drawDate = date;
    const std::size_t padding = 3 - number.size();
    for (std::size_t place = 0; place < 3; ++place) {
        record.digits[place] = place < padding ? 0 : number[place - padding] - '0';
    }
    record.givenPrizes = 0;
    for (std::size_t kind = 0; kind < kPrizeKindCount; ++kind) {
        if (fieldCount >= 6 + 2 * kind) {
            ++record.givenPrizes;
            const std::size_t amount = 4 + 2 * kind;
            const std::optional<PrizeResult> prize =
                ParsePrize(field(amount), spans_[amount].hasComma, field(amount + 1),
                           spans_[amount + 1].hasComma);
            if (!prize) {
                return CountSkipped();
            }
            record.prizes[kind] = *prize;
        }
    }
    Keep(std::move(record));
}

void DrawCsvParser::Keep(DrawRecord record) {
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
    if (records_.size() == records_.capacity()) {
        MakeRoomForRecords();
    }
    records_.push_back(std::move(record));
    slot = static_cast<std::uint32_t>(records_.size());
}

void DrawCsvParser::MakeRoomForRecords() {
    // Draw numbers have at most six digits, so no file has more distinct draws than this.
    constexpr double kMostRecords = 1'000'000;
    constexpr std::size_t kSample = 256;  // rows read before the rest is projected from them
    const std::size_t size = records_.size();
    if (expectedBytes_ <= consumedBytes_ || size < kSample) {
        return;  // the vector grows as usual
    }
    const double recordsPerByte = static_cast<double>(size) / static_cast<double>(consumedBytes_);
    const double projected = recordsPerByte * static_cast<double>(expectedBytes_) * 1.02;
    const auto room = static_cast<std::size_t>(std::min(projected, kMostRecords)) + kSample;
    if (room > size) {
        records_.reserve(room);
        PreferLargePages(records_.data() + size, (records_.capacity() - size) * sizeof(DrawRecord));
    }
}

namespace {

CsvReadResult OutOfMemory() {
    CsvReadResult result;
    result.error = CsvReadError::OutOfMemory;
    return result;
}

}  // namespace

CsvReadResult ParseDrawCsv(std::string_view bytes) {
    try {
        // Notepad's "Unicode": UTF-16 with its mark, read as the text it is.
        if (const std::optional<std::string> text = DecodeMarkedUtf16(bytes)) {
            return ParseDrawCsv(*text);
        }
        DrawCsvParser parser;
        parser.ExpectBytes(bytes.size());
        parser.Feed(bytes);
        return parser.Finish();
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

std::string_view CsvReadErrorText(CsvReadError error) {
    switch (error) {
        case CsvReadError::None:
            return {};
        case CsvReadError::FileOpenFailed:
            return "file open failed";
        case CsvReadError::EmptyFile:
            return "empty file";
        case CsvReadError::NoValidRows:
            return "no valid rows";
        case CsvReadError::OutOfMemory:
            return "out of memory";
    }
    return {};
}

CsvReadResult ReadDrawCsv(const std::filesystem::path& path) {
    // Only a regular file: a pipe or a device would block or never end.
    std::error_code error;
    std::ifstream file;
    int openError = 0;
    if (std::filesystem::is_regular_file(path, error)) {
        errno = 0;
        file.open(path, std::ios::binary);
        openError = errno;
    } else if (error) {
        openError = error.value();
    }
    if (!file.is_open()) {
        CsvReadResult result;
        result.error = CsvReadError::FileOpenFailed;
        result.systemError = openError;
        return result;
    }
    try {
        DrawCsvParser parser;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error) {
            parser.ExpectBytes(size);
        }
        // A block that stays in the cache; never cleared, as every byte used is read first.
        constexpr std::size_t kBlockBytes = 128 * 1024;
        const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
        // A read error ends the file like its end: what was accepted so far stays. A file in
        // UTF-16 is read whole and converted.
        std::string utf16;
        bool first = true;
        while (file) {
            file.read(block.get(), static_cast<std::streamsize>(kBlockBytes));
            const std::streamsize got = file.gcount();
            if (got <= 0) {
                break;
            }
            const std::string_view piece(block.get(), static_cast<std::size_t>(got));
            if (first && piece.size() >= 2 &&
                ((piece[0] == '\xFF' && piece[1] == '\xFE') ||
                 (piece[0] == '\xFE' && piece[1] == '\xFF'))) {
                utf16.reserve(error ? piece.size() : static_cast<std::size_t>(size));
                utf16.push_back('\0');  // marks the mode; removed below
            }
            first = false;
            if (!utf16.empty()) {
                utf16.append(piece);
            } else {
                parser.Feed(piece);
            }
        }
        if (!utf16.empty()) {
            return ParseDrawCsv(std::string_view(utf16).substr(1));
        }
        return parser.Finish();
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

}  // namespace tessimo
