#pragma once
// The relay module's live values as its page reads them: the version first (its channel count
// and mode shape every other frame), then outputs, inputs and supply voltage, and the blinds
// where the module's mode has blinds.

#include "common/FamilyDescriptor.h"

namespace orvalis::velm {

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options);

} // namespace orvalis::velm
