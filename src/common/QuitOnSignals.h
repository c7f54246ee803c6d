#pragma once
// Ctrl+C and SIGTERM (systemd stopping a unit) end the event loop instead of the process, so a
// program's own clean-up runs on the way out. The handler only writes a byte to a socket pair;
// the loop reads it.

class QCoreApplication;

namespace orvalis {

void quitOnSignals(QCoreApplication& app);

} // namespace orvalis
