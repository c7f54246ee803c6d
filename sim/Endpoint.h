#pragma once
// The module side of one connection: cuts the byte stream from the tool into frames and asks
// the bus for each answer. `Endpoint` gives the answers with their timing for a caller that plays
// them itself; `Session` plays them on the event loop. Both need no socket, so tests and an
// in-process USB HID backend can use them directly.

#include "Bus.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <optional>

namespace orvalis::sim {

class Endpoint {
public:
    Endpoint(Bus& bus, QString transport) : bus_(bus), transport_(std::move(transport)) {}

    // Bytes from the tool in any pieces; the responses to the frames they complete, in order
    // (silent ones included, so each whole frame has its entry).
    std::vector<Response> feed(std::span<const uint8_t> bytes);
    // Forgets a frame begun and not finished.
    void reset() { pending_.clear(); }
    bool partial() const { return !pending_.empty(); }

    Bus& bus() const { return bus_; }
    const QString& transport() const { return transport_; }

private:
    static constexpr size_t MaxPending = 2 * 255;
    std::optional<size_t> frameStart() const;

    Bus& bus_;
    QString transport_;
    Bytes pending_;
};

class Session : public QObject {
    Q_OBJECT
public:
    // A frame begun and then left this long is dropped, so a stray byte cannot hold up the next one.
    static constexpr int FrameGapMs = 200;

    Session(Bus& bus, QString transport, QObject* parent = nullptr);

    // Bytes from the tool; answers follow through `bytesOut` at their time.
    void receive(std::span<const uint8_t> bytes);
    // Forgets a frame begun and every answer not sent yet.
    void reset();

signals:
    void bytesOut(const QByteArray& bytes);
    // A fault drops the connection here, after the bytes sent before it.
    void dropRequested();

private:
    void play(const Response& response);

    Endpoint endpoint_;
    QTimer gap_;
    // Answers scheduled before a reset carry an older generation and are not sent.
    quint64 generation_ = 0;
};

} // namespace orvalis::sim
