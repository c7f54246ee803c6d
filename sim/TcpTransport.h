#pragma once
// The bus on a TCP port, as a network module serves it: one client at a time; a new client
// takes the place of the one before it.

#include "Bus.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvalis::sim {

class TcpTransport : public QObject {
    Q_OBJECT
public:
    explicit TcpTransport(Bus& bus, QObject* parent = nullptr);

    // Port 0 takes a free port; port() then tells which.
    bool listen(const QHostAddress& host = QHostAddress::LocalHost, quint16 port = 0, QString* error = nullptr);
    QHostAddress host() const { return server_.serverAddress(); }
    quint16 port() const { return server_.serverPort(); }
    bool hasClient() const { return !client_.isNull(); }

private:
    void accept();
    void serve(QTcpSocket* socket);

    Bus& bus_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
};

} // namespace orvalis::sim
