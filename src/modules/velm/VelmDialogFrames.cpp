/*
 * Builds and decodes the frames of the input SMS and analog parameter dialogs, and gives the new
 * channel page the channel page's mode requests with a shorter wait. The reads accept any bytes as
 * an answer and set needBytes to the end of the last field the decoder reads. Each SMS text
 * travels as a zero-padded 16-byte Windows-1250 field after a zero-based input byte.
 */
#include "VelmDialogFrames.h"

#include "ChannelFrames.h"
#include "common/BigEndian.h"
#include "common/Windows1250.h"

#include <algorithm>
#include <vector>

namespace orvalis::velm {

namespace {

constexpr int DialogTimeout = 100;
constexpr int NewChannelModeTimeout = 50;
// 3 + 2 × 16 = 35, so an answer needs 35 bytes: the ON text at bytes 3 … 18 and the OFF text at
// bytes 19 … 34.
constexpr int SmsEnd = 3 + 2 * SmsTextSize; // bytes 3 … 34
// Two 4-byte signed values, the parameter at byte 3 and the timer at byte 7.
constexpr int AnalogEnd = 11;               // bytes 3 … 10

Request anyBytesRequest(int moduleNumber, uint8_t command, std::span<const uint8_t> payload, int needBytes) {
    Request r = makeRequest(moduleAddress(moduleNumber), command, payload, DialogTimeout);
    r.arrived = Request::Arrived::AnyBytes;
    r.needBytes = needBytes;
    return r;
}

QString textField(std::span<const uint8_t> field) {
    // With no zero byte, end is field.end() and all 16 bytes form the text.
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return fromWindows1250(field.first(size_t(end - field.begin())));
}

void appendTextField(std::vector<uint8_t>& payload, const QString& text) {
    const QByteArray bytes = toWindows1250(text).left(SmsTextSize);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    // Pads to exactly SmsTextSize so the OFF text always starts at byte 4 + 16. For example, a
    // 2-byte "ON" gets 14 zeros.
    payload.resize(payload.size() + size_t(SmsTextSize - bytes.size()), 0);
}

} // namespace

Request inputSmsRead(int moduleNumber, int input) {
    // The module numbers inputs from 0, so input 1 is sent as 0.
    const uint8_t payload[] = {uint8_t(unsigned(input) - 1)};
    return anyBytesRequest(moduleNumber, ReadInputSms, payload, SmsEnd);
}

std::optional<InputSmsTexts> decodeInputSms(std::span<const uint8_t> response) {
    if (response.size() < size_t(SmsEnd))
        return std::nullopt;
    return InputSmsTexts{textField(response.subspan(3, SmsTextSize)),
                         textField(response.subspan(3 + SmsTextSize, SmsTextSize))};
}

Request inputSmsWrite(int moduleNumber, int input, const InputSmsTexts& texts) {
    std::vector<uint8_t> payload{uint8_t(unsigned(input) - 1)};
    appendTextField(payload, texts.on);
    appendTextField(payload, texts.off);
    Request r = makeRequest(moduleAddress(moduleNumber), WriteInputSms, payload, DialogTimeout);
    r.arrived = Request::Arrived::AnyBytes;
    return r;
}

Request analogParamsRead(int moduleNumber) {
    return anyBytesRequest(moduleNumber, ReadAnalogParams, {}, AnalogEnd);
}

std::optional<AnalogParams> decodeAnalogParams(std::span<const uint8_t> response) {
    if (response.size() < size_t(AnalogEnd))
        return std::nullopt;
    return AnalogParams{readInt32(response, 3), readInt32(response, 7)};
}

Request analogParamsWrite(int moduleNumber, AnalogParams params) {
    std::vector<uint8_t> payload;
    appendInt32(payload, uint32_t(params.parameter));
    appendInt32(payload, uint32_t(params.timer));
    return makeRequest(moduleAddress(moduleNumber), WriteAnalogParams, payload, DialogTimeout);
}

Request newChannelModeRead(int moduleNumber) {
    Request r = modeRead(moduleNumber);
    // Only the wait differs from the channel page's mode request.
    r.timeout = NewChannelModeTimeout;
    return r;
}

Request newChannelModeWrite(int moduleNumber, uint8_t modeByte) {
    Request r = modeWrite(moduleNumber, modeByte);
    r.timeout = NewChannelModeTimeout;
    return r;
}

} // namespace orvalis::velm
