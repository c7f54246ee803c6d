#pragma once
// The add-ons' command table: every command the GSM, GSM Supla, WIFI, LAN and GUID pages send,
// with the meaning of each byte their codecs write or read. The add-ons answer at the address of
// the module they sit on, so each family whose pages open them takes this table beside its own.

#include "common/FamilyDescriptor.h"

#include <span>

namespace orvalis::addons {

std::span<const CommandMeaning> commands();

} // namespace orvalis::addons
