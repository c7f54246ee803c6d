/*
 * Builds and reads the service frames: byte 0 the module address, byte 1 the command, byte 2 the
 * length, payload from byte 3. A USB device name maps to the address byte, typed text is parsed
 * into addresses and serial numbers, and answers are decoded back.
 */
#include "ServiceFrames.h"

#include <algorithm>

namespace orvalis::service {

std::optional<uint8_t> moduleAddress(const QString& deviceName, Families families) {
    struct Code {
        const char* name;
        uint8_t address;
    };
    static constexpr Code codes[] = {{"VELM", 0x10}, {"VETH", 0x20}, {"VECK", 0x30}, {"VEWP", 0x50}};
    // AddressCommands tests only the first three codes, so a name holding only VEWP gets none
    // there; the first match wins, so a name containing VELM and VETH gets 0x10.
    const size_t count = families == Families::SerialNumber ? 4 : 3;
    for (size_t i = 0; i < count; ++i)
        if (deviceName.contains(QLatin1String(codes[i].name), Qt::CaseSensitive))
            return codes[i].address;
    return std::nullopt;
}

void putRequest(std::span<uint8_t> frame, std::optional<uint8_t> address, uint8_t command,
                std::span<const uint8_t> payload) {
    // Without an address, byte 0 keeps whatever the frame already held.
    if (address)
        frame[0] = *address;
    frame[1] = command;
    // The length byte is the payload size plus 4, so a one-byte payload gives 5; the frame must
    // hold at least 3 + payload bytes.
    frame[2] = uint8_t(payload.size() + 4);
    std::copy(payload.begin(), payload.end(), frame.begin() + 3);
}

// An answer of three bytes or fewer gives 0.
int reportedAddress(std::span<const uint8_t> response) { return response.size() > 3 ? response[3] & 0x0F : 0; }

std::optional<uint8_t> parseDeviceAddress(const QString& text) {
    bool ok = false;
    // Decimal only after trimming, so " 7 " gives 7, while "0x7" or "16" give none.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 0 || value > HighestDeviceAddress)
        return std::nullopt;
    return uint8_t(value);
}

bool isSerialNumber(const QString& text) {
    return text.size() == SerialNumberLength &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString serialNumberOf(std::span<const uint8_t> response) {
    QString text;
    // Stops at the end of the response, so a short answer gives fewer than six characters; each
    // byte becomes the character of that code.
    for (size_t i = 3; i < 3 + SerialNumberLength && i < response.size(); ++i)
        text += QChar(response[i]);
    return text;
}

Request readSerialNumber(uint8_t address) {
    return makeRequest(address, ReadSerialNumber, {}, 100, 3 + SerialNumberLength);
}

std::optional<QString> decodeSerialNumber(std::span<const uint8_t> response) {
    // Fewer than 9 bytes give none, so serialNumberOf always gets all six characters here.
    if (response.size() < size_t(3 + SerialNumberLength))
        return std::nullopt;
    const QString text = serialNumberOf(response);
    return isSerialNumber(text) ? std::optional(text) : std::nullopt;
}

} // namespace orvalis::service
