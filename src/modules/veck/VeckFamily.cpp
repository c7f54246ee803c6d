/*
 * Registers the temperature modules with the shared family machinery through one static descriptor
 * built on first use. It joins the address base, the highest module number, the identify request,
 * a describe step for its answer, the status opener, the command table and the names of the two
 * pages.
 */
#include "VeckFamily.h"

#include "VeckCommands.h"
#include "VeckFrames.h"
#include "VeckStatus.h"
#include "common/FirmwareText.h"

namespace orvalis::veck {

namespace {

// An answer too short to decode and one whose model byte is not in the table both give no
// identification, so an unknown code never shows as a bare number. For model code 9 with 16
// channels the first text reads "VECK-16W, 16 channels".
std::optional<Identification> describe(std::span<const uint8_t> answer) {
    const auto identity = decodeIdentity(answer);
    if (!identity)
        return std::nullopt;
    const Model* model = findModel(identity->modelCode);
    if (!model)
        return std::nullopt;
    return Identification{QStringLiteral("%1, %2 channels").arg(QLatin1String(model->name)).arg(identity->channelCount),
                          firmwareText(identity->firmwareMajor, identity->firmwareMinor)};
}

constexpr const char* Pages[] = {"VECKForm", "VECKSettingsForm"};

} // namespace

const FamilyDescriptor& family() {
    static const FamilyDescriptor descriptor{.name = "VECK",
                                             .base = 0x30,
                                             .maxNumber = 16,
                                             .identify = identify,
                                             .describe = describe,
                                             .statusSummary = "per channel: temperature",
                                             .openStatus = openStatus,
                                             .commands = commandTable(),
                                             .pages = Pages};
    return descriptor;
}

} // namespace orvalis::veck
