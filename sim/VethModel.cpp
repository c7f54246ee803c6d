/*
 * Simulates a temperature-controller module in two variants. A name ending in W gets a Wi-Fi
 * add-on, and any other name gets a GSM model. answer() first takes the name and status reads
 * common to both variants. It then hands GSM shared commands or Wi-Fi commands to the add-on, and
 * passes the rest to a two-channel or an eight-channel handler according to the channel count.
 * Commands in the handlers are recognized by command byte and exact request length. Answers are
 * built as whole frames at fixed offsets, and the three header bytes are cut off before replying.
 */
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
// StatusEnd leaves room for a set word per channel up to MaxChannels, so both variants send a
// status of the same length.
constexpr size_t StatusEnd = SetWordsAt + 2 * VethModel::MaxChannels;

// Settings record (frame bytes 3 … 47): count 3, modes 4-5, set degrees 6-13, hystereses 14-15,
// names 16-47. Alarms record (3 … 20): four limits 3-18, enable bits 19, SMS bits 20.
constexpr size_t SettingsRecordEnd = 48;
// With the three header bytes cut, the settings payload is 45 bytes and the alarms payload 18.
constexpr size_t AlarmsRecordEnd = 21;
// The request lengths that tell the variants' commands apart.
constexpr size_t ShortRequest = 4;
// These lengths count the whole request. A command arriving with any other length gets no answer
// from the layout handlers.
constexpr size_t WriteSettingsLength = 50;
constexpr size_t WriteAlarmsLength = 23;
constexpr size_t WriteSplitLength = 18;
constexpr size_t ReadNameLength = 5;
constexpr size_t WReadNameLength = 6;
constexpr size_t WWriteNameLength = 23;
constexpr size_t WReadChannelLength = 5;
constexpr size_t WWriteChannelLength = 11;

// High byte first, so 0x0A00 is written as 0x0A, 0x00.
void putWord(Bytes& frame, size_t at, uint16_t word) {
    frame[at] = uint8_t(word >> 8);
    frame[at + 1] = uint8_t(word);
}

// Two's complement, high byte first: -5 is written as FF FF FF FB.
void putInt32(Bytes& frame, size_t at, int32_t value) {
    const auto u = uint32_t(value);
    for (size_t i = 0; i < 4; ++i)
        frame[at + i] = uint8_t(u >> (24 - 8 * i));
}

uint16_t wordAt(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

// Reverses putInt32, so FF FF FF FB reads back as -5.
int32_t int32At(std::span<const uint8_t> bytes, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i)
        u = u << 8 | bytes[at + i];
    return int32_t(u);
}

// A name field as the module keeps it: up to the first zero, at most 16 bytes.
QByteArray nameFrom(std::span<const uint8_t> field) {
    QByteArray name;
    // Bytes after the first zero are dropped even when they are not zero, and at most 16 are kept
    // from a longer field.
    for (size_t i = 0; i < field.size() && i < size_t(VethModel::NameBytes) && field[i] != 0; ++i)
        name.append(char(field[i]));
    return name;
}

void putName(Bytes& frame, size_t at, const QByteArray& name) {
    // The name must fit in the frame. Stored names do, because setName() and nameFrom() cut them
    // to NameBytes.
    std::copy(name.begin(), name.end(), frame.begin() + qsizetype(at));
}

// The bytes after the frame header of a frame laid out whole.
Bytes payloadOf(const Bytes& frame) {
    // Drops the three header bytes, so every frame passed in must be at least that long, as all
    // frames built here are.
    return Bytes(frame.begin() + 3, frame.end());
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
    // "VETH_08W" gets the Wi-Fi add-on; "VETH_02GD" gets a GSM model with the status layout
    // without Supla.
    if (QByteArray(variant.name).endsWith('W'))
        wifi_ = std::make_unique<WifiAddon>(false);
    else
        gsm_ = std::make_unique<GsmModel>(0, GsmModel::StatusLayout::WithoutSupla);
}

VethModel::Channel* VethModel::channel(int number) {
    // Channel numbers start at 1, and numbers outside 1 … channels() give null. The getters below
    // then return 0, false or an empty name, and the setters do nothing.
    return number >= 1 && number <= channels() ? &channels_[size_t(number - 1)] : nullptr;
}

