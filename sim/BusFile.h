#pragma once
// The bus file: one module a line, "FAMILY NUMBER VARIANT [key=value …]", '#' starts a comment.
//   VELM 0 VELM-08W
//   VELM 1 VELM-06WD mode=blinds1 runtime=3000   # blinds need three seconds
// Options every module knows: serial=NNNNNN, fw=MAJOR.MINOR; VELM adds mode=, runtime= and code=.

#include "Bus.h"

#include <QString>

namespace orvalis::sim {

// Adds the modules of `text` to `bus`. On a malformed line: false, and `error` names the line
// number and the reason; modules of earlier lines stay on the bus.
bool loadBus(Bus& bus, const QString& text, QString* error);
bool loadBusFile(Bus& bus, const QString& path, QString* error);

// The bus served when no file is given (sim/default.bus, compiled in).
QString defaultBusText();

} // namespace orvalis::sim
