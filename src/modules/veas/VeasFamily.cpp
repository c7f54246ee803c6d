/*
 * Describes the VEAS family for the scan, the monitor and the command line: its address base and
 * highest module number, the version request and decoder that identify a module, its status
 * opener, its command table and its four pages.
 */
#include "VeasFamily.h"

#include "VeasCommands.h"
#include "VeasFrames.h"
#include "VeasStatus.h"
#include "common/FirmwareText.h"

namespace orvalis::veas {

namespace {

std::optional<Identification> describe(std::span<const uint8_t> answer) {
    // A short or failed version answer gives no identification.
    const auto version = decodeVersion(answer);
    if (!version)
        return std::nullopt;
    // The name is VEAS_06 for Veas06Code and plain VEAS for any other variant, followed by the
    // firmware text.
    return Identification{version->variantCode == Veas06Code ? QStringLiteral("VEAS_06") : QStringLiteral("VEAS"),
                          firmwareText(version->firmwareMajor, version->firmwareMinor)};
}

constexpr const char* Pages[] = {"VEASForm", "VEASOptionsForm", "VEAS_GSMForm", "VEAS_TestModeForm"};

} // namespace

const FamilyDescriptor& family() {
    // Built on the first call; commands holds the span of commandTable's static table, so it stays
    // valid for the descriptor's whole life.
    static const FamilyDescriptor descriptor{.name = "VEAS",
                                             .base = 0xC0,
                                             .maxNumber = 16,
                                             .identify = versionRead,
                                             .describe = describe,
                                             .statusSummary = "supply and battery voltage, temperature",
                                             .openStatus = openStatus,
                                             .commands = commandTable(),
                                             .pages = Pages};
    return descriptor;
}

} // namespace orvalis::veas
