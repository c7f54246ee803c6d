#pragma once
// A property a fuzz target asserts: when it fails, the run stops with the property's name, and
// libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace orvalis::fuzz {

inline void require(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

} // namespace orvalis::fuzz
