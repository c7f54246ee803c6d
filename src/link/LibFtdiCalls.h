#pragma once
// libftdi1 loaded on first use rather than linked, so the tool also starts on a system that has
// neither it nor the maker's library; the D2XX link then finds no adapter.

#include "LibFtdiBackend.h"

#include <memory>

namespace orvalis {

// The production FtdiCalls; null when libftdi1 cannot be loaded.
std::unique_ptr<FtdiCalls> loadLibFtdi();

} // namespace orvalis
