#pragma once
// The chip maker's libftd2xx.so, loaded on first use: it is not a distribution package and most
// systems do not have it, so its absence must leave the tool running.

#include "D2xxApi.h"

#include <memory>
#include <string>

namespace orvalis {

class Ftd2xxLibrary : public D2xxBackend {
public:
    // The name the dynamic loader searches for (LD_LIBRARY_PATH, the loader cache, /usr/lib).
    static constexpr const char* DefaultPath = "libftd2xx.so";

    // Where load() looks by default; tests point it at their stand-in library.
    static void setPath(std::string path);
    static const std::string& path();

    // Null when the library cannot be loaded or lacks one of the seven functions.
    static std::unique_ptr<Ftd2xxLibrary> load(const std::string& path = Ftd2xxLibrary::path());
    ~Ftd2xxLibrary() override;

    std::string name() const override { return "libftd2xx"; }
    FtStatus countDevices(uint32_t& count) override;
    FtStatus describeDevice(int index, char* description) override;
    FtStatus open(int index, FtHandle& handle) override;
    FtStatus close(FtHandle handle) override;
    FtStatus read(FtHandle handle, uint8_t* into, uint32_t count, uint32_t& got) override;
    FtStatus write(FtHandle handle, const uint8_t* bytes, uint32_t count, uint32_t& written) override;
    FtStatus setBaudRate(FtHandle handle, uint32_t baud) override;
    FtStatus getStatus(FtHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                       uint32_t& eventStatus) override;

private:
    struct Functions;
    Ftd2xxLibrary(void* module, std::unique_ptr<Functions> functions);

    void* module_;
    std::unique_ptr<Functions> fn_;
};

} // namespace orvalis
