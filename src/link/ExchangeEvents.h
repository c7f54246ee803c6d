#pragma once
// What happens on the link, as the exchange sees it: each request sent, each receive with its
// verdict, and the link opening, closing or failing. Observers (the traffic monitor, tests) get
// every event in order; with none registered the exchange builds no event at all.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvalis {

struct ExchangeEvent {
    // Discarded: bytes that came after their receive had ended, dropped before the next send (a
    // late answer); reported so that a technician sees what the tool did not take.
    enum class Kind : uint8_t { Sent, Received, Timeout, LinkOpened, LinkClosed, LinkFailed, Discarded };
    // What a receive made of its bytes; None for every other kind.
    enum class Result : uint8_t { None, Answered, NoAnswer, BadChecksum, Short };

    Kind kind = Kind::Sent;
    Result result = Result::None;
    // Microseconds of a monotonic clock, for ordering and intervals.
    qint64 timeUs = 0;
    // Milliseconds since the epoch (UTC), for a capture read elsewhere.
    qint64 utcMs = 0;
    // "COM", "ETH", "USB" or "D2XX".
    QString link;
    // The frame sent (checksum included) or the bytes a receive took, as they were.
    std::vector<uint8_t> bytes;
    // From the send to this receive; -1 where there is none.
    qint64 roundTripUs = -1;
    // Why a link failed, when the link said so.
    QString note;
    // The family whose page or tool asked ("VELM", "add-on"); empty when nobody said. Two
    // families share some address bytes, so only the asker names a frame's command for sure.
    QString asker;
};

// Microseconds of the clock every event is stamped with.
qint64 monotonicUs();

class ExchangeObservers {
public:
    using Observer = std::function<void(const ExchangeEvent&)>;

    // Returns the id remove() takes.
    int add(Observer observer);
    void remove(int id);
    // The one test the exchange makes on its hot path when nobody observes.
    bool any() const { return !observers_.empty(); }
    // Stamps the event's times and hands it to every observer.
    void report(ExchangeEvent event) const;

private:
    struct Entry {
        int id;
        Observer observer;
    };
    std::vector<Entry> observers_;
    int nextId_ = 1;
};

} // namespace orvalis
