/*
 * Simulates the sensor-bus collector's answers: its sensor count, the reading of one sensor, the
 * addressing mode and an address change. answer() picks the command and stays silent when the
 * payload has the wrong length or an out-of-range value. configure() sets the same state from
 * bus-file options and passes other keys to Module. An address change is always acknowledged, but
 * the unasked confirmation from confirmation() is attached only in addressing mode. That
 * confirmation is either a replacement set by replaceConfirmation or the raw or framed default.
 */
#include "VewpModel.h"

namespace orvalis::sim {

namespace {
// The confirmation payload, sent either alone or wrapped in a frame.
const Bytes ConfirmationBytes{0x01, 0x02, 0x03};
} // namespace

VewpModel::VewpModel(int number, uint8_t address) : Module(QStringLiteral("VEWP"), number, address) {}

void VewpModel::setConfirmation(ConfirmationForm form, int delayMs) {
    form_ = form;
    confirmationDelayMs_ = delayMs;
    // Dropping the replacement lets the chosen form take effect; without this, an earlier
    // replaceConfirmation, including "none", would keep winning in confirmation().
    replacement_.reset();
}

QString VewpModel::configure(const QString& key, const QString& value) {
    if (key == QLatin1String("code"))
        return byteOption(key, value, modelCode_);
    if (key == QLatin1String("count")) {
        std::optional<uint8_t> count;
        const QString error = byteOption(key, value, count);
        // sensorCount_ changes only when byteOption filled count; its error text is returned
        // either way.
        if (count)
            sensorCount_ = *count;
        return error;
    }
    if (key == QLatin1String("confirm")) {
        // raw and framed keep the current delay; none installs an empty replacement, so
        // confirmation() yields no chunks.
        if (value == QLatin1String("raw") || value == QLatin1String("framed"))
            setConfirmation(value == QLatin1String("raw") ? ConfirmationForm::Raw : ConfirmationForm::Framed,
                            confirmationDelayMs_);
        else if (value == QLatin1String("none"))
            replaceConfirmation({});
        else
            return QStringLiteral("confirm must be raw, framed or none");
        return {};
    }
    if (key == QLatin1String("confirm-ms")) {
        bool ok = false;
        const int ms = value.toInt(&ok);
        if (!ok || ms < 0)
            return QStringLiteral("confirm-ms must be a number of milliseconds");
        // The delay applies only to the default confirmation, not to replacement pieces.
        confirmationDelayMs_ = ms;
        return {};
    }
    return Module::configure(key, value);
}

Bytes VewpModel::versionPayload() const {
    // The bus option code= overrides ModelCode in the last byte.
    return {firmwareMajor(), firmwareMinor(), 0, modelCode_.value_or(ModelCode)};
}

std::vector<Chunk> VewpModel::confirmation() const {
    if (replacement_)
        return *replacement_;
    // The framed form is a frame from this module's own address with command ChangeAddress around
    // the three bytes.
    const Bytes bytes =
        form_ == ConfirmationForm::Raw ? ConfirmationBytes : makeFrame(address(), ChangeAddress, ConfirmationBytes);
    return {Chunk{confirmationDelayMs_, bytes}};
}

std::optional<Answer> VewpModel::answer(const Request& request, qint64) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadSensorCount:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, Bytes{sensorCount_});
    case WriteSensorCount:
        if (payload.size() != 1)
            return std::nullopt;
        sensorCount_ = payload[0];
        return reply(request);
    case ReadSensor: {
        // Valid indices are 0 … 19. The answer is temperature and humidity high byte first, then
        // the error byte; the default reading 215, 500, 0 gives 00 D7 01 F4 00.
        if (payload.size() != 1 || payload[0] >= MaxSensors)
            return std::nullopt;
        const Reading& r = readings_[payload[0]];
        return reply(request, Bytes{uint8_t(r.temperature >> 8), uint8_t(r.temperature), uint8_t(r.humidity >> 8),
                                    uint8_t(r.humidity), r.error});
    }
    case SetMode:
        // 1 enters addressing mode, 0 leaves it, and any other value gets silence.
        if (payload.size() != 1 || payload[0] > 1)
            return std::nullopt;
        addressing_ = payload[0] == 1;
        return reply(request);
    case ChangeAddress: {
        if (payload.size() != 2)
            return std::nullopt;
        // Recorded even outside addressing mode or with out-of-range addresses. A change from 5 to
        // 21 is acknowledged, but no confirmation follows.
        lastChange_ = std::make_pair(payload[0], payload[1]);
        Answer acknowledgement = reply(request);
        const auto inRange = [](uint8_t a) { return a >= 1 && a <= MaxSensors; };
        if (addressing_ && inRange(payload[0]) && inRange(payload[1]))
            acknowledgement.unasked = confirmation();
        return acknowledgement;
    }
    default:
        return std::nullopt;
    }
}

} // namespace orvalis::sim
