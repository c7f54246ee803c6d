/*
 * Routes each whole frame to the module at its first byte, once the length byte equals the frame
 * size and the checksum holds, and logs every request with a note on why it went unanswered. A
 * fault queued for that address is taken before the module answers, so it is used up even when the
 * module stays silent; the answer is then shaped by the fault or sent plainly. The response is
 * logged when it carries bytes, drops the connection or had a fault, and each unasked chunk gets
 * its own log line.
 */
#include "Bus.h"

#include "link/Frame.h"

#include <QElapsedTimer>

namespace orvalis::sim {

Bus::Bus() {
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // The shared pointer keeps the timer alive in every copy of the lambda; the clock counts
    // milliseconds since construction.
    clock_ = [started] { return started->elapsed(); };
}

Bus::~Bus() = default;

bool Bus::add(std::unique_ptr<Module> module, QString* error) {
    if (!module)
        return false;
    const uint8_t address = module->address();
    if (const auto taken = modules_.find(address); taken != modules_.end()) {
        if (error)
            *error = QStringLiteral("address byte 0x%1 is already held by %2 %3")
                         .arg(address, 2, 16, QLatin1Char('0'))
                         .arg(taken->second->family())
                         .arg(taken->second->number());
        return false;
    }
    modules_[address] = std::move(module);
    return true;
}

Module* Bus::module(uint8_t address) const {
    const auto found = modules_.find(address);
    return found == modules_.end() ? nullptr : found->second.get();
}

std::vector<Module*> Bus::modules() const {
    std::vector<Module*> all;
    for (const auto& [address, module] : modules_)
        all.push_back(module.get());
    return all;
}

Response Bus::handle(std::span<const uint8_t> frame, const QString& transport) {
    LogEntry request{LogEntry::Kind::Request, 0, transport, Bytes(frame.begin(), frame.end()), {}};
    Module* target = nullptr;
    if (frame.size() < 4 || frame[2] != frame.size() || !CheckCRC(frame))
        request.note = QStringLiteral("bad checksum");
    else if (!(target = module(frame[0])))
        request.note = QStringLiteral("no module");
    log_.add(std::move(request));
    if (!target)
        return {};

    const auto fault = faults_.take(frame[0]);
    const auto answer = target->handle(Request{frame}, now());
    if (!answer)
        return {};
    Response response = fault ? applyFault(*fault, *answer) : plainResponse(*answer);
    response.unasked = answer->unasked;

    QString note;
    if (fault)
        note = QStringLiteral("fault ") + faultKindName(fault->kind);
    if (answer->delayMs > 0)
        note +=
            (note.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("after %1 ms").arg(answer->delayMs);
    if (!response.chunks.empty() || response.dropAfter || fault)
        log_.add(LogEntry{LogEntry::Kind::Response, 0, transport, response.joined(), note});
    for (const Chunk& later : response.unasked)
        log_.add(LogEntry{LogEntry::Kind::Response, 0, transport, later.bytes,
                          QStringLiteral("unasked, %1 ms later").arg(later.delayMs)});
    return response;
}

} // namespace orvalis::sim
