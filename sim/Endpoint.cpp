#include "Endpoint.h"

namespace orvalis::sim {

std::vector<Response> Endpoint::feed(std::span<const uint8_t> bytes) {
    std::vector<Response> responses;
    for (uint8_t byte : bytes) {
        pending_.push_back(byte);
        // A length below the smallest frame cannot start one: slide on by a byte.
        while (pending_.size() >= 3 && pending_[2] < 4)
            pending_.erase(pending_.begin());
        if (pending_.size() >= 3 && pending_.size() == pending_[2]) {
            responses.push_back(bus_.handle(pending_, transport_));
            pending_.clear();
        }
    }
    return responses;
}

Session::Session(Bus& bus, QString transport, QObject* parent) : QObject(parent), endpoint_(bus, std::move(transport)) {
    gap_.setSingleShot(true);
    gap_.setInterval(FrameGapMs);
    connect(&gap_, &QTimer::timeout, this, [this] { endpoint_.reset(); });
}

void Session::receive(std::span<const uint8_t> bytes) {
    for (const Response& response : endpoint_.feed(bytes))
        play(response);
    if (endpoint_.partial())
        gap_.start();
    else
        gap_.stop();
}

void Session::reset() {
    endpoint_.reset();
    gap_.stop();
    ++generation_;
}

void Session::play(const Response& response) {
    int at = 0;
    const quint64 generation = generation_;
    for (size_t i = 0; i < response.chunks.size(); ++i) {
        const Chunk& chunk = response.chunks[i];
        at += chunk.delayMs;
        const bool last = i + 1 == response.chunks.size();
        const QByteArray bytes(reinterpret_cast<const char*>(chunk.bytes.data()), qsizetype(chunk.bytes.size()));
        const bool drop = last && response.dropAfter;
        auto send = [this, generation, bytes, drop] {
            if (generation != generation_)
                return;
            if (!bytes.isEmpty())
                emit bytesOut(bytes);
            if (drop)
                emit dropRequested();
        };
        if (at == 0)
            send();
        else
            QTimer::singleShot(at, Qt::PreciseTimer, this, send);
    }
    if (response.chunks.empty() && response.dropAfter)
        emit dropRequested();
}

} // namespace orvalis::sim
