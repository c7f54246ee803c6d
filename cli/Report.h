#pragma once
// What a command tells its caller, in the three forms a caller may ask for: lines for people
// (free to change), one JSON document, or one JSON event a line. JSON carries "v": 1 and its
// field names and error ids stay as they are.

#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace orvalis::cli {

enum class Format { Text, Json, Jsonl };

// Exit codes of the tool.
// Interrupted is the shell's code for a run ended by Ctrl+C (128 + SIGINT).
enum Exit : int { Done = 0, ModuleFailed = 1, UsageError = 2, LinkUnavailable = 3, Interrupted = 130 };

constexpr int JsonVersion = 1;

class Report {
public:
    Report(Format format, QIODevice& out, QIODevice& err, bool quiet);

    // One event of the run: jsonl prints it at once, json keeps it for the document, text prints
    // `text` unless it is empty or -q was given.
    void event(const QString& name, QJsonObject fields, const QString& text);
    // An event that is a result of the command (a scan row, a status reading): its text is
    // printed with -q too.
    void result(const QString& name, QJsonObject fields, const QString& text);
    // A failure with its stable id; text goes to stderr even with -q.
    void error(const QString& id, QJsonObject fields, const QString& message);
    // The last word: jsonl a "summary" line, json the whole document, text the given lines.
    void finish(QJsonObject summary, const QString& text);
    // A line for people on stderr (-v frames, hints); never part of the JSON.
    void note(const QString& text);

    Format format() const { return format_; }
    bool finished() const { return finished_; }

private:
    void writeLine(QIODevice& device, const QByteArray& line);
    void add(const QString& name, QJsonObject fields, const QString& text, bool quiet);

    Format format_;
    QIODevice& out_;
    QIODevice& err_;
    bool quiet_;
    QJsonArray events_;
    bool finished_ = false;
};

// The fields that name one module in every event.
QJsonObject moduleFields(const QString& family, int number);

} // namespace orvalis::cli
