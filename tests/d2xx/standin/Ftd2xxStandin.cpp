// A stand-in for the chip maker's libftd2xx.so: the seven calls the tool makes, answered by the
// simulated module bus instead of an adapter. Bytes written to an adapter go to the bus; its
// answers become readable at the time the simulated module sends them.
//
// Run the tool with it: LD_LIBRARY_PATH=<this folder> ./orvalis. ORVALIS_STANDIN_ADAPTERS names
// the adapters ('|' between descriptions, default "FT232R USB UART"), ORVALIS_STANDIN_BUS a bus
// file (default: the simulator's default bus), ORVALIS_STANDIN_PEER a module emulator of your own
// to forward to instead ("host:port" or a terminal device path).

#include "StandinControl.h"
#include "StandinPeer.h"

#include "BusFile.h"
#include "Endpoint.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Exported with C linkage and default visibility so the loader and dlsym find each function by its
// plain name.
#define FT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace orvalis::sim;
using Clock = std::chrono::steady_clock;
using DWORD = uint32_t;
using FT_STATUS = uint32_t;

constexpr FT_STATUS FT_OK = 0;
constexpr FT_STATUS FT_INVALID_HANDLE = 1;
constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
constexpr FT_STATUS FT_DEVICE_NOT_OPENED = 3;
constexpr FT_STATUS FT_IO_ERROR = 4;
constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
// The flags are tested as bits, and the number-only request is checked before the by-index
// description request.
constexpr DWORD FT_LIST_NUMBER_ONLY = 0x80000000;
constexpr DWORD FT_LIST_BY_INDEX = 0x40000000;
constexpr DWORD FT_OPEN_BY_DESCRIPTION = 2;
constexpr size_t DescriptionSize = 64;

// Bytes the simulated module sends, which become readable once due has passed.
struct Timed {
    Clock::time_point due;
    Bytes bytes;
};

struct Adapter {
    int id;
    std::string description;
};

// One open handle. FT_Open sets either endpoint (simulated bus) or peer (external emulator), never
// both. coming holds scheduled answers, received what a read can take now, and present turns false
// after an unplug or a dropped line, after which calls on the handle return FT_IO_ERROR.
struct Device {
    int adapterId;
    bool present = true;
    std::unique_ptr<Endpoint> endpoint;
    std::unique_ptr<StandinPeer> peer;
    std::deque<Timed> coming;
    std::deque<uint8_t> received;
};

// bus is a test's bus set by standin_reset; while it is null, ownBus is built on first use.
// Adapter ids are never reused, so a device keeps its adapter's identity when others are
// unplugged. Handles start at 1, so a null handle never maps to a device. taken keeps the string
// given out by standin_takeCalls alive until the next take.
struct State {
    std::unique_ptr<Bus> ownBus;
    Bus* bus = nullptr;
    std::vector<Adapter> adapters;
    int nextAdapterId = 0;
    std::map<uintptr_t, Device> devices;
    uintptr_t nextHandle = 1;
    std::string calls;
    std::string taken;
};

// Empty text gives no parts and a trailing separator no empty last part; "a||b" gives "a", "" and
// "b".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Bus& ownBus(State& s) {
    if (!s.ownBus) {
        s.ownBus = std::make_unique<Bus>();
        const char* file = getenv("ORVALIS_STANDIN_BUS");
        QString error;
        // A load failure is only reported; the bus is returned anyway, as far as it got loaded.
        if (file ? !loadBusFile(*s.ownBus, QString::fromLocal8Bit(file), &error)
                 : !loadBus(*s.ownBus, defaultBusText(), &error))
            fprintf(stderr, "libftd2xx stand-in: %s\n", qPrintable(error));
    }
    return *s.ownBus;
}

void setAdapters(State& s, const std::vector<std::string>& descriptions) {
    s.adapters.clear();
    // Dropping every device invalidates every handle opened before, while ids keep counting on.
    s.devices.clear();
    for (const std::string& description : descriptions)
        s.adapters.push_back({s.nextAdapterId++, description});
}

State& state() {
    // Built once on first use, with the adapter list taken from ORVALIS_STANDIN_ADAPTERS when it
    // is set.
    static State s = [] {
        State fresh;
        const char* names = getenv("ORVALIS_STANDIN_ADAPTERS");
        setAdapters(fresh, split(names ? names : "FT232R USB UART", '|'));
        return fresh;
    }();
    return s;
}

