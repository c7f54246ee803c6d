/*
 * Feeds a scripted queue of byte pieces into a receive buffer, one piece per zero-delay timer tick
 * while arrivals are watched. script resets the queue, the buffer and the closed state; a delivery
 * that finds the queue empty marks the link exhausted, which isOpen reports as closed.
 */
#include "ScriptedLink.h"

#include <QTimer>
#include <algorithm>

namespace orvalis::fuzz {

void ScriptedLink::script(std::deque<std::vector<uint8_t>> pieces) {
    pieces_ = std::move(pieces);
    waiting_.clear();
    exhausted_ = false;
}

bool ScriptedLink::write(std::span<const uint8_t> bytes) {
    // Keeps only the latest write; an earlier one is overwritten.
    written_.assign(bytes.begin(), bytes.end());
    return true;
}

qint64 ScriptedLink::peek(std::span<uint8_t> into) {
    const size_t n = std::min(into.size(), waiting_.size());
    std::copy_n(waiting_.begin(), n, into.begin());
    return qint64(n);
}

qint64 ScriptedLink::read(std::span<uint8_t> into) {
    const qint64 n = peek(into);
    waiting_.erase(waiting_.begin(), waiting_.begin() + n);
    return n;
}

void ScriptedLink::watchArrivals(bool on) {
    watching_ = on;
    if (on)
        QTimer::singleShot(0, this, [this] { deliver(); });
}

void ScriptedLink::deliver() {
    if (!watching_)
        return;
    if (pieces_.empty()) {
        exhausted_ = true;
    } else {
        waiting_.insert(waiting_.end(), pieces_.front().begin(), pieces_.front().end());
        pieces_.pop_front();
    }
    emit bytesArrived();
    // The wait goes on while what came is not enough: the next piece comes at once.
    if (watching_ && !exhausted_)
        QTimer::singleShot(0, this, [this] { deliver(); });
}

} // namespace orvalis::fuzz
