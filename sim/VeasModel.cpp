/*
 * Models a VEAS module on the bus. answer sends each verified request first to the alarm, output
 * and analog commands. Any other command goes in turn to the options, GSM and test-mode handlers,
 * and the first one that returns an answer wins. Every handler checks the exact payload length and
 * stays silent on a mismatch. configure and configureOptions set the model's state from key/value
 * text and return an error message, or an empty string on success; keys they do not know go on to
 * Module::configure.
 */
#include "VeasModel.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace orvalis::sim {

namespace {
// This is the only variant findVariant knows. Its code goes into the version payload unless a code
// has been configured.
const VeasVariant variants[] = {{0x20, "VEAS-06"}};

std::optional<uint16_t> wordOption(const QString& value) {
    bool ok = false;
    // Base 0 takes decimal, 0x hex or leading-zero octal. Anything above 0xFFFF is refused, so
    // "70000" gives no value.
    const uint word = value.toUInt(&ok, 0);
    return ok && word <= 0xFFFF ? std::optional(uint16_t(word)) : std::nullopt;
}

// `text` as a zero-padded field of `size` bytes, cut at the size.
Bytes field(const QByteArray& text, int size) {
    Bytes bytes(size_t(size), 0);
    std::copy_n(text.begin(), std::min<qsizetype>(text.size(), size), bytes.begin());
    return bytes;
}

void appendWord(Bytes& bytes, uint16_t value) {
    // Big-endian: 0x1234 goes out as 12 34. wordAt reads it back the same way.
    bytes.push_back(uint8_t(value >> 8));
    bytes.push_back(uint8_t(value));
}

uint16_t wordAt(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] << 8 | bytes[at + 1]);
}
} // namespace

const VeasVariant* VeasModel::findVariant(const QString& name) {
    for (const VeasVariant& variant : variants)
        if (name == QLatin1String(variant.name))
            return &variant;
    return nullptr;
}

VeasModel::VeasModel(int number, uint8_t address, const VeasVariant& variant)
    : Module(QStringLiteral("VEAS"), number, address), variant_(variant) {
    output2_.name = field("OUT2", TextField);
    output2_.smsOn = field("ON", TextField);
    output2_.smsOff = field("OFF", TextField);
    for (int i = 0; i < Sensors; ++i)
        names_[size_t(i)] = field("Sensor " + QByteArray::number(i + 1), TextField);
    // Every card slot starts as CardField zero bytes.
    cards_.fill(Bytes(CardField, 0));
}

bool VeasModel::output(int number) const {
    // A number outside 1..2 reads as off instead of indexing past outputs_.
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
        // alarmRecord_.state follows the switch, so a later ReadAlarm reports 1 or 0 to match.
        alarmRecord_.state = alarm_ ? 1 : 0;
        return reply(request);
    case OutputOn:
    case OutputOff:
        return switchOutput(request, request.command() == OutputOn);
    case ReadAnalog:
        if (!payload.empty())
            return std::nullopt;
        // Both readings go out big-endian, vin first and then vbat, for four bytes in all.
        return reply(request, std::array{uint8_t(vin_ >> 8), uint8_t(vin_), uint8_t(vbat_ >> 8), uint8_t(vbat_)});
    case ReadTemperature:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, std::array{uint8_t(temperature_ >> 8), uint8_t(temperature_)});
    default:
        // A command that none of these handlers knows reaches testModeAnswer, whose default
        // returns nothing, so an unknown command gets silence.
        if (auto options = optionsAnswer(request))
            return options;
        if (auto gsm = gsmAnswer(request))
            return gsm;
        return testModeAnswer(request);
    }
}

