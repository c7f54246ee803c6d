#pragma once
// The three small modules at fixed address bytes (VEDN, VEWP, VEXC) as the scan, the monitor and
// the command line know them.

#include "common/FamilyDescriptor.h"

namespace orvalis::vedn {
const FamilyDescriptor& family();
}
namespace orvalis::vewp {
const FamilyDescriptor& family();
}
namespace orvalis::vexc {
const FamilyDescriptor& family();
}
