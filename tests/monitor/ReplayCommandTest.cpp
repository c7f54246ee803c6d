// orvalis-sim --replay refuses a bad capture whole, naming the line and the reason.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ReplayCommand, ABadCaptureIsRefusedWithItsLineAndNothingIsServed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("capture.jsonl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"utc":"2026-12-12T23:00:00.000Z","us":1,"kind":"sent","link":"ETH","bytes":"10000416"})"
               "\n{\"utc\":\"2026-12-12T23:00:00.001Z\",\"us\":2,\"kind\":\"received\",\"link\":\"ETH\"}\n");
    file.close();
    QProcess sim;
    // Port 0 lets the simulator take any free port.
    sim.start(QStringLiteral(ORVALIS_SIM_EXE),
              {QStringLiteral("--replay"), path, QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")});
    ASSERT_TRUE(sim.waitForFinished(20000)) << "a bad capture must not be served";
    EXPECT_EQ(sim.exitCode(), 2);
    const QString error = QString::fromUtf8(sim.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("line 2: no \"bytes\" field"))) << error.toStdString();
    EXPECT_TRUE(sim.readAllStandardOutput().isEmpty());
}

} // namespace
