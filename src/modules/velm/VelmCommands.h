#pragma once
// The relay module's command table: every command its main, channel, new channel, input SMS and
// analog parameter pages send, with the meaning of each byte their codecs write or read.

#include "common/FamilyDescriptor.h"

#include <span>

namespace orvalis::velm {

std::span<const CommandMeaning> commands();

} // namespace orvalis::velm
