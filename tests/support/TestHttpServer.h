// SPDX-License-Identifier: MIT
#pragma once
// A small HTTP server on 127.0.0.1 inside the test: serves what the test says, including errors,
// redirects, a connection dropped in the middle of the body, a transfer that stalls, one that
// drips a byte at a time, a length that lies and a body that never ends.

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <vector>

namespace tessimo::testing {

struct HttpResponse {
    enum class Behaviour {
        Complete,
        DropMidBody,
        Stall,
        Drip,         // one byte every 20 ms, for ever
        Endless,      // 64 KiB blocks without a length until the client goes
        ChunkedCut,   // a chunked reply whose connection closes before the last chunk
        HeaderFlood,  // header lines, 64 KiB at a time, for ever, and never a body
    };
    HttpResponse(int code = 200, QByteArray content = {}, QByteArray redirect = {},
                 Behaviour how = Behaviour::Complete)
        : status(code), body(std::move(content)), location(std::move(redirect)), behaviour(how) {}

    int status = 200;
    QByteArray body;
    QByteArray location;  // for redirects
    Behaviour behaviour = Behaviour::Complete;
    qint64 contentLength = -2;  // -2: the body's size (none for endless ones); -1: no header
};

class TestHttpServer {
  public:
    TestHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                sockets_.emplace_back(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { OnRead(socket); });
            }
        });
    }
    ~TestHttpServer() {
        for (const QPointer<QTcpSocket>& socket : sockets_) {
            if (socket) {
                socket->abort();
                delete socket.data();
            }
        }
    }

    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    std::function<HttpResponse(const QByteArray& path)> handler;
    std::vector<QByteArray> requestedPaths;

  private:
    void OnRead(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray path = requestLine.size() > 1 ? requestLine[1] : QByteArray("/");
        buffer.clear();
        requestedPaths.push_back(path);
        const HttpResponse response = handler ? handler(path) : HttpResponse{404, "not found"};

        if (response.behaviour == HttpResponse::Behaviour::HeaderFlood) {
            QByteArray lines;
            while (lines.size() < 64 * 1024) {
                lines += "X-Filler: " + QByteArray(100, 'z') + "\r\n";
            }
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, lines] {
                if (socket->bytesToWrite() == 0) {
                    socket->write(lines);
                }
            });
            socket->write("HTTP/1.1 200 OK\r\n" + lines);
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        head += "Content-Type: text/csv\r\n";
        // Bodies without an end have no length unless the test gives one.
        const bool chunked = response.behaviour == HttpResponse::Behaviour::ChunkedCut;
        const bool endless = chunked || response.behaviour == HttpResponse::Behaviour::Drip ||
                             response.behaviour == HttpResponse::Behaviour::Endless;
        const qint64 length = response.contentLength != -2 ? response.contentLength
                              : endless                    ? -1
                                                           : response.body.size();
        if (length >= 0) {
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        if (!response.location.isEmpty()) {
            head += "Location: " + response.location + "\r\n";
        }
        if (chunked) {
            head += "Transfer-Encoding: chunked\r\n";
        }
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        switch (response.behaviour) {
            case HttpResponse::Behaviour::Complete:
                socket->write(response.body);
                socket->disconnectFromHost();
                break;
            case HttpResponse::Behaviour::DropMidBody:
                socket->write(response.body.left(response.body.size() / 2));
                socket->flush();
                socket->abort();
                break;
            case HttpResponse::Behaviour::Stall:
                socket->write(response.body.left(response.body.size() / 2));
                socket->flush();
                break;
            case HttpResponse::Behaviour::Drip: {
                auto* drip = new QTimer(socket);
                QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
                drip->start(20);
                break;
            }
            case HttpResponse::Behaviour::HeaderFlood:
                break;  // answered above
            case HttpResponse::Behaviour::ChunkedCut:
                socket->write(QByteArray::number(response.body.size(), 16) + "\r\n" +
                              response.body + "\r\n");
                socket->flush();
                socket->disconnectFromHost();  // no closing zero-length chunk
                break;
            case HttpResponse::Behaviour::Endless: {
                const QByteArray block(64 * 1024, 'y');
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, block] {
                    if (socket->bytesToWrite() == 0) {
                        socket->write(block);
                    }
                });
                socket->write(block);
                break;
            }
        }
    }

    QTcpServer server_;
    std::vector<QPointer<QTcpSocket>> sockets_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace tessimo::testing
