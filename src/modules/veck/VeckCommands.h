#pragma once
// The temperature module's command table: every frame its main and settings pages exchange, field
// by field as the codec writes and reads them.
//
// The status answer has a layout for each channel count the page decodes (6, 8, 10, 16); each has
// its own entry, and the answer's length tells them apart: the words of all sensors, then one
// presence flag each.

#include "common/FamilyDescriptor.h"

#include <span>

namespace orvalis::veck {

std::span<const CommandMeaning> commandTable();

} // namespace orvalis::veck
