/*
 * Turns scan rows into export bytes: CSV with CRLF line ends encoded as UTF-8, and an indented
 * JSON array. Both write the address as "0x" plus two upper-case hex digits and keep one decimal
 * of the round trip. Both name the state through stateName.
 */
#include "ScanExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvalis {

namespace {
QString addressText(uint8_t address) {
    // 0x5 → "0x05", 0xc0 → "0xC0".
    return QStringLiteral("0x") + QString::number(address, 16).rightJustified(2, u'0').toUpper();
}

// A field quoted when it holds a separator, a quote or a line break; quotes doubled.
QString csvField(const QString& text) {
    // A carriage return is checked too, since rows end in CRLF.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}
} // namespace

QByteArray scanRowsCsv(const std::vector<ScanRow>& rows) {
    // The header's nine columns must stay in the order of the cells joined below.
    QString out = QStringLiteral("family,number,address,identification,firmware,round_trip_ms,state,probes,late\r\n");
    for (const ScanRow& r : rows)
        out +=
            QStringList{csvField(r.family),         QString::number(r.number), addressText(r.address),
                        csvField(r.identification), csvField(r.firmware),      QString::number(r.roundTripMs, 'f', 1),
                        stateName(r.state),         QString::number(r.probes),
                        r.late ? QStringLiteral("yes") : QStringLiteral("no")}
                .join(u',') +
            QStringLiteral("\r\n");
    return out.toUtf8();
}

QByteArray scanRowsJson(const std::vector<ScanRow>& rows) {
    QJsonArray array;
    // qRound(x * 10) / 10.0 keeps one decimal, e.g. 12.34 ms → 123 → 12.3.
    for (const ScanRow& r : rows)
        array.append(QJsonObject{{"family", r.family},
                                 {"number", r.number},
                                 {"address", addressText(r.address)},
                                 {"identification", r.identification},
                                 {"firmware", r.firmware},
                                 {"round_trip_ms", qRound(r.roundTripMs * 10) / 10.0},
                                 {"state", stateName(r.state)},
                                 {"probes", r.probes},
                                 {"late", r.late}});
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

} // namespace orvalis
