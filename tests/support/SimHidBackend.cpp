/*
 * Simulates hidraw nodes over one State guarded by a single mutex. plug creates a Device with its
 * own Endpoint on the bus. open returns a SimHandle with a private Inbox. A write feeds the
 * report's frame to the endpoint and posts the answer to every live inbox of that device. A read
 * waits on the condition variable until a report is due or the timeout passes. unplug bumps the
 * plug counter so that older handles fail.
 */
#include "SimHidBackend.h"

#include "Endpoint.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace orvalis::test {

using Clock = std::chrono::steady_clock;

namespace {

// A report can be read only once `due` has passed; this is how answer delays reach the reader.
struct Report {
    Clock::time_point due;
    QByteArray payload;
};

// The input queue of one open handle: each hidraw handle gets its own copy of every report.
struct Inbox {
    std::deque<Report> reports;
};

struct Device {
    HidDeviceEntry entry;
    bool present = true;
    bool denied = false;
    // Handles opened before an unplug belong to the earlier plug and stay dead.
    int plug = 0;
    std::unique_ptr<sim::Endpoint> endpoint;
    // Weak pointers, so a closed handle's inbox expires without deregistering: post skips expired
    // entries and openHandles counts only the live ones.
    std::vector<std::weak_ptr<Inbox>> inboxes;
};

} // namespace

struct SimHidBackend::State {
    explicit State(sim::Bus& b) : bus(b) {}
    sim::Bus& bus;
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::shared_ptr<Device>> devices;
    std::vector<QByteArray> reports;
    int nextNode = 0;

    std::shared_ptr<Device> find(const QString& path) const {
        for (const auto& d : devices)
            if (d->entry.path == path)
                return d;
        return nullptr;
    }
    QString newPath() { return QStringLiteral("/dev/hidraw-sim%1").arg(nextNode++); }

    // Under the lock.
    void post(Device& device, const QByteArray& bytes, int delayMs) {
        // Input reports are always 64 bytes: a longer answer is cut to 64, and a 5-byte answer
        // reads as those 5 bytes followed by 59 zeros.
        QByteArray payload = bytes.left(64);
        payload.resize(64, '\0');
        const Report report{Clock::now() + std::chrono::milliseconds(delayMs), payload};
        for (const auto& weak : device.inboxes)
            if (auto inbox = weak.lock())
                inbox->reports.push_back(report);
        arrived.notify_all();
    }
};

namespace {

class SimHandle final : public HidDevice {
public:
    SimHandle(std::shared_ptr<SimHidBackend::State> state, std::shared_ptr<Device> device)
        : state_(std::move(state)), device_(std::move(device)), plug_(device_->plug),
          inbox_(std::make_shared<Inbox>()) {
        device_->inboxes.push_back(inbox_);
    }

    int write(std::span<const uint8_t> report) override {
        std::lock_guard lock(state_->mutex);
        if (!aliveLocked())
            return -1;
        state_->reports.emplace_back(reinterpret_cast<const char*>(report.data()), qsizetype(report.size()));
        // The module takes one frame from each report; whatever follows it in the report is padding.
        const auto frame = report.subspan(1);
        const std::vector<sim::Response> responses = device_->endpoint->feed(frame);
        device_->endpoint->reset();
        // Only the first response counts. A silent response, or none, posts nothing, and the write
        // still returns the full report size.
        if (responses.empty() || responses.front().silent())
            return int(report.size());
        // The answer is due after the sum of its chunks' delays: chunks of 5 and 10 ms make it
        // readable 15 ms after the write.
        int delay = 0;
        for (const sim::Chunk& chunk : responses.front().chunks)
            delay += chunk.delayMs;
        const sim::Bytes bytes = responses.front().joined();
        // An answer with no chunks is still posted when dropAfter is set.
        if (!responses.front().chunks.empty() || responses.front().dropAfter)
            state_->post(*device_, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                         delay);
        // What the module sends later on its own comes in reports of its own.
        for (const sim::Chunk& later : responses.front().unasked) {
            // The running total keeps growing, so each unasked report is due after the main answer
            // and after every unasked chunk before it.
            delay += later.delayMs;
            state_->post(*device_,
                         QByteArray(reinterpret_cast<const char*>(later.bytes.data()), qsizetype(later.bytes.size())),
                         delay);
        }
        return int(report.size());
    }

