#pragma once
// The alarm module's command table: every frame its main, options, GSM and test mode pages
// exchange with the module's own codecs, field by field as those write and read them. The GSM
// page's numbers and PIN are the GSM add-on's frames and are not repeated here.

#include "common/FamilyDescriptor.h"

#include <span>

namespace orvalis::veas {

std::span<const CommandMeaning> commandTable();

} // namespace orvalis::veas
