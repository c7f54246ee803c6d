#pragma once
// The service requests of the USB dialogs: device address (read 0x40, save 0x41) and serial
// number (read 0xAB, write 0xAC), addressed to module 0 of the family the device is named after.

#include "common/Command.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::service {

constexpr uint8_t ReadDeviceAddress = 0x40;
constexpr uint8_t SaveDeviceAddress = 0x41;
constexpr uint8_t ReadSerialNumber = 0xAB;
constexpr uint8_t WriteSerialNumber = 0xAC;
constexpr int SerialNumberLength = 6;
// The bus addresses a module can be given.
constexpr int HighestDeviceAddress = 15;

enum class Families {
    // The address commands know VELM, VETH and VECK.
    AddressCommands,
    // The serial-number dialog also knows VEWP.
    SerialNumber,
};

// Byte 0 for the USB device named `deviceName`: the first family code it contains, tested in the
// order VELM, VETH, VECK (then VEWP), letter case significant. None when it contains none.
std::optional<uint8_t> moduleAddress(const QString& deviceName, Families families);

// Writes address (when given), command and length into `frame`, then the payload from byte 3.
void putRequest(std::span<uint8_t> frame, std::optional<uint8_t> address, uint8_t command,
                std::span<const uint8_t> payload = {});

// The address a device reports in byte 3 of its answer (low four bits).
int reportedAddress(std::span<const uint8_t> response);

// A device address as typed: a whole number 0 … 15, else none.
std::optional<uint8_t> parseDeviceAddress(const QString& text);

// Exactly six digits 0 … 9.
bool isSerialNumber(const QString& text);
// Response bytes 3 … 8, one character per byte.
QString serialNumberOf(std::span<const uint8_t> response);
// The serial number of the module at `address`; the answer must carry all six characters.
Request readSerialNumber(uint8_t address);
// The six characters when they are six digits; none for anything else.
std::optional<QString> decodeSerialNumber(std::span<const uint8_t> response);

} // namespace orvalis::service
