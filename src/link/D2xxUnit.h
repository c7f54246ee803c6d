#pragma once
// The D2XX layer: one operation per library call, each reporting its failure to the user by the
// operation's name and the status's text, and the state the calls leave behind (one adapter
// handle at a time, the last count, description and queue status).

#include "D2xxApi.h"
#include "Notifier.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>

namespace orvalis {

class D2xxUnit {
public:
    using Loader = std::function<std::unique_ptr<D2xxBackend>()>;
    static constexpr int DescriptionSize = 64;

    // The maker's library when installed, else libftdi1, else none.
    static std::unique_ptr<D2xxBackend> loadInstalledBackend();

    explicit D2xxUnit(const Notifier& notifier, Loader loader = loadInstalledBackend);
    ~D2xxUnit();

    FtHandle deviceHandle = nullptr;
    // Status of the last read or write.
    FtStatus ioStatus = ft::Ok;
    // Off: failing calls show nothing (used where a failure has already been told).
    bool errorReporting = true;
    uint32_t deviceCount = 0;
    char descriptionBuffer[DescriptionSize] = {};
    // The last queried description, up to the library's terminating zero.
    QString description;
    uint32_t baudRate = 0;
    uint32_t receiveCount = 0;
    uint32_t transmitCount = 0;
    uint32_t eventStatus = 0;

    // Keeps failures from being shown while it lives.
    class Quiet {
    public:
        explicit Quiet(D2xxUnit& unit) : unit_(unit), was_(unit.errorReporting) { unit.errorReporting = false; }
        ~Quiet() { unit_.errorReporting = was_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        D2xxUnit& unit_;
        bool was_;
    };

    FtStatus getDeviceCount();
    FtStatus getDeviceDescription(int index);
    FtStatus open(int index);
    FtStatus close();
    // Both return the bytes moved; ioStatus holds the call's status.
    uint32_t read(std::span<uint8_t> into);
    uint32_t write(std::span<const uint8_t> bytes);
    // Applies `baudRate`.
    FtStatus setBaudRate();
    FtStatus getStatus();

    // Which library serves the calls, loading it if need be; empty when there is none.
    QString backendName();

private:
    void ensureLoaded();
    // Loads on first use; without a library the user is told what to install.
    D2xxBackend* backend();
    FtStatus check(const char* operation, FtStatus status) const;

    const Notifier& notifier_;
    Loader loader_;
    bool loaded_ = false;
    std::unique_ptr<D2xxBackend> backend_;
};

} // namespace orvalis
