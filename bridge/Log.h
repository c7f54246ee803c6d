#pragma once
// The bridge's log: one line per event on stderr, which journald keeps with a time stamp. Tests
// point it elsewhere to read what the bridge said.

#include <QString>
#include <functional>

namespace orvalis::bridge {

void logLine(const QString& text);
// Replaces where lines go; an empty sink restores stderr.
void setLogSink(std::function<void(const QString&)> sink);

} // namespace orvalis::bridge
