/*
 * Opens one temperature module's live status. It identifies first, because the channel count fixes
 * the status frame's layout and length. It then hands the shared channel status reader a status
 * request, a decoder bound to that count and a formatter that turns each sensor's presence and
 * word into fields and a text.
 */
#include "VeckStatus.h"

#include "VeckFrames.h"
#include "common/ChannelStatus.h"
#include "common/SensorReading.h"

namespace orvalis::veck {

StatusOpening openStatus(Exchange& exchange, int moduleNumber, const StatusOptions& options) {
    const auto identity = askDecoded(exchange, options.timed(identify(moduleNumber)), decodeIdentity);
    if (!identity)
        return {QStringLiteral("identification"), {}, {}};
    const int channels = identity->channelCount;
    // Counts other than 6, 8, 10 and 16 are reported as such and not read.
    if (!hasStatusLayout(channels))
        return {{}, QStringLiteral("no status layout for %1 channels").arg(channels), {}};
    return {{},
            {},
            channelStatus(
                exchange, QStringLiteral("VECK %1: ").arg(moduleNumber),
                options.timed(readStatus(moduleNumber, channels)),
                [channels](std::span<const uint8_t> bytes) { return decodeStatus(bytes, channels); },
                [](const Sensor& sensor) {
                    const SensorReading value = sensorReading(sensor.present, sensor.temperatureWord);
                    return std::pair{sensorFields(value), value.text};
                })};
}

} // namespace orvalis::veck
