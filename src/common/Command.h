#pragma once
// One command of a page: build the request, exchange it, check what came back, hand the page
// only bytes the module actually sent. Pages never touch TBuff, RecvData or the hex dump
// themselves, so no page can decode bytes left over from an earlier response.

#include "link/Exchange.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvalis {

struct Request {
    // Address, command, length L, payload, and a zero checksum slot (the exchange fills it).
    std::vector<uint8_t> frame;
    // The ReadData timeout of this command.
    int timeout = 100;
    // The response's byte 1 must be this code, where the page checks it.
    std::optional<uint8_t> expectCommand;
    // The response must hold bytes 0 … needBytes-1 before its checksum: every byte the decoder reads.
    int needBytes = 0;
    // What counts as an answer: the exchange's RecvData, or, for the commands that ask no more,
    // any bytes at all in this receive (its hex dump not empty).
    enum class Arrived { RecvData, AnyBytes };
    Arrived arrived = Arrived::RecvData;
};

// A request of L = payload + 4 bytes.
Request makeRequest(uint8_t address, uint8_t command, std::span<const uint8_t> payload = {}, int timeout = 100);
// The same, for a decoder that reads the answer's first `needBytes` bytes.
Request makeRequest(uint8_t address, uint8_t command, std::span<const uint8_t> payload, int timeout, int needBytes);

struct Reply {
    enum class Outcome {
        Answered,
        // Nothing, a frame the exchange refused, or fewer bytes than the command reads.
        NoAnswer,
        // A whole frame with another command code than the one asked for.
        WrongCommand,
    };
    Outcome outcome = Outcome::NoAnswer;
    // The frame's bytes before its checksum (a view of TBuff); empty unless Answered. Valid until
    // the next exchange overwrites TBuff: decode before asking again.
    std::span<const uint8_t> bytes;
    // The exchange's hex dump of this receive; empty when nothing came.
    QString dump;
    // The frame's bytes before its checksum as far as they came in this receive, whether or not
    // the exchange accepted the frame (a TCP answer with a bad checksum still has them), for the
    // few commands that only ask whether the module sent anything. Empty when nothing came.
    std::span<const uint8_t> arrived;

    bool answered() const { return outcome == Outcome::Answered; }
    // Some pages only ask whether any bytes came, whatever the checksum said.
    bool anyBytes() const { return !dump.isEmpty(); }
    uint8_t at(int index) const { return bytes[size_t(index)]; }
};

// One exchange of `request`. TBuff is cleared before the frame is copied in, so bytes the page
// does not fill are 0 on the wire.
Reply ask(Exchange& exchange, const Request& request);

// Asks again while the module answers with another command code, `Delayms`(100) between tries,
// at most `tries` times; a module that never gives the right code counts as not answering.
constexpr int WrongCommandTries = 50;
Reply askUntilCommand(Exchange& exchange, const Request& request, int tries = WrongCommandTries);

// Asks, then decodes what the module answered with `decode` (a function of the answer's bytes
// returning an optional); nothing when it did not answer or the decoder refused the bytes.
template <class Decode>
auto askDecoded(Exchange& exchange, const Request& request, Decode decode)
    -> decltype(decode(std::span<const uint8_t>{})) {
    const Reply reply = ask(exchange, request);
    return reply.answered() ? decode(reply.bytes) : std::nullopt;
}

// The family whose page or tool asks, for the frames' names in the monitor, while it lives; the
// asker before it is back afterwards. An empty family leaves the asker as it is.
class AskerScope {
public:
    AskerScope(Exchange& exchange, const QString& family);
    ~AskerScope();
    AskerScope(const AskerScope&) = delete;
    AskerScope& operator=(const AskerScope&) = delete;

private:
    Exchange& exchange_;
    QString previous_;
};

// Marks one command handler. When the outermost handler returns the serial port closes, so a
// handler that runs another (Connect runs Status) keeps the port open until both are done, and
// the next COM send opens it again. A page that also ends each command with a TCP disconnect
// asks for it here; the next ETH send connects again. A page that leaves the link open marks its
// handlers with Close::Nothing; a nest closes what any of its handlers closes.
class HandlerScope {
public:
    enum class Close { SerialPort, SerialPortAndTcp, Nothing };
    // `asker`: the family whose page runs the handler, for the frames' names in the monitor; the
    // asker before it is back when the handler ends.
    explicit HandlerScope(Exchange& exchange, Close close = Close::SerialPort, const QString& asker = {});
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

    // For the one path of a TCP-disconnecting handler that ends with the serial port alone
    // closed: the TCP connection of the running handler stays open when it ends.
    static void keepTcpConnection();

private:
    Exchange& exchange_;
    QString previousAsker_;
};

} // namespace orvalis
