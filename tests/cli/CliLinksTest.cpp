// The USB HID and D2XX links chosen with --link: the same commands reach the simulated bus
// through a HID node and through an FTDI adapter, and a node or adapter that is not there is
// "link unavailable", not a silent module.

#include "CliFixture.h"
#include "support/SimHidBackend.h"

#include "../d2xx/standin/StandinControl.h"
#include "link/DynamicSymbol.h"
#include "link/Ftd2xxLibrary.h"

#include <dlfcn.h>

namespace orvalis::test {
namespace {

constexpr const char* Bus = "VELM 0 VELM-08W fw=2.05\n";
constexpr const char* Identified = "VELM 0\t0x10\tVELM-08W, 8 channels, Lights\t2.05\tanswering\n";

class CliLinks : public CliFixture {
protected:
    void SetUp() override { serve(Bus); }
};

TEST_F(CliLinks, HidNodeCarriesTheCommands) {
    SimHidBackend hid(bus);
    const QString node = hid.plug(QStringLiteral("VELM-08W"), QStringLiteral("000001"));

    const CliRun identified = cliArgs({QStringLiteral("--link"), QStringLiteral("hid:") + node, "identify", "velm", "0"});
    EXPECT_EQ(identified.exit, 0) << qPrintable(identified.err);
    EXPECT_EQ(identified.out.toStdString(), Identified);
    EXPECT_EQ(identified.commands, (std::vector<uint8_t>{0x00}));

    const CliRun switched =
        cliArgs({QStringLiteral("--link"), QStringLiteral("hid:") + node, "set", "velm", "0", "out.2=on"});
    EXPECT_EQ(switched.exit, 0) << qPrintable(switched.err);
    EXPECT_EQ(switched.commands, (std::vector<uint8_t>{0x00, 0x01}));

    hid.unplug(node);
    const CliRun gone = cliArgs({QStringLiteral("--link"), QStringLiteral("hid:") + node, "identify", "velm", "0"});
    EXPECT_EQ(gone.exit, 3) << qPrintable(gone.err);
    EXPECT_TRUE(gone.err.contains(QStringLiteral("link.unavailable"))) << qPrintable(gone.err);
}

TEST_F(CliLinks, D2xxAdapterIsFoundByItsDescription) {
    Ftd2xxLibrary::setPath(STANDIN_FTD2XX_PATH);
    // The same copy the D2XX layer loads: the loader hands out one copy for one path.
    void* standin = dlopen(STANDIN_FTD2XX_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(standin, nullptr) << dlerror();
    StandinResetFn reset = nullptr;
    ASSERT_TRUE(resolveSymbol(standin, "standin_reset", reset));
    reset("FT232R USB UART\nUSB <-> Serial", &bus);

    const CliRun identified = cliArgs({"--link", "d2xx:USB <-> Serial", "identify", "velm", "0"});
    EXPECT_EQ(identified.exit, 0) << qPrintable(identified.err);
    EXPECT_EQ(identified.out.toStdString(), Identified);

    const CliRun missing = cliArgs({"--format", "jsonl", "--link", "d2xx:FT4232H", "identify", "velm", "0"});
    EXPECT_EQ(missing.exit, 3);
    EXPECT_TRUE(missing.out.contains(QStringLiteral("\"id\":\"link.unavailable\""))) << qPrintable(missing.out);
    EXPECT_TRUE(missing.commands.empty());

    reset("", nullptr);
    dlclose(standin);
    Ftd2xxLibrary::setPath(Ftd2xxLibrary::DefaultPath);
}

} // namespace
} // namespace orvalis::test
