#pragma once
// The two request shapes of the add-on codecs: a read of four bytes that names what it decodes,
// and a write of a payload built as bytes (texts in their fields).

#include "common/Command.h"

#include <QByteArray>

namespace orvalis::addon {

inline Request readRequest(uint8_t address, uint8_t command, int needBytes, int timeout) {
    Request request = makeRequest(address, command, {}, timeout);
    request.needBytes = needBytes;
    return request;
}

inline Request writeRequest(uint8_t address, uint8_t command, const QByteArray& payload, int timeout) {
    const auto* data = reinterpret_cast<const uint8_t*>(payload.constData());
    return makeRequest(address, command, std::span(data, size_t(payload.size())), timeout);
}

} // namespace orvalis::addon
