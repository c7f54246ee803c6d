#pragma once
// The temperature modules (VECK) as the scan, the monitor and the command line know them.

#include "common/FamilyDescriptor.h"

namespace orvalis::veck {

const FamilyDescriptor& family();

} // namespace orvalis::veck
