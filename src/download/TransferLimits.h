// SPDX-License-Identifier: MIT
#pragma once
// What a download accepts: bytes within a stall time-out, a deadline and a size.

#include <chrono>
#include <cstdint>

namespace tessimo {

struct TransferLimits {
    std::chrono::milliseconds stallTimeout{30'000};  // no byte for this long fails
    std::chrono::milliseconds deadline{600'000};     // the whole transfer
    std::int64_t maxBytes = 32 * 1024 * 1024;        // the whole history is under 1 MiB
};

}  // namespace tessimo
