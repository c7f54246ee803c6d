/*
 * Describes the add-on commands of the GSM page, the Wi-Fi and LAN pages and the Supla record. For
 * each command code there is a name, the fields of its request and the fields of its answer. Each
 * field has a frame offset (3 is the first payload byte), a length, a label and a formatter that
 * turns the field's bytes into text. The formatters here see only their own field's bytes.
 * commands() builds the table once and hands out a span over it.
 */
#include "AddonCommands.h"

#include "GsmFrames.h"
#include "NetworkFrames.h"
#include "SuplaFrames.h"
#include "common/FieldReaders.h"

#include <QStringList>
#include <algorithm>

namespace orvalis::addons {

namespace {

using Bytes = std::span<const uint8_t>;

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The number and PIN fields: one byte a character, each byte the character of that code.
QString charactersWithoutZeros(Bytes bytes) {
    return quoted(gsm::textWithoutZeros(bytes));
}

// Stops at the first zero byte, so anything after a terminator is dropped; with no zero the whole
// field is used.
QString charactersToZero(Bytes bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
    return quoted(gsm::textWithoutZeros(bytes.first(size_t(end - bytes.begin()))));
}

// The GSM status flags the page takes as set only when they are exactly 1.
QString exactlyOne(Bytes bytes) {
    return bytes[0] == 1 ? QStringLiteral("yes") : QStringLiteral("no");
}

// Only bit 0 counts: 0x03 gives yes, 0x02 gives no.
QString bitZero(Bytes bytes) {
    return bytes[0] & 1 ? QStringLiteral("yes") : QStringLiteral("no");
}

QString modemState(Bytes bytes) {
    return gsm::statusText(bytes[0], 0);
}

QString simErrors(Bytes bytes) {
    // Bit 0 is tested first, so 0x03 reports only PIN ERROR.
    if (bytes[0] & 0x01)
        return QStringLiteral("PIN ERROR");
    if (bytes[0] & 0x02)
        return QStringLiteral("SIM PUK");
    return QStringLiteral("none");
}

QString gsmSuplaState(Bytes bytes) {
    // Falls back to "state N" when suplaText knows no name for the byte.
    return gsm::suplaText(1, bytes[0]).value_or(QStringLiteral("state %1").arg(bytes[0]));
}

// Four two-bit CLIP codes, the first in bits 0-1; `first` is the number of the first output.
QString clipCodes(uint8_t byte, int first, const char* const (&names)[4]) {
    QStringList parts;
    const auto codes = gsm::unpackClip(byte);
    // first numbers the entries; clipOutputs5To8 passes 5 so its byte is labelled as outputs 5 to
    // 8.
    for (size_t i = 0; i < codes.size(); ++i)
        parts << QStringLiteral("%1 %2").arg(first + int(i)).arg(QLatin1String(names[codes[i]]));
    return parts.join(QLatin1String(", "));
}

// Indexed by the two-bit CLIP code 0 … 3.
const char* const outputClip[] = {"off", "enable", "disable", "toggle"};
const char* const blindClip[] = {"off", "up", "down", "code 3"};

QString clipOutputs1To4(Bytes bytes) {
    return clipCodes(bytes[0], 1, outputClip);
}

QString clipOutputs5To8(Bytes bytes) {
    return clipCodes(bytes[0], 5, outputClip);
}

QString clipBlinds(Bytes bytes) {
    return clipCodes(bytes[0], 1, blindClip);
}

// By the ALARM mode byte: AlarmOff, AlarmSms, AlarmCall.
const char* const alarmModes[] = {"OFF", "SMS", "CALL"};

QString alarmMode(Bytes bytes) {
    // Codes 3 and above, which have no name, show as "code N".
    return bytes[0] < std::size(alarmModes) ? QString::fromLatin1(alarmModes[bytes[0]])
                                            : QStringLiteral("code %1").arg(bytes[0]);
}

QString textOrCode(const QString& text, uint8_t code) {
    // An empty text means the lookup had no name for the code.
    return text.isEmpty() ? QStringLiteral("code %1").arg(code) : text;
}

// Status reads of the WIFI and the LAN page share their command code and differ in layout: the
// Wi-Fi status carries the static IP text, so it is far the longer answer.
constexpr size_t WifiStatusBytes = 19; // from byte 4: state … result code
constexpr size_t AddressBytes = network::AddressBytes;

// bytes start at frame byte 4. Fewer than 19 bytes is read as the LAN layout (byte 1 state, byte 2
// result), and fewer than 3 only as hex. In the Wi-Fi layout byte 0 is state, byte 1 the static
// flag, the address starts at 2, and bytes 17 and 18 are the Supla state and result.
QString networkStatus(Bytes bytes) {
    if (bytes.size() < WifiStatusBytes) {
        if (bytes.size() < 3)
            return fields::hex(bytes);
        // LAN: byte 4 is not read.
        return QStringLiteral("LAN registration state %1; result %2")
            .arg(bytes[1])
            .arg(textOrCode(supla::resultText(bytes[2]), bytes[2]));
    }
    const auto address = [&](size_t at) { return fields::textToZero(bytes.subspan(at, AddressBytes)); };
    QStringList parts{
        QStringLiteral("Wi-Fi state %1").arg(textOrCode(network::wifiStateText(bytes[0]), bytes[0])),
        QStringLiteral("static IP %1 %2").arg(fields::yesNo(bytes.subspan(1, 1)), address(2)),
        QStringLiteral("Supla state %1").arg(textOrCode(network::suplaStateText(bytes[17]), bytes[17])),
        QStringLiteral("result %1").arg(textOrCode(supla::resultText(bytes[18]), bytes[18])),
    };
    // The long status: RSSI, then gateway and netmask when all their bytes came.
    constexpr size_t Rssi = WifiStatusBytes;
    constexpr size_t Gateway = Rssi + 4;
    constexpr size_t Netmask = Gateway + AddressBytes;
    // RSSI needs 23 bytes, and gateway and netmask need all 53. The simulator's short status (20
    // payload bytes, 19 here) shows neither, and its long status (54 payload bytes, 53 here) shows
    // both.
    if (bytes.size() >= Rssi + 4)
        parts << QStringLiteral("RSSI %1 dBm").arg(fields::textToZero(bytes.subspan(Rssi, 4)));
    if (bytes.size() >= Netmask + AddressBytes)
        parts << QStringLiteral("gateway %1").arg(address(Gateway))
              << QStringLiteral("netmask %1").arg(address(Netmask));
    return parts.join(QLatin1String("; "));
}

QString networkText(Bytes bytes) {
    return quoted(network::decodeNetworkText(bytes));
}

QString guid(Bytes bytes) {
    supla::Guid value{};
    // Shorter input is zero-padded and longer input is cut to the GUID size.
    std::copy_n(bytes.begin(), std::min(bytes.size(), value.size()), value.begin());
    return supla::guidText(value);
}

// Number and SMS records put the slot at frame byte 3, and the field written follows it at byte 4.
constexpr int Slot = 3;
constexpr int Field = Slot + 1;

// Shared by the read answer and the write request, whose layouts match.
const FieldMeaning ClipOutputFields[] = {{3, 1, "CLIP actions of outputs 1-4", clipOutputs1To4},
                                         {4, 1, "CLIP actions of outputs 5-8", clipOutputs5To8}};
const FieldMeaning ClipBlindField{3, 1, "CLIP actions of blinds", clipBlinds};
const FieldMeaning SlotField{Slot, 1, "slot", fields::number};
const FieldMeaning PinField{3, gsm::PinLength, "SIM PIN", charactersToZero};
const FieldMeaning AlarmFields[] = {{3, 1, "ALARM mode", alarmMode}, {4, 1, "ALARM time", fields::number}};
const FieldMeaning GprsFields[] = {
    {3, network::GprsFieldBytes, "access point", fields::text},
    {3 + network::GprsFieldBytes, network::GprsFieldBytes, "user", fields::text},
    {3 + 2 * network::GprsFieldBytes, network::GprsFieldBytes, "password", fields::text},
};
// The credentials answer carries the GUID after the password; the server answer keeps the use flag
// two bytes past where a write puts it (the module keeps it there).
constexpr int LocationPasswordAt = 3 + 4;
// The GUID follows the four-byte location ID and the location password.
constexpr int CredentialsGuidAt = LocationPasswordAt + supla::LocationPasswordBytes;
constexpr int WrittenUseFlagAt = 3 + supla::ServerBytes + supla::PortBytes;
constexpr int ReadUseFlagAt = WrittenUseFlagAt + 2;
const FieldMeaning LocationIdField{3, 4, "location ID", fields::signedNumber};
const FieldMeaning LocationPasswordField{LocationPasswordAt, supla::LocationPasswordBytes, "location password",
                                         fields::textToZero};
const FieldMeaning ServerField{3, supla::ServerBytes, "server", fields::text};
const FieldMeaning PortField{3 + supla::ServerBytes, supla::PortBytes, "port", fields::text};
const FieldMeaning DeviceNameField{3, supla::DeviceNameBytes, "device name", fields::text};
const FieldMeaning WrittenGuidField{3, supla::GuidBytes, "GUID", guid};

template <size_t N> std::vector<FieldMeaning> all(const FieldMeaning (&fields)[N]) {
    return {std::begin(fields), std::end(fields)};
}

// Each entry is code, name, request fields, answer fields; reads have no request fields except
// those that take a slot.
std::vector<CommandMeaning> buildTable() {
    using namespace gsm;
    // ReadNumber's answer puts the number at 3 without echoing the slot, while WriteNumber carries
    // it at 4, after the slot.
    return {
        // GSM page.
        {ReadClipOutputs, "ReadClipOutputs", {}, all(ClipOutputFields)},
        {WriteClipOutputs, "WriteClipOutputs", all(ClipOutputFields), {}},
        {ReadClipBlinds, "ReadClipBlinds", {}, {ClipBlindField}},
        {WriteClipBlinds, "WriteClipBlinds", {ClipBlindField}, {}},
        {ReadNumber,
         "ReadNumber",
         {SlotField},
         {{3, NumberField, "authorised number", charactersWithoutZeros},
          {3 + NumberField, 1, "SMS to this number", fields::yesNo}}},
        {WriteNumber,
         "WriteNumber",
         {SlotField,
          {Field, NumberField, "authorised number", charactersWithoutZeros},
          {Field + NumberField, 1, "SMS to this number", fields::yesNo}},
         {}},
        {ReadPin, "ReadPin", {}, {PinField}},
        {WritePin, "WritePin", {PinField}, {}},
        {gsm::ReadStatus,
         "ReadStatus",
         {},
         {{3, 1, "GSM in use", exactlyOne},
          {4, 1, "modem", modemState},
          {5, 1, "SIM error", simErrors},
          {6, 1, "signal quality", fields::number},
          {7, 1, "all numbers have access", exactlyOne},
          {8, 1, "Supla in use", bitZero},
          {9, 1, "Supla state", gsmSuplaState}}},
        {WriteUse,
         "WriteUse",
         {{3, 1, "GSM in use", fields::yesNo}, {4, 1, "all numbers have access", fields::yesNo}},
         {}},
        {ReadAlarm, "ReadAlarm", {}, all(AlarmFields)},
        {WriteAlarm, "WriteAlarm", all(AlarmFields), {}},
        {ReadSms, "ReadSms", {SlotField}, {{3, SmsField, "SMS command word", fields::textToZero}}},
        {WriteSms, "WriteSms", {SlotField, {Field, SmsField, "SMS command word", fields::textToZero}}, {}},
        // WIFI and LAN pages; the LAN page's settings write carries the use flag alone, and the
        // gateway and netmask go only to the WIZ modules.
        {network::ReadStatus,
         "ReadStatus",
         {},
         {{3, 1, "in use", fields::yesNo}, {4, 0, "Wi-Fi status or LAN state", networkStatus}}},
        {network::WriteSettings,
         "WriteSettings",
         {{3, 1, "in use", fields::yesNo},
          {4, 1, "static IP", fields::yesNo},
          {5, int(AddressBytes), "static IP address", fields::textToZero},
          {5 + int(AddressBytes), int(AddressBytes), "gateway", fields::textToZero},
          {5 + 2 * int(AddressBytes), int(AddressBytes), "netmask", fields::textToZero}},
         {}},
        {network::ReadNetworkName,
         "ReadNetworkName",
         {},
         {{3, network::NetworkTextPositions, "network name", networkText}}},
        {network::WriteNetworkName, "WriteNetworkName", {{3, 0, "network name", networkText}}, {}},
        {network::ReadNetworkPassword,
         "ReadNetworkPassword",
         {},
         {{3, network::NetworkTextPositions, "network password", networkText}}},
        {network::WriteNetworkPassword,
         "WriteNetworkPassword",
         {{3, network::NetworkTextPositions, "network password", fields::textToZero}},
         {}},
        {network::ReadGprs, "ReadGprs", {}, all(GprsFields)},
        {network::WriteGprs, "WriteGprs", all(GprsFields), {}},
        // The Supla record of every network add-on.
        {supla::ReadCredentials,
         "ReadCredentials",
         {},
         {LocationIdField, LocationPasswordField, {CredentialsGuidAt, supla::GuidBytes, "GUID", guid}}},
        {supla::WriteCredentials, "WriteCredentials", {LocationIdField, LocationPasswordField}, {}},
        {supla::ReadServer,
         "ReadServer",
         {},
         {ServerField, PortField, {ReadUseFlagAt, 1, "Supla in use", fields::yesNo}}},
        {supla::WriteServer,
         "WriteServer",
         {ServerField, PortField, {WrittenUseFlagAt, 1, "Supla in use", fields::yesNo}},
         {}},
        {supla::WriteGuid, "WriteGuid", {WrittenGuidField}, {}},
        {supla::ReadDeviceName, "ReadDeviceName", {}, {DeviceNameField}},
        {supla::WriteDeviceName, "WriteDeviceName", {DeviceNameField}, {}},
    };
}

} // namespace

std::span<const CommandMeaning> commands() {
    // Built on the first call; the span stays valid for the rest of the program.
    static const std::vector<CommandMeaning> table = buildTable();
    return table;
}

} // namespace orvalis::addons
