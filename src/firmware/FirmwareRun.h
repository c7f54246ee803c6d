#pragma once
// The bootloader work both firmware pages share: erasing the flash and a programming run that
// sends the data records of a checked image one by one. No widgets: the pages hang their
// progress and messages on the hooks, and the benchmark times the same code.

#include "IntelHex.h"

#include <cstdint>
#include <functional>

namespace orvalis {

class Exchange;

constexpr uint8_t FirmwareVersionCommand = 0x00;
constexpr uint8_t ToApplicationCommand = 0x43;
constexpr uint8_t ToBootloaderCommand = 0x44;
constexpr uint8_t EraseFlashCommand = 0xD0;

// How long each step waits for the module, and what a record left unanswered does. The
// thermostat's bootloader is slower and goes on after a failed record; the window's two firmware
// pages and the command-line tool take the same figures from here.
struct FirmwareTimings {
    int versionTimeout;
    int bootTimeout;
    int applicationTimeout;
    int recordTimeout;
    bool goOnAfterFailure;
};
constexpr FirmwareTimings StandardFirmware{.versionTimeout = 100,
                                           .bootTimeout = 1000,
                                           .applicationTimeout = 100,
                                           .recordTimeout = 20,
                                           .goOnAfterFailure = false};
constexpr FirmwareTimings VethFirmware{.versionTimeout = 1000,
                                       .bootTimeout = 2000,
                                       .applicationTimeout = 1000,
                                       .recordTimeout = 100,
                                       .goOnAfterFailure = true};

// One short request with no payload (version, to the bootloader, to the application); true when
// an answer with at least `needBytes` came.
bool bootloaderCommand(Exchange& exchange, uint8_t addressByte, uint8_t code, int timeout, int needBytes = 3);

// The erase answers once the flash is blank, which takes a while.
constexpr int EraseReads = 31;
constexpr int EraseReadTimeout = 100;
constexpr int ErasePauseMs = 100;

// Sends the erase request once and waits for its answer over up to 31 reads. True when it came.
bool eraseFlash(Exchange& exchange, uint8_t addressByte);

struct RunSettings {
    uint8_t addressByte = 0;
    int recordTimeout = 20;
    // False: the run ends at the first record left unanswered. True: it goes on and counts them.
    bool goOnAfterFailure = false;
};

struct RunOutcome {
    int sent = 0;
    int failed = 0;
    // Ended early: by a stop request, or at a failed record when the run does not go on.
    bool stopped = false;
    bool failedAndStopped() const { return stopped && failed > 0; }
};

class FirmwareRun {
public:
    // Before each data record is sent: progress and a repaint.
    std::function<void(const HexDataRecord&)> beforeRecord;
    // A record the module left unanswered.
    std::function<void(const HexDataRecord&)> recordFailed;

    RunOutcome run(Exchange& exchange, const HexImage& image, const RunSettings& settings);

    bool running() const { return running_; }
    // Ends the run after the record being sent; the module stays in its bootloader.
    void stop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

private:
    bool running_ = false;
    bool stopRequested_ = false;
};

} // namespace orvalis
