/*
 * Registers the VELM relay and blind modules with the shared family table through one descriptor.
 * The descriptor ties the version request to the identification text, the status reader, the
 * commands and this family's page names. It is built on the first call, and the same one is
 * returned on every later call.
 */
#include "VelmFamily.h"

#include "VelmCommands.h"
#include "VelmFrames.h"
#include "VelmStatus.h"
#include "common/FirmwareText.h"

namespace orvalis::velm {

namespace {

// Gives nothing when the answer is too short or the variant code is unknown. For example, variant
// 17 with 8 channels and mode byte 1 gives "VELM-08GDA, 8 channels, Blinds1", and an unknown mode
// byte 7 shows as "mode 7".
std::optional<Identification> describe(std::span<const uint8_t> answer) {
    const auto version = decodeVersion(answer);
    if (!version)
        return std::nullopt;
    const Variant* variant = findVariant(version->variantCode);
    if (!variant)
        return std::nullopt;
    const QString mode = outputsModeOf(version->modeByte).value_or(QStringLiteral("mode %1").arg(version->modeByte));
    return Identification{
        QStringLiteral("%1, %2 channels, %3").arg(QLatin1String(variant->name)).arg(version->channelCount).arg(mode),
        firmwareText(version->firmwareMajor, version->firmwareMinor)};
}

constexpr const char* Pages[] = {"VELMForm", "ChannelForm", "NewChannelForm", "InputSMSForm", "AnalogParamForm"};

} // namespace

const FamilyDescriptor& family() {
    static const FamilyDescriptor descriptor{.name = "VELM",
                                             .base = 0x10,
                                             .maxNumber = 16,
                                             .identify = versionRead,
                                             .describe = describe,
                                             .statusSummary = "outputs, inputs, supply voltage (analog input, blind positions)",
                                             .openStatus = openStatus,
                                             .commands = commands(),
                                             .pages = Pages};
    return descriptor;
}

} // namespace orvalis::velm
