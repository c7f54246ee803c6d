/*
 * Builds the add-on family descriptor once, on the first call, from the shared command table and
 * the five page names.
 */
#include "AddonFamily.h"

#include "AddonCommands.h"

namespace orvalis::addons {

namespace {
constexpr const char* Pages[] = {"GSMForm", "GSMSuplaForm", "WIFIForm", "LANForm", "GUIDForm"};
}

const FamilyDescriptor& family() {
    static const FamilyDescriptor descriptor{.name = "add-on", .commands = commands(), .pages = Pages};
    return descriptor;
}

} // namespace orvalis::addons
