/*
 * Serves the Wi-Fi add-on's commands from its public fields: status, settings write, and the
 * network name and password. Supla commands go to SuplaRecord before anything else. answer() gives
 * nullopt, meaning silence, for a read carrying a payload, a write of the wrong length or an
 * unknown command. An empty Bytes means a bare acknowledgement.
 */
#include "WifiAddon.h"

#include <algorithm>

namespace orvalis::sim {

namespace {

// A name read gives 32 bytes, and a name write must count exactly 32 positions.
constexpr size_t NamePositions = 32;

// The second bytes of the UTF-8 Polish letters the module takes as one name position, by lead.
bool polishPair(uint8_t lead, uint8_t second) {
    static constexpr uint8_t c3[] = {0x93, 0xB3};
    static constexpr uint8_t c4[] = {0x84, 0x85, 0x86, 0x87, 0x98, 0x99};
    static constexpr uint8_t c5[] = {0x81, 0x82, 0x83, 0x84, 0x9A, 0x9B, 0xB9, 0xBA, 0xBB, 0xBC};
    auto in = [second](std::span<const uint8_t> seconds) {
        return std::find(seconds.begin(), seconds.end(), second) != seconds.end();
    };
    return (lead == 0xC3 && in(c3)) || (lead == 0xC4 && in(c4)) || (lead == 0xC5 && in(c5));
}

// Copies the whole field at offset at; the caller keeps at + N within bytes.
template <size_t N> void put(Bytes& bytes, size_t at, const std::array<uint8_t, N>& field) {
    std::copy(field.begin(), field.end(), bytes.begin() + at);
}

} // namespace

Bytes WifiAddon::status() const {
    // Frame bytes 3 … 56 of the longest status; the answer carries as many as its length allows.
    Bytes all(LongStatusLength - 4, 0);
    // Layout: 0 use, 1 state, 2 static flag, 3–17 IP, 18 Supla state, 19 result, 20–23 RSSI, 24–38
    // gateway, 39–53 netmask.
    all[0] = useWifi ? 1 : 0;
    all[1] = wifiState;
    all[2] = staticIp ? 1 : 0;
    put(all, 3, ip);
    all[18] = suplaState;
    all[19] = resultCode;
    put(all, 20, rssi);
    put(all, 24, gateway);
    put(all, 39, netmask);
    // Clamped to 0 … 54 bytes. The short status of length 24 keeps 20 bytes, ending at the result
    // code with no RSSI.
    all.resize(size_t(std::clamp(statusLength - 4, 0, LongStatusLength - 4)));
    return all;
}

std::optional<Bytes> WifiAddon::writeSettings(std::span<const uint8_t> payload) {
    // 17 bytes, or 47 with gateway and netmask.
    if (payload.size() != 17 && payload.size() != 47)
        return std::nullopt;
    useWifi = payload[0] != 0;
    staticIp = payload[1] != 0;
    // The 17-byte form leaves the stored gateway and netmask as they were.
    setField(ip, payload.subspan(2, 15));
    if (payload.size() == 47) {
        setField(gateway, payload.subspan(17, 15));
        setField(netmask, payload.subspan(32, 15));
    }
    return Bytes{};
}

std::optional<Bytes> WifiAddon::writeName(std::span<const uint8_t> payload) {
    // Exactly 32 positions, a Polish letter's two bytes counting as one.
    size_t positions = 0;
    // A pair counts only when both its bytes are present. For example, 30 ASCII bytes plus one
    // Polish pair are 32 bytes but 31 positions, so the write is rejected.
    for (size_t i = 0; i < payload.size(); ++positions)
        i += i + 1 < payload.size() && polishPair(payload[i], payload[i + 1]) ? 2 : 1;
    if (positions != NamePositions)
        return std::nullopt;
    name.assign(payload.begin(), payload.end());
    return Bytes{};
}

std::optional<Bytes> WifiAddon::answer(uint8_t command, std::span<const uint8_t> payload) {
    if (SuplaRecord::handles(command))
        return supla.answer(command, payload);
    // The read codes 0x0A, 0x0C and 0x0E are even. The check runs before the switch, so it also
    // covers unknown even codes, which get silence anyway.
    const bool read = command % 2 == 0;
    if (read && !payload.empty())
        return std::nullopt;
    switch (command) {
    case ReadStatus:
        return status();
    case WriteSettings:
        return writeSettings(payload);
    case ReadName: {
        Bytes field(NamePositions, 0);
        // A shorter name is padded with zeros, and a longer one is cut to 32 bytes.
        std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
        return field;
    }
    case WriteName:
        return writeName(payload);
    case ReadPassword:
        return Bytes(password.begin(), password.end());
    case WritePassword:
        // A password write must be exactly 32 bytes.
        if (payload.size() != password.size())
            return std::nullopt;
        setField(password, payload);
        return Bytes{};
    default:
        return std::nullopt;
    }
}

} // namespace orvalis::sim
