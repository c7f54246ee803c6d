/*
 * Sends each log line to a replaceable sink, or, when none is set, to stderr with a newline and an
 * immediate flush. setLogSink() swaps the sink held in a function-local static.
 */
#include "Log.h"

#include <cstdio>

namespace orvalis::bridge {

namespace {
std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> current;
    return current;
}
} // namespace

void logLine(const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void setLogSink(std::function<void(const QString&)> newSink) {
    sink() = std::move(newSink);
}

} // namespace orvalis::bridge
