#pragma once
// One small interface for the four ways to reach a module (serial port, TCP, USB HID, D2XX
// adapter). The exchange talks only to this; it never knows which transport is behind it.

#include <QObject>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

class Link : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the link when it is not open yet. False when it cannot be opened; the link has
    // already told the user why, so the caller only treats the exchange as unanswered.
    virtual bool ensureOpen() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual bool write(std::span<const uint8_t> bytes) = 0;
    // Bytes received and not yet read.
    virtual qint64 bytesWaiting() = 0;
    // Copies up to into.size() waiting bytes without taking them.
    virtual qint64 peek(std::span<uint8_t> into) = 0;
    virtual qint64 read(std::span<uint8_t> into) = 0;
    // Drops whatever is waiting: a late answer to an earlier request must not be taken as the
    // answer to the next one.
    virtual void discardInput() = 0;
    // Why the last ensureOpen() failed, when the user can do something about it; else empty.
    virtual QString openFailureReason() const { return {}; }
    // A receive starts (true) or stops (false) waiting for bytes. A link whose device cannot
    // announce arrivals polls it meanwhile, and only then.
    virtual void watchArrivals(bool on) { Q_UNUSED(on); }
    // Takes in what the system already holds for the link (the socket's or terminal's buffer,
    // the adapter's queue, reports the USB reader handed over) so that bytesWaiting() counts it.
    // A receive calls it before it decides that nothing, or not enough, came: a process held up
    // past a deadline wakes with the answer received but not yet read.
    virtual void takeInPending() {}

signals:
    // New bytes arrived, or the link failed; waits wake on it instead of polling.
    void bytesArrived();
};

} // namespace orvalis
