#include "app/CsvDownload.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryFile>

#include "app/PathConversion.h"

namespace tessimo {

DownloadResult DownloadWinningNumbers(const QUrl& url, const QString& targetPath,
                                      std::chrono::milliseconds stallTimeout) {
    DownloadResult result;
    // Web addresses only: the setting must not turn the import into a copy of a local file.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        return result;
    }
    QTemporaryFile partial(targetPath + QStringLiteral(".XXXXXX.part"));
    if (!partial.open()) {
        return result;
    }

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Redirects are followed unless they lead from HTTPS to HTTP; certificates are checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(stallTimeout.count()));
    QNetworkReply* reply = network.get(request);

    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (writeFailed || !reply->isOpen()) {
            return;
        }
        const QByteArray chunk = reply->readAll();
        if (partial.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (partial.write(rest) != rest.size()) {
        writeFailed = true;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool transferred = reply->error() == QNetworkReply::NoError && !writeFailed &&
                             (status == 0 || (status >= 200 && status < 300));
    reply->deleteLater();
    if (!transferred || !partial.flush()) {
        return result;
    }
    partial.close();

    CsvReadResult read = ReadDrawCsv(ToFilesystemPath(partial.fileName()));
    if (!read.ok) {
        result.outcome = DownloadOutcome::NotWinningNumbers;
        return result;
    }
    // The checked file goes in place in one step, flushed to the disk first, so a crash leaves
    // either the old file or the new one.
    QSaveFile target(targetPath);
    if (!partial.open() || !target.open(QIODevice::WriteOnly)) {
        return result;
    }
    while (!partial.atEnd()) {
        const QByteArray block = partial.read(64 * 1024);
        if (block.isEmpty() || target.write(block) != block.size()) {
            target.cancelWriting();
            break;
        }
    }
    if (!target.commit()) {
        return result;
    }
    result.outcome = DownloadOutcome::Replaced;
    result.read = std::move(read);
    return result;
}

}  // namespace tessimo
