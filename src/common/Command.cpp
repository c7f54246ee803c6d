#include "Command.h"

#include "link/SerialLink.h"
#include "link/TcpLink.h"

#include <algorithm>

namespace orvalis {

namespace {
int handlerDepth = 0;
// Set by any handler of the running nest that closes the serial port or disconnects TCP when it
// is done.
bool closeSerial = false;
bool disconnectTcp = false;
} // namespace

Request makeRequest(uint8_t address, uint8_t command, std::span<const uint8_t> payload, int timeout) {
    Request request;
    request.frame.reserve(payload.size() + 4);
    request.frame = {address, command, uint8_t(payload.size() + 4)};
    request.frame.insert(request.frame.end(), payload.begin(), payload.end());
    request.frame.push_back(0);
    request.timeout = timeout;
    return request;
}

Request makeRequest(uint8_t address, uint8_t command, std::span<const uint8_t> payload, int timeout, int needBytes) {
    Request request = makeRequest(address, command, payload, timeout);
    request.needBytes = needBytes;
    return request;
}

Reply ask(Exchange& exchange, const Request& request) {
    Exchange::Buffer& buffer = exchange.TBuff;
    std::fill(buffer.begin(), buffer.end(), uint8_t(0));
    std::copy_n(request.frame.begin(), std::min(request.frame.size(), buffer.size()), buffer.begin());

    Reply reply;
    exchange.SendData(buffer);
    exchange.ReadData(buffer, request.timeout, reply.dump);
    const int received = exchange.receivedCount();
    const std::span<const uint8_t> bytes(buffer.data(), size_t(std::max(received, 0)));
    // Values lie before the frame's checksum: a frame one byte short must not have its checksum
    // decoded as the last value. Bytes behind the frame (trailing bytes on a serial line) are
    // no part of it either. A frame cut short has no checksum yet; all that came is data.
    const size_t length = bytes.size() < 3 || bytes[2] < 4 ? 0 : size_t(bytes[2]);
    const size_t data = length == 0 ? 0 : std::min(bytes.size(), length - 1);
    reply.arrived = bytes.first(data);
    const bool answered = request.arrived == Request::Arrived::AnyBytes ? !reply.dump.isEmpty() : exchange.RecvData;
    if (!answered || received < 3)
        return reply;
    if (request.expectCommand && bytes[1] != *request.expectCommand) {
        reply.outcome = Reply::Outcome::WrongCommand;
        return reply;
    }
    if (int(data) < request.needBytes)
        return reply;
    reply.outcome = Reply::Outcome::Answered;
    reply.bytes = bytes.first(data);
    return reply;
}

Reply askUntilCommand(Exchange& exchange, const Request& request, int tries) {
    Reply reply;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (attempt > 0)
            exchange.Delayms(100);
        reply = ask(exchange, request);
        if (reply.outcome != Reply::Outcome::WrongCommand)
            return reply;
    }
    reply.outcome = Reply::Outcome::NoAnswer;
    return reply;
}

AskerScope::AskerScope(Exchange& exchange, const QString& family)
    : exchange_(exchange), previous_(exchange.asker()) {
    if (!family.isEmpty())
        exchange.setAsker(family);
}

AskerScope::~AskerScope() {
    exchange_.setAsker(previous_);
}

HandlerScope::HandlerScope(Exchange& exchange, Close close, const QString& asker)
    : exchange_(exchange), previousAsker_(exchange.asker()) {
    if (!asker.isEmpty())
        exchange.setAsker(asker);
    ++handlerDepth;
    closeSerial = closeSerial || close != Close::Nothing;
    disconnectTcp = disconnectTcp || close == Close::SerialPortAndTcp;
}

void HandlerScope::keepTcpConnection() { disconnectTcp = false; }

HandlerScope::~HandlerScope() {
    exchange_.setAsker(previousAsker_);
    if (--handlerDepth != 0)
        return;
    if (closeSerial)
        exchange_.serialLink().close();
    if (disconnectTcp)
        exchange_.tcpLink().close();
    closeSerial = false;
    disconnectTcp = false;
}

} // namespace orvalis
