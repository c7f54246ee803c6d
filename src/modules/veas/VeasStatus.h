#pragma once
// The alarm module's live values as its page reads them: the version first, as Connect does,
// then supply and battery voltage and the temperature.

#include "common/FamilyDescriptor.h"

namespace orvalis::veas {

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options);

} // namespace orvalis::veas
