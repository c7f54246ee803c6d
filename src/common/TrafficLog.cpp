/*
 * Turns exchange events and frames into what the traffic monitor shows: frame fields cut from
 * bytes, direction, result and mark texts, and capture names with their reverse lookups.
 * TrafficMarker keeps, per link, the address byte awaiting an answer and the address bytes still
 * owed one, and works out each event's marks from that state, so events must reach it in the order
 * they happened. TrafficLog::add runs the marker once per event, updates the counters, appends the
 * row and trims the oldest rows to capacity.
 */
#include "TrafficLog.h"

#include "link/Frame.h"

#include <algorithm>

namespace orvalis {

// Head fields are filled only as far as the span reaches, and three bytes or fewer stop there.
// Example: A C 6 p q k gives payload p q, checksum k and empty trailing; A C 6 p gives payload p
// alone and no checksum.
FrameView viewFrame(std::span<const uint8_t> bytes) {
    FrameView view;
    if (bytes.size() > 0)
        view.address = bytes[0];
    if (bytes.size() > 1)
        view.command = bytes[1];
    if (bytes.size() > 2)
        view.length = bytes[2];
    if (bytes.size() <= 3)
        return view;
    // A length below 4 has no payload and no checksum slot.
    const size_t length = *view.length >= 4 ? *view.length : 3;
    // The payload stops before the checksum slot at length-1, clamped to the bytes present and
    // never below index 3.
    const size_t payloadEnd = std::min(bytes.size(), std::max<size_t>(length - 1, 3));
    view.payload = bytes.subspan(3, payloadEnd - 3);
    // Checksum and trailing are set only once the whole declared length has arrived, so a cut
    // frame keeps checksumOk false; with no checksum slot, everything past the head is trailing.
    if (length >= 4 && length <= bytes.size()) {
        view.checksum = bytes[length - 1];
        view.checksumOk = CheckCRC(bytes);
        view.trailing = bytes.subspan(length);
    } else if (length < 4) {
        view.trailing = bytes.subspan(3);
    }
    return view;
}

QString directionText(const ExchangeEvent& event) {
    switch (event.kind) {
    case ExchangeEvent::Kind::Sent:
        return QStringLiteral("TX");
    case ExchangeEvent::Kind::Received:
    case ExchangeEvent::Kind::Discarded:
        return QStringLiteral("RX");
    case ExchangeEvent::Kind::Timeout:
    case ExchangeEvent::Kind::LinkFailed:
        return QStringLiteral("ERR");
    case ExchangeEvent::Kind::LinkOpened:
    case ExchangeEvent::Kind::LinkClosed:
        return QStringLiteral("SYS");
    }
    return {};
}

QString resultText(ExchangeEvent::Result result, bool polish) {
    switch (result) {
    case ExchangeEvent::Result::None:
        return {};
    case ExchangeEvent::Result::Answered:
        return polish ? QStringLiteral("odpowiedź") : QStringLiteral("answered");
    case ExchangeEvent::Result::NoAnswer:
        return polish ? QStringLiteral("brak odpowiedzi") : QStringLiteral("no answer");
    case ExchangeEvent::Result::BadChecksum:
        return polish ? QStringLiteral("zła suma kontrolna") : QStringLiteral("bad checksum");
    case ExchangeEvent::Result::Short:
        return polish ? QStringLiteral("niepełna") : QStringLiteral("short");
    }
    return {};
}

namespace {
// Both tables are indexed by the enum's numeric value, so their order must follow the enum's
// declaration; the FromName lookups turn an index back the same way, and an empty name matches the
// empty first result.
const char* const kindNames[] = {"sent",        "received",    "timeout",  "link opened",
                                 "link closed", "link failed", "discarded"};
const char* const resultNames[] = {"", "answered", "no answer", "bad checksum", "short"};
} // namespace

const char* kindName(ExchangeEvent::Kind kind) {
    return kindNames[size_t(kind)];
}
const char* resultName(ExchangeEvent::Result result) {
    return resultNames[size_t(result)];
}

std::optional<ExchangeEvent::Kind> kindFromName(const QString& name) {
    for (size_t k = 0; k < std::size(kindNames); ++k)
        if (name == QLatin1String(kindNames[k]))
            return ExchangeEvent::Kind(k);
    return std::nullopt;
}

std::optional<ExchangeEvent::Result> resultFromName(const QString& name) {
    for (size_t r = 0; r < std::size(resultNames); ++r)
        if (name == QLatin1String(resultNames[r]))
            return ExchangeEvent::Result(r);
    return std::nullopt;
}

namespace {
// The member pointer selects the flag this row describes; the order of markRows is the order every
// mark list below comes out in.
struct MarkRow {
    bool TrafficMarks::*flag;
    const char* name;
    const char* polish;
    const char* english;
    const char* polishMeaning;
    const char* englishMeaning;
};
const MarkRow markRows[] = {
    {&TrafficMarks::otherAddress, "other address", "inny adres", "other address",
     "bajt adresu odpowiedzi nie jest bajtem adresu zapytania", "the answer's address byte is not its request's"},
    {&TrafficMarks::late, "late", "spóźniona", "late",
     "przyszła po zakończeniu odbioru; odrzucona przed następnym wysłaniem",
     "came after its receive had ended; dropped before the next send"},
    {&TrafficMarks::mayBeLate, "may be late", "może być spóźniona", "may be late",
     "wcześniejsze zapytanie na tym łączu nie dostało w czasie całej odpowiedzi; to może być ona",
     "an earlier request on this link had no whole answer in time; this may be that answer"},
};
} // namespace

QString marksText(const TrafficMarks& marks, bool polish) {
    QStringList texts;
    for (const MarkRow& row : markRows)
        if (marks.*row.flag)
            texts << QString::fromUtf8(polish ? row.polish : row.english);
    return texts.join(QStringLiteral(", "));
}

QStringList marksExplained(const TrafficMarks& marks, bool polish) {
    QStringList lines;
    for (const MarkRow& row : markRows)
        if (marks.*row.flag)
            lines << QString::fromUtf8(polish ? row.polish : row.english) + QStringLiteral(": ") +
                         QString::fromUtf8(polish ? row.polishMeaning : row.englishMeaning);
    return lines;
}

QStringList markNames(const TrafficMarks& marks) {
    QStringList names;
    for (const MarkRow& row : markRows)
        if (marks.*row.flag)
            names << QLatin1String(row.name);
    return names;
}

bool setMarkByName(TrafficMarks& marks, const QString& name) {
    for (const MarkRow& row : markRows)
        if (name == QLatin1String(row.name)) {
            marks.*row.flag = true;
            return true;
        }
    return false;
}

// links_[event.link] creates an empty state the first time a link appears; only Received and
// Discarded can set a mark.
TrafficMarks TrafficMarker::mark(const ExchangeEvent& event) {
    TrafficMarks marks;
    switch (event.kind) {
    case ExchangeEvent::Kind::Sent: {
        LinkState& link = links_[event.link];
        link.waiting = event.bytes.empty() ? std::nullopt : std::optional<uint8_t>(event.bytes[0]);
        break;
    }
    case ExchangeEvent::Kind::Received: {
        LinkState& link = links_[event.link];
        // Never set when this link had no send awaiting its answer, or when the answer has no
        // bytes.
        marks.otherAddress = link.waiting && !event.bytes.empty() && event.bytes[0] != *link.waiting;
        // Stale debts go before the lookup: one recorded at 1,000,000 µs is gone by an answer at
        // 3,500,000 µs, as 2,500,000 exceeds LateWindowUs.
        std::erase_if(link.owed, [&](const auto& owed) { return event.timeUs - owed.second > LateWindowUs; });
        // An answer from a module that still owes one may be that late answer, whichever request
        // took it; another module's answer is its own.
        marks.mayBeLate = !event.bytes.empty() && link.owed.count(event.bytes[0]) > 0;
        // A frame cut short by the end of its receive owes its rest; when another module answered,
        // the module asked has not. A module's own answer settles nothing: it may answer a later
        // request before the late answer to an earlier one.
        if (event.result == ExchangeEvent::Result::Short && !event.bytes.empty())
            link.owed[event.bytes[0]] = event.timeUs;
        // Debts are recorded after mayBeLate is worked out, so a short answer never marks itself;
        // on other address the debt is the address asked, not the one that answered.
        if (marks.otherAddress)
            link.owed[*link.waiting] = event.timeUs;
        link.waiting.reset();
        break;
    }
    case ExchangeEvent::Kind::Timeout: {
        LinkState& link = links_[event.link];
        // A receive with no request before it (listening for what a module sends on its own)
        // owes nothing.
        if (link.waiting)
            link.owed[*link.waiting] = event.timeUs;
        link.waiting.reset();
        break;
    }
    case ExchangeEvent::Kind::Discarded:
        // A module's late answer turned up and went nowhere; bytes that name no module owing one
        // settle nothing.
        marks.late = true;
        // Only a non-empty discard clears a debt, and an empty one does not create the link's
        // state.
        if (!event.bytes.empty())
            links_[event.link].owed.erase(event.bytes[0]);
        break;
    // waiting is kept too, so the next answer is still compared with a send made before the link
    // event.
    case ExchangeEvent::Kind::LinkOpened:
    case ExchangeEvent::Kind::LinkClosed:
    case ExchangeEvent::Kind::LinkFailed:
        // A serial module answers into a port closed and opened again, so what it owes stands.
        break;
    }
    return marks;
}

// Sent and Timeout count by kind, every other kind by its result; a result of None counts nowhere.
size_t TrafficLog::add(ExchangeEvent event) {
    if (event.kind == ExchangeEvent::Kind::Sent)
        ++counters_.sent;
    else if (event.kind == ExchangeEvent::Kind::Timeout)
        ++counters_.timeouts;
    else if (event.result == ExchangeEvent::Result::Answered)
        ++counters_.answered;
    else if (event.result == ExchangeEvent::Result::BadChecksum)
        ++counters_.badChecksums;
    else if (event.result == ExchangeEvent::Result::Short)
        ++counters_.shortAnswers;
    // Every event goes through the marker, counted or not, so its per-link state stays in step;
    // each true mark adds 1.
    const TrafficMarks marks = marker_.mark(event);
    counters_.late += marks.late;
    counters_.mayBeLate += marks.mayBeLate;
    counters_.otherAddress += marks.otherAddress;
    rows_.push_back({std::move(event), marks});
    // With capacity 3 and a fourth row pushed, over is 1 and the first row goes; since each add
    // trims back to capacity, over here is 0 or 1.
    const size_t over = rows_.size() > capacity_ ? rows_.size() - capacity_ : 0;
    dropOldest(over);
    return over;
}

void TrafficLog::dropOldest(size_t count) {
    // dropped feeds numberOf, keeping numbering continuous: after 5 drops the first remaining row
    // is number 6.
    count = std::min(count, rows_.size());
    rows_.erase(rows_.begin(), rows_.begin() + qsizetype(count));
    counters_.dropped += qint64(count);
}

void TrafficLog::clear() {
    // Zeroing dropped restarts row numbers at 1.
    rows_.clear();
    counters_ = {};
}

} // namespace orvalis