    // Runs under the lock. It returns -1 once the handle is dead, returns the head report copied
    // into `into` (truncated to its size) once that report is due, or returns 0 at the deadline.
    // Otherwise it sleeps until the deadline or the head's due time, whichever is sooner, and then
    // checks again.
    int read(std::span<uint8_t> into, int timeoutMs) override {
        std::unique_lock lock(state_->mutex);
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (!aliveLocked())
                return -1;
            const auto now = Clock::now();
            // Reports are read in the order they were posted; a head report that is not yet due
            // holds back every report behind it.
            if (!inbox_->reports.empty() && inbox_->reports.front().due <= now) {
                const QByteArray payload = inbox_->reports.front().payload;
                inbox_->reports.pop_front();
                const int n = std::min<int>(int(into.size()), int(payload.size()));
                std::copy_n(payload.constData(), n, reinterpret_cast<char*>(into.data()));
                return n;
            }
            if (now >= deadline)
                return 0;
            auto until = deadline;
            if (!inbox_->reports.empty())
                until = std::min(until, inbox_->reports.front().due);
            state_->arrived.wait_until(lock, until);
        }
    }

    bool responds() override {
        std::lock_guard lock(state_->mutex);
        return aliveLocked();
    }

    HidDeviceEntry info() override {
        std::lock_guard lock(state_->mutex);
        return device_->entry;
    }

private:
    // A handle is alive only while its device is present and no unplug has happened since it
    // opened. After a replug, present is true again but the counter differs, so old handles stay
    // dead.
    bool aliveLocked() const { return device_->present && device_->plug == plug_; }

    std::shared_ptr<SimHidBackend::State> state_;
    std::shared_ptr<Device> device_;
    int plug_;
    std::shared_ptr<Inbox> inbox_;
};

} // namespace

SimHidBackend::SimHidBackend(sim::Bus& bus) : state_(std::make_shared<State>(bus)) { setHidBackend(this); }

SimHidBackend::~SimHidBackend() { setHidBackend(nullptr); }

QString SimHidBackend::plug(const QString& product, std::optional<QString> serialNumber, const QString& manufacturer,
                            uint16_t vendorId, uint16_t productId) {
    std::lock_guard lock(state_->mutex);
    auto device = std::make_shared<Device>();
    device->entry = {state_->newPath(), vendorId, productId, manufacturer, product, std::move(serialNumber)};
    device->endpoint = std::make_unique<sim::Endpoint>(state_->bus, QStringLiteral("usb"));
    state_->devices.push_back(device);
    return device->entry.path;
}

void SimHidBackend::unplug(const QString& path) {
    std::lock_guard lock(state_->mutex);
    if (auto device = state_->find(path)) {
        device->present = false;
        ++device->plug;
    }
    // Wakes blocked readers so they return -1 at once instead of at their deadline.
    state_->arrived.notify_all();
}

QString SimHidBackend::replug(const QString& path) {
    std::lock_guard lock(state_->mutex);
    auto device = state_->find(path);
    if (!device)
        return {};
    // nextNode only grows, so a replugged device always gets a number it never had before.
    device->entry.path = state_->newPath();
    device->present = true;
    // Old handles stop receiving reports; they already fail through the plug counter.
    device->inboxes.clear();
    return device->entry.path;
}

void SimHidBackend::denyAccess(const QString& path) {
    std::lock_guard lock(state_->mutex);
    if (auto device = state_->find(path))
        device->denied = true;
}

void SimHidBackend::sendUnasked(const QString& path, const QByteArray& payload, int delayMs) {
    std::lock_guard lock(state_->mutex);
    if (auto device = state_->find(path))
        state_->post(*device, payload, delayMs);
}

std::vector<QByteArray> SimHidBackend::reports() const {
    std::lock_guard lock(state_->mutex);
    return state_->reports;
}

int SimHidBackend::openHandles(const QString& path) const {
    std::lock_guard lock(state_->mutex);
    auto device = state_->find(path);
    if (!device)
        return 0;
    return int(std::count_if(device->inboxes.begin(), device->inboxes.end(),
                             [](const std::weak_ptr<Inbox>& inbox) { return !inbox.expired(); }));
}

std::vector<HidDeviceEntry> SimHidBackend::enumerate() {
    std::lock_guard lock(state_->mutex);
    std::vector<HidDeviceEntry> entries;
    for (const auto& device : state_->devices)
        if (device->present)
            entries.push_back(device->entry);
    return entries;
}

std::unique_ptr<HidDevice> SimHidBackend::open(const QString& path, HidOpenFailure* failure) {
    std::lock_guard lock(state_->mutex);
    auto device = state_->find(path);
    if (!device || !device->present) {
        failure->reason = QStringLiteral("No such file or directory");
        return nullptr;
    }
    if (device->denied) {
        failure->permissionDenied = true;
        failure->reason = QStringLiteral("Permission denied");
        return nullptr;
    }
    return std::make_unique<SimHandle>(state_, device);
}

} // namespace orvalis::test
