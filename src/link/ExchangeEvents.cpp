/*
 * Stamps link events with a monotonic and a wall-clock time and passes each one to every
 * registered observer, in the order they were added.
 */
#include "ExchangeEvents.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>

namespace orvalis {

qint64 monotonicUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ids start at 1 and only increase, so remove() never drops a later observer by mistake.
int ExchangeObservers::add(Observer observer) {
    observers_.push_back({nextId_, std::move(observer)});
    return nextId_++;
}

void ExchangeObservers::remove(int id) {
    std::erase_if(observers_, [id](const Entry& entry) { return entry.id == id; });
}

// A timeUs already set by the caller is kept.
void ExchangeObservers::report(ExchangeEvent event) const {
    if (event.timeUs == 0)
        event.timeUs = monotonicUs();
    event.utcMs = QDateTime::currentMSecsSinceEpoch();
    // A copy: an observer may remove itself while it is told.
    const auto observers = observers_;
    for (const Entry& entry : observers)
        entry.observer(event);
}

} // namespace orvalis
