/*
 * Paces bytes through one direction of a serial line. push queues the bytes and arms a single-shot
 * timer. pump then releases each byte whose ten bits at 19200 baud have crossed, and passes them
 * to the deliver callback as one batch.
 */
#include "PacedLine.h"

#include <algorithm>
#include <cmath>

namespace orvalis::sim {

PacedLine::PacedLine(std::function<void(const Bytes&)> deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)) {
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PacedLine::pump);
}

void PacedLine::push(std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return;
    const double now = double(clock_.nsecsElapsed()) / 1e6;
    // An idle line starts the first byte now, not when it last fell silent.
    if (queue_.empty())
        sendingSinceMs_ = std::max(sendingSinceMs_, now);
    queue_.insert(queue_.end(), bytes.begin(), bytes.end());
    if (!timer_.isActive())
        timer_.start(int(std::ceil(ByteTimeMs)));
}

void PacedLine::clear() {
    queue_.clear();
    timer_.stop();
}

void PacedLine::pump() {
    const double now = double(clock_.nsecsElapsed()) / 1e6;
    Bytes crossed;
    // Each byte ends ByteTimeMs (about 0.52 ms) after the one before it. With sendingSinceMs_ at
    // 100 and now at 101.1, the bytes ending at 100.52 and 101.04 cross, and sendingSinceMs_
    // becomes 101.04.
    while (!queue_.empty() && sendingSinceMs_ + ByteTimeMs <= now) {
        crossed.push_back(queue_.front());
        queue_.pop_front();
        sendingSinceMs_ += ByteTimeMs;
    }
    if (!queue_.empty())
        timer_.start(std::max(1, int(std::ceil(sendingSinceMs_ + ByteTimeMs - now))));
    // Delivery comes after the timer is rearmed, so a callback that pushes or clears finds the
    // timer already in its settled state.
    if (!crossed.empty())
        deliver_(crossed);
}

} // namespace orvalis::sim
