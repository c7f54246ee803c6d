/*
 * Sends every message of a command to one of three outputs, chosen once at construction. jsonl
 * writes each event at once as a compact line. json collects the events and prints them inside the
 * summary document in finish(). Text prints the human line. Each JSON record gets "v" and "event"
 * added. A json run prints nothing on stdout until finish() is called.
 */
#include "Report.h"

#include <QJsonDocument>

namespace orvalis::cli {

Report::Report(Format format, QIODevice& out, QIODevice& err, bool quiet)
    : format_(format), out_(out), err_(err), quiet_(quiet) {}

void Report::writeLine(QIODevice& device, const QByteArray& line) {
    // main() opens the streams unbuffered: a script reading a flash's progress sees each line
    // as it happens.
    device.write(line + '\n');
}

void Report::event(const QString& name, QJsonObject fields, const QString& text) {
    // event() obeys -q and result() never does; both go through add().
    add(name, std::move(fields), text, quiet_);
}

void Report::result(const QString& name, QJsonObject fields, const QString& text) {
    add(name, std::move(fields), text, false);
}

void Report::add(const QString& name, QJsonObject fields, const QString& text, bool quiet) {
    // insert() replaces any "v" or "event" the caller put in fields.
    fields.insert(QStringLiteral("v"), JsonVersion);
    fields.insert(QStringLiteral("event"), name);
    if (format_ == Format::Jsonl)
        writeLine(out_, QJsonDocument(fields).toJson(QJsonDocument::Compact));
    else if (format_ == Format::Json)
        events_.append(fields);
    else if (!quiet && !text.isEmpty())
        writeLine(out_, text.toUtf8());
}

void Report::error(const QString& id, QJsonObject fields, const QString& message) {
    fields.insert(QStringLiteral("id"), id);
    fields.insert(QStringLiteral("message"), message);
    // Sent as an event with empty text. In text format add() prints nothing to stdout, and the
    // stderr line below is the only output. In JSON formats the error is an event like any other
    // and is not written to stderr.
    event(QStringLiteral("error"), fields, QString());
    if (format_ != Format::Text)
        return;
    // Example: family "X" and number 3 give the prefix "X 3: ". A missing number reads as 0.
    const QString module = fields.contains(QStringLiteral("family"))
                               ? QStringLiteral("%1 %2: ")
                                     .arg(fields.value(QStringLiteral("family")).toString())
                                     .arg(fields.value(QStringLiteral("number")).toInt())
                               : QString();
    writeLine(err_, (module + id + QStringLiteral(": ") + message).toUtf8());
}

void Report::finish(QJsonObject summary, const QString& text) {
    finished_ = true;
    summary.insert(QStringLiteral("v"), JsonVersion);
    summary.insert(QStringLiteral("event"), QStringLiteral("summary"));
    if (format_ == Format::Jsonl) {
        writeLine(out_, QJsonDocument(summary).toJson(QJsonDocument::Compact));
    } else if (format_ == Format::Json) {
        // The collected events go inside the summary under "events", so a json run prints one
        // document.
        summary.insert(QStringLiteral("events"), events_);
        // trimmed() drops the newline toJson() ends with, because writeLine() adds its own.
        writeLine(out_, QJsonDocument(summary).toJson(QJsonDocument::Indented).trimmed());
    } else if (!text.isEmpty()) {
        writeLine(out_, text.toUtf8());
    }
}

void Report::note(const QString& text) {
    writeLine(err_, text.toUtf8());
}

QJsonObject moduleFields(const QString& family, int number) {
    return QJsonObject{{QStringLiteral("family"), family}, {QStringLiteral("number"), number}};
}

} // namespace orvalis::cli
