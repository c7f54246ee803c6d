#pragma once
// An eighth family that exists only in tests: three modules from 0x70 that answer nothing but the
// firmware version every module answers. It stands in the registry beside the built-in families,
// to show that the tools take a family from the registry alone.

#include "Module.h"
#include "common/FamilyDescriptor.h"
#include "common/FirmwareText.h"
#include "modules/FamilyRegistry.h"

#include <optional>

namespace orvalis::test {

inline const FamilyDescriptor& fakeFamily() {
    static const FamilyDescriptor descriptor{
        .name = "VEZZ",
        .base = 0x70,
        .maxNumber = 2,
        .identify = [](int number) { return makeRequest(uint8_t(0x70 + number), 0x00, {}, 100); },
        .describe = [](std::span<const uint8_t> answer) -> std::optional<Identification> {
            if (answer.size() != 5 || answer[1] != 0x00)
                return std::nullopt;
            return Identification{QStringLiteral("VEZZ"), firmwareText(answer[3], answer[4])};
        },
        .versionOnly = true};
    return descriptor;
}

// The registry's families and the fake one, for as long as it lives.
class WithFakeFamily {
public:
    WithFakeFamily() : substitute_(families()) {}

private:
    static std::vector<const FamilyDescriptor*> families() {
        std::vector<const FamilyDescriptor*> all(registry::families().begin(), registry::families().end());
        all.push_back(&fakeFamily());
        return all;
    }
    registry::Substitute substitute_;
};

// A module of the fake family.
class FakeModule : public sim::Module {
public:
    explicit FakeModule(int number) : Module(QStringLiteral("VEZZ"), number, uint8_t(0x70 + number)) {}

protected:
    std::optional<sim::Answer> answer(const sim::Request&, qint64) override { return std::nullopt; }
};

} // namespace orvalis::test
