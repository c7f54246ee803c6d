/*
 * Hands out the installed test backend when set, else a hidapi backend built on first call.
 */
#include "HidBackend.h"

#include "HidapiBackend.h"

namespace orvalis {

namespace {
HidBackend* installed = nullptr;
}

HidBackend& hidBackend() {
    if (installed)
        return *installed;
    static HidapiBackend hidapi;
    return hidapi;
}

void setHidBackend(HidBackend* replacement) { installed = replacement; }

} // namespace orvalis
