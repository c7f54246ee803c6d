/*
 * Wraps the D2XX backend calls together with the state they fill and their error reporting. The
 * backend is loaded once, on first use, through the loader. Each call then fetches it through
 * backend(), which shows a missing-library message while errorReporting is set, and passes its
 * status through check(), which reports failures the same way. Results are left in public fields
 * such as deviceCount, description, receiveCount and ioStatus for the caller to read. read, write,
 * setBaudRate, getStatus and close all act on the deviceHandle that a successful open() stored.
 */
#include "D2xxUnit.h"

#include "D2xxStatusText.h"
#include "Ftd2xxLibrary.h"
#include "LibFtdiCalls.h"

#include <algorithm>
#include <vector>

namespace orvalis {

// The maker's library is tried first and libftdi1 is wrapped only when it fails to load; null
// means neither loaded.
std::unique_ptr<D2xxBackend> D2xxUnit::loadInstalledBackend() {
    if (auto maker = Ftd2xxLibrary::load())
        return maker;
    if (auto calls = loadLibFtdi())
        return std::make_unique<LibFtdiBackend>(std::move(calls));
    return nullptr;
}

D2xxUnit::D2xxUnit(const Notifier& notifier, Loader loader) : notifier_(notifier), loader_(std::move(loader)) {}

D2xxUnit::~D2xxUnit() {
    // The window that shows messages may be gone by now: close without telling anyone.
    if (deviceHandle && backend_)
        backend_->close(deviceHandle);
}

void D2xxUnit::ensureLoaded() {
    if (loaded_)
        return;
    // loaded_ is set before the loader runs, even when the loader fails or is empty, so a missing
    // library is looked for only once per unit.
    loaded_ = true;
    backend_ = loader_ ? loader_() : nullptr;
}

D2xxBackend* D2xxUnit::backend() {
    ensureLoaded();
    // The message repeats on every call while no library is loaded and errorReporting is on.
    if (!backend_ && errorReporting)
        notifier_.message(notifier_.pick(
            QStringLiteral("Nie znaleziono biblioteki D2XX. Zainstaluj bibliotekę libftd2xx.so producenta układu "
                           "albo pakiet libftdi1-2."),
            QStringLiteral("No D2XX library found. Install the chip maker's libftd2xx.so or the libftdi1-2 "
                           "package.")));
    return backend_.get();
}

QString D2xxUnit::backendName() {
    ensureLoaded();
    return backend_ ? QString::fromStdString(backend_->name()) : QString();
}

FtStatus D2xxUnit::check(const char* operation, FtStatus status) const {
    if (status != ft::Ok && errorReporting)
        notifier_.error(d2xxErrorMessage(operation, status));
    return status;
}

FtStatus D2xxUnit::getDeviceCount() {
    // Reset first, so a count left over from an earlier call never survives a missing library or a
    // failed query.
    deviceCount = 0;
    D2xxBackend* library = backend();
    if (!library)
        return ft::DeviceNotFound;
    return check("GetFTDeviceCount", library->countDevices(deviceCount));
}

FtStatus D2xxUnit::getDeviceDescription(int index) {
    D2xxBackend* library = backend();
    if (!library)
        return ft::DeviceNotFound;
    std::fill(std::begin(descriptionBuffer), std::end(descriptionBuffer), '\0');
    const FtStatus status = library->describeDevice(index, descriptionBuffer);
    // The library's text is not trusted to end inside the buffer.
    descriptionBuffer[DescriptionSize - 1] = '\0';
    description = QString::fromLatin1(descriptionBuffer);
    return check("GetFTDeviceDescription", status);
}

FtStatus D2xxUnit::open(int index) {
    D2xxBackend* library = backend();
    if (!library)
        return ft::DeviceNotFound;
    FtHandle handle = nullptr;
    const FtStatus status = library->open(index, handle);
    // The handle is kept only on success, so a failed open leaves deviceHandle null.
    deviceHandle = status == ft::Ok ? handle : nullptr;
    return check("FT_Open", status);
}

FtStatus D2xxUnit::close() {
    D2xxBackend* library = backend();
    if (!library)
        return ft::DeviceNotFound;
    const FtStatus status = library->close(deviceHandle);
    // Cleared even when the close fails, so the unit never goes on using that handle.
    deviceHandle = nullptr;
    return check("FT_Close", status);
}

uint32_t D2xxUnit::read(std::span<uint8_t> into) {
    D2xxBackend* library = backend();
    if (!library)
        return 0;
    uint32_t got = 0;
    // Only read and write store their status in ioStatus, which the link checks to drop a failed
    // adapter.
    ioStatus = library->read(deviceHandle, into.data(), uint32_t(into.size()), got);
    check("FT_Read", ioStatus);
    // Clamped to the span, so a backend that reports more than it was given never inflates the
    // count.
    return std::min<uint32_t>(got, uint32_t(into.size()));
}

uint32_t D2xxUnit::write(std::span<const uint8_t> bytes) {
    D2xxBackend* library = backend();
    if (!library)
        return 0;
    // The library gets its own copy, never the caller's frame.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    uint32_t written = 0;
    ioStatus = library->write(deviceHandle, copy.data(), uint32_t(copy.size()), written);
    check("FT_Write", ioStatus);
    return std::min<uint32_t>(written, uint32_t(copy.size()));
}

FtStatus D2xxUnit::setBaudRate() {
    D2xxBackend* library = backend();
    if (!library)
        return ft::DeviceNotFound;
    return check("FT_SetBaudRate", library->setBaudRate(deviceHandle, baudRate));
}

FtStatus D2xxUnit::getStatus() {
    D2xxBackend* library = backend();
    if (!library)
        return ft::DeviceNotFound;
    return check("FT_GetStatus", library->getStatus(deviceHandle, receiveCount, transmitCount, eventStatus));
}

} // namespace orvalis
