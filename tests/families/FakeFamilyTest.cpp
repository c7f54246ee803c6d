// A family joins the scan by its registry line alone.

#include "support/FakeFamily.h"

#include "Bus.h"
#include "TcpTransport.h"
#include "common/BusScan.h"
#include "link/Exchange.h"
#include "link/TcpLink.h"

#include <gtest/gtest.h>

using namespace orvalis;

namespace {

TEST(FakeFamily, TheScanAsksAndListsAFamilyOfTheRegistry) {
    const test::WithFakeFamily registered;
    sim::Bus bus;
    ASSERT_TRUE(bus.add(std::make_unique<test::FakeModule>(1)));
    sim::TcpTransport tcp(bus);
    ASSERT_TRUE(tcp.listen());
    Exchange exchange;
    // Setting Polaczenie to "ETH" and pointing tcpLink at the simulator's port carries the scan
    // over TCP to the simulated bus.
    exchange.Polaczenie = "ETH";
    exchange.tcpLink().setRemote("127.0.0.1", QString::number(tcp.port()));

    ScanOptions options;
    options.known = registry::families();
    for (const FamilyDescriptor* family : options.known)
        options.families << QLatin1String(family->name);
    // The scan goes up to number 2, and the only module sits at 1, so exactly one row is expected.
    options.lastNumber = 2;
    BusScan scanner(exchange);
    const auto rows = scanner.run(options);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].family, QStringLiteral("VEZZ"));
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].identification, QStringLiteral("VEZZ"));
    // The registry count includes the fake family.
    EXPECT_EQ(registry::families().size(), 8u);
}

} // namespace
