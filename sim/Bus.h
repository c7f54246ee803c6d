#pragma once
// A bus of simulated modules: a request goes to the module whose address byte it carries; a
// bad checksum or an address no module holds gets no answer, as on a real bus.

#include "Faults.h"
#include "FrameLog.h"
#include "Module.h"

#include <functional>
#include <map>
#include <memory>
#include <span>

namespace orvalis::sim {

class Bus {
public:
    using Clock = std::function<qint64()>;

    Bus();
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // Places a module at its address byte; refused (false, `error` set) when the byte is taken.
    bool add(std::unique_ptr<Module> module, QString* error = nullptr);
    Module* module(uint8_t address) const;
    template <class Model> Model* model(uint8_t address) const { return dynamic_cast<Model*>(module(address)); }
    std::vector<Module*> modules() const;

    Faults& faults() { return faults_; }
    FrameLog& log() { return log_; }

    // Milliseconds of a steady clock; tests may set their own to move blinds without waiting.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    qint64 now() const { return clock_(); }

    // The response to one whole frame (L bytes) from `transport`; logged with it.
    Response handle(std::span<const uint8_t> frame, const QString& transport);

private:
    std::map<uint8_t, std::unique_ptr<Module>> modules_;
    Faults faults_;
    FrameLog log_;
    Clock clock_;
};

} // namespace orvalis::sim
