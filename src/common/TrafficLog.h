#pragma once
// The traffic monitor's record: exchange events in arrival order, bounded (the oldest go first,
// counted as dropped), with the counters the monitor shows and the marks it puts on answers the
// exchange cannot vouch for. No widgets.

#include "link/ExchangeEvents.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <map>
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

// What the exchange does not check in an answer, worked out from the events around it.
struct TrafficMarks {
    // The answer's address byte is not its request's: modules are not promised to echo it, and
    // families share address bytes, so the exchange takes it; it may come from another module.
    bool otherAddress = false;
    // Bytes that came after their receive had ended, dropped before the next send.
    bool late = false;
    // Taken by a request while an earlier request on the same link had timed out: it may be the
    // earlier request's answer.
    bool mayBeLate = false;

    bool any() const { return otherAddress || late || mayBeLate; }
    bool operator==(const TrafficMarks&) const = default;
};
// "other address, may be late", in Polish or English; empty when nothing is marked.
QString marksText(const TrafficMarks& marks, bool polish = false);
// What each mark means, one line a mark.
QStringList marksExplained(const TrafficMarks& marks, bool polish = false);
// The names captures use ("other address", "late", "may be late"), in that order.
QStringList markNames(const TrafficMarks& marks);
// Sets the mark named as in captures; false for a name no mark has.
bool setMarkByName(TrafficMarks& marks, const QString& name);

// Marks each event as it comes, keeping per link the request that waits for its answer and the
// modules that may still answer a request that gave up.
class TrafficMarker {
public:
    // How long after a request gave up its answer is looked for: a late answer can land several
    // exchanges on, since fast commands follow a timeout within milliseconds.
    static constexpr qint64 LateWindowUs = 2'000'000;

    TrafficMarks mark(const ExchangeEvent& event);
    // Events were missed (the monitor was paused or hidden): what a link was owed is not known.
    void forget() { links_.clear(); }

private:
    struct LinkState {
        // The address byte of the request whose receive has not ended yet.
        std::optional<uint8_t> waiting;
        // Address bytes of requests that went without their whole answer, with the time they gave up.
        std::map<uint8_t, qint64> owed;
    };
    std::map<QString, LinkState> links_;
};

struct TrafficCounters {
    qint64 sent = 0;
    qint64 answered = 0;
    qint64 timeouts = 0;
    qint64 badChecksums = 0;
    qint64 shortAnswers = 0;
    qint64 dropped = 0;
    // Rows marked late, may be late, other address.
    qint64 late = 0;
    qint64 mayBeLate = 0;
    qint64 otherAddress = 0;
};

class TrafficLog {
public:
    static constexpr size_t DefaultCapacity = 100000;

    explicit TrafficLog(size_t capacity = DefaultCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // Appends the event with its marks; returns how many of the oldest rows it pushed out.
    size_t add(ExchangeEvent event);
    // Empties the record. The links' state is kept: the next answer still meets its request.
    void clear();
    // The monitor missed events: marks start afresh from the next one.
    void eventsMissed() { marker_.forget(); }
    // Drops the `count` oldest rows, counted as dropped.
    void dropOldest(size_t count);

    size_t size() const { return rows_.size(); }
    size_t capacity() const { return capacity_; }
    const ExchangeEvent& at(size_t row) const { return rows_[row].event; }
    const TrafficMarks& marksOf(size_t row) const { return rows_[row].marks; }
    // The running number of a row (1 for the first event since the last clear).
    qint64 numberOf(size_t row) const { return counters_.dropped + qint64(row) + 1; }
    const TrafficCounters& counters() const { return counters_; }

private:
    struct Row {
        ExchangeEvent event;
        TrafficMarks marks;
    };
    size_t capacity_;
    std::deque<Row> rows_;
    TrafficCounters counters_;
    TrafficMarker marker_;
};

} // namespace orvalis
