#pragma once
// Every request and response on the simulated bus, and every TCP connect and disconnect, with
// the time it happened; tests read it and `--log` prints it.

#include "Response.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

namespace orvalis::sim {

struct LogEntry {
    enum class Kind { Request, Response, Connect, Disconnect };
    Kind kind = Kind::Request;
    // Milliseconds since the log started.
    qint64 atMs = 0;
    // "tcp", "pty" or the name an in-process user gave its endpoint.
    QString transport;
    Bytes bytes;
    // Connects: the peer; requests: why nothing answers ("bad checksum", "no module").
    QString note;
};

class FrameLog {
public:
    FrameLog() { clock_.start(); }

    void add(LogEntry entry);
    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // Called for every new entry, for example to print it.
    void setListener(std::function<void(const LogEntry&)> listener) { listener_ = std::move(listener); }

    // One line: "   12.345 tcp  -> 10 00 04 96".
    static QString format(const LogEntry& entry);

private:
    QElapsedTimer clock_;
    std::vector<LogEntry> entries_;
    std::function<void(const LogEntry&)> listener_;
};

} // namespace orvalis::sim
