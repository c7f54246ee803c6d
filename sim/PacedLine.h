#pragma once
// One direction of a serial line: bytes pushed in come out no faster than the line carries
// them, each once its ten bits (start, eight data, stop) have crossed.

#include "Response.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <span>

namespace orvalis::sim {

class PacedLine : public QObject {
    Q_OBJECT
public:
    static constexpr int BaudRate = 19200;
    static constexpr int BitsPerByte = 10;
    static constexpr double ByteTimeMs = 1000.0 * BitsPerByte / BaudRate;

    explicit PacedLine(std::function<void(const Bytes&)> deliver, QObject* parent = nullptr);

    void push(std::span<const uint8_t> bytes);
    // Drops bytes still on the way.
    void clear();
    bool idle() const { return queue_.empty(); }

private:
    void pump();

    std::function<void(const Bytes&)> deliver_;
    std::deque<uint8_t> queue_;
    QElapsedTimer clock_;
    // When the byte now on the line started; the line is free when this lies in the past.
    double sendingSinceMs_ = 0;
    QTimer timer_;
};

} // namespace orvalis::sim
