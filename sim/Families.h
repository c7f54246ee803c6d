#pragma once
// The module families a bus can hold, keyed by name: their address byte base, the highest
// module number, and the model that simulates them.

#include "Module.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace orvalis::sim {

struct FamilyInfo {
    const char* name;
    uint8_t base;
    // 0 for a family with one fixed address byte.
    int maxNumber;
    // Builds a module of a variant; null while the family has no model. Sets `error` and returns
    // null for a variant the family does not have.
    std::function<std::unique_ptr<Module>(int number, uint8_t address, const QString& variant, QString* error)> make;
};

const std::vector<FamilyInfo>& families();
const FamilyInfo* findFamily(const QString& name);

// A module of `family` number `number`, placed at the family's address byte for it.
std::unique_ptr<Module> makeModule(const QString& family, int number, const QString& variant, QString* error);

} // namespace orvalis::sim
