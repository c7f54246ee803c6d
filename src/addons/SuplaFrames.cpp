/*
 * Builds and decodes the add-ons' Supla record frames: credentials, server and port, device name
 * and GUID. It also holds the helpers that turn edit texts into those values and result codes into
 * labels. Each read asks for exactly the bytes its decoder indexes, and each decoder returns
 * nothing for a shorter answer. Text fields travel in Windows-1250; the GUID goes as raw bytes and
 * is shown as uppercase hex.
 */
#include "SuplaFrames.h"

#include "AddonRequest.h"
#include "common/BigEndian.h"
#include "common/Windows1250.h"

#include <algorithm>

namespace orvalis::supla {

namespace {

// Response bytes each read decodes: the last index read + 1.
constexpr int CredentialsNeed = 56; // location ID 3 … 6, password 7 … 39, GUID 40 … 55
// Bytes 40 and 41 lie between the port and the use flag and are not decoded.
constexpr int ServerNeed = 43;      // server 3 … 34, port 35 … 39, use flag 42
constexpr int DeviceNameNeed = 35;  // name 3 … 34
constexpr int UseFlagAt = 42;

// Unlike the network reads, the timeout can be chosen per call, and readCredentials passes it
// through.
Request readRequest(uint8_t address, uint8_t command, int needBytes, int timeout = ReadTimeout) {
    return addon::readRequest(address, command, needBytes, timeout);
}

std::span<const uint8_t> field(std::span<const uint8_t> response, size_t at, size_t size) {
    return response.subspan(at, size);
}

Request writeRequest(uint8_t address, uint8_t command, const QByteArray& payload) {
    return addon::writeRequest(address, command, payload, WriteTimeout);
}

// The case-insensitive hex value of one character, or -1 for anything else.
int hexDigit(QChar c) {
    const char16_t u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Indexed by result code minus 1: code 1 is the first entry and code 24 the last.
constexpr const char* resultTexts[] = {
    "UNSUPORTED",
    "FALSE",
    "TRUE",
    "TEMPORARILY_UNAVAILABLE",
    "BAD_CREDENTIALS",
    "LOCATION_CONFLICT",
    "CHANNEL_CONFLICT",
    "DEVICE_DISABLED",
    "ACCESSID_DISABLED",
    "LOCATION_DISABLED",
    "CLIENT_DISABLED",
    "CLIENT_LIMITEXCEEDED",
    "DEVICE_LIMITEXCEEDED",
    "GUID_ERROR",
    "CONNECT CLOSED",
    "CONNECT ERROR",
    "REGISTRATION DISABLED",
    "ACCESSID_NOT_ASSIGNED",
    "AUTHKEY_ERROR",
    "NO LOCATION AVAILABLE",
    "UNAUTHORIZED",
    "AUTHORIZED",
    "NOT ALLOWED",
    "CHANNEL NOT FOUND",
};

} // namespace

Request readCredentials(uint8_t address, int timeout) {
    return readRequest(address, ReadCredentials, CredentialsNeed, timeout);
}

std::optional<Credentials> decodeCredentials(std::span<const uint8_t> response) {
    return decodeCredentialsAs(response, PasswordText::UpToFirstZero);
}

// ZerosLeftOut drops every zero byte of the password field; UpToFirstZero stops at the first one.
std::optional<Credentials> decodeCredentialsAs(std::span<const uint8_t> response, PasswordText password) {
    if (response.size() < size_t(CredentialsNeed))
        return std::nullopt;
    Credentials credentials;
    credentials.locationId = readInt32(response, 3);
    const auto passwordBytes = field(response, 7, LocationPasswordBytes);
    credentials.locationPassword = password == PasswordText::ZerosLeftOut ? windows1250WithoutZeros(passwordBytes)
                                                                          : windows1250UpToZero(passwordBytes);
    // The GUID is copied as raw bytes starting at byte 40.
    std::copy_n(response.begin() + 40, GuidBytes, credentials.guid.begin());
    return credentials;
}

Request writeCredentials(uint8_t address, int32_t locationId, const QString& locationPassword) {
    QByteArray payload;
    // The signed ID is sent as its 32-bit pattern, so a negative ID goes out as a large unsigned
    // value.
    appendInt32(payload, uint32_t(locationId));
    payload += windows1250Field(locationPassword, LocationPasswordBytes);
    return writeRequest(address, WriteCredentials, payload);
}

Request readServer(uint8_t address) {
    return readRequest(address, ReadServer, ServerNeed);
}

std::optional<Server> decodeServer(std::span<const uint8_t> response) {
    if (response.size() < size_t(ServerNeed))
        return std::nullopt;
    return Server{windows1250WithoutZeros(field(response, 3, ServerBytes)),
                  windows1250WithoutZeros(field(response, 3 + ServerBytes, PortBytes)), response[UseFlagAt] != 0};
}

Request writeServer(uint8_t address, const QString& server, const QString& port, bool use) {
    QByteArray payload = windows1250Field(server, ServerBytes) + windows1250Field(port, PortBytes);
    payload.append(char(use ? 1 : 0));
    return writeRequest(address, WriteServer, payload);
}

Request readDeviceName(uint8_t address) {
    return readRequest(address, ReadDeviceName, DeviceNameNeed);
}

std::optional<QString> decodeDeviceName(std::span<const uint8_t> response) {
    if (response.size() < size_t(DeviceNameNeed))
        return std::nullopt;
    return windows1250WithoutZeros(field(response, 3, DeviceNameBytes));
}

Request writeDeviceName(uint8_t address, const QString& name) {
    return writeRequest(address, WriteDeviceName, windows1250Field(name, DeviceNameBytes));
}

Request writeGuid(uint8_t address, const Guid& guid) {
    // The GUID bytes form the payload as they are, sent with GuidTimeout.
    return makeRequest(address, WriteGuid, guid, GuidTimeout);
}

QString guidText(const Guid& guid) {
    QString text;
    for (uint8_t byte : guid)
        text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

std::optional<Guid> parseGuid(const QString& text) {
    // Longer text is refused; shorter text fills the GUID from the front and leaves the remaining
    // bytes zero.
    if (text.size() > 2 * GuidBytes)
        return std::nullopt;
    Guid guid{};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            return std::nullopt;
        // Even positions give a byte's high nibble and odd ones its low nibble, so "AB1" gives the
        // bytes 0xAB and 0x10, then zeros.
        guid[size_t(i / 2)] |= uint8_t(i % 2 == 0 ? digit << 4 : digit);
    }
    return guid;
}

QString cleanPastedGuid(const QString& clipboard) {
    QString text = clipboard;
    // Removes the markers of a pasted array or braced form, so "{0xAB,0xCD}" becomes "ABCD";
    // spaces and hyphens stay, and parseGuid then fails on them.
    for (const char* noise : {"0x", ",", "{", "}"})
        text.remove(QLatin1String(noise));
    return text;
}

std::optional<int32_t> parseLocationId(const QString& text) {
    bool ok = false;
    // Text that QString::toInt cannot read, including values beyond the int range, gives nothing.
    const int value = text.toInt(&ok);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

PortCheck checkPort(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return PortCheck::NotNumber;
    // Both ends of the range are allowed: 0 and MaxPort pass.
    return value < 0 || value > MaxPort ? PortCheck::OutOfRange : PortCheck::Ok;
}

QString resultText(uint8_t code) {
    if (code < 1 || code > std::size(resultTexts))
        return {};
    return QString::fromLatin1(resultTexts[code - 1]);
}

QString lanResultText(uint8_t code) {
    // Code 3 gives no text, so the LAN label keeps what it showed.
    if (code == 3)
        return {};
    QString text = resultText(code);
    if (text.isEmpty())
        return {};
    // Only codes 15 and 16 get underscores, so code 15 gives "ERROR: CONNECT_CLOSED".
    if (code == 15 || code == 16)
        text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("ERROR: ") + text;
}

} // namespace orvalis::supla
