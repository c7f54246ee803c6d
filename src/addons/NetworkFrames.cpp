/*
 * Builds and decodes the network add-ons' frames as pure functions. Each read builder asks for as
 * many answer bytes as its decoder needs, and each decoder returns nothing for a shorter answer,
 * so builders and decoders are used in pairs. Texts travel in Windows-1250 fields. The exception
 * is the Wi-Fi network name, which carries the table's Polish letters as two-byte pairs in both
 * directions. The default GUID table that the LAN page looks up by module symbol is also kept
 * here.
 */
#include "NetworkFrames.h"

#include "AddonRequest.h"
#include "common/Windows1250.h"

#include <algorithm>
#include <array>

namespace orvalis::network {

namespace {

// Wi-Fi status bytes.
constexpr int StatusNeed = 23; // bytes 3 … 22
// The value of byte 2 from which a status is the long form that carries RSSI, gateway and netmask.
constexpr int LongStatusLength = 28;
// RSSI occupies bytes 23 … 26, right after the result code.
constexpr int RssiAt = 23;
constexpr int RssiBytes = 4;
constexpr int GatewayAt = 27;
// Gateway (27 … 41) and netmask (42 … 56) are two 15-byte address fields back to back, so 42 + 15
// gives LongStatusNeed.
constexpr int NetmaskAt = 42;
constexpr int LongStatusNeed = 57;  // up to byte 56
constexpr int NetworkTextNeed = 35; // bytes 3 … 34
constexpr int LanStateNeed = 7;     // bytes 3 … 6
constexpr int GprsNeed = 51;        // bytes 3 … 50

// A lookup row for one table letter and the two bytes it is sent as.
struct Letter {
    char16_t letter;
    uint8_t lead;
    uint8_t second;
};
// The Polish letters a network name carries in UTF-8.
constexpr std::array<Letter, 18> letters{{
    {u'ą', 0xC4, 0x85},
    {u'Ą', 0xC4, 0x84},
    {u'ć', 0xC4, 0x87},
    {u'Ć', 0xC4, 0x86},
    {u'ę', 0xC4, 0x99},
    {u'Ę', 0xC4, 0x98},
    {u'ł', 0xC5, 0x82},
    {u'Ł', 0xC5, 0x81},
    {u'ń', 0xC5, 0x84},
    {u'Ń', 0xC5, 0x83},
    {u'ó', 0xC3, 0xB3},
    {u'Ó', 0xC3, 0x93},
    {u'ś', 0xC5, 0x9B},
    {u'Ś', 0xC5, 0x9A},
    {u'ź', 0xC5, 0xBA},
    {u'Ź', 0xC5, 0xB9},
    {u'ż', 0xC5, 0xBC},
    {u'Ż', 0xC5, 0xBB},
}};

const DefaultGuid defaultGuids[] = {
    {"VELM-08L", "Sterownik LAN", "3F2A9C41D07E4B6A8E15C2F7093BD4A1"},
    {"VELM-04L", "Sterownik LAN", "8B61E0D2F94A47C3B25E7A1C06D98F34"},
    {"VELM-06L", "Sterownik LAN", "C7D45A18E3B24F90A61D8E2B5F07C3E9"},
    {"VEWP-20ED", "Sterownik LAN", "1E9B73C5A8F0426DB3E4C91F7A2D058B"},
    {"VECK-16E", "Termometr LAN", "5A0C8E3F71D9426BA8F2E6C4193B7D05"},
    {"VECK-16L", "Termometr LAN", "5A0C8E3F71D9426BA8F2E6C4193B7D05"},
    {"VECK-10LD", "Termometr LAN", "D24F6B09C8E1437A9D5B0E3A62F7C18E"},
    {"VECK-06LD", "Termometr LAN", "6E83A1F4B2C0495D8A7E3D16F5C9B024"},
};

// Every network read uses ReadTimeout; writes default to WriteTimeout unless the caller passes
// another.
Request readRequest(uint8_t address, uint8_t command, int needBytes) {
    return addon::readRequest(address, command, needBytes, ReadTimeout);
}

Request writeRequest(uint8_t address, uint8_t command, const QByteArray& payload, int timeout = WriteTimeout) {
    return addon::writeRequest(address, command, payload, timeout);
}

// The 15-byte address field starting at `at`, cut at its first zero byte.
QString addressText(std::span<const uint8_t> response, size_t at) {
    return windows1250UpToZero(response.subspan(at, AddressBytes));
}

} // namespace

Request readWifiStatus(uint8_t address) {
    return readRequest(address, ReadStatus, StatusNeed);
}

std::optional<WifiStatus> decodeWifiStatus(std::span<const uint8_t> response) {
    if (response.size() < size_t(StatusNeed))
        return std::nullopt;
    WifiStatus status;
    status.useWifi = response[3] != 0;
    status.wifiState = response[4];
    status.staticIp = response[5] != 0;
    status.staticIpText = addressText(response, 6);
    status.suplaState = response[21];
    status.resultCode = response[22];
    // Byte 2 is the length the module declares. Below 28, only the short fields are filled and the
    // optional ones stay empty, even if more bytes arrived.
    if (response[2] < LongStatusLength)
        return status;
    // Each long field is checked against the bytes actually received, so a long status that is cut
    // short still yields RSSI without gateway and netmask.
    if (response.size() >= size_t(RssiAt + RssiBytes))
        status.rssi = windows1250UpToZero(response.subspan(RssiAt, RssiBytes)).trimmed();
    if (response.size() >= size_t(LongStatusNeed)) {
        status.gateway = addressText(response, GatewayAt);
        status.netmask = addressText(response, NetmaskAt);
    }
    return status;
}

QString wifiStateText(uint8_t state) {
    static constexpr const char* texts[] = {"OFF", "Power ON", "Settings OK", "Connecting...", "Connected"};
    return state < std::size(texts) ? QString::fromLatin1(texts[state]) : QString();
}

QString suplaStateText(uint8_t state) {
    static constexpr const char* texts[] = {"OFF", "Wait server connect", "Server connected", "Wait server register",
                                            "Server registred"};
    return state < std::size(texts) ? QString::fromLatin1(texts[state]) : QString();
}

Request writeWifiSettings(uint8_t address, const WifiSettings& settings) {
    QByteArray payload;
    // Payload order: use flag, static-IP flag and the IP field, then the gateway and netmask
    // fields only when asked for.
    payload.append(char(settings.useWifi ? 1 : 0));
    payload.append(char(settings.staticIp ? 1 : 0));
    payload += windows1250Field(settings.ip, AddressBytes);
    if (settings.withGatewayAndNetmask)
        payload += windows1250Field(settings.gateway, AddressBytes) + windows1250Field(settings.netmask, AddressBytes);
    return writeRequest(address, WriteSettings, payload);
}

QByteArray encodeNetworkName(const QString& name) {
    QByteArray bytes;
    // The loop runs over character positions, not bytes, so the result is 32 to 64 bytes. For
    // example, a 4-character name with two table letters gives 6 bytes plus 28 zeros, 34 in all.
    for (int position = 0; position < NetworkTextPositions; ++position) {
        if (position >= name.size()) {
            bytes.append('\0');
            continue;
        }
        const QChar c = name.at(position);
        const auto letter =
            std::find_if(letters.begin(), letters.end(), [c](const Letter& l) { return l.letter == c.unicode(); });
        // Characters outside the table go through toWindows1250, one byte each.
        if (letter == letters.end()) {
            bytes.append(toWindows1250(c));
            continue;
        }
        bytes.append(char(letter->lead));
        bytes.append(char(letter->second));
    }
    return bytes;
}

QString decodeNetworkText(std::span<const uint8_t> field) {
    QString text;
    for (size_t i = 0; i < field.size() && field[i] != 0; ++i) {
        // A pair is looked for only when a following byte exists in the field; a lead byte in the
        // last position is decoded as a single character.
        const auto letter =
            i + 1 < field.size()
                ? std::find_if(letters.begin(), letters.end(),
                               [&](const Letter& l) { return l.lead == field[i] && l.second == field[i + 1]; })
                : letters.end();
        if (letter == letters.end()) {
            text += fromWindows1250(field[i]);
            continue;
        }
        text += QChar(letter->letter);
        // Skips the pair's second byte.
        ++i;
    }
    return text;
}

Request readNetworkName(uint8_t address) {
    return readRequest(address, ReadNetworkName, NetworkTextNeed);
}

Request readNetworkPassword(uint8_t address) {
    return readRequest(address, ReadNetworkPassword, NetworkTextNeed);
}

std::optional<QString> decodeNetworkTextAnswer(std::span<const uint8_t> response) {
    if (response.size() < size_t(NetworkTextNeed))
        return std::nullopt;
    return decodeNetworkText(response.subspan(3, NetworkTextPositions));
}

Request writeNetworkName(uint8_t address, const QString& name) {
    return writeRequest(address, WriteNetworkName, encodeNetworkName(name));
}

Request writeNetworkPassword(uint8_t address, const QString& password) {
    return writeRequest(address, WriteNetworkPassword, windows1250Field(password, NetworkTextPositions));
}

Request readLanState(uint8_t address) {
    return readRequest(address, ReadStatus, LanStateNeed);
}

std::optional<LanState> decodeLanState(std::span<const uint8_t> response) {
    if (response.size() < size_t(LanStateNeed))
        return std::nullopt;
    // Byte 4 is not read: the use flag is byte 3, the state byte 5 and the result code byte 6.
    return LanState{response[3] != 0, response[5], response[6]};
}

Request writeLanUse(uint8_t address, bool use) {
    return writeRequest(address, WriteSettings, QByteArray(1, char(use ? 1 : 0)));
}

QString lanStateText(uint8_t state, const QString& moduleSymbol) {
    // The two VECK LAN modules report a wait for the server before it connects.
    static constexpr const char* veck[] = {"Server No Connect", "Server Wait Connect", "Server Connect",
                                           "Supla Wait Register", "Supla Register"};
    static constexpr const char* others[] = {"Server No Connect", "Server Connect", "Supla Wait Register",
                                             "Supla Register"};
    // These two symbols use the five-entry wording, where state 1 is the wait for the server.
    // Every other symbol has four states, so the same number reads differently: 2 is "Server
    // Connect" for these two and "Supla Wait Register" otherwise.
    const bool waitsForServer = moduleSymbol == QLatin1String("VECK-08ED") || moduleSymbol == QLatin1String("VECK-16E");
    if (waitsForServer)
        return state < std::size(veck) ? QString::fromLatin1(veck[state]) : QString();
    return state < std::size(others) ? QString::fromLatin1(others[state]) : QString();
}

const DefaultGuid* findDefaultGuid(const QString& moduleSymbol) {
    // The first exact, case-sensitive match wins, found by a linear search of the table.
    for (const DefaultGuid& row : defaultGuids)
        if (moduleSymbol == QLatin1String(row.moduleSymbol))
            return &row;
    return nullptr;
}

Request readGprs(uint8_t address) {
    return readRequest(address, ReadGprs, GprsNeed);
}

std::optional<Gprs> decodeGprs(std::span<const uint8_t> response) {
    if (response.size() < size_t(GprsNeed))
        return std::nullopt;
    // The fields start at 3, 19 and 35, 16 bytes each, so the last one ends at byte 50; hence
    // GprsNeed.
    auto text = [&](size_t at) { return windows1250WithoutZeros(response.subspan(at, GprsFieldBytes)); };
    return Gprs{text(3), text(3 + GprsFieldBytes), text(3 + 2 * GprsFieldBytes)};
}

Request writeGprs(uint8_t address, const Gprs& gprs) {
    // The payload is the access point, user and password fields in that order, matching the read
    // layout.
    return writeRequest(address, WriteGprs,
                        windows1250Field(gprs.accessPoint, GprsFieldBytes) +
                            windows1250Field(gprs.user, GprsFieldBytes) +
                            windows1250Field(gprs.password, GprsFieldBytes),
                        ReadTimeout);
}

} // namespace orvalis::network
