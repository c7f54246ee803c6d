/*
 * Serves the bus over TCP, one client at a time. Each accepted socket gets its own Session, which
 * is a child of that socket. Bytes read from the socket go into the session, and the session's
 * output is written back to the socket. Connects and disconnects are logged on the bus, both under
 * the peer address taken at accept time.
 */
#include "TcpTransport.h"

#include "Endpoint.h"

namespace orvalis::sim {

namespace {
const QString Transport = QStringLiteral("tcp");

QString peerOf(const QTcpSocket& socket) {
    return QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
}
} // namespace

TcpTransport::TcpTransport(Bus& bus, QObject* parent) : QObject(parent), bus_(bus) {
    connect(&server_, &QTcpServer::newConnection, this, &TcpTransport::accept);
}

bool TcpTransport::listen(const QHostAddress& host, quint16 port, QString* error) {
    if (server_.listen(host, port))
        return true;
    if (error)
        *error = server_.errorString();
    return false;
}

void TcpTransport::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The previous client is aborted before the new one is served, so client_ always names the
        // one live socket.
        if (client_)
            client_->abort();
        serve(socket);
    }
}

void TcpTransport::serve(QTcpSocket* socket) {
    client_ = socket;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QString peer = peerOf(*socket);
    bus_.log().add(LogEntry{LogEntry::Kind::Connect, 0, Transport, {}, peer});

    // The session lives and dies with its socket: answers still pending die with it.
    auto* session = new Session(bus_, Transport, socket);
    connect(socket, &QTcpSocket::readyRead, session, [socket, session] {
        const QByteArray bytes = socket->readAll();
        session->receive(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    });
    connect(session, &Session::bytesOut, socket, [socket](const QByteArray& bytes) {
        // Answers that fall due after the client has left are dropped instead of being written to
        // a socket that is no longer connected.
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write(bytes);
    });
    connect(session, &Session::dropRequested, socket, [socket, session] {
        // The session is reset before the socket closes, so nothing still pending goes out on the
        // line that is being dropped.
        session->reset();
        socket->disconnectFromHost();
    });
    // peer is captured when the client is accepted, so the disconnect entry names the same peer as
    // the connect entry.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, peer] {
        bus_.log().add(LogEntry{LogEntry::Kind::Disconnect, 0, Transport, {}, peer});
        socket->deleteLater();
    });
}

} // namespace orvalis::sim