std::optional<Answer> VeasModel::gsmAnswer(const Request& request) {
    const auto payload = request.payload();
    const uint8_t command = request.command();
    GsmState& g = gsmState_;
    // Each SMS word has a read command with its write command right after it. Offset 0 reads word
    // 0, offset 1 writes it, offset 2 reads word 1, and so on up to offset 2 * SmsWords - 1.
    if (command >= ReadSmsWord && command < ReadSmsWord + 2 * SmsWords) {
        Bytes& word = g.smsWords[size_t((command - ReadSmsWord) / 2)];
        const bool read = (command - ReadSmsWord) % 2 == 0;
        if (read)
            return payload.empty() ? std::optional<Answer>(reply(request, word)) : std::nullopt;
        // A write must fill exactly one whole text field.
        if (payload.size() != size_t(TextField))
            return std::nullopt;
        word.assign(payload.begin(), payload.end());
        return reply(request);
    }
    switch (command) {
    case ReadGsmStatus:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, std::array{g.switches, g.modemA, g.modemB, g.signalQuality});
    case WriteGsmSwitches:
        if (payload.size() != 1)
            return std::nullopt;
        g.switches = payload[0];
        return reply(request);
    case ReadClip:
        if (!payload.empty())
            return std::nullopt;
        return reply(request, std::array{g.clip});
    case SaveClip:
        if (payload.size() != 1)
            return std::nullopt;
        g.clip = payload[0];
        return reply(request);
    default:
        break;
    }
    // Numbers and PIN: the shared add-on's layouts.
    if (command > GsmModel::WritePin || !GsmModel::sharedCommand(command))
        return std::nullopt;
    // This is reached only for shared commands up to GsmModel::WritePin. The add-on's answer
    // payload is wrapped in a reply, and its silence stays silence.
    const auto addonAnswer = gsm_.answer(command, payload);
    return addonAnswer ? std::optional<Answer>(reply(request, *addonAnswer)) : std::nullopt;
}

std::optional<Answer> VeasModel::optionsAnswer(const Request& request) {
    const auto payload = request.payload();
    switch (request.command()) {
    case ReadAlarm: {
        if (!payload.empty())
            return std::nullopt;
        // The layout is state, error mask, alert time and armour time as big-endian words, then
        // the RFID and temperature flags: 8 bytes.
        Bytes out{alarmRecord_.state, alarmRecord_.errorMask};
        appendWord(out, alarmRecord_.alertTime);
        appendWord(out, alarmRecord_.armourTime);
        out.push_back(alarmRecord_.useRfid);
        out.push_back(alarmRecord_.useTemperatureSensor);
        return reply(request, out);
    }
    case SaveAlarm:
        // The payload carries only the two times and the two flags. State and error mask stay as
        // the alarm commands and configure left them.
        if (payload.size() != 6)
            return std::nullopt;
        alarmRecord_.alertTime = wordAt(payload, 0);
        alarmRecord_.armourTime = wordAt(payload, 2);
        alarmRecord_.useRfid = payload[4];
        alarmRecord_.useTemperatureSensor = payload[5];
        return reply(request);
    case ReadOutput2: {
        if (!payload.empty())
            return std::nullopt;
        Bytes out{output2_.mode};
        // pulseTime is 32 bits wide and goes out as its high word, then its low word.
        appendWord(out, uint16_t(output2_.pulseTime >> 16));
        appendWord(out, uint16_t(output2_.pulseTime));
        for (const Bytes* text : {&output2_.name, &output2_.smsOn, &output2_.smsOff})
            out.insert(out.end(), text->begin(), text->end());
        return reply(request, out);
    }
    case SaveOutput2:
        return saveOutput2(request);
    case ReadSensorName: {
        // The sensor index counts from 0 here, while SaveCardSlot's slot counts from 1.
        if (payload.size() != 1 || payload[0] >= Sensors)
            return std::nullopt;
        Bytes out = names_[payload[0]];
        // The enable mask follows every name that is read.
        out.push_back(enableMask_);
        return reply(request, out);
    }
    case SaveSensorName:
        if (payload.size() != 1 + TextField || payload[0] >= Sensors)
            return std::nullopt;
        // The index byte is skipped, so the stored name is exactly TextField bytes long.
        names_[payload[0]].assign(payload.begin() + 1, payload.end());
        return reply(request);
    case WriteSensorMask:
        if (payload.size() != 1)
            return std::nullopt;
        enableMask_ = payload[0];
        return reply(request);
    case ReadCards: {
        if (!payload.empty())
            return std::nullopt;
        Bytes out;
        for (const Bytes& card : cards_)
            out.insert(out.end(), card.begin(), card.end());
        return reply(request, out);
    }
    case SaveCardSlot:
        if (payload.size() != 1 || payload[0] < 1 || payload[0] > Cards)
            return std::nullopt;
        // The slot stores the card being presented, not bytes taken from the request. Slot 1
        // stores into cards_[0].
        cards_[payload[0] - 1] = field(presentedCard_, CardField);
        return reply(request);
    default:
        return std::nullopt;
    }
}

