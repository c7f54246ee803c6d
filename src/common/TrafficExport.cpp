/*
 * Writes traffic monitor events as JSON Lines and CSV, and reads JSON Lines back into events. Each
 * JSON line always holds n, utc, us, kind, link and bytes; it holds result, rtt_us, note, asker
 * and marks only when they carry something. Bytes travel as compact upper-case hex, and times
 * travel both as UTC text with milliseconds and as a microsecond count. The reader requires utc,
 * us, kind, link and bytes, stops at the first bad line, and reports that line's one-based number.
 */
#include "TrafficExport.h"

#include "link/Frame.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTimeZone>
#include <cmath>

namespace orvalis {

namespace {
// Always UTC with a trailing 'Z', so the reader's Qt::ISODateWithMs parse gets the same
// millisecond back.
QString utcText(qint64 utcMs) {
    return QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

// Quotes a cell that holds a comma, a quote or a line feed, doubling its quotes: a"b → "a""b".
QString csvField(QString text) {
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n'))
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

// Two upper-case digits: 0x0A → "0A".
QString hexByte(uint8_t byte) {
    return QString::number(byte, 16).rightJustified(2, u'0').toUpper();
}

// A count of microseconds from a capture line: a whole number a JSON number holds exactly. A
// larger, negative or fractional one cannot come from the tool's own export, and converting it
// to an integer unchecked is undefined.
std::optional<qint64> microseconds(const QJsonValue& value) {
    constexpr double Largest = 9007199254740992.0; // 2^53
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The negated test also rejects NaN, which fails every comparison.
    if (!(number >= 0 && number <= Largest) || number != std::floor(number))
        return std::nullopt;
    return qint64(number);
}
} // namespace

QString compactHex(std::span<const uint8_t> bytes) {
    QString text;
    // Two characters per byte.
    text.reserve(qsizetype(bytes.size() * 2));
    for (uint8_t byte : bytes)
        text += hexByte(byte);
    return text;
}

std::optional<std::vector<uint8_t>> bytesFromHex(const QString& hex) {
    // An empty text passes the length test and gives no bytes.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(hex.size() / 2));
    for (qsizetype at = 0; at < hex.size(); at += 2) {
        bool ok = false;
        const QStringView pair = QStringView(hex).mid(at, 2);
        const uint value = pair.toUInt(&ok, 16);
        // toUInt takes a sign or blanks; a capture holds digits only.
        if (!ok || !pair[0].isLetterOrNumber() || !pair[1].isLetterOrNumber())
            return std::nullopt;
        // Two hex digits give at most 0xFF, so the cast keeps the value.
        bytes.push_back(uint8_t(value));
    }
    return bytes;
}

QByteArray trafficJsonLine(const ExchangeEvent& event, qint64 number, const TrafficMarks& marks) {
    QJsonObject line{
        {QStringLiteral("n"), number},        {QStringLiteral("utc"), utcText(event.utcMs)},
        {QStringLiteral("us"), event.timeUs}, {QStringLiteral("kind"), QLatin1String(kindName(event.kind))},
        {QStringLiteral("link"), event.link}, {QStringLiteral("bytes"), compactHex(event.bytes)},
    };
    // Optional keys are written only when set. A line leaves out result when there is none, rtt_us
    // when the round trip is negative, note and asker when empty, and marks when none are set.
    if (event.result != ExchangeEvent::Result::None)
        line.insert(QStringLiteral("result"), QLatin1String(resultName(event.result)));
    if (event.roundTripUs >= 0)
        line.insert(QStringLiteral("rtt_us"), event.roundTripUs);
    if (!event.note.isEmpty())
        line.insert(QStringLiteral("note"), event.note);
    if (!event.asker.isEmpty())
        line.insert(QStringLiteral("asker"), event.asker);
    if (marks.any())
        line.insert(QStringLiteral("marks"), QJsonArray::fromStringList(markNames(marks)));
    // Compact JSON holds no newline, so each event takes exactly one line, as readTrafficJsonLines
    // splits on '\n'.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray trafficJsonLines(const TrafficLog& log) {
    QByteArray text;
    // Each row's number comes from the log, not from the loop index.
    for (size_t row = 0; row < log.size(); ++row)
        text += trafficJsonLine(log.at(row), log.numberOf(row), log.marksOf(row));
    return text;
}

QByteArray trafficCsv(const TrafficLog& log, CommandNamer commandName) {
    // The header's 14 columns must stay in the order of the cells list below.
    QString text = QStringLiteral("n,utc,time_us,direction,link,address,command,name,length,payload,checksum,rtt_ms,"
                                  "result,marks\n");
    for (size_t row = 0; row < log.size(); ++row) {
        const ExchangeEvent& event = log.at(row);
        // Parts of the frame that viewFrame does not find become empty cells.
        const FrameView frame = viewFrame(event.bytes);
        const auto byteCell = [](const std::optional<uint8_t>& byte) { return byte ? hexByte(*byte) : QString(); };
        QString checksum;
        // The cell stays empty when the frame has no checksum; otherwise it reads ok or bad.
        if (frame.checksum)
            checksum = frame.checksumOk ? QStringLiteral("ok") : QStringLiteral("bad");
        // The round trip is shown in milliseconds with three decimals (1234 µs → "1.234"). The
        // result column falls back to the note when there is no result.
        const QStringList cells{
            QString::number(log.numberOf(row)),
            utcText(event.utcMs),
            QString::number(event.timeUs),
            directionText(event),
            event.link,
            byteCell(frame.address),
            byteCell(frame.command),
            commandName ? commandName(event) : QString(),
            frame.length ? QString::number(*frame.length) : QString(),
            compactHex(frame.payload),
            checksum,
            event.roundTripUs >= 0 ? QString::number(double(event.roundTripUs) / 1000.0, 'f', 3) : QString(),
            event.result != ExchangeEvent::Result::None ? resultText(event.result) : event.note,
            markNames(log.marksOf(row)).join(QStringLiteral("; ")),
        };
        QStringList quoted;
        // Every cell is quoted as needed, including link and note text, which can hold commas.
        for (const QString& cell : cells)
            quoted << csvField(cell);
        text += quoted.join(u',') + u'\n';
    }
    return text.toUtf8();
}

namespace {
// The "marks" of a capture line; absent is none. Nothing for a value that is no known mark.
std::optional<TrafficMarks> marksFromJson(const QJsonValue& value, QString* reason) {
    // A missing key gives empty marks. A non-string or unknown name fails the whole line, and the
    // reason quotes it as JSON.
    TrafficMarks marks;
    if (value.isUndefined())
        return marks;
    if (!value.isArray()) {
        *reason = QStringLiteral("\"marks\" is no list");
        return std::nullopt;
    }
    for (const QJsonValue& name : value.toArray())
        if (!name.isString() || !setMarkByName(marks, name.toString())) {
            *reason = QStringLiteral("unknown mark %1")
                          .arg(QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact)));
            return std::nullopt;
        }
    return marks;
}
} // namespace

std::optional<std::vector<ExchangeEvent>> readTrafficJsonLines(const QByteArray& text, QString* error,
                                                               std::vector<TrafficMarks>* marks) {
    std::vector<ExchangeEvent> events;
    // Each piece keeps a trailing '\r' from CRLF text until trimmed() removes it. A final newline
    // leaves an empty last piece, which is skipped.
    const QList<QByteArray> lines = text.split('\n');
    // Returns std::nullopt, which converts to the function's optional at each return. error may be
    // null, and then only the failure is returned.
    const auto fail = [error](qsizetype line, const QString& reason) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(reason);
        return std::nullopt;
    };
    for (qsizetype at = 0; at < lines.size(); ++at) {
        // Numbers count from 1 and include blank lines, so they match the line in an editor.
        const qsizetype lineNumber = at + 1;
        const QByteArray line = lines[at].trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail(lineNumber, QStringLiteral("not JSON (%1)").arg(parseError.errorString()));
        if (!document.isObject())
            return fail(lineNumber, QStringLiteral("not a JSON object"));
        const QJsonObject object = document.object();
        for (const char* field : {"utc", "us", "kind", "link", "bytes"})
            if (!object.contains(QLatin1String(field)))
                return fail(lineNumber, QStringLiteral("no \"%1\" field").arg(QLatin1String(field)));
        ExchangeEvent event;
        const auto kind = kindFromName(object.value(QStringLiteral("kind")).toString());
        if (!kind)
            return fail(lineNumber, QStringLiteral("unknown kind"));
        event.kind = *kind;
        // result is optional in the file; when absent it reaches resultFromName as an empty
        // string.
        const auto result = resultFromName(object.value(QStringLiteral("result")).toString());
        if (!result)
            return fail(lineNumber, QStringLiteral("unknown result"));
        event.result = *result;
        // Reads back the form utcText writes; unparsable text gives an invalid QDateTime.
        const QDateTime utc = QDateTime::fromString(object.value(QStringLiteral("utc")).toString(), Qt::ISODateWithMs);
        if (!utc.isValid())
            return fail(lineNumber, QStringLiteral("\"utc\" is no RFC 3339 time"));
        event.utcMs = utc.toMSecsSinceEpoch();
        const auto us = microseconds(object.value(QStringLiteral("us")));
        if (!us)
            return fail(lineNumber, QStringLiteral("\"us\" is no number of microseconds (0 … 2^53)"));
        event.timeUs = *us;
        // link, note and asker are not type-checked: a non-string value becomes an empty string.
        event.link = object.value(QStringLiteral("link")).toString();
        const auto bytes = bytesFromHex(object.value(QStringLiteral("bytes")).toString());
        if (!bytes)
            return fail(lineNumber, QStringLiteral("\"bytes\" is no hex"));
        event.bytes = *bytes;
        // Without rtt_us the event keeps its default round trip.
        if (object.contains(QStringLiteral("rtt_us"))) {
            const auto roundTrip = microseconds(object.value(QStringLiteral("rtt_us")));
            if (!roundTrip)
                return fail(lineNumber, QStringLiteral("\"rtt_us\" is no number of microseconds (0 … 2^53)"));
            event.roundTripUs = *roundTrip;
        }
        event.note = object.value(QStringLiteral("note")).toString();
        event.asker = object.value(QStringLiteral("asker")).toString();
        QString marksError;
        const auto lineMarks = marksFromJson(object.value(QStringLiteral("marks")), &marksError);
        if (!lineMarks)
            return fail(lineNumber, marksError);
        // One entry is pushed per accepted line, so marks stays in step with events.
        if (marks)
            marks->push_back(*lineMarks);
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace orvalis
