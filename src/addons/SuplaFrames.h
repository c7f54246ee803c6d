#pragma once
// The Supla registration record every network add-on keeps (Wi-Fi, LAN, GSM): location ID and
// password, the device's GUID, server, port, use flag and device name. Pure functions over bytes,
// shared by the WIFI, LAN, GUID and GSM Supla pages.

#include "common/Command.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::supla {

enum Command : uint8_t {
    ReadCredentials = 0x10,
    WriteCredentials = 0x11,
    ReadServer = 0x12,
    WriteServer = 0x13,
    WriteGuid = 0x14,
    ReadDeviceName = 0x15,
    WriteDeviceName = 0x16,
};

// Field sizes on the wire.
constexpr int LocationPasswordBytes = 33;
constexpr int GuidBytes = 16;
constexpr int ServerBytes = 32;
constexpr int PortBytes = 5;
constexpr int DeviceNameBytes = 32;
// The longest port the module's record takes as a number.
constexpr int MaxPort = 65535;

// Reads wait 100 polls unless a page says otherwise; every record write waits 500, the GUID 200.
constexpr int ReadTimeout = 100;
constexpr int WriteTimeout = 500;
constexpr int GuidTimeout = 200;
// The WIFI and GUID pages give the credentials read longer.
constexpr int LongReadTimeout = 200;

using Guid = std::array<uint8_t, GuidBytes>;

struct Credentials {
    int32_t locationId = 0;
    QString locationPassword;
    Guid guid{};
};
Request readCredentials(uint8_t address, int timeout = ReadTimeout);
// How a page reads the password's text: the WIFI, LAN and GUID pages stop at its first zero
// byte, the GSM Supla page leaves every zero byte out, as it does with all its texts.
enum class PasswordText { UpToFirstZero, ZerosLeftOut };
// Location ID high byte first and signed, the password's text, the GUID bytes.
std::optional<Credentials> decodeCredentialsAs(std::span<const uint8_t> response, PasswordText password);
// The same, the password up to its first zero byte.
std::optional<Credentials> decodeCredentials(std::span<const uint8_t> response);
Request writeCredentials(uint8_t address, int32_t locationId, const QString& locationPassword);

struct Server {
    QString name;
    QString port;
    bool use = false;
};
Request readServer(uint8_t address);
// Server and port with zero bytes left out; the use flag is read from byte 42, two bytes past
// where a write puts it (the module keeps it there).
std::optional<Server> decodeServer(std::span<const uint8_t> response);
// `port` is the port's text, its first five characters.
Request writeServer(uint8_t address, const QString& server, const QString& port, bool use);

Request readDeviceName(uint8_t address);
// The name with zero bytes left out.
std::optional<QString> decodeDeviceName(std::span<const uint8_t> response);
Request writeDeviceName(uint8_t address, const QString& name);

Request writeGuid(uint8_t address, const Guid& guid);
// 32 upper-case hexadecimal digits, first byte first, every byte shown.
QString guidText(const Guid& guid);
// The GUID of a text of up to 32 hexadecimal digits, first pair first; a–f count as A–F and a
// short text is padded with zero digits. None for any other character or more than 32 digits.
std::optional<Guid> parseGuid(const QString& text);
// A GUID copied as a C array or in braces, as the GUID edit takes it from the clipboard: every
// "0x", ",", "{" and "}" removed, blanks kept.
QString cleanPastedGuid(const QString& clipboard);

// A location ID typed by the user: a whole number in the signed 32-bit range.
std::optional<int32_t> parseLocationId(const QString& text);
enum class PortCheck { Ok, NotNumber, OutOfRange };
// A port the record can take: a whole number from 0 to 65535.
PortCheck checkPort(const QString& text);

// The registration result texts of codes 1 … 24 as the WIFI and GSM pages show them; empty for
// any other code, which keeps the state text.
QString resultText(uint8_t code);
// The LAN page's wording: "ERROR: " before the text, underscores in the two connection codes,
// and code 3 ("TRUE", no error) not shown.
QString lanResultText(uint8_t code);

} // namespace orvalis::supla
