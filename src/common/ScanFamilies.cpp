/*
 * Holds the bus scan's family table and the decoders that turn an answer into a row's text and
 * firmware. Each describe function returns nothing when the answer does not decode or names an
 * unknown variant or model. This lets the scan tell this family's module from another answer at
 * the same address byte. VEDN and VEXC only send the firmware version request and accept an exact
 * five-byte answer to command 0x00. bootloaderFirmware reads that same answer, and also checks its
 * length byte.
 */
#include "ScanFamilies.h"

#include "common/FirmwareText.h"
#include "modules/small/SmallFrames.h"
#include "modules/veas/VeasFrames.h"
#include "modules/veck/VeckFrames.h"
#include "modules/velm/VelmFrames.h"
#include "modules/veth/VethFrames.h"

namespace orvalis::scan {

namespace {

// An unknown variant code gives no row. An unknown mode byte still gives one, shown as "mode N".
std::optional<Identification> describeVelm(std::span<const uint8_t> answer) {
    const auto version = velm::decodeVersion(answer);
    if (!version)
        return std::nullopt;
    const velm::Variant* variant = velm::findVariant(version->variantCode);
    if (!variant)
        return std::nullopt;
    const QString mode =
        velm::outputsModeOf(version->modeByte).value_or(QStringLiteral("mode %1").arg(version->modeByte));
    return Identification{
        QStringLiteral("%1, %2 channels, %3").arg(QLatin1String(variant->name)).arg(version->channelCount).arg(mode),
        firmwareText(version->firmwareMajor, version->firmwareMinor)};
}

std::optional<Identification> describeVeth(std::span<const uint8_t> answer) {
    const auto identity = veth::decodeIdentity(answer);
    if (!identity)
        return std::nullopt;
    const int channels = veth::channelCountOf(*identity);
    // A channel count of 0 gives no row.
    if (channels == 0)
        return std::nullopt;
    return Identification{veth::variantName(channels), firmwareText(identity->firmwareMajor, identity->firmwareMinor)};
}

std::optional<Identification> describeVeas(std::span<const uint8_t> answer) {
    const auto version = veas::decodeVersion(answer);
    if (!version)
        return std::nullopt;
    // Only the VEAS_06 variant code gets its own name; any other code shows as VEAS.
    return Identification{version->variantCode == veas::Veas06Code ? QStringLiteral("VEAS_06") : QStringLiteral("VEAS"),
                          firmwareText(version->firmwareMajor, version->firmwareMinor)};
}

std::optional<Identification> describeVeck(std::span<const uint8_t> answer) {
    const auto identity = veck::decodeIdentity(answer);
    if (!identity)
        return std::nullopt;
    const veck::Model* model = veck::findModel(identity->modelCode);
    if (!model)
        return std::nullopt;
    return Identification{QStringLiteral("%1, %2 channels").arg(QLatin1String(model->name)).arg(identity->channelCount),
                          firmwareText(identity->firmwareMajor, identity->firmwareMinor)};
}

std::optional<Identification> describeVewp(std::span<const uint8_t> answer) {
    const auto text = vewp::decodeIdentity(answer);
    // The size check keeps answer[3] and answer[4], read as the firmware bytes, inside the answer.
    if (!text || answer.size() < 5)
        return std::nullopt;
    return Identification{*text, firmwareText(answer[3], answer[4])};
}

// VEDN and VEXC pages identify nothing: they are asked for their firmware version, which every
// module answers (command 0x00, two version bytes). A module in its bootloader answers it alike.
Request firmwareVersionAt(uint8_t address) {
    return makeRequest(address, 0x00, {}, 100);
}
// The module number is ignored, since these families sit at one fixed address byte.
Request vednVersion(int) {
    return firmwareVersionAt(vedn::Address);
}
Request vexcVersion(int) {
    return firmwareVersionAt(vexc::Address);
}

// Name is a template argument so that each instance is a plain function matching Family::describe.
template <const char* Name> std::optional<Identification> describeByVersion(std::span<const uint8_t> answer) {
    if (answer.size() != 5 || answer[1] != 0x00)
        return std::nullopt;
    return Identification{QLatin1String(Name), firmwareText(answer[3], answer[4])};
}
// Named arrays with static storage, as a const char* template argument needs.
constexpr char VednName[] = "VEDN";
constexpr char VexcName[] = "VEXC";

} // namespace

const std::vector<Family>& families() {
    // A function-local static built once on first call, so pointers returned by findFamily stay
    // valid for the program's life.
    static const std::vector<Family> table{
        {"VELM", 0x10, 16, velm::versionRead, describeVelm},
        {"VETH", 0x20, 16, veth::identify, describeVeth},
        {"VECK", 0x30, 16, veck::identify, describeVeck},
        // VEDN and VEWP share 0x50: the VEDN's version-only answer is tried first, so a VEWP in
        // its bootloader shows as a VEDN.
        {"VEDN", 0x50, 0, vednVersion, describeByVersion<VednName>, true},
        {"VEWP", 0x50, 0, [](int) { return vewp::identify(); }, describeVewp},
        {"VEXC", 0x90, 0, vexcVersion, describeByVersion<VexcName>, true},
        {"VEAS", 0xC0, 16, veas::versionRead, describeVeas},
    };
    return table;
}

// Exact, case-sensitive match on the family name; nullptr for an unknown name.
const Family* findFamily(const QString& name) {
    for (const Family& family : families())
        if (name == QLatin1String(family.name))
            return &family;
    return nullptr;
}

std::optional<QString> bootloaderFirmware(std::span<const uint8_t> answer) {
    // Address, 0x00, L = 6, two version bytes (the checksum is not part of the answer's bytes).
    if (answer.size() != 5 || answer[1] != 0x00 || answer[2] != 6)
        return std::nullopt;
    return firmwareText(answer[3], answer[4]);
}

} // namespace orvalis::scan
