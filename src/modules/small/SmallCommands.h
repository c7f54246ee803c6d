#pragma once
// The command tables of the three small modules: every frame the VEDN settings page, the VEWP
// pages and the VEXC page exchange, field by field as their codecs write and read them. VEDN and
// VEWP share an address byte and command codes; each has its own table.

#include "common/FamilyDescriptor.h"

#include <span>

namespace orvalis::vedn {
std::span<const CommandMeaning> commandTable();
} // namespace orvalis::vedn

namespace orvalis::vewp {
std::span<const CommandMeaning> commandTable();
} // namespace orvalis::vewp

namespace orvalis::vexc {
std::span<const CommandMeaning> commandTable();
} // namespace orvalis::vexc
