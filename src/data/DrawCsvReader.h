// SPDX-License-Identifier: MIT
#pragma once
// Reads a winning-numbers CSV file into draw records, skipping and counting rows it cannot use.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/DrawRecord.h"

namespace tessimo {

// Why a file gave no records.
enum class CsvReadError {
    None,
    FileOpenFailed,  // missing, unreadable, or not a regular file
    EmptyFile,       // no line but empty ones
    NoValidRows,     // a header, but no row could be used
    OutOfMemory,
};

// The words tessimo-cli read prints for an error ("no valid rows"); empty for None.
std::string_view CsvReadErrorText(CsvReadError error);

struct CsvReadResult {
    bool ok = false;                  // at least one row was accepted
    std::vector<DrawRecord> records;  // ascending by draw number, one per number
    std::int32_t skipped = 0;         // rejected data rows
    CsvReadError error = CsvReadError::None;
    int systemError = 0;  // the errno value of a FileOpenFailed, 0 for "not a regular file"
};

// A line longer than this is skipped (or taken as the header) without being held whole.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Reads the file in one pass, a block at a time, so memory follows the records, not the file.
// Only regular files are read; anything else is FileOpenFailed at once.
CsvReadResult ReadDrawCsv(const std::filesystem::path& path);
// The same on bytes already in memory.
CsvReadResult ParseDrawCsv(std::string_view bytes);

// True when the lines before the last end with a line end and the last does not: a transfer
// cut off, or a file read while another program still writes it. Its last row, cut inside a
// field, could read as a whole row with a wrong number.
bool EndsInCutLine(std::string_view bytes);

// Accepts the file piece by piece; lines may span pieces. May throw std::bad_alloc.
// Where each kept field of a row stands in the row.
struct FieldSpan {
    std::size_t begin = 0;
    std::size_t size = 0;
    bool hasComma = false;  // a comma inside quotes: the thousands separator of an amount
};
inline constexpr std::size_t kStoredFields = 14;  // the columns that carry meaning
using FieldSpans = std::array<FieldSpan, kStoredFields>;

class DrawCsvParser {
  public:
    // The whole input's size, when known: the records are then given their room at once, in
    // proportion to the rows read so far, rather than by repeated doubling and moving.
    void ExpectBytes(std::uint64_t totalBytes) { expectedBytes_ = totalBytes; }
    void Feed(std::string_view bytes);
    CsvReadResult Finish();

  private:
    void HandleLine(std::string_view line);
    void HandleDataRow(std::string_view line);
    void HandleOverlongLine();
    void CountSkipped();
    void Keep(DrawRecord record);
    void MakeRoomForRecords();

    std::string pending_;    // the start of a line whose end has not arrived yet
    bool overlong_ = false;  // passing over the rest of a line longer than kMaxLineBytes
    bool afterCr_ = false;   // the last piece ended in CR: an LF first in the next belongs to it
    bool headerSeen_ = false;
    std::vector<DrawRecord> records_;        // in file order, one per draw number
    std::vector<std::uint32_t> slotOfDraw_;  // draw number -> 1 + index in records_, or 0
    std::int32_t skipped_ = 0;
    std::uint64_t expectedBytes_ = 0;  // 0: unknown
    std::uint64_t consumedBytes_ = 0;  // of the lines handled so far
    FieldSpans spans_{};
    std::string dateBuffer_;  // an unquoted date or number, reused between rows
    std::string numberBuffer_;
};

}  // namespace tessimo
