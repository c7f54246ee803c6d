#include "Replay.h"

#include "common/TrafficExport.h"

namespace orvalis::sim {

bool Replay::load(const QByteArray& capture, QString* error) {
    const auto events = readTrafficJsonLines(capture, error);
    if (!events)
        return false;
    std::map<Bytes, Answers> answers;
    const Bytes* request = nullptr;
    for (const ExchangeEvent& event : *events) {
        switch (event.kind) {
        case ExchangeEvent::Kind::Sent:
            request = &answers.try_emplace(event.bytes).first->first;
            break;
        case ExchangeEvent::Kind::Received:
        case ExchangeEvent::Kind::Timeout:
            // The bytes that came after a request are its answer, whatever they were; a receive
            // with no request before it (bytes a module sent on its own) has nothing to answer.
            if (request)
                answers[*request].answers.push_back(event.bytes);
            request = nullptr;
            break;
        default:
            break;
        }
    }
    answers_ = std::move(answers);
    return true;
}

std::optional<Replay::Bytes> Replay::answer(const Bytes& request) {
    const auto found = answers_.find(request);
    if (found == answers_.end() || found->second.answers.empty())
        return std::nullopt;
    Answers& recorded = found->second;
    const Bytes& bytes = recorded.answers[std::min(recorded.next, recorded.answers.size() - 1)];
    ++recorded.next;
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

ReplayServer::ReplayServer(Replay& replay, QObject* parent) : QObject(parent), replay_(replay) {
    connect(&server_, &QTcpServer::newConnection, this, &ReplayServer::accept);
}

bool ReplayServer::listen(const QHostAddress& host, quint16 port, QString* error) {
    if (server_.listen(host, port))
        return true;
    if (error)
        *error = server_.errorString();
    return false;
}

void ReplayServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // A new client takes the place of the one before it.
        if (client_)
            client_->abort();
        client_ = socket;
        // Answers go out at once, as a module's would, not held back to fill a segment.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        pending_.clear();
        connect(socket, &QTcpSocket::readyRead, this, &ReplayServer::serve);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ReplayServer::serve() {
    if (!client_)
        return;
    pending_ += client_->readAll();
    // Whole frames by their length byte; a length below 4 cannot be a frame, so its bytes are
    // dropped rather than waited on forever.
    while (pending_.size() >= 3) {
        const auto length = qsizetype(uint8_t(pending_[2]));
        if (length < 4) {
            pending_.clear();
            return;
        }
        if (pending_.size() < length)
            return;
        const Replay::Bytes request(pending_.begin(), pending_.begin() + length);
        pending_.remove(0, length);
        if (const auto answer = replay_.answer(request))
            client_->write(reinterpret_cast<const char*>(answer->data()), qint64(answer->size()));
    }
}

} // namespace orvalis::sim
