/*
 * Simulates a relay module on the bus. The variant, picked from a static table, fixes the channel
 * count and which add-ons exist. answer() dispatches each request by command byte to the relay,
 * blind, mode, blind-time and name handlers, then tries the channel configuration and finally the
 * add-ons. Blinds are kept as a level in milliseconds, a direction and a start time, and nothing
 * advances them on a timer: every reader first calls settle() with the caller's clock, so
 * positions and outputs are worked out from elapsed time when asked. In relay mode the outputs are
 * a stored mask; in either blind mode they are derived from the moving blinds.
 */
#include "VelmModel.h"

#include <algorithm>
#include <bit>

namespace orvalis::sim {

namespace {
constexpr int MaxBlinds = 4;
// Channels are numbered from 1, so channel 1 maps to bit 0 and channel 9 to bit 8 (0x0100).
constexpr uint16_t channelBit(int channel) {
    return uint16_t(1u << (channel - 1));
}
} // namespace

// The table is in static storage, so the variant references held by models and the pointers
// returned by findVariant() stay valid for the whole program.
const std::vector<VelmVariant>& VelmModel::variants() {
    static const std::vector<VelmVariant> table{
        {1, "VELM-04GD", 4},   {2, "VELM-06GD", 6},  {3, "VELM-08G", 8},     {4, "VELM-04WD", 4}, {5, "VELM-06WD", 6},
        {6, "VELM-08W", 8},    {7, "VELM-09WD", 9},  {8, "VELM-08L", 8},     {9, "VELM-04L", 4},  {10, "VELM-06LD", 6},
        {11, "VELM-08E", 8},   {12, "VELM-06ED", 6}, {13, "VELM-04E", 4},    {14, "VELM-04G", 4}, {16, "VELM-08WIZ", 8},
        {17, "VELM-08GDA", 8}, {18, "VELM-09ED", 9}, {19, "VELM-09WIZD", 9},
    };
    return table;
}

// Linear search by exact name; returns null when no variant matches, and callers must check that
// before constructing a model.
const VelmVariant* VelmModel::findVariant(const QString& name) {
    for (const VelmVariant& variant : variants())
        if (name == QLatin1String(variant.name))
            return &variant;
    return nullptr;
}

VelmModel::VelmModel(int number, uint8_t address, const VelmVariant& variant)
    : Module(QStringLiteral("VELM"), number, address), variant_(variant), names_(size_t(variant.channels)),
      blinds_(MaxBlinds), downTimesMs_(MaxBlinds, DefaultBlindTimeMs), upTimesMs_(MaxBlinds, DefaultBlindTimeMs),
      config_(variant.channels) {
    // Names start as "Channel 1" … "Channel N". The blind and blind-time vectors always hold four
    // entries whatever the channel count, so blind indices 1 … 4 are always in range for them.
    for (int c = 1; c <= variant.channels; ++c)
        names_[size_t(c - 1)] = "Channel " + QByteArray::number(c);
    // The variants with the GSM add-on.
    static constexpr uint8_t gsmCodes[] = {1, 2, 3, 14, 17};
    if (std::find(std::begin(gsmCodes), std::end(gsmCodes), variant.code) != std::end(gsmCodes))
        gsm_ = std::make_unique<GsmModel>(variant.channels);
    // "VELM-08W", "VELM-06LD", "VELM-09ED": the letter after the channel count names the add-on.
    const QByteArray addon = QByteArray(variant.name).mid(7);
    if (addon.startsWith('W'))
        wifi_ = std::make_unique<WifiAddon>(addon.contains("WIZ"));
    else if (addon.startsWith('L') || addon.startsWith('E'))
        lan_ = std::make_unique<LanAddon>();
    else if (addon.startsWith('G'))
        gsmSupla_ = std::make_unique<GsmSuplaAddon>();
}

bool VelmModel::hasAnalogInput() const {
    // Only variant code 17 has the analog input, and relayStatus() appends it only while the
    // module has at most 8 channels.
    return variant_.code == 17;
}

int VelmModel::blindCount() const {
    // Relay mode has no blinds. Otherwise each blind uses a pair of channels, capped at four: 4
    // channels give 2 blinds, 6 give 3, and 8 or 9 give 4.
    return relayMode() ? 0 : std::min(variant_.channels / 2, MaxBlinds);
}

int VelmModel::blindSlots() const {
    // Unlike blindCount(), this depends only on the channel count and not on the mode, so blind
    // status frames and blind-time writes keep the same length in relay mode.
    return channels() >= 8 ? 4 : channels() >= 6 ? 3 : 2;
}

void VelmModel::setBlindTimesMs(int blind, uint32_t downMs, uint32_t upMs) {
    // Blind numbers outside 1 … 4 are ignored without error.
    if (blind < 1 || blind > MaxBlinds)
        return;
    downTimesMs_[size_t(blind - 1)] = downMs;
    upTimesMs_[size_t(blind - 1)] = upMs;
}

QByteArray VelmModel::name(int channel) const {
    return channel >= 1 && channel <= channels() ? names_[size_t(channel - 1)] : QByteArray();
}

void VelmModel::setName(int channel, const QByteArray& name) {
    if (channel >= 1 && channel <= channels())
        names_[size_t(channel - 1)] = name.left(NameBytes);
}

void VelmModel::settle(qint64 nowMs) {
    for (Blind& blind : blinds_) {
        if (blind.direction == 0)
            continue;
        // A clock reading earlier than the last settle counts as no travel, rather than moving the
        // blind backwards.
        const qint64 travelled = std::max<qint64>(nowMs - blind.since, 0);
        // Example: a run time of 2000, level 500, direction -1, since 1000 and now 1300 give 300
        // ms travelled and a new level of 200.
        blind.level = std::clamp<qint64>(blind.level + blind.direction * travelled, 0, runTimeMs_);
        // Resetting the start time makes each later settle add only the time since the previous
        // one.
        blind.since = nowMs;
        // Only the end it travels to stops it: a blind just set off from the other end moves on.
        if ((blind.direction < 0 && blind.level == 0) || (blind.direction > 0 && blind.level == runTimeMs_))
            blind.direction = 0;
    }
}

uint16_t VelmModel::outputs(qint64 nowMs) {
    // In relay mode the stored mask is returned unchanged; in the blind modes that mask is ignored
    // and the bits come from the blinds.
    if (relayMode())
        return outputs_;
    // A moving blind holds its up output (first channel of its pair) or its down output on.
    settle(nowMs);
    uint16_t bits = 0;
    // Only blinds up to blindCount() contribute. For example, blind 2 moving down sets channel 4,
    // bit 3 (0x0008), and blind 2 moving up sets channel 3, bit 2 (0x0004).
    for (int b = 1; b <= blindCount(); ++b) {
        const Blind& blind = blinds_[size_t(b - 1)];
        if (blind.direction < 0)
            bits |= channelBit(2 * b - 1);
        else if (blind.direction > 0)
            bits |= channelBit(2 * b);
    }
    return bits;
}

VelmModel::Position VelmModel::blindPosition(int blind, qint64 nowMs) {
    // An out-of-range blind number reports Between rather than failing.
    if (blind < 1 || blind > MaxBlinds)
        return Between;
    settle(nowMs);
    const qint64 level = blinds_[size_t(blind - 1)].level;
    // Between covers every level strictly inside 0 … run time, whether the blind is still moving
    // or stopped there.
    return level == 0 ? Up : level == runTimeMs_ ? Down : Between;
}

bool VelmModel::blindMoving(int blind, qint64 nowMs) {
    if (blind < 1 || blind > MaxBlinds)
        return false;
    settle(nowMs);
    return blinds_[size_t(blind - 1)].direction != 0;
}

QString VelmModel::configure(const QString& key, const QString& value) {
    if (key == QLatin1String("mode")) {
        static const char* const names[] = {"relays", "blinds1", "blinds2"};
        // Names and their indices "0" … "2" are matched first; anything else goes on to the plain
        // byte parse below. This is wider than the WriteMode bus command, which takes only 0 … 2.
        for (uint8_t m = 0; m < 3; ++m)
            if (value == QLatin1String(names[m]) || value == QString::number(m)) {
                mode_ = m;
                return {};
            }
        // Any other byte for a module of a newer firmware the tool must cope with.
        bool ok = false;
        const uint byte = value.toUInt(&ok);
        if (ok && byte <= 255) {
            mode_ = uint8_t(byte);
            return {};
        }
        return QStringLiteral("mode must be relays, blinds1, blinds2 or a byte");
    }
    // The code option changes only what the version answer reports. The add-ons and the analog
    // input still follow the variant the model was built with.
    if (key == QLatin1String("code")) {
        bool ok = false;
        const uint code = value.toUInt(&ok);
        if (!ok || code > 255)
            return QStringLiteral("code must be a byte");
        reportedCode_ = uint8_t(code);
        return {};
    }
    if (key == QLatin1String("channels"))
        return byteOption(key, value, reportedChannels_);
    if (key == QLatin1String("runtime")) {
        bool ok = false;
        const int ms = value.toInt(&ok);
        // Zero, negative and non-numeric values are rejected here, so the setter's fallback to 1
        // ms is never reached from this path.
        if (!ok || ms <= 0)
            return QStringLiteral("runtime must be a positive number of milliseconds");
        setRunTimeMs(ms);
        return {};
    }
    // Any other key goes to the base module, and its result, an empty string on success or an
    // error text, is returned as is.
    return Module::configure(key, value);
}

Bytes VelmModel::versionPayload() const {
    // Five bytes: firmware major and minor, channel count, variant code and mode byte. The
    // configured overrides take the place of the variant's own count and code.
    return {firmwareMajor(), firmwareMinor(), reportedChannels_.value_or(uint8_t(variant_.channels)),
            reportedCode_.value_or(variant_.code), mode_};
}

std::optional<uint16_t> VelmModel::outputMask(std::span<const uint8_t> payload) const {
    // Up to 8 channels one mask byte; 9 channels a high byte (channel 9) and a low byte.
    if (channels() <= 8)
        return payload.size() == 1 ? std::optional<uint16_t>(payload[0]) : std::nullopt;
    if (payload.size() != 2)
        return std::nullopt;
    // Only bit 0 of the high byte counts: {0x01, 0x80} gives 0x0180, which means channels 8 and 9.
    // A payload of the wrong length gives no mask, and the command then gets no answer.
    return uint16_t((payload[0] & 1) << 8 | payload[1]);
}

Bytes VelmModel::relayStatus(qint64 nowMs) {
    // In blind mode the reported outputs are the ones driven by the blinds, settled to nowMs.
    const uint16_t out = outputs(nowMs);
    Bytes status;
    if (channels() <= 8)
        status = {uint8_t(out), uint8_t(inputs_)};
    else
        status = {uint8_t(out >> 8 & 1), uint8_t(out), uint8_t(inputs_ >> 8 & 1), uint8_t(inputs_)};
    // The supply word goes high byte first, so the default 0x0A00 gives 0x0A, 0x00.
    status.push_back(uint8_t(supply_ >> 8));
    status.push_back(uint8_t(supply_));
    if (hasAnalogInput() && channels() <= 8) {
        // Bytes 7 and 8 are unused; the analog input follows, least significant byte first.
        status.push_back(0);
        status.push_back(0);
        // The double's own 8-byte bit pattern is sent. An 8-channel module with analog input
        // therefore answers 4 + 2 + 8 = 14 bytes.
        const uint64_t bits = std::bit_cast<uint64_t>(analog_);
        for (int i = 0; i < 8; ++i)
            status.push_back(uint8_t(bits >> (8 * i)));
    }
    return status;
}

Bytes VelmModel::blindStatus(qint64 nowMs) {
    // Two positions for 4 channels, three for 6, four for 8 or more, then the voltage word.
    const int shown = blindSlots();
    Bytes status;
    for (int b = 1; b <= shown; ++b)
        status.push_back(b <= blindCount() ? uint8_t(blindPosition(b, nowMs)) : uint8_t(Between));
    status.push_back(uint8_t(supply_ >> 8));
    status.push_back(uint8_t(supply_));
    return status;
}

std::optional<Answer> VelmModel::moveBlind(const Request& request, int direction, qint64 nowMs) {
    const auto payload = request.payload();
    // The payload is a blind number from 1. Relay mode has blindCount() 0, so every blind command
    // there gets no answer.
    if (payload.size() != 1 || payload[0] < 1 || payload[0] > blindCount())
        return std::nullopt;
    // Settling first records the level reached under the old direction before the new direction
    // and start time replace it.
    settle(nowMs);
    Blind& blind = blinds_[size_t(payload[0] - 1)];
    // Asking a blind to move toward the end it is already at leaves it still, so no output
    // switches on. Stop passes direction 0 and always leaves the blind still.
    const bool atEnd = (direction < 0 && blind.level == 0) || (direction > 0 && blind.level == runTimeMs_);
    blind.direction = atEnd ? 0 : direction;
    blind.since = nowMs;
    return reply(request, payload);
}

Bytes VelmModel::blindTimes() const {
    // Down times of blinds 1 … 4, then up times of blinds 1 … 4, 32 bits each, high byte first.
    Bytes times;
    // Always all four blinds, 32 bytes, whatever blindSlots() says: bytes 0 … 15 hold the down
    // times and bytes 16 … 31 the up times.
    for (const auto* column : {&downTimesMs_, &upTimesMs_})
        for (uint32_t ms : *column)
            for (int shift = 24; shift >= 0; shift -= 8)
                times.push_back(uint8_t(ms >> shift));
    return times;
}

std::optional<Answer> VelmModel::writeBlindTimes(const Request& request) {
    // The frame carries exactly the module's blinds: their down times, then their up times.
    const auto payload = request.payload();
    const size_t blinds = size_t(blindSlots());
    // Example: 6 channels give 3 slots and 24 bytes, with down times at 0, 4, 8 and up times at
    // 12, 16, 20. Blind 4 keeps the times it had.
    if (payload.size() != 8 * blinds)
        return std::nullopt;
    auto longAt = [&](size_t at) {
        return uint32_t(payload[at]) << 24 | uint32_t(payload[at + 1]) << 16 | uint32_t(payload[at + 2]) << 8 |
               payload[at + 3];
    };
    for (size_t b = 0; b < blinds; ++b)
        setBlindTimesMs(int(b + 1), longAt(4 * b), longAt(4 * (blinds + b)));
    return reply(request);
}

std::optional<Answer> VelmModel::writeName(const Request& request) {
    const auto payload = request.payload();
    // The payload is a channel number from 1 followed by the 16-byte name field. Bytes from the
    // first zero on are dropped, and the reply echoes only the channel number.
    if (payload.size() != size_t(1 + NameBytes) || payload[0] < 1 || payload[0] > channels())
        return std::nullopt;
    const auto field = payload.subspan(1);
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    setName(payload[0], QByteArray(reinterpret_cast<const char*>(field.data()), qsizetype(end - field.begin())));
    return reply(request, payload.first(1));
}

std::optional<Answer> VelmModel::answer(const Request& request, qint64 nowMs) {
    const auto payload = request.payload();
    switch (request.command()) {
    case RelayStatus:
        // Status reads take no payload; a request that carries one gets no answer and does not
        // reach the add-ons.
        if (!payload.empty())
            return std::nullopt;
        return reply(request, relayStatus(nowMs));
    case BlindStatus:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, blindStatus(nowMs));
    case OutputOn:
    case OutputOff: {
        const auto mask = outputMask(payload);
        if (!mask)
            return std::nullopt;
        // Outputs of a blind pair follow the blind, not the switching commands.
        const uint16_t valid = uint16_t((1u << channels()) - 1) & *mask;
        // In blind mode the command is still answered with the relay status, but the outputs stay
        // as the blinds drive them.
        if (relayMode())
            outputs_ = request.command() == OutputOn ? outputs_ | valid : outputs_ & ~valid;
        return reply(request, relayStatus(nowMs));
    }
    case BlindUp:
        return moveBlind(request, -1, nowMs);
    case BlindDown:
        return moveBlind(request, +1, nowMs);
    case BlindStop:
        return moveBlind(request, 0, nowMs);
    case ReadMode:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, Bytes{mode_});
    case WriteMode:
        // Only the three modes the module knows are taken.
        if (payload.size() != 1 || payload[0] > Blinds2)
            return std::nullopt;
        // Changing the mode leaves the blind state as it is.
        mode_ = payload[0];
        return reply(request, payload);
    case ReadBlindTimes:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, blindTimes());
    case WriteBlindTimes:
        return writeBlindTimes(request);
    case WriteName:
        return writeName(request);
    case ReadName: {
        if (payload.size() != 1 || payload[0] < 1 || payload[0] > channels())
            return std::nullopt;
        // The name is zero-padded to 16 bytes; stored names never exceed that, so the copy fits.
        Bytes field(NameBytes, 0);
        const QByteArray& text = names_[size_t(payload[0] - 1)];
        std::copy(text.begin(), text.end(), field.begin());
        return reply(request, field);
    }
    default:
        // The channel page's configuration, then the add-on's commands.
        if (const auto stored = config_.answer(request.command(), payload))
            return reply(request, *stored);
        break;
    }
    std::optional<Bytes> addonAnswer;
    // The GSM model is offered every remaining command and answers first when it can. Otherwise at
    // most one other add-on is asked, chosen by its static handles().
    if (gsm_ && (addonAnswer = gsm_->answer(request.command(), payload)))
        return reply(request, *addonAnswer);
    if (wifi_ && WifiAddon::handles(request.command()))
        addonAnswer = wifi_->answer(request.command(), payload);
    else if (lan_ && LanAddon::handles(request.command()))
        addonAnswer = lan_->answer(request.command(), payload);
    else if (gsmSupla_ && GsmSuplaAddon::handles(request.command()))
        addonAnswer = gsmSupla_->answer(request.command(), payload);
    // A command that nothing answers gets no reply.
    if (!addonAnswer)
        return std::nullopt;
    return reply(request, *addonAnswer);
}

} // namespace orvalis::sim
