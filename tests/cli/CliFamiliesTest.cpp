// The command line takes its families from the registry: a family added there is scanned,
// identified and listed with no other change.

#include "CliFixture.h"
#include "support/FakeFamily.h"

using namespace orvalis;

namespace {

class CliFamilies : public test::CliFixture {};

TEST_F(CliFamilies, AFamilyOfTheRegistryIsScannedIdentifiedAndListed) {
    const test::WithFakeFamily registered;
    serve("");
    ASSERT_TRUE(bus.add(std::make_unique<test::FakeModule>(2)));

    const test::CliRun scan = cli("scan --families vezz");
    EXPECT_EQ(scan.exit, 0) << scan.err.toStdString();
    EXPECT_TRUE(scan.out.contains(QStringLiteral("VEZZ 2"))) << scan.out.toStdString();
    EXPECT_EQ(scan.requests, (QStringList{"70 00 04 36", "71 00 04 35", "72 00 04 34"}));

    const test::CliRun identify = cli("identify vezz 2");
    EXPECT_EQ(identify.exit, 0) << identify.err.toStdString();

    const test::CliRun unknown = cli("identify vexy 0");
    EXPECT_EQ(unknown.exit, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("VEZZ"))) << "the families named in the usage come from the registry";
}

} // namespace
