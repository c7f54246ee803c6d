/*
 * Holds the GSM add-on's settings and answers its commands. `answer` tries the read commands and
 * then the write commands. Reads answer only a bare request, except the slot-indexed number and
 * SMS reads, and never change state. Writes demand an exact payload length, store the bytes and
 * acknowledge with an empty payload. Stored text fields are kept at fixed widths by zero-padding
 * or cutting.
 */
#include "GsmModel.h"

namespace orvalis::sim {

namespace {

Bytes bytesOf(const QByteArray& field) {
    return Bytes(field.begin(), field.end());
}

QByteArray fieldOf(std::span<const uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

// SMS slots are outputs × 7 / 2 in integer arithmetic: 8 outputs give 28, 5 give 17. The PIN
// starts as "1234" and the alarm time as 5.
GsmModel::GsmModel(int outputs, StatusLayout layout)
    : layout_(layout), numbers_(Numbers, QByteArray(NumberBytes, '\0')), messageFlags_(Numbers, 0), pin_("1234"),
      sms_(size_t(outputs * 7 / 2), QByteArray(SmsBytes, '\0')) {}

void GsmModel::setNumber(int slot, const QByteArray& bytes, uint8_t flag) {
    // Padding with zeros and truncating keep every number at exactly 16 bytes. `at` throws for a
    // slot outside 0 … 4.
    numbers_.at(size_t(slot)) = bytes.leftJustified(NumberBytes, '\0', true);
    messageFlags_.at(size_t(slot)) = flag;
}

// The read and write command codes do not overlap. A read with a malformed payload falls through
// to `write`, whose default case also stays silent.
std::optional<Bytes> GsmModel::answer(uint8_t command, std::span<const uint8_t> payload) {
    if (auto answer = read(command, payload))
        return answer;
    return write(command, payload);
}

std::optional<Bytes> GsmModel::read(uint8_t command, std::span<const uint8_t> payload) const {
    const bool bare = payload.empty();
    switch (command) {
    case ReadClipOutputs:
        return bare ? std::optional<Bytes>(Bytes{clipOutputs_[0], clipOutputs_[1]}) : std::nullopt;
    case ReadClipBlinds:
        return bare ? std::optional<Bytes>(Bytes{clipBlinds_}) : std::nullopt;
    case ReadPin:
        return bare ? std::optional<Bytes>(bytesOf(pin_)) : std::nullopt;
    case ReadStatus:
        if (!bare)
            return std::nullopt;
        // The thermostat layout ends at the all-numbers byte, giving 5 bytes; the other layout
        // adds the two Supla bytes, giving 7.
        if (layout_ == StatusLayout::WithoutSupla)
            return Bytes{status_.useGsm, status_.modemBits, status_.simErrorBits, status_.signalQuality,
                         status_.allNumbersAccess};
        return Bytes{status_.useGsm,           status_.modemBits,  status_.simErrorBits, status_.signalQuality,
                     status_.allNumbersAccess, status_.suplaFlags, status_.suplaState};
    case ReadAlarm:
        return bare ? std::optional<Bytes>(Bytes{alarmMode_, alarmTime_}) : std::nullopt;
    case ReadNumber: {
        if (payload.size() != 1 || payload[0] >= Numbers)
            return std::nullopt;
        // 16 stored bytes followed by the message flag, 17 in all.
        Bytes answer = bytesOf(numbers_[payload[0]]);
        answer.push_back(messageFlags_[payload[0]]);
        return answer;
    }
    case ReadSms:
        // SMS slots are numbered from 1 on the wire and stored from index 0.
        if (payload.size() != 1 || payload[0] < 1 || payload[0] > smsSlots())
            return std::nullopt;
        return bytesOf(sms_[size_t(payload[0] - 1)]);
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> GsmModel::write(uint8_t command, std::span<const uint8_t> payload) {
    switch (command) {
    case WriteClipOutputs:
        if (payload.size() != 2)
            return std::nullopt;
        clipOutputs_ = {payload[0], payload[1]};
        // An empty payload is an acknowledgement, unlike nullopt, which means silence.
        return Bytes{};
    case WriteClipBlinds:
        if (payload.size() != 1)
            return std::nullopt;
        clipBlinds_ = payload[0];
        return Bytes{};
    case WritePin:
        if (payload.size() != 4)
            return std::nullopt;
        pin_ = fieldOf(payload);
        return Bytes{};
    case WriteUse:
        if (payload.size() != 2)
            return std::nullopt;
        status_.useGsm = payload[0];
        status_.allNumbersAccess = payload[1];
        return Bytes{};
    case WriteAlarm:
        if (payload.size() != 2)
            return std::nullopt;
        setAlarm(payload[0], payload[1]);
        return Bytes{};
    case WriteNumber:
        // Slot byte, 16 number bytes, then the flag: 18 bytes.
        if (payload.size() != size_t(1 + NumberBytes + 1) || payload[0] >= Numbers)
            return std::nullopt;
        setNumber(payload[0], fieldOf(payload.subspan(1, NumberBytes)), payload[1 + NumberBytes]);
        return Bytes{};
    case WriteSms:
        // Slot byte and 16 text bytes: 17 bytes.
        if (payload.size() != size_t(1 + SmsBytes) || payload[0] < 1 || payload[0] > smsSlots())
            return std::nullopt;
        setSms(payload[0], fieldOf(payload.subspan(1)));
        return Bytes{};
    default:
        return std::nullopt;
    }
}

} // namespace orvalis::sim
