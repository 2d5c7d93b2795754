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

std::int64_t AnnouncedLength(const QNetworkReply& reply) {
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

// Why a finished reply is no good, in words for the message's details.
std::string FailureCause(const QNetworkReply& reply, int status, const QStringList& tlsErrors,
                         std::int64_t received, std::int64_t announced) {
    if (!tlsErrors.isEmpty()) {
        return "証明書のエラー: " + tlsErrors.join(QStringLiteral("; ")).toStdString();
    }
    if (reply.error() == QNetworkReply::OperationCanceledError) {
        return "一定時間データが届かなかったため中止しました (" +
               reply.errorString().toStdString() + ")";
    }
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
    if (reply.isOpen() && reply.bytesAvailable() > 0) {
        if (reply.bytesAvailable() > maxBytes - body.size()) {
            result.status = TransferStatus::TooLarge;
            return result;
        }
        body += reply.readAll();
    }
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const std::int64_t length = AnnouncedLength(reply);
    const bool whole = length < 0 || length == body.size();
    if (reply.error() == QNetworkReply::NoError && status == 200 && whole) {
        result.status = TransferStatus::Complete;
        result.body = std::move(body);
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
    request.setTransferTimeout(static_cast<int>(limits.stallTimeout.count()));
    // The body as sent, so its length can be held against Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

void CollectTlsErrors(QNetworkReply& reply, QStringList& into) {
    QObject::connect(&reply, &QNetworkReply::sslErrors, &reply,
                     [&into](const QList<QSslError>& errors) {
                         for (const QSslError& error : errors) {
                             into << error.errorString();
                         }
                     });
}

// Web addresses only: the setting must not turn the import into a copy of a local file.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

}  // namespace

TransferResult FetchCsv(const QUrl& url, const TransferLimits& limits, const TransferHooks& hooks) {
    TransferResult result;
    if (!IsWebAddress(url)) {
        result.cause = "http または https のアドレスではありません: " +
                       url.toDisplayString().left(200).toStdString();
        return result;
    }
    // Owned by the application. Deleting a manager waits up to five seconds for Qt's network
    // thread, and a server that floods the reply with header lines keeps that thread from
    // seeing an abort: a stopped transfer leaves its manager to the application, so the
    // deadline holds.
    auto* network = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply* reply = network->get(CsvRequest(url, limits));

    TransferStatus stopped = TransferStatus::Complete;  // why we aborted, if we did
    QEventLoop loop;
    // A stop ends the wait at once: the reply may take long to wind down.
    const auto stop = [&](TransferStatus why) {
        if (stopped == TransferStatus::Complete) {
            stopped = why;
            reply->abort();
            loop.quit();
        }
    };
    const auto announced = [&] { return AnnouncedLength(*reply); };

    QStringList tlsErrors;  // which certificate checks failed, if any
    CollectTlsErrors(*reply, tlsErrors);
    QByteArray body;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        if (announced() > limits.maxBytes) {
            stop(TransferStatus::TooLarge);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (stopped != TransferStatus::Complete) {
            return;
        }
        const qint64 room = limits.maxBytes - body.size();
        if (reply->bytesAvailable() > room) {
            stop(TransferStatus::TooLarge);  // nothing past the limit is kept
            return;
        }
        body += reply->readAll();
        if (hooks.progress) {
            hooks.progress(body.size(), announced());
        }
    });

    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);  // never early
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] { stop(TransferStatus::TimedOut); });
    deadline.start(limits.deadline);
    QTimer cancelPoll;
    if (hooks.cancelRequested) {
        QObject::connect(&cancelPoll, &QTimer::timeout, reply, [&] {
            if (hooks.cancelRequested()) {
                stop(TransferStatus::Cancelled);
            }
        });
        cancelPoll.start(100);
    }
    if (!reply->isFinished()) {
        loop.exec();
    }
    deadline.stop();
    cancelPoll.stop();

    // Nothing of this call may be reached from the reply once it returns.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    if (stopped != TransferStatus::Complete) {
        result.status = stopped;
        return result;  // the manager stays with the application
    }
    result = FinishedTransfer(*reply, std::move(body), limits.maxBytes, tlsErrors);
    delete network;  // the reply with it
    return result;
}

}  // namespace tessimo
