#pragma once
// The ETH link: a TCP connection to a network module, connected by the first send.

#include "Link.h"

#include <QTcpSocket>

namespace orvalis {

class TcpLink : public Link {
    Q_OBJECT
public:
    explicit TcpLink(QObject* parent = nullptr);

    // A module that does not answer the connect must not freeze the window.
    static constexpr int ConnectTimeoutMs = 2000;

    void setRemote(const QString& host, const QString& port);
    QString remoteHost() const { return host_; }
    QString remotePort() const { return port_; }

    bool ensureOpen() override;
    // Deactivates the connection; the next send connects again.
    void close() override;
    bool isOpen() const override;
    bool write(std::span<const uint8_t> bytes) override;
    qint64 bytesWaiting() override;
    qint64 peek(std::span<uint8_t> into) override;
    qint64 read(std::span<uint8_t> into) override;
    void discardInput() override;
    void takeInPending() override;
    // Refused, unreachable, not found or timed out: what the last ensureOpen() ran into.
    QString openFailureReason() const override { return failure_; }

    // True once after the connection failed while a response was awaited (reset, not a close).
    bool takeReceiveError();

private:
    QTcpSocket socket_;
    QString host_;
    QString port_;
    bool receiveError_ = false;
    QString failure_;
};

} // namespace orvalis
