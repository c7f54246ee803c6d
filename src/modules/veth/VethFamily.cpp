/*
 * Registers the thermostat family: the name, address base 0x20, up to 16 modules, the command
 * table, the page names, and the hooks to identify a module, describe it and open its status.
 * describe turns an identification answer into a variant name and a firmware text.
 */
#include "VethFamily.h"

#include "VethCommands.h"
#include "VethFrames.h"
#include "VethStatus.h"
#include "common/FirmwareText.h"

namespace orvalis::veth {

namespace {

// An answer too short to decode, or an identity that is neither the two- nor the eight-channel
// variant, gives no identification, so such a module is not listed as a thermostat.
std::optional<Identification> describe(std::span<const uint8_t> answer) {
    const auto identity = decodeIdentity(answer);
    if (!identity)
        return std::nullopt;
    const int channels = channelCountOf(*identity);
    if (channels == 0)
        return std::nullopt;
    return Identification{variantName(channels), firmwareText(identity->firmwareMajor, identity->firmwareMinor)};
}

constexpr const char* Pages[] = {"VETHForm", "VETHSettingsForm", "VETHSplitForm", "VETHWSettingsForm", "VETHGSMForm"};

} // namespace

// The descriptor is built once, on the first call, and commandTable() is called at that time.
const FamilyDescriptor& family() {
    static const FamilyDescriptor descriptor{.name = "VETH",
                                             .base = 0x20,
                                             .maxNumber = 16,
                                             .identify = identify,
                                             .describe = describe,
                                             .slowBootloader = true,
                                             .statusSummary = "per channel: temperature, set temperature, output",
                                             .openStatus = openStatus,
                                             .commands = commandTable(),
                                             .pages = Pages};
    return descriptor;
}

} // namespace orvalis::veth
