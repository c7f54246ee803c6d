#pragma once
// The Wi-Fi add-on of a module: network settings, status, network name and password, and the
// Supla record. The module model hands it commands 0x0A … 0x16.

#include "SuplaRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::sim {

class WifiAddon {
public:
    static constexpr uint8_t ReadStatus = 0x0A;
    static constexpr uint8_t WriteSettings = 0x0B;
    static constexpr uint8_t ReadName = 0x0C;
    static constexpr uint8_t WriteName = 0x0D;
    static constexpr uint8_t ReadPassword = 0x0E;
    static constexpr uint8_t WritePassword = 0x0F;
    // Status frame lengths: the "WIZ" variants add signal strength, gateway and netmask.
    static constexpr int ShortStatusLength = 24;
    static constexpr int LongStatusLength = 58;

    explicit WifiAddon(bool wiz) : statusLength(wiz ? LongStatusLength : ShortStatusLength) {}

    static bool handles(uint8_t command) { return command >= ReadStatus && command <= SuplaRecord::WriteDeviceName; }
    // The answer payload of `command`, or silence.
    std::optional<Bytes> answer(uint8_t command, std::span<const uint8_t> payload);

    bool useWifi = false;
    uint8_t wifiState = 0;
    bool staticIp = false;
    std::array<uint8_t, 15> ip{};
    std::array<uint8_t, 15> gateway{};
    std::array<uint8_t, 15> netmask{};
    uint8_t suplaState = 0;
    uint8_t resultCode = 0;
    std::array<uint8_t, 4> rssi{'-', '6', '7', 0};
    // L of the status answer, 4 … 58: a test sets others to see the page cope.
    int statusLength;
    // The network name as it was written, up to 64 bytes; a read gives its first 32.
    Bytes name;
    std::array<uint8_t, 32> password{};
    SuplaRecord supla;

private:
    Bytes status() const;
    std::optional<Bytes> writeSettings(std::span<const uint8_t> payload);
    std::optional<Bytes> writeName(std::span<const uint8_t> payload);
};

} // namespace orvalis::sim
