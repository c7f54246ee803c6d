/*
 * Turns the saved output of an earlier flash run back into its summary. A single JSON object is
 * taken whole. Otherwise the text is searched from its last line upward for the first line that
 * reads as a summary. A summary counts only with "v" 1, "event" "summary" and a "failed" array.
 */
#include "FlashState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvalis::cli {

namespace {
std::optional<FlashState> fromSummary(const QJsonObject& summary) {
    if (summary.value(QStringLiteral("v")).toInt() != 1 ||
        summary.value(QStringLiteral("event")).toString() != QLatin1String("summary") ||
        !summary.value(QStringLiteral("failed")).isArray())
        return std::nullopt;
    FlashState state;
    state.family = summary.value(QStringLiteral("family")).toString();
    state.sha256 = summary.value(QStringLiteral("sha256")).toString();
    // Entries of "failed" that are not numbers become 0 through toInt().
    for (const QJsonValue& number : summary.value(QStringLiteral("failed")).toArray())
        state.failed.append(number.toInt());
    return state;
}
} // namespace

std::optional<FlashState> readFlashState(const QByteArray& savedOutput) {
    // --format json: one document.
    const QJsonDocument whole = QJsonDocument::fromJson(savedOutput);
    // Several jsonl lines do not form one valid document, so they fall through to the line scan.
    // An object that is not a version-1 summary returns nothing without any scan.
    if (whole.isObject())
        return fromSummary(whole.object());
    // --format jsonl: the last line that is a summary.
    const QList<QByteArray> lines = savedOutput.split('\n');
    // Going from the end picks the last summary when runs were appended to one file. Blank or
    // non-JSON lines fail isObject() and are passed over.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (const QJsonDocument event = QJsonDocument::fromJson(*line); event.isObject())
            if (auto state = fromSummary(event.object()))
                return state;
    return std::nullopt;
}

} // namespace orvalis::cli
