/*
 * Lists, as a table, the commands every module answers. Each entry holds a command code, a name,
 * the request's fields and the answer's fields. A field is a start byte, a length, a label and a
 * reader that turns those bytes into text. The table is built on the first call and then shared as
 * a span for the rest of the program.
 */
#include "ServiceCommands.h"

#include "ServiceFrames.h"
#include "common/FieldReaders.h"
#include "firmware/FirmwareRun.h"

namespace orvalis::service {

namespace {

// The address a module reports in the low four bits.
QString reportedAddressText(std::span<const uint8_t> bytes) {
    // Keeps only the low four bits, so a byte 0x3A gives "10"; an empty span gives an empty
    // string.
    return bytes.empty() ? QString() : QString::number(bytes[0] & 0x0F);
}

// The load address of a firmware record, extended byte first.
QString loadAddress(std::span<const uint8_t> bytes) {
    // The text fields::hex gives, with its spaces removed and "0x" put in front.
    return QStringLiteral("0x") + fields::hex(bytes).remove(u' ');
}

// Used only by the ProgramRecord entry of the table below.
constexpr uint8_t ProgramRecordCommand = 0xD1;

} // namespace

std::span<const CommandMeaning> commandTable() {
    // Built once; the returned span stays valid because the vector is static.
    static const std::vector<CommandMeaning> table{
        {FirmwareVersionCommand, "FirmwareVersion", {}, {{3, 2, "firmware version", fields::firmware}}},
        {ReadDeviceAddress, "ReadDeviceAddress", {}, {{3, 1, "bus address", reportedAddressText}}},
        {SaveDeviceAddress,
         "SaveDeviceAddress",
         {{3, 1, "new bus address", fields::number}},
         {{3, 1, "bus address", reportedAddressText}}},
        {ReadSerialNumber, "ReadSerialNumber", {}, {{3, SerialNumberLength, "serial number", fields::text}}},
        {WriteSerialNumber, "WriteSerialNumber", {{3, SerialNumberLength, "serial number", fields::text}}, {}},
        {ToApplicationCommand, "ToApplication", {}, {}},
        {ToBootloaderCommand, "ToBootloader", {}, {}},
        {EraseFlashCommand, "EraseFlash", {}, {}},
        {ProgramRecordCommand,
         "ProgramRecord",
         {{3, 1, "data bytes", fields::number}, {4, 3, "load address", loadAddress}, {7, 0, "data", fields::hex}},
         {}},
    };
    return table;
}

} // namespace orvalis::service
