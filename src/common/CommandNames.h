#pragma once
// Names of command codes where a family codec defines them, for the traffic monitor. A code no
// codec names has no name; the monitor shows its hex alone.

#include <QString>
#include <cstdint>

namespace orvalis {

// The family whose address range holds the byte ("VELM"); empty for none. Families sharing a
// base byte are named together ("VEWP/VEDN").
QString familyOfAddress(uint8_t address);
// The command's name for a module at `address`; empty when no codec names it.
QString commandName(uint8_t address, uint8_t command);

} // namespace orvalis
