#pragma once
// The shape of a status frame with a row per channel, shared by the families whose pages show
// one: each row's JSON fields and text, numbered from 1 on the terminal line.

#include "common/FamilyDescriptor.h"

#include <QJsonArray>
#include <QStringList>
#include <utility>

namespace orvalis {

// One reading of `request`: `decode` gives the channels, `row` each channel's fields and text.
template <class Decode, class Row>
std::function<StatusReading()> channelStatus(Exchange& exchange, const QString& prefix, const Request& request,
                                             Decode decode, Row row) {
    return [&exchange, prefix, request, decode, row] {
        const auto channels = askDecoded(exchange, request, decode);
        if (!channels)
            return StatusReading{QStringLiteral("status"), {}, {}};
        QJsonArray rows;
        QStringList parts;
        for (size_t i = 0; i < channels->size(); ++i) {
            const auto [fields, text] = row((*channels)[i]);
            rows.append(fields);
            parts.append(QStringLiteral("%1 %2").arg(i + 1).arg(text));
        }
        return StatusReading{{}, {{QStringLiteral("channels"), rows}}, prefix + parts.join(QLatin1String("; "))};
    };
}

} // namespace orvalis
