/*
 * Acts as the module end of a link. Bytes from the accepted TCP socket or from the pseudo-terminal
 * master gather in pending_, are cut into frames by their third byte, and each frame is stored in
 * requests and answered with the next queued reply. A reply goes out at once, after a single-shot
 * timer, or waits in held_ until releaseHeld writes it directly.
 */
#include "ScriptedPeer.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace orvalis::test {

ScriptedPeer::ScriptedPeer(Transport transport) : transport_(transport) {
    if (transport == Transport::Tcp) {
        server_ = new QTcpServer(this);
        server_->listen(QHostAddress::LocalHost, 0);
        connect(server_, &QTcpServer::newConnection, this, [this] {
            // With several connections, each one's bytes are read, but replies go only to the
            // latest socket.
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                client_ = socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onBytes(socket->readAll()); });
            }
        });
        return;
    }
    // Non-blocking, so the notifier's read takes what is there and a read with nothing ready fails
    // instead of waiting.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    grantpt(master_);
    unlockpt(master_);
    slavePath_ = QString::fromLocal8Bit(ptsname(master_));
    // Holding the slave open keeps the master readable between the tool's opens and closes, and
    // raw mode keeps the line from echoing or translating bytes.
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios mode{};
    tcgetattr(slave_, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave_, TCSANOW, &mode);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char chunk[512];
        const ssize_t got = ::read(master_, chunk, sizeof chunk);
        if (got > 0)
            onBytes(QByteArray(chunk, int(got)));
    });
}

ScriptedPeer::~ScriptedPeer() {
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
}

QString ScriptedPeer::port() const { return server_ ? QString::number(server_->serverPort()) : QString(); }

void ScriptedPeer::queueReply(const QByteArray& bytes, int delayMs) { replies_.push_back({bytes, delayMs}); }

void ScriptedPeer::releaseHeld() {
    for (const QByteArray& bytes : held_)
        write(bytes);
    held_.clear();
}

void ScriptedPeer::sendNow(const QByteArray& bytes) { write(bytes); }

void ScriptedPeer::write(const QByteArray& bytes) {
    if (transport_ == Transport::Tcp) {
        if (client_) {
            client_->write(bytes);
            client_->flush();
        }
        return;
    }
    ssize_t ignored = ::write(master_, bytes.constData(), size_t(bytes.size()));
    (void)ignored;
}

void ScriptedPeer::onBytes(const QByteArray& bytes) {
    pending_ += bytes;
    // One request per whole frame, by its length byte.
    while (pending_.size() >= 3 && pending_.size() >= quint8(pending_[2]) && quint8(pending_[2]) >= 3) {
        const int length = quint8(pending_[2]);
        requests.push_back(pending_.left(length));
        pending_.remove(0, length);
        // A request with no reply queued is recorded and left unanswered.
        if (replies_.empty())
            continue;
        const Reply reply = replies_.front();
        replies_.pop_front();
        if (reply.delayMs == Held)
            held_.push_back(reply.bytes);
        else if (reply.delayMs <= 0)
            write(reply.bytes);
        else
            QTimer::singleShot(reply.delayMs, this, [this, bytes = reply.bytes] { write(bytes); });
    }
}

} // namespace orvalis::test
