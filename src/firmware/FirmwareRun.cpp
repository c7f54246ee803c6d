/*
 * Sends bootloader commands to a module: a single command, a flash erase polled over several
 * reads, and FirmwareRun::run, which sends an image's records in order, one request each, and
 * counts the outcome.
 */
#include "FirmwareRun.h"

#include "common/Command.h"
#include "link/Exchange.h"

#include <QString>
#include <algorithm>

namespace orvalis {

bool bootloaderCommand(Exchange& exchange, uint8_t addressByte, uint8_t code, int timeout, int needBytes) {
    Request request = makeRequest(addressByte, code, {}, timeout);
    request.needBytes = needBytes;
    return ask(exchange, request).answered();
}

bool eraseFlash(Exchange& exchange, uint8_t addressByte) {
    Exchange::Buffer& buffer = exchange.TBuff;
    // The exchange's shared transmit buffer is zeroed and given a three-byte head with length 4
    // before sending.
    std::fill(buffer.begin(), buffer.end(), uint8_t(0));
    buffer[0] = addressByte;
    buffer[1] = EraseFlashCommand;
    buffer[2] = 4;
    exchange.SendData(buffer);
    QString dump;
    // The answer is looked for over up to EraseReads reads, pausing after each one that brought no
    // head.
    for (int read = 0; read < EraseReads; ++read) {
        exchange.ReadData(buffer, EraseReadTimeout, dump);
        // Fewer than the three bytes of a frame head is noise, not the answer.
        if (exchange.RecvData && exchange.receivedCount() >= 3)
            return true;
        exchange.Delayms(ErasePauseMs);
    }
    return false;
}

RunOutcome FirmwareRun::run(Exchange& exchange, const HexImage& image, const RunSettings& settings) {
    // Running sets running_ for the whole call and clears it on every exit, a thrown exception
    // included.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    // A stop left from an earlier run is cleared; stopRequested_ is checked only before each
    // record, so the record in flight finishes.
    stopRequested_ = false;

    RunOutcome outcome;
    for (const HexDataRecord& record : image.records) {
        if (stopRequested_) {
            outcome.stopped = true;
            break;
        }
        if (beforeRecord)
            beforeRecord(record);
        Request request;
        request.frame = programmingRequest(settings.addressByte, record);
        request.timeout = settings.recordTimeout;
        const Reply reply = ask(exchange, request);
        ++outcome.sent;
        if (reply.answered())
            continue;
        ++outcome.failed;
        if (recordFailed)
            recordFailed(record);
        if (!settings.goOnAfterFailure) {
            outcome.stopped = true;
            break;
        }
    }
    return outcome;
}

} // namespace orvalis
