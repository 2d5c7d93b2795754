// SPDX-License-Identifier: MIT
#pragma once
// Fetches the winning-numbers CSV into memory, within limits that no server can stretch: a
// stall time-out, an overall deadline and a size limit. Only a complete 200 reply counts.

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "download/TransferLimits.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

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
    // The limit a TooLarge passed (bytes), or a TimedOut's deadline (seconds).
    std::int64_t limitPassed = 0;
    // Where it came from: the address asked for, and where redirects ended (when Complete).
    std::string url;
    std::string finalUrl;
};

// One download of the CSV into memory, driven by the event loop: it starts when made, reports
// progress and says `finished` once, with its result. Deleting it stops a transfer still
// running (nothing is reported then).
class CsvTransfer final : public QObject {
    Q_OBJECT

  public:
    // `network` outlives the transfer: one manager serves a program's transfers (deleting a
    // manager waits for Qt's network thread, which a server flooding the reply with header
    // lines can keep busy past any deadline).
    CsvTransfer(QNetworkAccessManager& network, const QUrl& url, const TransferLimits& limits,
                QObject* parent = nullptr);
    ~CsvTransfer() override;
    CsvTransfer(const CsvTransfer&) = delete;
    CsvTransfer& operator=(const CsvTransfer&) = delete;

    // Stops the transfer at once: `finished` follows with Cancelled. Nothing once finished.
    void Cancel();
    bool IsFinished() const { return done_; }
    // Valid once finished.
    const TransferResult& Result() const { return result_; }

  signals:
    // Bytes received so far and the announced size (-1 when unknown).
    void progressed(qint64 received, qint64 total);
    // Once, never from within the constructor.
    void finished();

  private:
    void OnMetaDataChanged();
    void OnReadyRead();
    void OnReplyFinished();
    void Stop(TransferStatus why);
    void Finish(TransferResult result);

    TransferLimits limits_;
    std::string url_;                 // as asked, for the result
    QNetworkReply* reply_ = nullptr;  // the manager's; deleted later, once it is done with
    QTimer* deadline_ = nullptr;
    QByteArray body_;
    QStringList tlsErrors_;  // which certificate checks failed, if any
    TransferResult result_;
    bool done_ = false;
};

struct TransferHooks {
    // Bytes received so far and the announced size (-1 when unknown).
    std::function<void(std::int64_t received, std::int64_t total)> progress;
    // Asked a few times a second; true stops the transfer.
    std::function<bool()> cancelRequested;
};

// One transfer run to its end, for a program without windows (the import helper): waits in
// an event loop of its own.
TransferResult FetchCsv(QNetworkAccessManager& network, const QUrl& url,
                        const TransferLimits& limits, const TransferHooks& hooks = {});

}  // namespace tessimo
