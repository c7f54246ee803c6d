#include "VeasModel.h"

#include <array>

namespace orvalis::sim {

namespace {
const VeasVariant variants[] = {{0x20, "VEAS-06"}};

std::optional<uint16_t> wordOption(const QString& value) {
    bool ok = false;
    const uint word = value.toUInt(&ok, 0);
    return ok && word <= 0xFFFF ? std::optional(uint16_t(word)) : std::nullopt;
}
} // namespace

const VeasVariant* VeasModel::findVariant(const QString& name) {
    for (const VeasVariant& variant : variants)
        if (name == QLatin1String(variant.name))
            return &variant;
    return nullptr;
}

VeasModel::VeasModel(int number, uint8_t address, const VeasVariant& variant)
    : Module(QStringLiteral("VEAS"), number, address), variant_(variant) {}

bool VeasModel::output(int number) const {
    return number >= 1 && number <= 2 && outputs_[number - 1];
}

Bytes VeasModel::versionPayload() const {
    // Major, minor, a byte the main page does not read, the variant code, 1 = no second output.
    return {firmwareMajor(), firmwareMinor(), 0, reportedCode_.value_or(variant_.code), uint8_t(secondOutput_ ? 0 : 1)};
}

std::optional<Answer> VeasModel::answer(const Request& request, qint64) {
    const auto payload = request.payload();
    switch (request.command()) {
    case AlarmOn:
    case AlarmOff:
        if (!payload.empty())
            return std::nullopt;
        alarm_ = request.command() == AlarmOn;
        return reply(request);
    case OutputOn:
    case OutputOff:
        return switchOutput(request, request.command() == OutputOn);
    case ReadAnalog:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, std::array{uint8_t(vin_ >> 8), uint8_t(vin_), uint8_t(vbat_ >> 8), uint8_t(vbat_)});
    case ReadTemperature:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, std::array{uint8_t(temperature_ >> 8), uint8_t(temperature_)});
    default:
        return std::nullopt;
    }
}

std::optional<Answer> VeasModel::switchOutput(const Request& request, bool on) {
    const auto payload = request.payload();
    if (payload.size() != 1)
        return std::nullopt;
    const int number = payload[0];
    // A module without the second output does not answer for it.
    if (number < 1 || number > (secondOutput_ ? 2 : 1))
        return std::nullopt;
    outputs_[number - 1] = on;
    return reply(request, payload);
}

QString VeasModel::configure(const QString& key, const QString& value) {
    if (key == QLatin1String("out2")) {
        if (value != QLatin1String("yes") && value != QLatin1String("no"))
            return QStringLiteral("out2 must be yes or no");
        secondOutput_ = value == QLatin1String("yes");
        return {};
    }
    if (key == QLatin1String("code"))
        return byteOption(key, value, reportedCode_);
    if (key == QLatin1String("temp")) {
        const auto word = value == QLatin1String("off")     ? std::optional(SensorOff)
                          : value == QLatin1String("error") ? std::optional(SensorError)
                                                            : wordOption(value);
        if (!word)
            return QStringLiteral("temp must be off, error or a 16-bit word");
        temperature_ = *word;
        return {};
    }
    return Module::configure(key, value);
}

} // namespace orvalis::sim
