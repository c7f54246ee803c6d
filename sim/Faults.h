#pragma once
// Faults a module shows for its next N requests, to see how the tool copes with a bad line.

#include "Response.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

namespace orvalis::sim {

enum class FaultKind {
    NoAnswer,      // the request is carried out, the answer is lost
    WrongChecksum, // last byte of the answer off by one
    WrongCommand,  // another command code, checksum correct
    CutShort,      // `value` bytes (default 1) missing from the end
    Split,         // pieces of `value` bytes (default 3) with `pauseMs` (default 20) between them
    Trailing,      // `value` extra bytes (default 2) behind the frame
    Late,          // sent after `pauseMs` (default 300), so it lands in the next exchange
    Drop,          // the first half of the answer, then the connection drops
    Twin,          // a second module on the same address answers too, one byte later: the
                   // frames collide on the line (the low level wins), so the answer is garbled
};

struct Fault {
    FaultKind kind = FaultKind::NoAnswer;
    int count = 1;
    // Byte count of CutShort, Split and Trailing; 0 takes the default.
    int value = 0;
    // Pause of Split and Late; 0 takes the default.
    int pauseMs = 0;
};

// Reshapes an answer by a fault.
Response applyFault(const Fault& fault, const Answer& answer);
// An answer as it is when no fault applies.
Response plainResponse(const Answer& answer);

QString faultKindName(FaultKind kind);
std::optional<FaultKind> faultKindFromName(const QString& name);

// "ADDRESS:KIND[:COUNT[:VALUE[:PAUSE]]]", ADDRESS as 0x10 or 16, e.g. "0x10:noanswer:3".
struct FaultSetting {
    uint8_t address = 0;
    Fault fault;
};
std::optional<FaultSetting> parseFault(const QString& text, QString* error);

// The fault set for each address byte; each request to that byte uses up one.
class Faults {
public:
    void set(uint8_t address, Fault fault);
    void clear(uint8_t address) { pending_.erase(address); }
    void clearAll() { pending_.clear(); }
    // The fault for one more request to `address`, if one is left.
    std::optional<Fault> take(uint8_t address);
    int remaining(uint8_t address) const;

private:
    std::map<uint8_t, Fault> pending_;
};

} // namespace orvalis::sim