void logCall(const std::string& line) {
    state().calls += line + "\n";
}

// The device behind a handle, or null with the status a call on it returns.
Device* device(void* handle, FT_STATUS& status) {
    auto it = state().devices.find(reinterpret_cast<uintptr_t>(handle));
    Device* d = it == state().devices.end() ? nullptr : &it->second;
    // A handle whose adapter was unplugged stays in the map, so it yields FT_IO_ERROR rather than
    // FT_INVALID_HANDLE.
    status = !d ? FT_INVALID_HANDLE : d->present ? FT_OK : FT_IO_ERROR;
    return status == FT_OK ? d : nullptr;
}

// Moves the answers whose time has come into the receive queue.
void deliver(Device& d) {
    // With a peer there is no schedule: whatever it has sent so far is appended at once.
    if (d.peer) {
        d.peer->receive(d.received);
        return;
    }
    const Clock::time_point now = Clock::now();
    while (!d.coming.empty() && d.coming.front().due <= now) {
        d.received.insert(d.received.end(), d.coming.front().bytes.begin(), d.coming.front().bytes.end());
        d.coming.pop_front();
    }
}

void send(Device& d, const uint8_t* bytes, size_t count) {
    if (d.peer) {
        d.peer->send(bytes, count);
        return;
    }
    Clock::time_point at = Clock::now();
    for (const Response& response : d.endpoint->feed(std::span(bytes, count))) {
        for (const Chunk& chunk : response.chunks) {
            // Delays add up across chunks and responses: chunks of 5 and 10 ms become due at now +
            // 5 and now + 15 ms.
            at += std::chrono::milliseconds(chunk.delayMs);
            d.coming.push_back({at, chunk.bytes});
        }
        // The simulated line drops: the adapter is gone, as when its cable is pulled.
        if (response.dropAfter)
            d.present = false;
    }
}

} // namespace

FT_EXPORT FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags) {
    State& s = state();
    if (flags & FT_LIST_NUMBER_ONLY) {
        logCall("FT_ListDevices count");
        if (!arg1)
            return FT_INVALID_PARAMETER;
        *static_cast<DWORD*>(arg1) = DWORD(s.adapters.size());
        return FT_OK;
    }
    if ((flags & FT_LIST_BY_INDEX) && (flags & FT_OPEN_BY_DESCRIPTION)) {
        // In this mode the first argument carries the index itself, not a pointer to it.
        const auto index = size_t(reinterpret_cast<uintptr_t>(arg1));
        logCall("FT_ListDevices description " + std::to_string(index));
        if (!arg2)
            return FT_INVALID_PARAMETER;
        if (index >= s.adapters.size())
            return FT_DEVICE_NOT_FOUND;
        const std::string& text = s.adapters[index].description;
        // A 100-character description copies 63 characters and puts the terminator at position 63.
        const size_t length = std::min(text.size(), DescriptionSize - 1);
        std::copy_n(text.begin(), length, static_cast<char*>(arg2));
        static_cast<char*>(arg2)[length] = '\0';
        return FT_OK;
    }
    // Any other combination of flags is refused.
    return FT_INVALID_PARAMETER;
}

FT_EXPORT FT_STATUS FT_Open(int deviceNumber, void** handle) {
    State& s = state();
    logCall("FT_Open " + std::to_string(deviceNumber));
    if (!handle)
        return FT_INVALID_PARAMETER;
    if (deviceNumber < 0 || size_t(deviceNumber) >= s.adapters.size())
        return FT_DEVICE_NOT_FOUND;
    Device d;
    d.adapterId = s.adapters[size_t(deviceNumber)].id;
    // At most one open handle per adapter; a second open of the same adapter returns
    // FT_DEVICE_NOT_OPENED.
    for (const auto& [handle, open] : s.devices)
        if (open.adapterId == d.adapterId)
            return FT_DEVICE_NOT_OPENED;
    // A test's bus takes precedence over ORVALIS_STANDIN_PEER; a peer that cannot be reached makes
    // the open fail with FT_DEVICE_NOT_FOUND.
    if (const char* peer = getenv("ORVALIS_STANDIN_PEER"); peer && !s.bus) {
        d.peer = StandinPeer::connect(peer);
        if (!d.peer)
            return FT_DEVICE_NOT_FOUND;
    } else {
        d.endpoint = std::make_unique<Endpoint>(s.bus ? *s.bus : ownBus(s), QStringLiteral("d2xx"));
    }
    const uintptr_t id = s.nextHandle++;
    s.devices.emplace(id, std::move(d));
    *handle = reinterpret_cast<void*>(id);
    return FT_OK;
}

