#pragma once
// The two-channel power-level module: per channel a 16-byte name and a power level byte. Its
// identify answer carries the firmware version only.

#include "Module.h"

#include <QByteArray>
#include <array>

namespace orvalis::sim {

class VednModel : public Module {
public:
    static constexpr uint8_t ReadName = 0x03;
    static constexpr uint8_t WriteChannel = 0x04;
    static constexpr int Channels = 2;
    static constexpr int NameBytes = 16;

    VednModel(int number, uint8_t address);

    // Channel 0 or 1: the name field as it is kept, all 16 bytes.
    QByteArray nameField(int channel) const { return channels_[size_t(channel)].name; }
    // Up to 16 bytes, zero-padded; bytes after a zero stay, as the module keeps them.
    void setNameField(int channel, const QByteArray& field);
    uint8_t power(int channel) const { return channels_[size_t(channel)].power; }

protected:
    std::optional<Answer> answer(const Request& request, qint64 nowMs) override;

private:
    struct Channel {
        QByteArray name = QByteArray(NameBytes, '\0');
        uint8_t power = 0;
    };
    std::array<Channel, Channels> channels_;
};

} // namespace orvalis::sim
