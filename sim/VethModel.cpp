#include "VethModel.h"

namespace orvalis::sim {

namespace {
// Status answer offsets (frame bytes): temperature words from 3, the two-channel outputs byte 7
// or the eight-channel output bytes from 19, present flags from 27, set words from 35 to 50.
constexpr size_t TemperaturesAt = 3;
constexpr size_t TwoChannelOutputsAt = 7;
constexpr size_t EightChannelOutputsAt = 19;
constexpr size_t PresentAt = 27;
constexpr size_t SetWordsAt = 35;
constexpr size_t StatusEnd = SetWordsAt + 2 * VethModel::MaxChannels;

void putWord(Bytes& frame, size_t at, uint16_t word) {
    frame[at] = uint8_t(word >> 8);
    frame[at + 1] = uint8_t(word);
}
} // namespace

const std::vector<VethVariant>& VethModel::variants() {
    static const std::vector<VethVariant> table{
        {"VETH_02GD", 2, 2, 0x02},
        {"VETH_08W", 8, 8, 0x14},
    };
    return table;
}

const VethVariant* VethModel::findVariant(const QString& name) {
    for (const VethVariant& variant : variants())
        if (name == QLatin1String(variant.name))
            return &variant;
    return nullptr;
}

VethModel::VethModel(int number, uint8_t address, const VethVariant& variant)
    : Module(QStringLiteral("VETH"), number, address), variant_(variant), channels_(size_t(variant.channels)) {
    for (int c = 1; c <= variant.channels; ++c)
        channels_[size_t(c - 1)].name = "Room " + QByteArray::number(c);
    if (QByteArray(variant.name).endsWith('W'))
        wifi_ = std::make_unique<WifiAddon>(false);
}

VethModel::Channel* VethModel::channel(int number) {
    return number >= 1 && number <= channels() ? &channels_[size_t(number - 1)] : nullptr;
}

QByteArray VethModel::name(int channel) const {
    return channel >= 1 && channel <= channels() ? channels_[size_t(channel - 1)].name : QByteArray();
}

void VethModel::setName(int number, const QByteArray& name) {
    if (Channel* c = channel(number))
        c->name = name.left(NameBytes);
}

void VethModel::setTemperatureWord(int number, uint16_t word) {
    if (Channel* c = channel(number))
        c->temperatureWord = word;
}

void VethModel::setSensorPresent(int number, bool present) {
    if (Channel* c = channel(number))
        c->present = present;
}

void VethModel::setSetWord(int number, uint16_t word) {
    if (Channel* c = channel(number))
        c->setWord = word;
}

void VethModel::setOutput(int number, bool on) {
    if (Channel* c = channel(number))
        c->output = on;
}

QString VethModel::configure(const QString& key, const QString& value) {
    if (key == QLatin1String("code"))
        return byteOption(key, value, reportedCode_);
    return Module::configure(key, value);
}

Bytes VethModel::versionPayload() const {
    return {firmwareMajor(), firmwareMinor(), variant_.channelCode, reportedCode_.value_or(variant_.variantCode)};
}

Bytes VethModel::status() const {
    // Laid out as the whole frame so the offsets read as the command table gives them; the frame
    // header is cut off at the end.
    Bytes frame(StatusEnd, 0);
    const bool eight = channels() > 2;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        putWord(frame, TemperaturesAt + 2 * i, c.temperatureWord);
        frame[PresentAt + i] = c.present ? 1 : 0;
        putWord(frame, SetWordsAt + 2 * i, c.setWord);
        if (eight)
            frame[EightChannelOutputsAt + i] = c.output ? 1 : 0;
        else if (c.output)
            frame[TwoChannelOutputsAt] |= uint8_t(1u << i);
    }
    return Bytes(frame.begin() + 3, frame.end());
}

std::optional<Answer> VethModel::answer(const Request& request, qint64) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadName: {
        if (payload.size() != 1 || payload[0] >= channels())
            return std::nullopt;
        Bytes field(NameBytes, 0);
        const QByteArray& n = channels_[payload[0]].name;
        std::copy(n.begin(), n.end(), field.begin());
        return reply(request, field);
    }
    case ReadStatus:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, status());
    default:
        break;
    }
    if (!wifi_ || !WifiAddon::handles(request.command()))
        return std::nullopt;
    const auto addonAnswer = wifi_->answer(request.command(), payload);
    return addonAnswer ? std::optional<Answer>(reply(request, *addonAnswer)) : std::nullopt;
}

} // namespace orvalis::sim
