#pragma once
// The live values of the three small modules as their pages read them: the VEDN's channel names,
// the VEWP's sensor readings, the VEXC's energy price and switching settings.

#include "common/FamilyDescriptor.h"

namespace orvalis::vedn {
StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options);
}
namespace orvalis::vewp {
StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options);
}
namespace orvalis::vexc {
StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options);
}
