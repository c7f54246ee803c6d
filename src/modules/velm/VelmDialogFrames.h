#pragma once
// The bytes of the small VELM dialogs: the SMS texts of an input and the two parameters of the
// analog input. The new channel page uses the mode commands of the channel page's codec.

#include "VelmFrames.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::velm {

enum DialogCommand : uint8_t {
    ReadAnalogParams = 0x38,
    WriteAnalogParams = 0x39,
    ReadInputSms = 0x59,
    WriteInputSms = 0x5A,
};

// A text the module sends: 16 bytes of the Windows-1250 code page, zero-padded.
constexpr int SmsTextSize = 16;

struct InputSmsTexts {
    QString on;
    QString off;
};
// Input 1 … 8; any bytes of an answer count, as long as they hold both texts.
Request inputSmsRead(int moduleNumber, int input);
// Each text up to its first zero, never into the next field.
std::optional<InputSmsTexts> decodeInputSms(std::span<const uint8_t> response);
// Each text cut at 16 bytes after conversion; a character the code page lacks is sent as '?'.
Request inputSmsWrite(int moduleNumber, int input, const InputSmsTexts& texts);

struct AnalogParams {
    int32_t parameter = 0;
    int32_t timer = 0;
};
Request analogParamsRead(int moduleNumber);
std::optional<AnalogParams> decodeAnalogParams(std::span<const uint8_t> response);
Request analogParamsWrite(int moduleNumber, AnalogParams params);

// The new channel page's mode commands: the channel page's, with a shorter wait.
Request newChannelModeRead(int moduleNumber);
Request newChannelModeWrite(int moduleNumber, uint8_t modeByte);

} // namespace orvalis::velm
