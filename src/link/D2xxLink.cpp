#include "D2xxLink.h"

#include <algorithm>
#include <vector>

namespace orvalis {

D2xxLink::D2xxLink(D2xxUnit& unit, std::function<int()> deviceNumber, QObject* parent)
    : Link(parent), unit_(unit), deviceNumber_(std::move(deviceNumber)) {
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, &D2xxLink::poll);
}

void D2xxLink::setOpen(bool open) {
    if (open_ == open)
        return;
    open_ = open;
    held_.clear();
    emit openChanged(open);
}

bool D2xxLink::ensureOpen() {
    if (open_)
        return true;
    // Marked open only when it opened: an adapter plugged in later is found by the next send.
    if (unit_.open(deviceNumber_ ? deviceNumber_() : 0) != ft::Ok)
        return false;
    setOpen(true);
    return true;
}

void D2xxLink::close() {
    if (!open_)
        return;
    unit_.close();
    setOpen(false);
}

void D2xxLink::drop() {
    {
        D2xxUnit::Quiet quiet(unit_);
        unit_.close();
    }
    setOpen(false);
    emit bytesArrived();
}

bool D2xxLink::write(std::span<const uint8_t> bytes) {
    if (!open_)
        return false;
    const uint32_t written = unit_.write(bytes);
    if (unit_.ioStatus != ft::Ok) {
        drop();
        return false;
    }
    return written == bytes.size();
}

bool D2xxLink::pull(bool dropOnFailure) {
    // A failure shown in a message box lets the poll timer run again meanwhile; one query at a time.
    if (!open_ || pulling_)
        return open_;
    pulling_ = true;
    bool failed = unit_.getStatus() != ft::Ok;
    const size_t room = HeldLimit - std::min(held_.size(), HeldLimit);
    const size_t count = std::min<size_t>(unit_.receiveCount, room);
    if (!failed && count > 0) {
        std::vector<uint8_t> bytes(count);
        const uint32_t got = unit_.read(bytes);
        failed = unit_.ioStatus != ft::Ok;
        held_.insert(held_.end(), bytes.begin(), bytes.begin() + got);
    }
    pulling_ = false;
    if (failed && dropOnFailure)
        drop();
    return !failed;
}

void D2xxLink::poll() {
    const size_t before = held_.size();
    pull();
    if (open_ && held_.size() > before)
        emit bytesArrived();
}

void D2xxLink::watchArrivals(bool on) {
    watchers_ = std::max(0, watchers_ + (on ? 1 : -1));
    if (watchers_ > 0 && !poll_.isActive())
        poll_.start();
    else if (watchers_ == 0)
        poll_.stop();
}

qint64 D2xxLink::bytesWaiting() {
    pull();
    return qint64(held_.size());
}

qint64 D2xxLink::peek(std::span<uint8_t> into) {
    const size_t count = std::min(into.size(), held_.size());
    std::copy_n(held_.begin(), count, into.begin());
    return qint64(count);
}

qint64 D2xxLink::read(std::span<uint8_t> into) {
    const qint64 count = peek(into);
    held_.erase(held_.begin(), held_.begin() + ptrdiff_t(count));
    return count;
}

void D2xxLink::discardInput() {
    // An adapter pulled out since the last exchange is told by the write that follows, with the
    // write's error, as the user expects to read it.
    {
        D2xxUnit::Quiet quiet(unit_);
        pull(false);
    }
    held_.clear();
}

} // namespace orvalis
