#include "LanAddon.h"

namespace orvalis::sim {

std::optional<Bytes> LanAddon::answer(uint8_t command, std::span<const uint8_t> payload) {
    switch (command) {
    case ReadState:
        if (!payload.empty())
            return std::nullopt;
        // Bytes 3 … 6: use flag, a reserved byte, registration state, result code.
        return Bytes{uint8_t(useLan ? 1 : 0), 0, state, resultCode};
    case WriteUse:
        if (payload.size() != 1)
            return std::nullopt;
        useLan = payload[0] != 0;
        return Bytes{};
    default:
        return supla.answer(command, payload);
    }
}

} // namespace orvalis::sim
