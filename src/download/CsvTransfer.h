// SPDX-License-Identifier: MIT
#pragma once
// Fetches the winning-numbers CSV into memory, within limits that no server can stretch: a
// stall time-out, an overall deadline and a size limit. Only a complete 200 reply counts.

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "download/TransferLimits.h"

namespace tessimo {

enum class TransferStatus {
    Complete,
    Failed,     // no connection, an HTTP error, not 200, a body shorter than announced, a stall
    TooLarge,   // announced or received more than maxBytes
    TimedOut,   // the deadline passed
    Cancelled,  // the caller asked to stop
};

struct TransferResult {
    TransferStatus status = TransferStatus::Failed;
    QByteArray body;  // when Complete
    // Why a Failed transfer failed, for the curious: the HTTP status, the certificate error,
    // host not found, refused, a stall, a short body, a scheme that is not allowed.
    std::string cause;
};

struct TransferHooks {
    // Bytes received so far and the announced size (-1 when unknown).
    std::function<void(std::int64_t received, std::int64_t total)> progress;
    // Asked a few times a second; true stops the transfer.
    std::function<bool()> cancelRequested;
};

// Runs the transfer to its end in a local event loop (the caller's windows keep working; a
// modal progress window keeps the user from starting anything else meanwhile).
TransferResult FetchCsv(const QUrl& url, const TransferLimits& limits,
                        const TransferHooks& hooks = {});

}  // namespace tessimo
