/*
 * Receives into the exchange's shared TBuff. listen reads once and views the received count of it.
 * askRaw first zero-fills TBuff, copies the request frame in (cut at the buffer size), sends it,
 * and then listens.
 */
#include "Listen.h"

#include <algorithm>

namespace orvalis {

Heard listen(Exchange& exchange, int timeout) {
    Heard heard;
    exchange.ReadData(exchange.TBuff, timeout, heard.dump);
    heard.bytes = std::span<const uint8_t>(exchange.TBuff).first(size_t(exchange.receivedCount()));
    return heard;
}

Heard askRaw(Exchange& exchange, const Request& request) {
    Exchange::Buffer& buffer = exchange.TBuff;
    std::fill(buffer.begin(), buffer.end(), uint8_t(0));
    std::copy_n(request.frame.begin(), std::min(request.frame.size(), buffer.size()), buffer.begin());
    exchange.SendData(buffer);
    return listen(exchange, request.timeout);
}

} // namespace orvalis
