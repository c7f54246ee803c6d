#pragma once
// The thermostat's live values as its page reads them: identification first, for the layout of
// the status frame, then per channel temperature, set temperature and output.

#include "common/FamilyDescriptor.h"

namespace orvalis::veth {

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options);

} // namespace orvalis::veth
