#pragma once
// A simulated module: what every module answers (firmware version, device address, serial
// number, the bootloader) lives here; a family model adds its own commands in `answer`.

#include "Bootloader.h"
#include "Response.h"
#include "SimFrame.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace orvalis::sim {

class Module {
public:
    static constexpr uint8_t FirmwareVersion = 0x00;
    static constexpr uint8_t ReadDeviceAddress = 0x40;
    static constexpr uint8_t SaveDeviceAddress = 0x41;
    static constexpr uint8_t ReadSerialNumber = 0xAB;
    static constexpr uint8_t WriteSerialNumber = 0xAC;

    Module(QString family, int number, uint8_t address);
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const QString& family() const { return family_; }
    int number() const { return number_; }
    // The byte the module answers: where it was placed, whatever address it saved since.
    uint8_t address() const { return address_; }

    // The answer to a checksum-verified request for this module, or silence.
    std::optional<Answer> handle(const Request& request, qint64 nowMs);

    // What 0x40 reports; 0x41 changes it, the bus address stays until the simulator restarts.
    uint8_t deviceAddress() const { return deviceAddress_; }
    void setDeviceAddress(uint8_t value) { deviceAddress_ = value; }
    // Six ASCII characters.
    std::array<uint8_t, 6> serialNumber() const { return serial_; }
    QString serialText() const;
    // False unless exactly six digits.
    bool setSerialNumber(const QString& digits);
    uint8_t firmwareMajor() const { return firmwareMajor_; }
    uint8_t firmwareMinor() const { return firmwareMinor_; }
    void setFirmware(uint8_t major, uint8_t minor);

    Bootloader& bootloader() { return bootloader_; }
    const Bootloader& bootloader() const { return bootloader_; }

    // One `key=value` option of a bus file line; the error text, empty when taken. The base knows
    // serial=NNNNNN and fw=MAJOR.MINOR; a family adds its own and passes the rest here.
    virtual QString configure(const QString& key, const QString& value);

protected:
    // A bus-file option that is one byte, decimal or 0x hexadecimal, into `byte`; the error text,
    // empty when taken.
    static QString byteOption(const QString& key, const QString& value, std::optional<uint8_t>& byte);

    // Bytes 3 … of the firmware version answer; a family adds what its page identifies.
    virtual Bytes versionPayload() const { return {firmwareMajor_, firmwareMinor_}; }
    // A family command in application mode, or silence for a command the family does not know.
    virtual std::optional<Answer> answer(const Request& request, qint64 nowMs) = 0;

    static Answer reply(const Request& request, std::span<const uint8_t> payload = {}) {
        return Answer{makeFrame(request.address(), request.command(), payload)};
    }

private:
    std::optional<Answer> service(const Request& request);

    QString family_;
    int number_;
    uint8_t address_;
    uint8_t deviceAddress_;
    std::array<uint8_t, 6> serial_{'0', '0', '0', '0', '0', '0'};
    uint8_t firmwareMajor_ = 2;
    uint8_t firmwareMinor_ = 5;
    Bootloader bootloader_;
};

} // namespace orvalis::sim
