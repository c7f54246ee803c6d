#pragma once
// The bytes of the network add-ons besides the Supla record: the Wi-Fi status, settings, network
// name and password; the LAN state and use flag; the GPRS access of the GSM add-on; and the
// GUIDs the LAN page writes by default. Pure functions over bytes.

#include "SuplaFrames.h"
#include "common/Command.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::network {

enum Command : uint8_t {
    ReadStatus = 0x0A,    // Wi-Fi status, or the LAN state
    WriteSettings = 0x0B, // Wi-Fi settings, or the LAN use flag
    ReadNetworkName = 0x0C,
    WriteNetworkName = 0x0D,
    ReadNetworkPassword = 0x0E,
    WriteNetworkPassword = 0x0F,
    ReadGprs = 0x17,
    WriteGprs = 0x18,
};

constexpr int ReadTimeout = 100;
constexpr int WriteTimeout = 200;
constexpr int AddressBytes = 15;
constexpr int NetworkTextPositions = 32;
constexpr int GprsFieldBytes = 16;

// --- Wi-Fi ---

struct WifiStatus {
    bool useWifi = false;
    uint8_t wifiState = 0;
    bool staticIp = false;
    QString staticIpText;
    uint8_t suplaState = 0;
    uint8_t resultCode = 0;
    // "-67", only when the length byte says 28 or more and the bytes arrived.
    std::optional<QString> rssi;
    // Only from a status that reached byte 56.
    std::optional<QString> gateway;
    std::optional<QString> netmask;
};
Request readWifiStatus(uint8_t address);
std::optional<WifiStatus> decodeWifiStatus(std::span<const uint8_t> response);
// "OFF" … "Connected" for states 0 … 4; empty otherwise (the label keeps its text).
QString wifiStateText(uint8_t state);
// "OFF" … "Server registred" for states 0 … 4; empty otherwise.
QString suplaStateText(uint8_t state);

struct WifiSettings {
    bool useWifi = false;
    bool staticIp = false;
    QString ip;
    // Sent only with `withGatewayAndNetmask` ("WIZ" modules).
    QString gateway;
    QString netmask;
    bool withGatewayAndNetmask = false;
};
Request writeWifiSettings(uint8_t address, const WifiSettings& settings);

// The network name on the wire: for each of 32 character positions a Polish letter of the table
// gives its two UTF-8 bytes, any other character its Windows-1250 byte, a position past the end
// of the text one zero byte. The text is cut at 32 characters.
QByteArray encodeNetworkName(const QString& name);
// Bytes 3 … 34 of a name or password answer: a table letter's UTF-8 pair inside those bytes
// becomes the letter, any other byte its Windows-1250 character; up to the first zero byte.
QString decodeNetworkText(std::span<const uint8_t> field);
Request readNetworkName(uint8_t address);
Request readNetworkPassword(uint8_t address);
std::optional<QString> decodeNetworkTextAnswer(std::span<const uint8_t> response);
Request writeNetworkName(uint8_t address, const QString& name);
// 32 bytes Windows-1250, without the letter pairs.
Request writeNetworkPassword(uint8_t address, const QString& password);

// --- LAN ---

struct LanState {
    bool use = false;
    uint8_t state = 0;
    uint8_t resultCode = 0;
};
Request readLanState(uint8_t address);
std::optional<LanState> decodeLanState(std::span<const uint8_t> response);
Request writeLanUse(uint8_t address, bool use);
// The registration state text, worded by the module symbol; empty for a state the module does
// not have (the label keeps its text).
QString lanStateText(uint8_t state, const QString& moduleSymbol);

struct DefaultGuid {
    const char* moduleSymbol;
    const char* deviceName;
    const char* guid;
};
// The row of `moduleSymbol` (exact match) in the LAN page's default table; null when absent.
const DefaultGuid* findDefaultGuid(const QString& moduleSymbol);

// --- GPRS of the GSM add-on ---

struct Gprs {
    QString accessPoint;
    QString user;
    QString password;
};
Request readGprs(uint8_t address);
// Each text with its zero bytes left out.
std::optional<Gprs> decodeGprs(std::span<const uint8_t> response);
Request writeGprs(uint8_t address, const Gprs& gprs);

} // namespace orvalis::network
