#pragma once
// The temperature module's live values as its page reads them: identification first, for the
// layout of the status frame, then each channel's temperature.

#include "common/FamilyDescriptor.h"

namespace orvalis::veck {

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options);

} // namespace orvalis::veck
