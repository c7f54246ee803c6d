/*
 * Answers the GPRS read and write itself and passes every other command to the Supla record. The
 * read answer is the three 16-byte fields back to back, in the order the write takes them.
 */
#include "GsmSuplaAddon.h"

namespace orvalis::sim {

std::optional<Bytes> GsmSuplaAddon::answer(uint8_t command, std::span<const uint8_t> payload) {
    switch (command) {
    case ReadGprs: {
        if (!payload.empty())
            return std::nullopt;
        Bytes out;
        for (const auto* field : {&accessPoint, &user, &password})
            out.insert(out.end(), field->begin(), field->end());
        return out;
    }
    case WriteGprs:
        // Exactly 48 bytes: APN at 0, user at 16, password at 32.
        if (payload.size() != 3 * accessPoint.size())
            return std::nullopt;
        setField(accessPoint, payload.first(16));
        setField(user, payload.subspan(16, 16));
        setField(password, payload.subspan(32, 16));
        return Bytes{};
    default:
        return supla.answer(command, payload);
    }
}

} // namespace orvalis::sim