const VethModel::Channel* VethModel::channel(int number) const {
    return number >= 1 && number <= channels() ? &channels_[size_t(number - 1)] : nullptr;
}

uint8_t VethModel::mode(int number) const {
    const Channel* c = channel(number);
    return c ? c->mode : 0;
}

void VethModel::setMode(int number, uint8_t mode) {
    if (Channel* c = channel(number))
        c->mode = mode;
}

uint16_t VethModel::hysteresisWord(int number) const {
    const Channel* c = channel(number);
    return c ? c->hysteresisWord : 0;
}

void VethModel::setHysteresisWord(int number, uint16_t word) {
    if (Channel* c = channel(number))
        c->hysteresisWord = word;
}

uint16_t VethModel::setWord(int number) const {
    const Channel* c = channel(number);
    return c ? c->setWord : 0;
}

bool VethModel::enabled(int number) const {
    const Channel* c = channel(number);
    return c && c->enabled;
}

void VethModel::setEnabled(int number, bool on) {
    if (Channel* c = channel(number))
        c->enabled = on;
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
    // Only "code" is handled here: the byte the version answer reports in place of the variant's
    // code. Other keys go to the base module.
    if (key == QLatin1String("code"))
        return byteOption(key, value, reportedCode_);
    return Module::configure(key, value);
}

Bytes VethModel::versionPayload() const {
    // Four bytes: firmware major, firmware minor, channel code and variant code. Only the variant
    // code can be overridden.
    return {firmwareMajor(), firmwareMinor(), variant_.channelCode, reportedCode_.value_or(variant_.variantCode)};
}

Bytes VethModel::status() const {
    // Laid out as the whole frame so the offsets read as the command table gives them; the frame
    // header is cut off at the end.
    Bytes frame(StatusEnd, 0);
    // The two-channel variant packs its outputs as bits of byte 7, so channel 1 on and channel 2
    // off gives 0x01. The eight-channel variant writes one byte per channel from byte 19.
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
    // The payload is StatusEnd minus 3 bytes long; the slots of channels the variant lacks stay
    // zero.
    return Bytes(frame.begin() + 3, frame.end());
}

std::optional<Answer> VethModel::answer(const Request& request, qint64) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadName:
        // The payload byte is a channel index counted from 0, so 0 reads channel 1. Any other
        // length or index breaks out and goes on to the add-ons and layout handlers.
        if (request.length() == ReadNameLength && payload[0] < channels()) {
            Bytes field(NameBytes, 0);
            const QByteArray& n = channels_[payload[0]].name;
            std::copy(n.begin(), n.end(), field.begin());
            return reply(request, field);
        }
        break;
    case ReadStatus:
        if (payload.empty())
            return reply(request, status());
        break;
    default:
        break;
    }
    // For GSM shared commands and Wi-Fi commands the add-on alone decides: if it gives no answer,
    // the request gets none and never reaches the layout handlers.
    if (gsm_ && GsmModel::sharedCommand(request.command())) {
        const auto addonAnswer = gsm_->answer(request.command(), payload);
        return addonAnswer ? std::optional<Answer>(reply(request, *addonAnswer)) : std::nullopt;
    }
    if (wifi_ && WifiAddon::handles(request.command())) {
        const auto addonAnswer = wifi_->answer(request.command(), payload);
        return addonAnswer ? std::optional<Answer>(reply(request, *addonAnswer)) : std::nullopt;
    }
    return channels() > 2 ? eightChannelAnswer(request) : twoChannelAnswer(request);
}

