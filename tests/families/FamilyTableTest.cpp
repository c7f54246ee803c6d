// The family table as the monitor reads it: every entry says what it is, and every command a
// simulated module answers has a name in the table of its family. The simulator is written from
// the module side, so a command the tool's tables forgot shows up here.

#include "Bus.h"
#include "BusFile.h"
#include "SimFrame.h"
#include "addons/AddonFamily.h"
#include "common/FrameMeaning.h"
#include "link/Frame.h"
#include "modules/FamilyRegistry.h"
#include "modules/service/ServiceCommands.h"

#include <gtest/gtest.h>

using namespace orvalis;

namespace {

std::vector<std::pair<QString, std::span<const CommandMeaning>>> everyTable() {
    std::vector<std::pair<QString, std::span<const CommandMeaning>>> tables;
    for (const FamilyDescriptor* family : registry::families())
        tables.emplace_back(QLatin1String(family->name), family->commands);
    tables.emplace_back(QLatin1String(addons::family().name), addons::family().commands);
    tables.emplace_back(QStringLiteral("service"), service::commandTable());
    return tables;
}

TEST(FamilyTable, EveryEntryAndFieldSaysWhatItIs) {
    for (const auto& [family, commands] : everyTable()) {
        EXPECT_FALSE(commands.empty()) << family.toStdString();
        for (const CommandMeaning& command : commands) {
            const std::string where = family.toStdString() + " " + command.name;
            EXPECT_STRNE(command.name, "") << family.toStdString() << " code " << int(command.code);
            for (const auto* fields : {&command.request, &command.response})
                for (const FieldMeaning& field : *fields) {
                    EXPECT_STRNE(field.what, "") << where;
                    EXPECT_GE(field.offset, 3) << where << " " << field.what;
                    EXPECT_GE(field.length, 0) << where << " " << field.what;
                }
        }
    }
}

// A frame is read only as far as its bytes go, whatever the table says, and the bytes no field
// covers are named as such.
TEST(FamilyTable, ExplainingAFrameStaysInsideItsBytes) {
    for (const auto& [family, commands] : everyTable())
        for (const CommandMeaning& command : commands)
            for (const bool answer : {false, true})
                for (size_t size : {size_t(2), size_t(3), size_t(4), size_t(9), size_t(64)}) {
                    // A length byte that claims more than came, as a cut answer does.
                    std::vector<uint8_t> frame(size, 0x5A);
                    frame[0] = 0x10;
                    if (size > 1)
                        frame[1] = command.code;
                    if (size > 2)
                        frame[2] = uint8_t(size + 7);
                    for (const FieldNote& note : explainFrame(command, frame, answer)) {
                        EXPECT_GE(note.offset, 3);
                        EXPECT_LE(size_t(note.offset + note.length), frame.size())
                            << family.toStdString() << " " << command.name;
                    }
                }
}

TEST(FamilyTable, EveryCommandASimulatedModuleAnswersHasAName) {
    // One module of each family, with its add-ons where the family has them.
    const std::pair<const char*, const char*> modules[] = {
        {"VELM", "VELM 0 VELM-04G"}, {"VETH", "VETH 0 VETH_08W"}, {"VECK", "VECK 0 VECK-08ED"},
        {"VEAS", "VEAS 0 VEAS-06"},  {"VEDN", "VEDN 0 VEDN"},    {"VEWP", "VEWP 0 VEWP-20ED"},
        {"VEXC", "VEXC 0 VEXC"},
    };
    for (const auto& [family, line] : modules) {
        ASSERT_TRUE(registry::family(QLatin1String(family))) << family;
        int answered = 0;
        for (int code = 0; code < 256; ++code) {
            // A fresh module for each code: some commands change its address or mode.
            sim::Bus bus;
            QString error;
            ASSERT_TRUE(sim::loadBus(bus, QLatin1String(line), &error)) << error.toStdString();
            const uint8_t address = bus.modules().front()->address();
            std::vector<uint8_t> request{address, uint8_t(code), 4, 0};
            request[3] = MakeCRC(request);
            if (bus.handle(request, QStringLiteral("test")).joined().empty())
                continue;
            ++answered;
            EXPECT_TRUE(registry::commandMeaning(QLatin1String(family), request, false))
                << family << " answers command 0x" << std::hex << code << " that its table does not name";
        }
        // The service commands at least: the probe reached the module.
        EXPECT_GE(answered, 3) << family;
    }
}

} // namespace
