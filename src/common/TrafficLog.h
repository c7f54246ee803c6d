#pragma once
// The traffic monitor's record: exchange events in arrival order, bounded (the oldest go first,
// counted as dropped), with the counters the monitor shows. No widgets.

#include "link/ExchangeEvents.h"

#include <QString>
#include <deque>
#include <optional>
#include <span>

namespace orvalis {

// The fields of a frame as far as its bytes reach; nothing is read past them.
struct FrameView {
    std::optional<uint8_t> address;
    std::optional<uint8_t> command;
    std::optional<uint8_t> length;
    // Bytes 3 … L-2, or up to the last byte that came when the frame is short.
    std::span<const uint8_t> payload;
    // Byte L-1 when the frame reaches it.
    std::optional<uint8_t> checksum;
    bool checksumOk = false;
    // Bytes behind the frame's length.
    std::span<const uint8_t> trailing;
};
FrameView viewFrame(std::span<const uint8_t> bytes);

// "TX", "RX", "ERR" (no answer, a link that failed) or "SYS" (the link opened or closed).
QString directionText(const ExchangeEvent& event);
// "answered", "no answer", "bad checksum", "short"; empty for events that are no receive.
QString resultText(ExchangeEvent::Result result, bool polish = false);
// Lower-case names used in captures: "sent", "received", "timeout", "link opened", …
const char* kindName(ExchangeEvent::Kind kind);
const char* resultName(ExchangeEvent::Result result);
std::optional<ExchangeEvent::Kind> kindFromName(const QString& name);
std::optional<ExchangeEvent::Result> resultFromName(const QString& name);

struct TrafficCounters {
    qint64 sent = 0;
    qint64 answered = 0;
    qint64 timeouts = 0;
    qint64 badChecksums = 0;
    qint64 shortAnswers = 0;
    qint64 dropped = 0;
};

class TrafficLog {
public:
    static constexpr size_t DefaultCapacity = 100000;

    explicit TrafficLog(size_t capacity = DefaultCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // Appends the event; returns how many of the oldest rows it pushed out.
    size_t add(ExchangeEvent event);
    void clear();
    // Drops the `count` oldest rows, counted as dropped.
    void dropOldest(size_t count);

    size_t size() const { return rows_.size(); }
    size_t capacity() const { return capacity_; }
    const ExchangeEvent& at(size_t row) const { return rows_[row]; }
    // The running number of a row (1 for the first event since the last clear).
    qint64 numberOf(size_t row) const { return counters_.dropped + qint64(row) + 1; }
    const TrafficCounters& counters() const { return counters_; }

private:
    size_t capacity_;
    std::deque<ExchangeEvent> rows_;
    TrafficCounters counters_;
};

} // namespace orvalis
