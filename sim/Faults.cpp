/*
 * Reshapes a module's answer to imitate a bad line, and keeps count of how many requests each
 * address still has to spoil. `parseFault` turns the command-line text into an address and a
 * `Fault`. `Faults::set` stores one fault per address byte, and `take` hands it out once per
 * request until its count runs out. `applyFault` turns that fault and an `Answer` into a
 * `Response` of timed chunks. The `kindNames` table maps kinds to their text names in both
 * directions.
 */
#include "Faults.h"

#include "link/Frame.h"

#include <QStringList>
#include <algorithm>

namespace orvalis::sim {

namespace {
struct KindName {
    FaultKind kind;
    const char* name;
};
constexpr KindName kindNames[] = {
    {FaultKind::NoAnswer, "noanswer"},   {FaultKind::WrongChecksum, "badcrc"},
    {FaultKind::WrongCommand, "badcmd"}, {FaultKind::CutShort, "short"},
    {FaultKind::Split, "split"},         {FaultKind::Trailing, "trailing"},
    {FaultKind::Late, "late"},           {FaultKind::Drop, "drop"},
    {FaultKind::Twin, "twin"},
};

// Zero or a negative number means "use the kind's default".
int orDefault(int value, int fallback) {
    return value > 0 ? value : fallback;
}
} // namespace

Response plainResponse(const Answer& answer) {
    return Response{{Chunk{answer.delayMs, answer.frame}}};
}

Response applyFault(const Fault& fault, const Answer& answer) {
    Bytes frame = answer.frame;
    switch (fault.kind) {
    case FaultKind::NoAnswer:
        return {};
    case FaultKind::WrongChecksum:
        // The byte wraps, so 0xFF becomes 0x00.
        if (!frame.empty())
            frame.back() = uint8_t(frame.back() + 1);
        break;
    case FaultKind::WrongCommand:
        // Frames shorter than four bytes are sent unchanged.
        if (frame.size() >= 4) {
            // Another code, still a well-formed frame: the tool must look at byte 1 itself.
            frame[1] = uint8_t(frame[1] ^ 0x80);
            // The last byte is recomputed so the checksum fits the changed code.
            frame.back() = MakeCRC(frame);
        }
        break;
    case FaultKind::CutShort:
        // Never removes more than the frame holds. With a 6-byte frame, value 2 leaves 4 bytes,
        // and value 10 leaves an empty chunk.
        frame.resize(frame.size() - std::min(frame.size(), size_t(orDefault(fault.value, 1))));
        break;
    case FaultKind::Split: {
        const size_t piece = size_t(orDefault(fault.value, 3));
        const int pause = orDefault(fault.pauseMs, 20);
        Response split;
        // Example: an 8-byte frame in pieces of 3 gives bytes 0–2, 3–5 and 6–7. The first chunk
        // keeps the answer's delay, and each later chunk waits `pause`. An empty frame gives no
        // chunks at all.
        for (size_t at = 0; at < frame.size(); at += piece) {
            const auto end = frame.begin() + long(std::min(frame.size(), at + piece));
            split.chunks.push_back(Chunk{at == 0 ? answer.delayMs : pause, Bytes(frame.begin() + long(at), end)});
        }
        return split;
    }
    case FaultKind::Trailing:
        frame.insert(frame.end(), size_t(orDefault(fault.value, 2)), uint8_t(0x00));
        break;
    case FaultKind::Late:
        // The extra pause is added on top of the answer's own delay.
        return Response{{Chunk{answer.delayMs + orDefault(fault.pauseMs, 300), frame}}};
    case FaultKind::Drop:
        // Integer halving, so 7 bytes send 3. The flag set in the response asks for the connection
        // to drop after them.
        frame.resize(frame.size() / 2);
        return Response{{Chunk{answer.delayMs, frame}}, true};
    case FaultKind::Twin: {
        // An idle RS-485 line is high: where either sender pulls it low, a 0 bit arrives.
        Bytes collided(frame.size() + 1, 0xFF);
        // Output byte i is the AND of frame[i] and frame[i-1], one byte longer than the frame.
        // Example: {0x10, 0x03} becomes {0x10, 0x00, 0x03}.
        for (size_t i = 0; i < frame.size(); ++i) {
            collided[i] &= frame[i];
            collided[i + 1] &= frame[i];
        }
        frame = collided;
        break;
    }
    }
    return Response{{Chunk{answer.delayMs, frame}}};
}

QString faultKindName(FaultKind kind) {
    for (const KindName& entry : kindNames)
        if (entry.kind == kind)
            return QLatin1String(entry.name);
    // A kind that is not in the table gives an empty name.
    return {};
}

std::optional<FaultKind> faultKindFromName(const QString& name) {
    for (const KindName& entry : kindNames)
        if (name == QLatin1String(entry.name))
            return entry.kind;
    return std::nullopt;
}

// Example: "0x10:badcrc:3" gives address 16, WrongChecksum and count 3, while value and pause stay
// 0 so the defaults apply.
std::optional<FaultSetting> parseFault(const QString& text, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 5)
        return fail(QStringLiteral("a fault is ADDRESS:KIND[:COUNT[:VALUE[:PAUSE]]]"));
    bool ok = false;
    // Base 0 follows C rules: "0x10" is hex and "16" is decimal.
    const uint address = parts[0].toUInt(&ok, 0);
    if (!ok || address > 0xFF)
        return fail(QStringLiteral("address %1 is not a byte").arg(parts[0]));
    const auto kind = faultKindFromName(parts[1]);
    if (!kind) {
        QStringList known;
        for (const KindName& entry : kindNames)
            known << QLatin1String(entry.name);
        return fail(QStringLiteral("unknown fault %1 (known: %2)").arg(parts[1], known.join(u", ")));
    }
    FaultSetting setting{uint8_t(address), Fault{*kind}};
    // Fields 2, 3 and 4 fill count, value and pauseMs in that order; missing ones keep their
    // defaults. A count of 0 parses, and `set` then clears the address.
    int* numbers[] = {&setting.fault.count, &setting.fault.value, &setting.fault.pauseMs};
    for (int i = 2; i < int(parts.size()); ++i) {
        const int n = parts[i].toInt(&ok);
        if (!ok || n < 0)
            return fail(QStringLiteral("%1 is not a number of zero or more").arg(parts[i]));
        *numbers[i - 2] = n;
    }
    return setting;
}

// A count of zero or less removes any fault already set, so setting one can also cancel one.
void Faults::set(uint8_t address, Fault fault) {
    if (fault.count <= 0)
        pending_.erase(address);
    else
        pending_[address] = fault;
}

std::optional<Fault> Faults::take(uint8_t address) {
    const auto found = pending_.find(address);
    if (found == pending_.end())
        return std::nullopt;
    const Fault fault = found->second;
    // The returned copy keeps the count from before this request. Example: with count 2, the first
    // take leaves 1, and the second erases the entry.
    if (--found->second.count <= 0)
        pending_.erase(found);
    return fault;
}

int Faults::remaining(uint8_t address) const {
    const auto found = pending_.find(address);
    return found == pending_.end() ? 0 : found->second.count;
}

} // namespace orvalis::sim
