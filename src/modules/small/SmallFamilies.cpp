/*
 * Describes VEDN, VEWP and VEXC as family descriptors, each built once on the first call. Each
 * descriptor holds a fixed base address, maxNumber 0, a request that identifies the module, a
 * function that turns its answer into an Identification, the status opener, the command table and
 * the page names. VEDN and VEXC are identified by their firmware version alone and are marked
 * versionOnly. VEWP uses its identity command, whose decoder also checks the model code. VEDN and
 * VEWP both sit at byte 0x50. describeByVersion takes only a five-byte answer, and a VEWP identity
 * answer needs seven.
 */
#include "SmallFamilies.h"

#include "SmallCommands.h"
#include "SmallFrames.h"
#include "SmallStatus.h"
#include "common/FirmwareText.h"

namespace orvalis {

namespace {

// VEDN and VEXC pages identify nothing: they are asked for their firmware version, which every
// module answers (command 0x00, two version bytes). A module in its bootloader answers it alike.
Request firmwareVersionAt(uint8_t address) {
    // Command 0x00 with an empty payload and a timeout of 100.
    return makeRequest(address, 0x00, {}, 100);
}

// One function for both families, chosen by the name it carries. The answer must be exactly 5
// bytes and echo command 0x00 in byte 1; bytes 3 and 4 give the version text.
template <const char* Name> std::optional<Identification> describeByVersion(std::span<const uint8_t> answer) {
    if (answer.size() != 5 || answer[1] != 0x00)
        return std::nullopt;
    return Identification{QLatin1String(Name), firmwareText(answer[3], answer[4])};
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char VednName[] = "VEDN";
constexpr char VexcName[] = "VEXC";

} // namespace

namespace vedn {
namespace {
// The page names this family is shown on.
constexpr const char* Pages[] = {"VEDNForm", "VEDNSettingsForm"};
}
const FamilyDescriptor& family() {
    // The identify lambda ignores its int argument, since the module sits at one fixed address.
    static const FamilyDescriptor descriptor{.name = VednName,
                                             .base = Address,
                                             .maxNumber = 0,
                                             .identify = [](int) { return firmwareVersionAt(Address); },
                                             .describe = describeByVersion<VednName>,
                                             .versionOnly = true,
                                             .statusSummary = "channel names",
                                             .openStatus = openStatus,
                                             .commands = commandTable(),
                                             .pages = Pages};
    return descriptor;
}
} // namespace vedn

namespace vewp {
namespace {
constexpr const char* Pages[] = {"VEWPForm", "VEWPAddressForm"};
// The text comes from decodeIdentity, which wants seven bytes and model byte 0x30; the version
// comes from bytes 3 and 4 of the same answer.
std::optional<Identification> describe(std::span<const uint8_t> answer) {
    const auto text = decodeIdentity(answer);
    if (!text || answer.size() < 5)
        return std::nullopt;
    return Identification{*text, firmwareText(answer[3], answer[4])};
}
} // namespace
const FamilyDescriptor& family() {
    // Not versionOnly: its identification carries the model text from decodeIdentity.
    static const FamilyDescriptor descriptor{.name = "VEWP",
                                             .base = Address,
                                             .maxNumber = 0,
                                             .identify = [](int) { return identify(); },
                                             .describe = describe,
                                             .statusSummary = "each sensor's temperature and humidity",
                                             .openStatus = openStatus,
                                             .commands = commandTable(),
                                             .pages = Pages};
    return descriptor;
}
} // namespace vewp

namespace vexc {
namespace {
constexpr const char* Pages[] = {"VEXCForm"};
}
const FamilyDescriptor& family() {
    // Same layout as VEDN, at address 0x90.
    static const FamilyDescriptor descriptor{.name = VexcName,
                                             .base = Address,
                                             .maxNumber = 0,
                                             .identify = [](int) { return firmwareVersionAt(Address); },
                                             .describe = describeByVersion<VexcName>,
                                             .versionOnly = true,
                                             .statusSummary = "energy price and switching settings",
                                             .openStatus = openStatus,
                                             .commands = commandTable(),
                                             .pages = Pages};
    return descriptor;
}
} // namespace vexc

} // namespace orvalis
