#pragma once
// The VETH main page opened from the main window against the simulator, and a thermostat whose
// answers to chosen requests a test bends.

#include "support/SimPageFixture.h"

#include "VethModel.h"
#include "modules/veth/VETHUnit.h"

#include <functional>
#include <optional>

namespace orvalis::test {

class BentVeth : public sim::VethModel {
public:
    BentVeth(int number, const char* variant)
        : VethModel(number, uint8_t(0x20 + number), *findVariant(QString::fromLatin1(variant))) {}

    // Sets the answer and returns true for a request it takes over.
    std::function<bool(const sim::Request&, std::optional<sim::Answer>&)> intercept;

protected:
    std::optional<sim::Answer> answer(const sim::Request& request, qint64 nowMs) override {
        std::optional<sim::Answer> replaced;
        if (intercept && intercept(request, replaced))
            return replaced;
        return VethModel::answer(request, nowMs);
    }
};

class VethPageFixture : public SimPageFixture {
protected:
    void open(const char* busText, Line line = Line::Tcp, const char* language = "ENG");
    void connectModule(int number = 0);
    sim::VethModel& model(int number = 0) { return *bus.model<sim::VethModel>(uint8_t(0x20 + number)); }

    TVETHForm* page = nullptr;
};

} // namespace orvalis::test
