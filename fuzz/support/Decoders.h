#pragma once
// Every response decoder of every family and of the shared code, callable by number, so the
// decoders target and the command target share one list. `number` is any int the input carries:
// a channel count, an input or channel index; the decoders must refuse what they cannot lay out.

#include "common/Command.h"

#include <cstdint>
#include <span>

namespace orvalis::fuzz {

int decoderCount();
// Decodes `response` with decoder `which` (taken modulo the count) and builds the texts a page
// would show from the values.
void decode(int which, std::span<const uint8_t> response, int number);

int builderCount();
// A request of builder `which` for any module number and any second number.
Request build(int which, int moduleNumber, int number);

} // namespace orvalis::fuzz
