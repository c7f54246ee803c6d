/*
 * Connects a TCP socket to the configured host and port on demand, blocking in a local event loop
 * for at most ConnectTimeoutMs, then passes stream bytes straight through. Every socket signal
 * that can end a wait for an answer (data, error, disconnect) becomes bytesArrived, and hard
 * errors stay in receiveError_ until takeReceiveError() reads them.
 */
#include "TcpLink.h"

#include <QEventLoop>
#include <QTimer>

namespace orvalis {

TcpLink::TcpLink(QObject* parent) : Link(parent) {
    connect(&socket_, &QTcpSocket::readyRead, this, &Link::bytesArrived);
    // A peer close or a socket timeout is not a receive error; any other error sets the flag, and
    // each one still wakes the waiting reader.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError && error != QAbstractSocket::SocketTimeoutError)
            receiveError_ = true;
        emit bytesArrived();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, &Link::bytesArrived);
}

void TcpLink::setRemote(const QString& host, const QString& port) {
    host_ = host;
    port_ = port;
}

bool TcpLink::isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }

bool TcpLink::ensureOpen() {
    if (isOpen())
        return true;
    // Drops a half-open or failed earlier attempt so connectToHost starts from the unconnected
    // state.
    socket_.abort();
    failure_.clear();
    bool portOk = false;
    const uint port = port_.trimmed().toUInt(&portOk);
    // A port such as "80a" or "70000" fails here, before any connect is tried.
    if (host_.trimmed().isEmpty() || !portOk || port > 65535) {
        failure_ = QStringLiteral("no host or no valid port");
        return false;
    }

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket_, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(&socket_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket_.connectToHost(host_.trimmed(), quint16(port));
    // connectToHost can succeed or fail at once; only an attempt still in progress needs the wait.
    if (socket_.state() != QAbstractSocket::ConnectedState && socket_.state() != QAbstractSocket::UnconnectedState) {
        timer.start(ConnectTimeoutMs);
        // User input events are held back during the wait, so clicks are not handled until it
        // ends.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!isOpen()) {
        // Still connecting when the timer ran out: the host never answered.
        failure_ = socket_.state() != QAbstractSocket::UnconnectedState
                       ? QStringLiteral("connection timed out after %1 ms").arg(ConnectTimeoutMs)
                       : socket_.errorString();
        socket_.abort();
        return false;
    }
    // Sets TCP_NODELAY so short frames go out without being held back for coalescing.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    receiveError_ = false;
    return true;
}

void TcpLink::close() { socket_.abort(); }

bool TcpLink::write(std::span<const uint8_t> bytes) {
    if (!isOpen())
        return false;
    // Ordinary stream data: the checksum must reach the module in the stream, not as urgent data.
    const qint64 written = socket_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    socket_.flush();
    return written == qint64(bytes.size());
}

qint64 TcpLink::bytesWaiting() { return socket_.bytesAvailable(); }

qint64 TcpLink::peek(std::span<uint8_t> into) {
    return socket_.peek(reinterpret_cast<char*>(into.data()), qint64(into.size()));
}

qint64 TcpLink::read(std::span<uint8_t> into) {
    return socket_.read(reinterpret_cast<char*>(into.data()), qint64(into.size()));
}

void TcpLink::takeInPending() {
    if (!isOpen())
        return;
    // Pulls in whatever the socket has already received, without waiting, until no more arrives.
    while (socket_.waitForReadyRead(0)) {
    }
}

void TcpLink::discardInput() {
    takeInPending();
    // Moves pending bytes into the buffer first, so readAll discards them too.
    socket_.readAll();
}

bool TcpLink::takeReceiveError() {
    const bool failed = receiveError_;
    receiveError_ = false;
    return failed;
}

} // namespace orvalis
