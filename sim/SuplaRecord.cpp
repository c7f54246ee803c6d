/*
 * Serves the Supla record commands on raw fixed-size fields. Reads pack the fields into an answer
 * payload. Writes accept only a payload of the exact length and store it through setField, then
 * answer with an empty payload. A wrong length or an unknown command gives no answer.
 */
#include "SuplaRecord.h"

namespace orvalis::sim {

namespace {

template <size_t N> void append(Bytes& bytes, const std::array<uint8_t, N>& field) {
    bytes.insert(bytes.end(), field.begin(), field.end());
}

} // namespace

std::optional<Bytes> SuplaRecord::answer(uint8_t command, std::span<const uint8_t> payload) {
    // A read carries no payload, so a read that brings bytes gets silence.
    const bool read = command == ReadCredentials || command == ReadServer || command == ReadDeviceName;
    if (read && !payload.empty())
        return std::nullopt;
    Bytes out;
    switch (command) {
    case ReadCredentials:
        // locationId goes out big-endian, most significant byte first, so 0x01020304 is sent as 01
        // 02 03 04.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(uint32_t(locationId) >> shift));
        append(out, locationPassword);
        append(out, guid);
        return out;
    case WriteCredentials:
        // The payload is four bytes of locationId followed by 33 bytes of password, so only a
        // payload of exactly 37 bytes is taken.
        if (payload.size() != 4 + locationPassword.size())
            return std::nullopt;
        locationId =
            int32_t(uint32_t(payload[0]) << 24 | uint32_t(payload[1]) << 16 | uint32_t(payload[2]) << 8 | payload[3]);
        setField(locationPassword, payload.subspan(4));
        return out;
    case ReadServer:
        // The use flag comes back two bytes past where a write puts it.
        append(out, server);
        append(out, port);
        // Two zero bytes come before the flag. A read is therefore 32 + 5 + 3 = 40 bytes long,
        // while a write takes 32 + 5 + 1 = 38.
        out.insert(out.end(), {0, 0, uint8_t(use ? 1 : 0)});
        return out;
    case WriteServer:
        if (payload.size() != server.size() + port.size() + 1)
            return std::nullopt;
        setField(server, payload.first(server.size()));
        setField(port, payload.subspan(server.size(), port.size()));
        use = payload.back() != 0;
        return out;
    case WriteGuid:
        if (payload.size() != guid.size())
            return std::nullopt;
        setField(guid, payload);
        return out;
    case ReadDeviceName:
        append(out, deviceName);
        return out;
    case WriteDeviceName:
        if (payload.size() != deviceName.size())
            return std::nullopt;
        setField(deviceName, payload);
        return out;
    default:
        return std::nullopt;
    }
}

} // namespace orvalis::sim
