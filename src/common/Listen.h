#pragma once
// Receives that do not go through Reply's checks: for a module that sends bytes on its own,
// without a request, or right behind its answer, where the page looks at the raw bytes.

#include "Command.h"

namespace orvalis {

struct Heard {
    // Every byte this receive took in (a view of TBuff, valid until the next exchange).
    std::span<const uint8_t> bytes;
    // The exchange's hex dump of them; empty when nothing came.
    QString dump;
};

// One receive with nothing sent before it.
Heard listen(Exchange& exchange, int timeout);
// Sends `request` and receives once, keeping every byte that came, checked or not.
Heard askRaw(Exchange& exchange, const Request& request);

} // namespace orvalis
