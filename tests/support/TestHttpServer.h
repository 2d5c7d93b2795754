#pragma once
// A small HTTP server on 127.0.0.1 inside the test: serves what the test says, including errors,
// redirects, a connection dropped in the middle of the body and a transfer that stalls.

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <map>
#include <vector>

namespace tessimo::testing {

struct HttpResponse {
    enum class Behaviour { Complete, DropMidBody, Stall };
    HttpResponse(int code = 200, QByteArray content = {}, QByteArray redirect = {},
                 Behaviour how = Behaviour::Complete)
        : status(code), body(std::move(content)), location(std::move(redirect)), behaviour(how) {}

    int status = 200;
    QByteArray body;
    QByteArray location;  // for redirects
    Behaviour behaviour = Behaviour::Complete;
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

        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        head += "Content-Type: text/csv\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        if (!response.location.isEmpty()) {
            head += "Location: " + response.location + "\r\n";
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
        }
    }

    QTcpServer server_;
    std::vector<QPointer<QTcpSocket>> sockets_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace tessimo::testing
