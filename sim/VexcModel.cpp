/*
 * Answers the energy-price switch's four commands from its held settings, RCE reading and
 * test-mode byte; a payload of the wrong length gets silence. Four-byte fields go big-endian
 * through putLong and takeLong, so a read settings record is laid out exactly as a write takes it.
 */
#include "VexcModel.h"

namespace orvalis::sim {

namespace {

// Appends four bytes, most significant first; 900000 ms (15 minutes) gives 00 0D BB A0.
void putLong(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

// Needs at least four bytes and reassembles them big-endian.
uint32_t takeLong(std::span<const uint8_t> bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

VexcModel::VexcModel(int number, uint8_t address) : Module(QStringLiteral("VEXC"), number, address) {}

std::optional<Answer> VexcModel::answer(const Request& request, qint64) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadSettings: {
        if (!payload.empty())
            return std::nullopt;
        // Ten bytes: interval, price as its two's-complement bits, switching rule, error rule.
        Bytes record;
        putLong(record, settings_.intervalMs);
        putLong(record, uint32_t(settings_.price));
        record.push_back(settings_.switchingRule);
        record.push_back(settings_.errorRule);
        return reply(request, record);
    }
    case WriteSettings:
        if (payload.size() != 10)
            return std::nullopt;
        settings_ =
            Settings{takeLong(payload.first(4)), int32_t(takeLong(payload.subspan(4, 4))), payload[8], payload[9]};
        return reply(request);
    case ReadRce: {
        if (!payload.empty())
            return std::nullopt;
        // Ten bytes: available flag, integer part, fraction part, sign byte.
        Bytes reading{rce_.available};
        putLong(reading, uint32_t(rce_.integer));
        putLong(reading, uint32_t(rce_.fraction));
        reading.push_back(rce_.sign);
        return reply(request, reading);
    }
    case SetTestMode:
        if (payload.size() != 1)
            return std::nullopt;
        // Any byte is accepted and kept.
        testMode_ = payload[0];
        return reply(request);
    default:
        return std::nullopt;
    }
}

} // namespace orvalis::sim
