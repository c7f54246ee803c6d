/*
 * Builds simulated modules from a family name, a module number and a variant name. The static
 * table gives each family its address base, its highest module number and a factory. `makeModule`
 * looks the family up, checks the number against the family's range, places the module at base
 * plus number, and lets the factory check the variant. An error text reaches the caller only when
 * no module comes out.
 */
#include "Families.h"

#include "VeasModel.h"
#include "VeckModel.h"
#include "VednModel.h"
#include "VelmModel.h"
#include "VethModel.h"
#include "VewpModel.h"
#include "VexcModel.h"

namespace orvalis::sim {

namespace {
// Builds a module of `Model`, whose variants are looked up by name.
template <class Model> auto maker(const char* family) {
    // The family name is captured only for the error text; a variant that `findVariant` does not
    // know yields null, and a known one is handed to the model's constructor.
    return [family](int number, uint8_t address, const QString& variant, QString* error) -> std::unique_ptr<Module> {
        const auto* found = Model::findVariant(variant);
        if (!found) {
            *error = QStringLiteral("unknown %1 variant %2").arg(QLatin1String(family), variant);
            return nullptr;
        }
        return std::make_unique<Model>(number, address, *found);
    };
}
// Builds a module of `Model`, a family with the one variant `name`.
template <class Model> auto onlyVariant(const char* family, const char* name) {
    // The variant must match the one name exactly; the model is built without a variant record.
    return [family, name](int number, uint8_t address, const QString& variant,
                          QString* error) -> std::unique_ptr<Module> {
        if (variant != QLatin1String(name)) {
            *error = QStringLiteral("unknown %1 variant %2").arg(QLatin1String(family), variant);
            return nullptr;
        }
        return std::make_unique<Model>(number, address);
    };
}
} // namespace

// Built once on the first call, so the entries and the pointers `findFamily` returns stay valid
// for the rest of the run.
const std::vector<FamilyInfo>& families() {
    // VEWP and VEDN share 0x50: the bus refuses the second module on one byte.
    static const std::vector<FamilyInfo> table{
        {"VELM", 0x10, 16, maker<VelmModel>("VELM")},
        {"VETH", 0x20, 16, maker<VethModel>("VETH")},
        {"VECK", 0x30, 16, maker<VeckModel>("VECK")},
        {"VEWP", 0x50, 0, onlyVariant<VewpModel>("VEWP", "VEWP-20ED")},
        {"VEDN", 0x50, 0, onlyVariant<VednModel>("VEDN", "VEDN")},
        {"VEXC", 0x90, 0, onlyVariant<VexcModel>("VEXC", "VEXC")},
        {"VEAS", 0xC0, 16, maker<VeasModel>("VEAS")},
    };
    return table;
}

const FamilyInfo* findFamily(const QString& name) {
    for (const FamilyInfo& family : families())
        if (name == QLatin1String(family.name))
            return &family;
    return nullptr;
}

std::unique_ptr<Module> makeModule(const QString& family, int number, const QString& variant, QString* error) {
    QString why;
    std::unique_ptr<Module> module;
    const FamilyInfo* info = findFamily(family);
    // Checks go in order: family known, then a factory present, then the number in range. Only
    // then is the factory called, so a bad number is reported before a bad variant. Example: VETH
    // number 3 gets address byte 0x20 + 3 = 0x23. A family with maxNumber 0 accepts number 0 only.
    if (!info)
        why = QStringLiteral("unknown family %1").arg(family);
    else if (!info->make)
        why = QStringLiteral("family %1 has no model yet").arg(family);
    else if (number < 0 || number > info->maxNumber)
        why = info->maxNumber == 0 ? QStringLiteral("%1 has the fixed module number 0").arg(family)
                                   : QStringLiteral("module number must be 0 to %1").arg(info->maxNumber);
    else
        module = info->make(number, uint8_t(info->base + number), variant, &why);
    // On success `error` is left untouched, and a null `error` is allowed.
    if (!module && error)
        *error = why;
    return module;
}

} // namespace orvalis::sim
