/*
 * Answers the bus requests of a simulated temperature module. The variant table supplies a name,
 * model code and channel count, and the constructor copies the code and count into the module. The
 * identification carries the firmware version, channel count and model code. The status packs each
 * channel's temperature word and presence flag, and the per-channel records are read and written
 * as raw bytes. A bus file can override the code and channel count through configure, which hands
 * every other key to Module.
 */
#include "VeckModel.h"

namespace orvalis::sim {

namespace {
// Cuts the name to 16 bytes or pads it with zeros, so "Sensor 1" (8 bytes) gets 8 trailing zeros;
// each stored name is exactly NameBytes long.
QByteArray nameField(const QByteArray& name) {
    QByteArray field = name.left(VeckModel::NameBytes);
    field.append(VeckModel::NameBytes - field.size(), '\0');
    return field;
}
} // namespace

const std::vector<VeckVariant>& VeckModel::variants() {
    static const std::vector<VeckVariant> table{
        {"VECK-06WD", 7, 6},  {"VECK-10WD", 8, 10}, {"VECK-16W", 9, 16},  {"VECK-06L", 10, 6},
        {"VECK-10L", 11, 10}, {"VECK-16L", 12, 16}, {"VECK-16E", 13, 16}, {"VECK-08ED", 14, 8},
    };
    return table;
}

const VeckVariant* VeckModel::findVariant(const QString& name) {
    for (const VeckVariant& variant : variants())
        if (name == QLatin1String(variant.name))
            return &variant;
    return nullptr;
}

VeckModel::VeckModel(int number, uint8_t address, const VeckVariant& variant)
    : Module(QStringLiteral("VECK"), number, address), channels_(variant.channels), code_(variant.code) {
    // All 256 records get a default name, not only the module's channels, because a read request
    // may name any index a byte can hold.
    for (int c = 0; c < Indexes; ++c)
        records_[size_t(c)].name = nameField("Sensor " + QByteArray::number(c + 1));
}

void VeckModel::setRecord(int c, const QByteArray& name, uint8_t enable, uint8_t offsetIndex) {
    records_[size_t(c & 0xFF)] = Record{nameField(name), enable, offsetIndex};
}

QString VeckModel::configure(const QString& key, const QString& value) {
    std::optional<uint8_t> byte;
    // Both keys share one byte parse. A field changes only when a byte came out of it, and the
    // parse's error text is returned either way.
    if (key == QLatin1String("code") || key == QLatin1String("channels")) {
        const QString error = byteOption(key, value, byte);
        if (byte && key == QLatin1String("code"))
            code_ = *byte;
        else if (byte)
            channels_ = *byte;
        return error;
    }
    return Module::configure(key, value);
}

Bytes VeckModel::versionPayload() const {
    return {firmwareMajor(), firmwareMinor(), uint8_t(channels_), code_};
}

Bytes VeckModel::status() const {
    // Every sensor's word, high byte first, then every sensor's presence flag.
    const size_t n = size_t(channels_);
    // Words take 2n bytes and flags take n after them; with two channels the payload is word0
    // high, word0 low, word1 high, word1 low, flag0, flag1.
    Bytes payload(3 * n, 0);
    for (size_t i = 0; i < n; ++i) {
        payload[2 * i] = uint8_t(sensors_[i].word >> 8);
        payload[2 * i + 1] = uint8_t(sensors_[i].word);
        payload[2 * n + i] = sensors_[i].present ? 1 : 0;
    }
    return payload;
}

std::optional<Answer> VeckModel::answer(const Request& request, qint64) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadStatus:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, status());
    case ReadRecord: {
        if (payload.size() != 1)
            return std::nullopt;
        // The index is a single byte, so it always lands in the 256 records, even above the
        // channel count.
        const Record& r = records_[payload[0]];
        Bytes bytes(r.name.begin(), r.name.end());
        bytes.push_back(r.enable);
        bytes.push_back(r.offsetIndex);
        return reply(request, bytes);
    }
    case WriteRecord: {
        // Channel index, sixteen name bytes, enable flag, offset index: stored as they came.
        if (payload.size() != 3 + NameBytes)
            return std::nullopt;
        // The 16 name bytes are taken with any zeros inside them; nameField then leaves them
        // unchanged, since they are already 16 long. The reply echoes the channel index byte.
        const QByteArray name(reinterpret_cast<const char*>(payload.data() + 1), NameBytes);
        setRecord(payload[0], name, payload[1 + NameBytes], payload[2 + NameBytes]);
        return reply(request, payload.first(1));
    }
    default:
        return std::nullopt;
    }
}

} // namespace orvalis::sim
