// SPDX-License-Identifier: MIT
#include "download/CsvTransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QStringList>
#include <QTimer>

namespace tessimo {
namespace {

// Runs one HTTP request on the Qt event loop and boils it down to a single TransferResult. Bytes
// gather in body_ as they arrive, and when the reply ends by itself FinishedTransfer judges the
// whole. The size limit, the deadline and Cancel go through Stop instead. Both routes meet in
// Finish, which sets done_, lets go of the reply and emits finished, so done_ and a null reply_
// keep a transfer from ending twice. FetchCsv wraps all this in a local event loop for a caller
// that waits.
std::int64_t AnnouncedLength(const QNetworkReply& reply) {
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

// Why a finished reply is no good, in words for the message's details.
std::string FailureCause(const QNetworkReply& reply, int status, const QStringList& tlsErrors,
                         std::int64_t received, std::int64_t announced) {
    // A failed certificate check also leaves a general error on the reply, so the collected texts
    // are looked at first to name the real cause.
    if (!tlsErrors.isEmpty()) {
        return "証明書のエラー: " + tlsErrors.join(QStringLiteral("; ")).toStdString();
    }
    // Qt's transfer time-out aborts the reply, which shows as this error. Cancel and the deadline
    // do not come through here, because Finish disconnects the reply before aborting it.
    if (reply.error() == QNetworkReply::OperationCanceledError) {
        return "一定時間データが届かなかったため中止しました (" +
               reply.errorString().toStdString() + ")";
    }
    // Status 0 means that no HTTP status arrived, for example when the host was not found; Qt's
    // own error text below then serves as the cause.
    if (status != 0 && status != 200) {
        return "HTTP " + std::to_string(status) + " " +
               reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    }
    if (reply.error() != QNetworkReply::NoError) {
        return reply.errorString().toStdString();
    }
    return "受信したデータが途中で終わっています (" + std::to_string(received) + " / " +
           std::to_string(announced) + " バイト)";
}

// What a transfer that ran to its end gave: only a whole 200 reply without an error counts.
TransferResult FinishedTransfer(QNetworkReply& reply, QByteArray body, std::int64_t maxBytes,
                                const QStringList& tlsErrors) {
    TransferResult result;
    // Bytes may still be waiting when the reply ends, and they face the same size test as in
    // OnReadyRead.
    if (reply.isOpen() && reply.bytesAvailable() > 0) {
        if (reply.bytesAvailable() > maxBytes - body.size()) {
            result.status = TransferStatus::TooLarge;
            result.limitPassed = maxBytes;
            return result;
        }
        body += reply.readAll();
    }
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const std::int64_t length = AnnouncedLength(reply);
    // With no announced length (-1) the body counts as whole, so a cut cannot be noticed here.
    // ImportDownloaded still turns a file whose last line is cut into a failed transfer.
    const bool whole = length < 0 || length == body.size();
    if (reply.error() == QNetworkReply::NoError && status == 200 && whole) {
        result.status = TransferStatus::Complete;
        result.body = std::move(body);
        // Written with toDisplayString like url_, so that DownloadSource can compare the two as
        // strings.
        result.finalUrl = reply.url().toDisplayString().toStdString();
    } else {
        result.cause = FailureCause(reply, status, tlsErrors, body.size(), length);
    }
    return result;
}

QNetworkRequest CsvRequest(const QUrl& url, const TransferLimits& limits) {
    QNetworkRequest request(url);
    // Redirects are followed unless they lead from HTTPS to HTTP; certificates are checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // This limits the time without progress, not the total: a slow server that keeps sending is
    // stopped only by the deadline timer.
    request.setTransferTimeout(static_cast<int>(limits.stallTimeout.count()));
    // The body as sent, so its length can be held against Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

// Web addresses only: the setting must not turn the import into a copy of a local file.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

}  // namespace

CsvTransfer::CsvTransfer(QNetworkAccessManager& network, const QUrl& url,
                         const TransferLimits& limits, QObject* parent)
    : QObject(parent), limits_(limits), url_(url.toDisplayString().toStdString()) {
    // On this path reply_ and deadline_ stay null, so Cancel does nothing and the refusal is the
    // result reported.
    if (!IsWebAddress(url)) {
        TransferResult refused;
        refused.cause = "http または https のアドレスではありません: " +
                        url.toDisplayString().left(200).toStdString();
        // After the caller has connected to `finished`.
        QTimer::singleShot(0, this, [this, refused] { Finish(refused); });
        return;
    }
    reply_ = network.get(CsvRequest(url, limits));
    // The texts are only noted. As ignoreSslErrors is not called, Qt fails the connection, and
    // FailureCause then reports them.
    connect(reply_, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        for (const QSslError& error : errors) {
            tlsErrors_ << error.errorString();
        }
    });
    connect(reply_, &QNetworkReply::metaDataChanged, this, &CsvTransfer::OnMetaDataChanged);
    connect(reply_, &QNetworkReply::readyRead, this, &CsvTransfer::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &CsvTransfer::OnReplyFinished);
    deadline_ = new QTimer(this);
    deadline_->setSingleShot(true);
    deadline_->setTimerType(Qt::PreciseTimer);  // never early
    connect(deadline_, &QTimer::timeout, this, [this] { Stop(TransferStatus::TimedOut); });
    deadline_->start(limits.deadline);
}

CsvTransfer::~CsvTransfer() {
    // Disconnected before abort(), which can emit finished at once and would otherwise call back
    // into an object being destroyed.
    if (reply_ != nullptr) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void CsvTransfer::Cancel() {
    Stop(TransferStatus::Cancelled);
}

void CsvTransfer::OnMetaDataChanged() {
    // An unknown length is -1 and passes; OnReadyRead then holds the limit by counting. An
    // announced length over the limit stops the transfer without waiting for that many bytes.
    if (AnnouncedLength(*reply_) > limits_.maxBytes) {
        Stop(TransferStatus::TooLarge);
    }
}

void CsvTransfer::OnReadyRead() {
    if (done_) {
        return;
    }
    // Tested before reading: with 10 bytes of room and 11 waiting, none of the 11 are taken, while
    // exactly 10 are accepted.
    const qint64 room = limits_.maxBytes - body_.size();
    if (reply_->bytesAvailable() > room) {
        Stop(TransferStatus::TooLarge);  // nothing past the limit is kept
        return;
    }
    body_ += reply_->readAll();
    // Kept last, because a slot may call Cancel, which sets reply_ to null.
    emit progressed(body_.size(), AnnouncedLength(*reply_));
}

void CsvTransfer::OnReplyFinished() {
    if (!done_) {
        Finish(FinishedTransfer(*reply_, std::move(body_), limits_.maxBytes, tlsErrors_));
    }
}

// A stop ends the transfer at once: the reply may take long to wind down.
void CsvTransfer::Stop(TransferStatus why) {
    if (done_ || reply_ == nullptr) {
        return;
    }
    TransferResult stopped;
    stopped.status = why;
    if (why == TransferStatus::TooLarge) {
        stopped.limitPassed = limits_.maxBytes;
    } else if (why == TransferStatus::TimedOut) {
        // Told in whole seconds, rounded down: a deadline of 600,000 ms gives 600.
        stopped.limitPassed =
            std::chrono::duration_cast<std::chrono::seconds>(limits_.deadline).count();
    }
    Finish(std::move(stopped));
}

void CsvTransfer::Finish(TransferResult result) {
    done_ = true;
    if (deadline_ != nullptr) {
        deadline_->stop();
    }
    if (reply_ != nullptr) {
        // Nothing of the reply reaches this transfer again; the manager's thread may still
        // be winding it down.
        reply_->disconnect(this);
        if (!reply_->isFinished()) {
            reply_->abort();
        }
        reply_->deleteLater();
        reply_ = nullptr;
    }
    // Stored before the signal, so that a slot on finished can read Result() straight away.
    result_ = std::move(result);
    result_.url = url_;
    emit finished();
}

TransferResult FetchCsv(QNetworkAccessManager& network, const QUrl& url,
                        const TransferLimits& limits, const TransferHooks& hooks) {
    CsvTransfer transfer(network, url, limits);
    QEventLoop loop;
    QObject::connect(&transfer, &CsvTransfer::finished, &loop, &QEventLoop::quit);
    if (hooks.progress) {
        // Capturing hooks by reference is sound because the connection ends with transfer and
        // loop, both local to this call.
        QObject::connect(
            &transfer, &CsvTransfer::progressed, &loop,
            [&hooks](qint64 received, qint64 total) { hooks.progress(received, total); });
    }
    QTimer cancelPoll;
    if (hooks.cancelRequested) {
        // Polled every 100 ms from inside the loop, so cancelRequested runs on this thread and
        // should return quickly. Cancel emits finished, which quits the loop.
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (hooks.cancelRequested()) {
                transfer.Cancel();
            }
        });
        cancelPoll.start(100);
    }
    // Quitting a loop that is not yet running has no effect, so entering exec() after finished had
    // been emitted would wait forever.
    if (!transfer.IsFinished()) {
        loop.exec();
    }
    return transfer.Result();
}

}  // namespace tessimo
