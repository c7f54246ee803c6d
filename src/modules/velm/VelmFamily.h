#pragma once
// The relay and blind modules (VELM) as the scan, the monitor and the command line know them.

#include "common/FamilyDescriptor.h"

namespace orvalis::velm {

const FamilyDescriptor& family();

} // namespace orvalis::velm
