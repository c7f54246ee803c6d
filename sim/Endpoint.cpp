#include "Endpoint.h"

#include "link/Frame.h"

namespace orvalis::sim {

std::optional<size_t> Endpoint::frameStart() const {
    // A frame at the start is taken whatever its checksum (the bus logs a bad one); one further on
    // only with a good checksum, so noise in front of a frame is skipped without eating the frame.
    // Bytes addressed to a module are a frame still arriving, not noise: inside a long one (a
    // firmware record) a shorter span can carry a good checksum by chance and must not be cut out.
    const bool startIsNoise = !pending_.empty() && bus_.module(pending_[0]) == nullptr;
    for (size_t at = 0; at + 3 <= pending_.size(); ++at) {
        const size_t length = pending_[at + 2];
        if (length < 4 || at + length > pending_.size())
            continue;
        if (at == 0 || (startIsNoise && CheckCRC(std::span(pending_).subspan(at, length))))
            return at;
    }
    return std::nullopt;
}

std::vector<Response> Endpoint::feed(std::span<const uint8_t> bytes) {
    std::vector<Response> responses;
    for (uint8_t byte : bytes) {
        pending_.push_back(byte);
        // A length below the smallest frame cannot start one; nor can anything 255 bytes back.
        while ((pending_.size() >= 3 && pending_[2] < 4) || pending_.size() > MaxPending)
            pending_.erase(pending_.begin());
        if (const auto start = frameStart()) {
            const auto frame = pending_.begin() + long(*start);
            const auto end = frame + frame[2];
            responses.push_back(bus_.handle(Bytes(frame, end), transport_));
            pending_.erase(pending_.begin(), end);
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
    for (const Chunk& chunk : response.unasked) {
        at += chunk.delayMs;
        const QByteArray bytes(reinterpret_cast<const char*>(chunk.bytes.data()), qsizetype(chunk.bytes.size()));
        QTimer::singleShot(at, Qt::PreciseTimer, this, [this, generation, bytes] {
            if (generation == generation_ && !bytes.isEmpty())
                emit bytesOut(bytes);
        });
    }
}

} // namespace orvalis::sim
