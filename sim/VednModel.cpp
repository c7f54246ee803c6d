/*
 * Answers a simulated two-channel module that keeps a 16-byte name and a power level byte per
 * channel. Names can be read alone, and a write sets name and power together. A request of the
 * wrong length or naming a channel other than 0 or 1 gets no answer.
 */
#include "VednModel.h"

namespace orvalis::sim {

VednModel::VednModel(int number, uint8_t address) : Module(QStringLiteral("VEDN"), number, address) {
    setNameField(0, "Kanal 1");
    setNameField(1, "Kanal 2");
}

void VednModel::setNameField(int channel, const QByteArray& field) {
    QByteArray kept = field.left(NameBytes);
    // "Kanal 1" is 7 bytes and gets 9 zeros, so the field is always 16 bytes.
    kept.append(QByteArray(NameBytes - kept.size(), '\0'));
    channels_[size_t(channel)].name = kept;
}

std::optional<Answer> VednModel::answer(const Request& request, qint64) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadName: {
        if (payload.size() != 1 || payload[0] >= Channels)
            return std::nullopt;
        const QByteArray& name = channels_[payload[0]].name;
        return reply(request, Bytes(name.begin(), name.end()));
    }
    case WriteChannel: {
        if (payload.size() != 1 + NameBytes + 1 || payload[0] >= Channels)
            return std::nullopt;
        Channel& channel = channels_[payload[0]];
        // Stored raw, bytes after a zero included, so a later read returns exactly what was
        // written.
        channel.name = QByteArray(reinterpret_cast<const char*>(payload.data() + 1), NameBytes);
        channel.power = payload[1 + NameBytes];
        return reply(request);
    }
    default:
        return std::nullopt;
    }
}

} // namespace orvalis::sim
