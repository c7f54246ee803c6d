/*
 * Stamps each entry with the milliseconds since the log was created, stores it and passes it to
 * the listener. `format` renders one entry as a single text line.
 */
#include "FrameLog.h"

#include "link/Frame.h"

namespace orvalis::sim {

void FrameLog::add(LogEntry entry) {
    entry.atMs = clock_.elapsed();
    entries_.push_back(std::move(entry));
    if (listener_)
        listener_(entries_.back());
}

QString FrameLog::format(const LogEntry& entry) {
    // Indexed by `LogEntry::Kind`, so the order must match the enum's.
    static const char* const marks[] = {"->", "<-", "connect", "disconnect"};
    // Seconds with three decimals in a 9-wide field, then the transport padded on the right to
    // four characters.
    QString line = QStringLiteral("%1 %2 %3 ")
                       .arg(double(entry.atMs) / 1000.0, 9, 'f', 3)
                       .arg(entry.transport, -4)
                       .arg(QLatin1String(marks[int(entry.kind)]));
    line += hexDump(entry.bytes).trimmed();
    if (!entry.note.isEmpty())
        line +=
            (entry.bytes.empty() ? QString() : QStringLiteral("  ")) + QLatin1Char('(') + entry.note + QLatin1Char(')');
    return line.trimmed();
}

} // namespace orvalis::sim
