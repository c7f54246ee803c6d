#pragma once
// The relay module's input configuration: one row of action codes per input (what an event on
// the input does to each output), the SMS flags of all inputs, and the four flags of all inputs.
// The module keeps the rows at fixed places when it answers but takes them packed to its outputs,
// and the flags likewise: a read and a write of the flags place them differently below 8
// channels, and modules rely on both forms.

#include "VelmFrames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::velm {

enum InputConfigCommand : uint8_t {
    ReadSmsFlags = 0x5E,
    WriteSmsFlags = 0x5F,
    ReadInputRow1 = 0x60,  // … 0x67 for input 8
    WriteInputRow1 = 0x68, // … 0x6F for input 8
    ReadInputFlags = 0x70,
    WriteInputFlags = 0x71,
    ReadInputRow9 = 0x72,
    WriteInputRow9 = 0x73,
};

// Action codes of a row's boxes; -1 is a box with no selection, sent as 0xFF.
enum ActionCode : int { NoAction = 0, Toggle = 1, SwitchOn = 2, SwitchOff = 3, FollowNC = 4, FollowNO = 5 };
using InputRow = std::array<int, MaxRows>;

// Inputs and outputs a channel count carries in the packed forms: 1-4, 5-6 from 5 channels, 7-8
// from 7, 9 from 9.
int presentChannels(int channelNumber);

// Row of input 1 … 9. The answer holds the codes of outputs 1 … presentChannels(channelNumber).
Request inputRowRead(int moduleNumber, int input, int channelNumber);
// The codes of the present outputs as the page shows them (the input's own output keeps three
// bits, the others two); the other places stay -1. None for a short answer.
std::optional<InputRow> decodeInputRow(std::span<const uint8_t> response, int input, int channelNumber);
// The codes of the present outputs, packed; row 9 always carries all nine.
Request inputRowWrite(int moduleNumber, int input, int channelNumber, const InputRow& row);

// Bit i-1 = input i, inputs 1 … 8.
struct SmsFlags {
    uint8_t on = 0;
    uint8_t off = 0;
};
Request smsFlagsRead(int moduleNumber);
std::optional<SmsFlags> decodeSmsFlags(std::span<const uint8_t> response);
Request smsFlagsWrite(int moduleNumber, SmsFlags flags);

// Inputs 1 … 9 at index 0 … 8.
struct InputFlags {
    std::array<bool, MaxRows> inverted{};
    std::array<bool, MaxRows> allOff{};
    std::array<bool, MaxRows> bistable{};
    std::array<bool, MaxRows> copy{};
};
Request inputFlagsRead(int moduleNumber, int channelNumber);
// The flags of the present inputs from the read form; the others stay clear.
std::optional<InputFlags> decodeInputFlags(std::span<const uint8_t> response, int channelNumber);
// The write form: the inversion of inputs 1 … 8 (and 9), the other flags of the present inputs.
Request inputFlagsWrite(int moduleNumber, int channelNumber, const InputFlags& flags);

} // namespace orvalis::velm
