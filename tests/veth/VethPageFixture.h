#pragma once
// The VETH main page opened from the main window against the simulator, and a thermostat whose
// answers to chosen requests a test bends.

#include "support/BentModel.h"
#include "support/SimPageFixture.h"

#include "VethModel.h"
#include "modules/veth/VETHUnit.h"

#include <functional>
#include <optional>

namespace orvalis::test {

class BentVeth : public BentModel<sim::VethModel> {
public:
    BentVeth(int number, const char* variant)
        : BentModel(number, uint8_t(0x20 + number), *findVariant(QString::fromLatin1(variant))) {}
};

class VethPageFixture : public SimPageFixture {
protected:
    void open(const char* busText, Line line = Line::Tcp, const char* language = "ENG");
    void connectModule(int number = 0);
    sim::VethModel& model(int number = 0) { return *bus.model<sim::VethModel>(uint8_t(0x20 + number)); }

    TVETHForm* page = nullptr;
};

} // namespace orvalis::test
