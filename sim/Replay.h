#pragma once
// A recorded session served again: each request the capture holds gets the answer recorded after
// it, and a request the capture shows unanswered (or does not hold) gets silence. A capture from
// a real bus thus becomes a test or a demo without the modules.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <optional>
#include <vector>

namespace orvalis::sim {

class Replay {
public:
    using Bytes = std::vector<uint8_t>;

    // Reads a JSON Lines capture of the traffic monitor. Nothing is kept from a capture with a
    // bad line; `error` names the line and the reason.
    bool load(const QByteArray& capture, QString* error);

    // The recorded answer to `request` (checksum included), the answers to one request in the
    // order they were recorded, the last repeated; nothing for silence.
    std::optional<Bytes> answer(const Bytes& request);
    size_t requestCount() const { return answers_.size(); }

private:
    struct Answers {
        // An empty answer is a recorded silence.
        std::vector<Bytes> answers;
        size_t next = 0;
    };
    std::map<Bytes, Answers> answers_;
};

// The replay on a TCP port, one client at a time, as the simulator serves its bus.
class ReplayServer : public QObject {
    Q_OBJECT
public:
    explicit ReplayServer(Replay& replay, QObject* parent = nullptr);
    bool listen(const QHostAddress& host, quint16 port, QString* error);
    quint16 port() const { return server_.serverPort(); }
    QHostAddress host() const { return server_.serverAddress(); }

private:
    void accept();
    void serve();

    Replay& replay_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray pending_;
};

} // namespace orvalis::sim
