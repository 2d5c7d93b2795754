#pragma once
// Reads a winning-numbers CSV file into draw records, skipping and counting rows it cannot use.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/DrawRecord.h"

namespace tessimo {

struct CsvReadResult {
    bool ok = false;                  // at least one row was accepted
    std::vector<DrawRecord> records;  // ascending by draw number, one per number
    std::int32_t skipped = 0;         // rejected data rows
    std::string error;                // "file open failed", "empty file", "no valid rows" or empty
};

// Reads the file in one pass, a block at a time, so memory follows the records, not the file.
CsvReadResult ReadDrawCsv(const std::filesystem::path& path);
// The same on bytes already in memory.
CsvReadResult ParseDrawCsv(std::string_view bytes);

// Accepts the file piece by piece; lines may span pieces and have any length.
class DrawCsvParser {
  public:
    void Feed(std::string_view bytes);
    CsvReadResult Finish();

  private:
    void HandleLine(std::string_view line);
    void HandleDataRow(std::string_view line);

    std::string pending_;  // the start of a line whose end has not arrived yet
    bool headerSeen_ = false;
    std::vector<DrawRecord> records_;
    std::int32_t skipped_ = 0;
    std::vector<std::string> fields_;  // reused between rows
};

}  // namespace tessimo
