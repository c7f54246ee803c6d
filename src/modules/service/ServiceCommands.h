#pragma once
// The commands every module answers whatever its family: the firmware version, its bus address
// and serial number (the settings and serial-number dialogs), and its bootloader's commands (the
// firmware pages).

#include "common/FamilyDescriptor.h"

namespace orvalis::service {

std::span<const CommandMeaning> commandTable();

} // namespace orvalis::service