std::optional<Answer> VethModel::twoChannelAnswer(const Request& request) {
    const auto payload = request.payload();
    const size_t length = request.length();
    switch (request.command()) {
    case ReadSettings:
        // Reads are the bare four-byte request, and each write is recognized by its exact total
        // length.
        if (length == ShortRequest)
            return reply(request, settingsRecord());
        break;
    case WriteSettings:
        if (length == WriteSettingsLength) {
            storeSettings(payload);
            return reply(request);
        }
        break;
    case ReadAlarms:
        if (length == ShortRequest)
            return reply(request, alarmsRecord());
        break;
    case WriteAlarms:
        if (length == WriteAlarmsLength) {
            storeAlarms(payload);
            return reply(request);
        }
        break;
    case ReadSplit:
        if (length == ShortRequest)
            return reply(request, split_);
        break;
    case WriteSplit:
        if (length == WriteSplitLength) {
            // Only the first SplitBytes bytes of the payload are copied.
            std::copy_n(payload.begin(), SplitBytes, split_.begin());
            return reply(request);
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<Answer> VethModel::eightChannelAnswer(const Request& request) {
    const auto payload = request.payload();
    const size_t length = request.length();
    // For every eight-channel command the first payload byte is a channel index counted from 0. An
    // empty payload or a bad index gives no answer, whatever the command.
    Channel* c = payload.empty() ? nullptr : channel(payload[0] + 1);
    if (!c)
        return std::nullopt;
    switch (request.command()) {
    case WReadName:
        if (length == WReadNameLength) {
            // The payload is the 16-byte name field followed by the enable byte at frame byte 19,
            // 17 bytes in all.
            Bytes frame(3 + NameBytes + 1, 0);
            putName(frame, 3, c->name);
            frame[3 + NameBytes] = c->enabled ? 1 : 0;
            return reply(request, payloadOf(frame));
        }
        break;
    case WWriteName:
        // Index, name field, enable byte, one byte not read.
        if (length == WWriteNameLength) {
            // Payload bytes 1 … 16 are the name field and byte 17 the enable flag, where any
            // non-zero value means enabled.
            c->name = nameFrom(payload.subspan(1, NameBytes));
            c->enabled = payload[1 + NameBytes] != 0;
            return reply(request);
        }
        break;
    case WReadChannel:
        if (length == WReadChannelLength) {
            // The payload is the mode followed by the set word and the hysteresis word, each high
            // byte first: 5 bytes.
            Bytes frame(8, 0);
            frame[3] = c->mode;
            putWord(frame, 4, c->setWord);
            putWord(frame, 6, c->hysteresisWord);
            return reply(request, payloadOf(frame));
        }
        break;
    case WWriteChannel:
        // Index, mode, set word, hysteresis word, one byte not read.
        if (length == WWriteChannelLength) {
            c->mode = payload[1];
            c->setWord = wordAt(payload, 2);
            c->hysteresisWord = wordAt(payload, 4);
            return reply(request);
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

Bytes VethModel::settingsRecord() const {
    Bytes frame(SettingsRecordEnd, 0);
    frame[3] = settings_.channelCount;
    // The record always covers two channels and reads the names of channels_[0] and channels_[1].
    for (size_t c = 0; c < 2; ++c) {
        frame[4 + c] = settings_.mode[c];
        // The set degrees go as big-endian int32 at frame bytes 6 and 10, and the hystereses as
        // single bytes at 14 and 15. The names go at 16 and 32.
        putInt32(frame, 6 + 4 * c, settings_.setDegrees[c]);
        frame[14 + c] = settings_.hysteresis[c];
        putName(frame, 16 + size_t(NameBytes) * c, channels_[c].name);
    }
    return payloadOf(frame);
}

void VethModel::storeSettings(std::span<const uint8_t> payload) {
    // Payload byte i is frame byte i + 3.
    settings_.channelCount = payload[0];
    for (size_t c = 0; c < 2; ++c) {
        settings_.mode[c] = payload[1 + c];
        settings_.setDegrees[c] = int32At(payload, 3 + 4 * c);
        settings_.hysteresis[c] = payload[11 + c];
        // The names go into channels_, so ReadName returns them after a settings write.
        channels_[c].name = nameFrom(payload.subspan(13 + size_t(NameBytes) * c, size_t(NameBytes)));
    }
}

Bytes VethModel::alarmsRecord() const {
    Bytes frame(AlarmsRecordEnd, 0);
    // The limits go as big-endian int32 at frame bytes 3, 7, 11 and 15.
    for (size_t i = 0; i < 4; ++i)
        putInt32(frame, 3 + 4 * i, alarms_.limit[i]);
    frame[19] = alarms_.enableBits;
    frame[20] = alarms_.smsBits;
    return payloadOf(frame);
}

void VethModel::storeAlarms(std::span<const uint8_t> payload) {
    for (size_t i = 0; i < 4; ++i)
        alarms_.limit[i] = int32At(payload, 4 * i);
    alarms_.enableBits = payload[16];
    alarms_.smsBits = payload[17];
}

} // namespace orvalis::sim
