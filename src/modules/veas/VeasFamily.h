#pragma once
// The alarm module (VEAS) as the scan, the monitor and the command line know it.

#include "common/FamilyDescriptor.h"

namespace orvalis::veas {

const FamilyDescriptor& family();

} // namespace orvalis::veas