FT_EXPORT FT_STATUS FT_Close(void* handle) {
    logCall("FT_Close");
    // Only presence in the map counts, so closing an unplugged adapter's handle succeeds and a
    // second close fails.
    return state().devices.erase(reinterpret_cast<uintptr_t>(handle)) ? FT_OK : FT_INVALID_HANDLE;
}

FT_EXPORT FT_STATUS FT_Read(void* handle, void* buffer, DWORD toRead, DWORD* returned) {
    logCall("FT_Read " + std::to_string(toRead));
    FT_STATUS status = FT_OK;
    Device* d = device(handle, status);
    if (!d)
        return status;
    // Answers that have come due are moved in first, so a read right after the status poll finds
    // the same bytes.
    deliver(*d);
    // The tool reads what the status said waits; a longer read would block on the real library.
    const size_t count = std::min<size_t>(toRead, d->received.size());
    std::copy_n(d->received.begin(), count, static_cast<uint8_t*>(buffer));
    d->received.erase(d->received.begin(), d->received.begin() + ptrdiff_t(count));
    *returned = DWORD(count);
    return FT_OK;
}

FT_EXPORT FT_STATUS FT_Write(void* handle, void* buffer, DWORD toWrite, DWORD* written) {
    logCall("FT_Write " + std::to_string(toWrite));
    FT_STATUS status = FT_OK;
    Device* d = device(handle, status);
    if (!d)
        return status;
    // The whole buffer goes to the endpoint or peer in one call, so the written count always
    // equals the request.
    send(*d, static_cast<const uint8_t*>(buffer), toWrite);
    *written = toWrite;
    return FT_OK;
}

FT_EXPORT FT_STATUS FT_SetBaudRate(void* handle, DWORD baudRate) {
    logCall("FT_SetBaudRate " + std::to_string(baudRate));
    FT_STATUS status = FT_OK;
    // The rate is logged but has no effect; the call only reports whether the handle is usable.
    device(handle, status);
    return status;
}

FT_EXPORT FT_STATUS FT_GetStatus(void* handle, DWORD* rxBytes, DWORD* txBytes, DWORD* eventStatus) {
    logCall("FT_GetStatus");
    FT_STATUS status = FT_OK;
    Device* d = device(handle, status);
    if (!d)
        return status;
    deliver(*d);
    *rxBytes = DWORD(d->received.size());
    *txBytes = 0;
    *eventStatus = 0;
    return FT_OK;
}

FT_EXPORT void standin_reset(const char* descriptions, void* bus) {
    State& s = state();
    // A null or empty text gives no adapters; the call log starts afresh as well.
    setAdapters(s, descriptions && *descriptions ? split(descriptions, '\n') : std::vector<std::string>{});
    s.bus = static_cast<Bus*>(bus);
    s.calls.clear();
}

FT_EXPORT void standin_unplug(int index) {
    State& s = state();
    if (index < 0 || size_t(index) >= s.adapters.size())
        return;
    const int id = s.adapters[size_t(index)].id;
    // Later adapters move down one index, while the open handle stays in the map and is only
    // marked absent.
    s.adapters.erase(s.adapters.begin() + index);
    for (auto& [handle, d] : s.devices)
        if (d.adapterId == id)
            d.present = false;
}

FT_EXPORT void standin_plug(const char* description) {
    State& s = state();
    // A null description gives an adapter with an empty one.
    s.adapters.push_back({s.nextAdapterId++, description ? description : ""});
}

FT_EXPORT const char* standin_takeCalls() {
    State& s = state();
    s.taken = std::move(s.calls);
    // A moved-from string is only in a valid but unspecified state, so it is cleared explicitly.
    s.calls.clear();
    return s.taken.c_str();
}
