/*
 * Answers the commands every module shares and passes the rest to the family model. `handle` goes
 * in a fixed order: the firmware version first, then bootloader commands, and then silence while
 * the bootloader is active. After that come the device-address and serial-number commands, and
 * only then the family's `answer`. `configure` reads the bus-file options the base knows and
 * reports any other key as unknown. The version payload comes from the virtual `versionPayload`,
 * so a family can extend it.
 */
#include "Module.h"

#include <QStringList>
#include <algorithm>

namespace orvalis::sim {

Module::Module(QString family, int number, uint8_t address)
    : family_(std::move(family)), number_(number), address_(address), deviceAddress_(uint8_t(number)) {}

std::optional<Answer> Module::handle(const Request& request, qint64 nowMs) {
    const uint8_t command = request.command();
    if (command == FirmwareVersion) {
        // Only a request whose length is 4 is answered; any other gets silence.
        if (request.length() != 4)
            return std::nullopt;
        // The bootloader knows its version and nothing of the family's identification.
        return reply(request, bootloader_.active() ? Bytes{firmwareMajor_, firmwareMinor_} : versionPayload());
    }
    // Checked before the active test, so bootloader commands reach it in both modes.
    if (Bootloader::handles(command))
        return bootloader_.handle(request);
    // The bootloader knows only its own commands.
    if (bootloader_.active())
        return std::nullopt;
    // Runs before the family's `answer`, so a family never sees these four commands.
    if (auto answered = service(request))
        return answered;
    return answer(request, nowMs);
}

std::optional<Answer> Module::service(const Request& request) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadDeviceAddress:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, std::array{deviceAddress_});
    case SaveDeviceAddress:
        if (payload.size() != 1)
            return std::nullopt;
        // Only the reported byte changes, and the reply echoes the new value.
        deviceAddress_ = payload[0];
        return reply(request, std::array{deviceAddress_});
    case ReadSerialNumber:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, serial_);
    case WriteSerialNumber:
        // Exactly six bytes are copied as they are, with no digit check, unlike `setSerialNumber`.
        if (payload.size() != serial_.size())
            return std::nullopt;
        std::copy(payload.begin(), payload.end(), serial_.begin());
        return reply(request, serial_);
    default:
        return std::nullopt;
    }
}

QString Module::serialText() const {
    QString text;
    for (uint8_t c : serial_)
        text += QLatin1Char(char(c));
    return text;
}

bool Module::setSerialNumber(const QString& digits) {
    // Six characters, each 0–9: "123456" is taken, while "12345a" and "1234567" are refused and
    // leave the serial as it was.
    if (digits.size() != int(serial_.size()) ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    for (size_t i = 0; i < serial_.size(); ++i)
        serial_[i] = uint8_t(digits[int(i)].unicode());
    return true;
}

void Module::setFirmware(uint8_t major, uint8_t minor) {
    firmwareMajor_ = major;
    firmwareMinor_ = minor;
}

QString Module::byteOption(const QString& key, const QString& value, std::optional<uint8_t>& byte) {
    bool ok = false;
    // Decimal or 0x hexadecimal: "0x1F" gives 31, and "256" is refused.
    const uint number = value.toUInt(&ok, 0);
    if (!ok || number > 255)
        return QStringLiteral("%1 must be a byte").arg(key);
    byte = uint8_t(number);
    return {};
}

QString Module::configure(const QString& key, const QString& value) {
    if (key == QLatin1String("serial"))
        return setSerialNumber(value) ? QString() : QStringLiteral("serial must be six digits");
    if (key == QLatin1String("fw")) {
        // Anything other than exactly two dot-separated parts leaves both ok flags false: "2.5" is
        // taken, while "2" and "2.5.1" fail.
        const auto parts = value.split(u'.');
        bool okMajor = false, okMinor = false;
        const uint major = parts.size() == 2 ? parts[0].toUInt(&okMajor) : 0;
        const uint minor = parts.size() == 2 ? parts[1].toUInt(&okMinor) : 0;
        if (!okMajor || !okMinor || major > 255 || minor > 255)
            return QStringLiteral("fw must be MAJOR.MINOR, each 0 to 255");
        setFirmware(uint8_t(major), uint8_t(minor));
        return {};
    }
    // The error text names the family, so it reads correctly for a family that passed its unknown
    // keys here.
    return QStringLiteral("unknown option %1 for %2").arg(key, family_);
}

} // namespace orvalis::sim
