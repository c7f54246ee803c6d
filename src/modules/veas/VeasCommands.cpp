/*
 * Builds the alarm module's command table once. Each entry gives a command code with its request
 * fields and its answer fields, and each field gives its start byte, length, label and a formatter
 * that turns the field's bytes into text. The formatters reuse the frame codecs (voltage,
 * temperature, alarm state, sensor look, test mode answer, GSM texts), so the table words a frame
 * the way the pages read it. addSmsWord appends the four SMS word pairs, and their codes follow
 * from each word's value.
 */
#include "VeasCommands.h"

#include "VeasFrames.h"
#include "VeasGsmFrames.h"
#include "VeasOptionsFrames.h"
#include "VeasTestFrames.h"
#include "addons/GsmFrames.h"
#include "common/BigEndian.h"
#include "common/FieldReaders.h"
#include "common/NameField.h"
#include "common/TemperatureWord.h"

#include <QLocale>
#include <QStringList>
#include <vector>

namespace orvalis::veas {

namespace {

using Bytes = std::span<const uint8_t>;

QString word(Bytes bytes, QString (*text)(uint16_t)) {
    // A field shorter than its two bytes is shown as hex and is not decoded.
    return bytes.size() < 2 ? fields::hex(bytes) : text(readWord(bytes, 0));
}

QString voltage(Bytes bytes) {
    // QLocale::c() keeps the decimal point a dot whatever the user's locale; for example, raw 2048
    // gives "7.6 V".
    return word(bytes, [](uint16_t raw) { return voltageText(raw, QLocale::c()); });
}

QString temperature(Bytes bytes) {
    return word(bytes, [](uint16_t raw) {
        const Temperature t = temperatureOf(raw);
        switch (t.state) {
        case Temperature::State::SwitchedOff:
            return QStringLiteral("sensor switched off");
        case Temperature::State::SensorError:
            return QStringLiteral("sensor error");
        case Temperature::State::Value:
            break;
        }
        // Only a plain value reaches this line; the two marker words return their own text above.
        return temperatureText(t.celsius, QLocale::c());
    });
}

QString variantCode(Bytes bytes) {
    if (bytes.empty())
        return {};
    // Shows the byte in hex, and adds the variant's name only when the byte is Veas06Code.
    return bytes[0] == Veas06Code ? fields::hex(bytes) + QStringLiteral(", VEAS_06") : fields::hex(bytes);
}

// Byte 7 zero: the module has its second output.
QString secondOutput(Bytes bytes) {
    if (bytes.empty())
        return {};
    return bytes[0] == 0 ? QStringLiteral("present") : QStringLiteral("absent");
}

// Bit 0 sensor 1 … bit 5 sensor 6.
QString sensorBits(Bytes bytes) {
    if (bytes.empty())
        return {};
    QStringList sensors;
    // Bit s is sensor s + 1, so 0x05 reads "1 on, 2 off, 3 on, 4 off, …".
    for (int s = 0; s < SensorCount; ++s)
        sensors << QStringLiteral("%1 %2").arg(s + 1).arg(bytes[0] >> s & 1 ? QLatin1String("on")
                                                                            : QLatin1String("off"));
    return sensors.join(QLatin1String(", "));
}

QString alarmState(Bytes bytes) {
    if (bytes.empty())
        return {};
    const QString state = alarmStateText(bytes[0], 0).trimmed();
    // A code for which alarmStateText gives only blanks, once trimmed, is shown as the decimal
    // byte.
    return state.isEmpty() ? fields::decimal(bytes) : state;
}

// The numbers of the sensors whose bit is set, as the alarm state line lists them.
QString sensorErrors(Bytes bytes) {
    if (bytes.empty())
        return {};
    QStringList sensors;
    for (int s = 0; s < SensorCount; ++s)
        if (bytes[0] >> s & 1)
            sensors << QString::number(s + 1);
    // For example, 0x06 gives "2 3" and a zero byte gives "none".
    return sensors.isEmpty() ? QStringLiteral("none") : sensors.join(u' ');
}

QString codeText(Bytes bytes, std::span<const char* const> texts) {
    if (bytes.empty())
        return {};
    // A code past the end of the list shows as "none (code)"; for example, an output 2 mode of 5
    // gives "none (5)".
    return bytes[0] < texts.size() ? QLatin1String(texts[bytes[0]]) : QStringLiteral("none (%1)").arg(bytes[0]);
}
QString output2Mode(Bytes bytes) {
    static const char* const modes[] = {"standard", "impulse"};
    return codeText(bytes, modes);
}
QString clipAction(Bytes bytes) {
    static const char* const actions[] = {"off", "enable the alarm", "disable the alarm", "toggle the alarm"};
    return codeText(bytes, actions);
}

// The add-on's one-byte characters, zero bytes skipped, as the GSM page reads its words.
QString gsmText(Bytes bytes) {
    return QLatin1Char('"') + gsm::textWithoutZeros(bytes) + QLatin1Char('"');
}

QString gsmSwitches(Bytes bytes) {
    if (bytes.empty())
        return {};
    static const char* const switches[] = {"use GSM", "all numbers access", "SMS on mains loss"};
    QStringList on;
    // Only bits 0 … 2 are worded, so 0x05 gives "use GSM on, all numbers access off, SMS on mains
    // loss on".
    for (int bit = 0; bit < 3; ++bit)
        on << QStringLiteral("%1 %2").arg(QLatin1String(switches[bit]),
                                          bytes[0] >> bit & 1 ? QLatin1String("on") : QLatin1String("off"));
    return on.join(QLatin1String(", "));
}

QString modemState(Bytes bytes) {
    // The byte goes into statusText's first argument with zero in the second, which is the
    // argument simErrors fills instead.
    return bytes.empty() ? QString() : gsm::statusText(bytes[0], 0);
}

// Only the two SIM error bits the page tests.
QString simErrors(Bytes bytes) {
    if (bytes.empty())
        return {};
    // Bits outside 0x03 are ignored, so 0x04 alone shows "none".
    return bytes[0] & 0x03 ? gsm::statusText(0, bytes[0]) : QStringLiteral("none");
}

// The codec judges the answer's byte 3; the field is that byte.
QString testModeAnswer(Bytes bytes) {
    if (bytes.empty())
        return {};
    // The byte is placed at index 3 of a four-byte buffer, where the codec looks in a full answer.
    const uint8_t answer[] = {0, 0, 0, bytes[0]};
    return testModeUnavailable(answer) ? QStringLiteral("unavailable") : QStringLiteral("available");
}

// Sensor k switched on sends k, off k + 6.
QString sensorTest(Bytes bytes) {
    if (bytes.empty())
        return {};
    const int code = bytes[0];
    // For example, code 3 gives "sensor 3 on" and code 8 gives "sensor 2 off"; zero and codes past
    // twice SensorCount show in decimal.
    if (code >= 1 && code <= SensorCount)
        return QStringLiteral("sensor %1 on").arg(code);
    if (code > SensorCount && code <= 2 * SensorCount)
        return QStringLiteral("sensor %1 off").arg(code - SensorCount);
    return fields::decimal(bytes);
}

QString sensorState(Bytes bytes) {
    if (bytes.empty())
        return {};
    // Uses the same sensorLook as the test page, so a known state shows its label text and an
    // unknown one its decimal byte.
    const auto look = sensorLook(bytes[0]);
    return look ? look->text : fields::decimal(bytes);
}

// Requests carry sensor index 0 … 5; the pages number sensors from 1.
const FieldMeaning sensorField{3, 1, "sensor index", fields::decimal};

constexpr uint8_t readCode(SmsWord word) {
    // Read codes step by two from ReadSmsWordBase in SmsWord order, and each save code is one
    // above its read; the word with value 1 reads at base + 2 and saves at base + 3.
    return uint8_t(ReadSmsWordBase + 2 * int(word));
}

// One SMS command word's pair of frames: the read's answer and the save's request are the field.
void addSmsWord(std::vector<CommandMeaning>& table, SmsWord word, const char* readName, const char* saveName,
                const char* what) {
    // The field is SmsWordField bytes from byte 3, shown in quotes with zero bytes skipped.
    const FieldMeaning field{3, SmsWordField, what, gsmText};
    table.push_back({readCode(word), readName, {}, {field}});
    table.push_back({uint8_t(readCode(word) + 1), saveName, {field}, {}});
}

std::vector<CommandMeaning> makeTable() {
    // The same fields describe the read's answer and the save's request, so the save sends back
    // the layout the read shows.
    const std::vector<FieldMeaning> output2{
        {3, 1, "output 2 mode", output2Mode},
        {4, 4, "pulse time", fields::number},
        {8, NameFieldSize, "output 2 name", fields::textToZero},
        {24, NameFieldSize, "SMS word switching output 2 on", fields::textToZero},
        {40, NameFieldSize, "SMS word switching output 2 off", fields::textToZero},
    };
    // These fields are shared by the on/off, read/write and read/save pairs, which carry the same
    // byte in request and answer.
    const FieldMeaning output{3, 1, "output", fields::decimal};
    const FieldMeaning switches{3, 1, "switches", gsmSwitches};
    const FieldMeaning clip{3, 1, "CLIP action", clipAction};

    std::vector<CommandMeaning> table{
        {VersionRead,
         "VersionRead",
         {},
         {{3, 2, "firmware", fields::firmware},
          {6, 1, "variant code", variantCode},
          {7, 1, "second output", secondOutput}}},
        {OutputOn, "OutputOn", {output}, {}},
        {OutputOff, "OutputOff", {output}, {}},
        {ReadAnalog, "ReadAnalog", {}, {{3, 2, "supply voltage", voltage}, {5, 2, "battery voltage", voltage}}},
        {AlarmOn, "AlarmOn", {}, {}},
        {AlarmOff, "AlarmOff", {}, {}},
        {ReadTemperature, "ReadTemperature", {}, {{3, 2, "temperature", temperature}}},

        {ReadAlarm,
         "ReadAlarm",
         {},
         {{3, 1, "alarm state", alarmState},
          {4, 1, "sensors in error", sensorErrors},
          {5, 2, "alert time", fields::number},
          {7, 2, "armour time", fields::number},
          {9, 1, "RFID in use", fields::yesNo},
          {10, 1, "temperature sensor in use", fields::yesNo}}},
        // The state byte is the module's own and does not go back.
        {SaveAlarm,
         "SaveAlarm",
         {{3, 2, "alert time", fields::number},
          {5, 2, "armour time", fields::number},
          {7, 1, "RFID in use", fields::yesNo},
          {8, 1, "temperature sensor in use", fields::yesNo}},
         {}},
        {ReadOutput2, "ReadOutput2", {}, output2},
        {SaveOutput2, "SaveOutput2", output2, {}},
        {ReadSensorName,
         "ReadSensorName",
         {sensorField},
         {{3, NameFieldSize, "sensor name", fields::textToZero}, {19, 1, "sensors enabled", sensorBits}}},
        {SaveSensorName, "SaveSensorName", {sensorField, {4, NameFieldSize, "sensor name", fields::textToZero}}, {}},
        {WriteSensorMask, "WriteSensorMask", {{3, 1, "sensors enabled", sensorBits}}, {}},
        {ReadCards, "ReadCards", {}, {{3, CardFieldSize, "card %1", fields::textToZero, CardCount}}},
        {SaveCardSlot, "SaveCardSlot", {{3, 1, "card slot", fields::decimal}}, {}},

        {ReadGsmStatus,
         "ReadGsmStatus",
         {},
         {switches,
          {4, 1, "modem state", modemState},
          {5, 1, "SIM errors", simErrors},
          {6, 1, "signal quality", fields::decimal}}},
        {WriteGsmSwitches, "WriteGsmSwitches", {switches}, {}},
        {ReadClip, "ReadClip", {}, {clip}},
        {SaveClip, "SaveClip", {clip}, {}},

        {SetTestMode,
         "SetTestMode",
         {{3, 1, "test mode", fields::onOff}},
         {{3, 1, "test mode availability", testModeAnswer}}},
        {SwitchSensorTest, "SwitchSensorTest", {{3, 1, "sensor test", sensorTest}}, {}},
        {ReadSensorStates, "ReadSensorStates", {}, {{3, 1, "sensor %1 state", sensorState, SensorCount}}},
    };
    // Each word adds its read entry and then its save entry, in SmsWord order.
    addSmsWord(table, SmsWord::On, "ReadSmsWordOn", "SaveSmsWordOn", "SMS word switching the alarm on");
    addSmsWord(table, SmsWord::Off, "ReadSmsWordOff", "SaveSmsWordOff", "SMS word switching the alarm off");
    addSmsWord(table, SmsWord::Reset, "ReadSmsWordReset", "SaveSmsWordReset", "SMS word resetting the alarm");
    addSmsWord(table, SmsWord::Status, "ReadSmsWordStatus", "SaveSmsWordStatus", "SMS word asking the status");
    return table;
}

} // namespace

std::span<const CommandMeaning> commandTable() {
    // Built on the first call and kept for the program's life, so the returned span stays valid
    // inside the family descriptor that holds it.
    static const std::vector<CommandMeaning> table = makeTable();
    return table;
}

} // namespace orvalis::veas
