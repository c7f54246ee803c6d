#pragma once
// The thermostats (VETH) as the scan, the monitor and the command line know them.

#include "common/FamilyDescriptor.h"

namespace orvalis::veth {

const FamilyDescriptor& family();

} // namespace orvalis::veth