std::optional<Answer> VeasModel::saveOutput2(const Request& request) {
    const auto payload = request.payload();
    // The payload is a mode byte, four bytes of pulse time, then three text fields back to back.
    if (payload.size() != 5 + 3 * TextField)
        return std::nullopt;
    output2_.mode = payload[0];
    // Bytes 1–2 are the high word and bytes 3–4 the low word, so 00 01 00 02 gives 0x00010002.
    output2_.pulseTime = uint32_t(wordAt(payload, 1)) << 16 | wordAt(payload, 3);
    const auto text = [&](int k) {
        return Bytes(payload.begin() + 5 + k * TextField, payload.begin() + 5 + (k + 1) * TextField);
    };
    output2_.name = text(0);
    output2_.smsOn = text(1);
    output2_.smsOff = text(2);
    return reply(request);
}

std::optional<Answer> VeasModel::testModeAnswer(const Request& request) {
    const auto payload = request.payload();
    switch (request.command()) {
    case SetTestMode: {
        // Only 0 (leave) and 1 (enter) are accepted.
        if (payload.size() != 1 || payload[0] > 1)
            return std::nullopt;
        if (!testModeAvailable_)
            return reply(request, std::array<uint8_t, 1>{0xFF});
        testMode_ = payload[0] == 1;
        if (!testMode_)
            sensorTests_.fill(false);
        return reply(request, payload);
    }
    case SwitchSensorTest: {
        // Sensor k on is k, off is k + 6.
        if (payload.size() != 1 || payload[0] < 1 || payload[0] > 2 * Sensors)
            return std::nullopt;
        // Payload 8 gives (8 - 1) % 6 = 1, which is the second sensor. Because 8 is above 6, its
        // test is switched off.
        const int sensor = (payload[0] - 1) % Sensors;
        sensorTests_[size_t(sensor)] = payload[0] <= Sensors;
        return reply(request, payload);
    }
    case ReadSensorStates:
        if (!payload.empty())
            return std::nullopt;
        // The raw states as set through the "states" key, one byte per sensor.
        return reply(request, sensorStates_);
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
    // The output number is echoed back as the answer payload.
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
        // "off" and "error" map to the SensorOff and SensorError words. Any other value must parse
        // as a 16-bit word.
        const auto word = value == QLatin1String("off")     ? std::optional(SensorOff)
                          : value == QLatin1String("error") ? std::optional(SensorError)
                                                            : wordOption(value);
        if (!word)
            return QStringLiteral("temp must be off, error or a 16-bit word");
        temperature_ = *word;
        return {};
    }
    return configureOptions(key, value);
}

QString VeasModel::configureOptions(const QString& key, const QString& value) {
    if (key == QLatin1String("vin") || key == QLatin1String("vbat")) {
        const auto counts = wordOption(value);
        if (!counts)
            return QStringLiteral("%1 must be a 16-bit count").arg(key);
        (key == QLatin1String("vin") ? vin_ : vbat_) = *counts;
        return {};
    }
    if (key == QLatin1String("alarm"))
        return byteSetting(key, value, alarmRecord_.state);
    if (key == QLatin1String("errors"))
        return byteSetting(key, value, alarmRecord_.errorMask);
    if (key == QLatin1String("states")) {
        const QStringList states = value.split(QLatin1Char(','));
        // The value must hold exactly Sensors comma-separated entries, each parsed in base 0 and
        // limited to one byte.
        bool ok = states.size() == Sensors;
        for (int i = 0; ok && i < Sensors; ++i) {
            const uint state = states[i].toUInt(&ok, 0);
            ok = ok && state <= 0xFF;
            sensorStates_[size_t(i)] = uint8_t(state);
        }
        return ok ? QString() : QStringLiteral("states must be six bytes separated by commas");
    }
    if (key == QLatin1String("testmode")) {
        if (value != QLatin1String("yes") && value != QLatin1String("no"))
            return QStringLiteral("testmode must be yes or no");
        testModeAvailable_ = value == QLatin1String("yes");
        return {};
    }
    return Module::configure(key, value);
}

QString VeasModel::byteSetting(const QString& key, const QString& value, uint8_t& byte) {
    std::optional<uint8_t> parsed;
    const QString error = byteOption(key, value, parsed);
    // The byte changes only when a value parsed without error. An error or an empty result leaves
    // it as it was.
    if (error.isEmpty() && parsed)
        byte = *parsed;
    return error;
}

} // namespace orvalis::sim
