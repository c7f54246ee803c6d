#pragma once
// Captures of the traffic monitor: JSON Lines (one event a line, everything kept, so a capture
// can be read back and replayed) and CSV (the monitor's columns, for a spreadsheet).

#include "TrafficLog.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace orvalis {

QByteArray trafficJsonLine(const ExchangeEvent& event, qint64 number, const TrafficMarks& marks = {});
QByteArray trafficJsonLines(const TrafficLog& log);
// The name of an event's command, as the family that asked knows it; empty for none.
using CommandNamer = QString (*)(const ExchangeEvent& event);
QByteArray trafficCsv(const TrafficLog& log, CommandNamer commandName);

// The events of a JSON Lines capture, or nothing with `error` naming the line and the reason.
// Blank lines are skipped. `marks`, when given, gets each event's marks.
std::optional<std::vector<ExchangeEvent>> readTrafficJsonLines(const QByteArray& text, QString* error,
                                                               std::vector<TrafficMarks>* marks = nullptr);

// Bytes as hex digits without blanks ("100004A6"), and back; nothing for an odd length or a
// character that is no hex digit.
QString compactHex(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> bytesFromHex(const QString& hex);

} // namespace orvalis
