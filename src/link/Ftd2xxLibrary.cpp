/*
 * Opens the D2XX shared library with dlopen, resolves the seven functions the link uses, and wraps
 * each in a method that copies the library's 32-bit outputs into uint32_t references. load returns
 * null when the library cannot be opened or any symbol is missing; in the second case it closes
 * the module first. A successful load hands the module to the object, whose destructor closes it.
 * The path is DefaultPath until setPath replaces it, and load opens whatever path it is given.
 */
#include "Ftd2xxLibrary.h"

#include "DynamicSymbol.h"

#include <dlfcn.h>

namespace orvalis {

namespace {

// The maker's published prototypes (DWORD and ULONG are 32 bits on Linux).
using FT_STATUS = uint32_t;
using DWORD = uint32_t;
using ListDevicesFn = FT_STATUS (*)(void* arg1, void* arg2, DWORD flags);
using OpenFn = FT_STATUS (*)(int deviceNumber, FtHandle* handle);
using CloseFn = FT_STATUS (*)(FtHandle handle);
using ReadFn = FT_STATUS (*)(FtHandle handle, void* buffer, DWORD toRead, DWORD* returned);
using WriteFn = FT_STATUS (*)(FtHandle handle, void* buffer, DWORD toWrite, DWORD* written);
using SetBaudRateFn = FT_STATUS (*)(FtHandle handle, DWORD baudRate);
using GetStatusFn = FT_STATUS (*)(FtHandle handle, DWORD* rxBytes, DWORD* txBytes, DWORD* eventStatus);

// Flag values passed to FT_ListDevices to pick its count-only or by-index form.
constexpr DWORD FT_LIST_NUMBER_ONLY = 0x80000000;
constexpr DWORD FT_LIST_BY_INDEX = 0x40000000;
constexpr DWORD FT_OPEN_BY_DESCRIPTION = 2;

// A function-local static, initialised on first use, so setPath and path work at any time,
// including before the first load.
std::string& configuredPath() {
    static std::string path = Ftd2xxLibrary::DefaultPath;
    return path;
}

} // namespace

void Ftd2xxLibrary::setPath(std::string path) {
    configuredPath() = std::move(path);
}

const std::string& Ftd2xxLibrary::path() {
    return configuredPath();
}

struct Ftd2xxLibrary::Functions {
    ListDevicesFn listDevices = nullptr;
    OpenFn open = nullptr;
    CloseFn close = nullptr;
    ReadFn read = nullptr;
    WriteFn write = nullptr;
    SetBaudRateFn setBaudRate = nullptr;
    GetStatusFn getStatus = nullptr;
};

std::unique_ptr<Ftd2xxLibrary> Ftd2xxLibrary::load(const std::string& path) {
    // RTLD_NOW resolves the library's own dependencies at open, so a broken install fails here
    // instead of at a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto fn = std::make_unique<Functions>();
    // The && chain stops at the first symbol that is missing.
    const bool complete = resolveSymbol(module, "FT_ListDevices", fn->listDevices) &&
                          resolveSymbol(module, "FT_Open", fn->open) && resolveSymbol(module, "FT_Close", fn->close) &&
                          resolveSymbol(module, "FT_Read", fn->read) && resolveSymbol(module, "FT_Write", fn->write) &&
                          resolveSymbol(module, "FT_SetBaudRate", fn->setBaudRate) &&
                          resolveSymbol(module, "FT_GetStatus", fn->getStatus);
    if (!complete) {
        dlclose(module);
        return nullptr;
    }
    return std::unique_ptr<Ftd2xxLibrary>(new Ftd2xxLibrary(module, std::move(fn)));
}

Ftd2xxLibrary::Ftd2xxLibrary(void* module, std::unique_ptr<Functions> functions)
    : module_(module), fn_(std::move(functions)) {}

Ftd2xxLibrary::~Ftd2xxLibrary() {
    dlclose(module_);
}

// count is written even when the call fails: it is whatever the library left, or 0 if it wrote
// nothing.
FtStatus Ftd2xxLibrary::countDevices(uint32_t& count) {
    DWORD number = 0;
    const FT_STATUS status = fn_->listDevices(&number, nullptr, FT_LIST_NUMBER_ONLY);
    count = number;
    return status;
}

// The index travels in the first pointer argument, widened through intptr_t, and the description
// text is written into the caller's buffer.
FtStatus Ftd2xxLibrary::describeDevice(int index, char* description) {
    return fn_->listDevices(reinterpret_cast<void*>(static_cast<intptr_t>(index)), description,
                            FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
}

FtStatus Ftd2xxLibrary::open(int index, FtHandle& handle) {
    return fn_->open(index, &handle);
}

FtStatus Ftd2xxLibrary::close(FtHandle handle) {
    return fn_->close(handle);
}

// got is copied from the library's count even on failure, so a caller must check the status before
// trusting it.
FtStatus Ftd2xxLibrary::read(FtHandle handle, uint8_t* into, uint32_t count, uint32_t& got) {
    DWORD returned = 0;
    const FT_STATUS status = fn_->read(handle, into, count, &returned);
    got = returned;
    return status;
}

FtStatus Ftd2xxLibrary::write(FtHandle handle, const uint8_t* bytes, uint32_t count, uint32_t& written) {
    DWORD done = 0;
    // The library takes a non-const buffer; it does not change it.
    const FT_STATUS status = fn_->write(handle, const_cast<uint8_t*>(bytes), count, &done);
    written = done;
    return status;
}

FtStatus Ftd2xxLibrary::setBaudRate(FtHandle handle, uint32_t baud) {
    return fn_->setBaudRate(handle, baud);
}

FtStatus Ftd2xxLibrary::getStatus(FtHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                                  uint32_t& eventStatus) {
    DWORD rx = 0, tx = 0, events = 0;
    const FT_STATUS status = fn_->getStatus(handle, &rx, &tx, &events);
    receiveCount = rx;
    transmitCount = tx;
    eventStatus = events;
    return status;
}

} // namespace orvalis
