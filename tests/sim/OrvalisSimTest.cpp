// The orvalis-sim program: where it listens, a bus served to a plain client, clean ends.
#include "link/Frame.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray firstLine(QProcess& sim) {
    // Waits up to 5 s only when no whole line is buffered yet. readLine then returns whatever is
    // there, which may be empty.
    if (!sim.canReadLine())
        sim.waitForReadyRead(5000);
    return sim.readLine().trimmed();
}

void endWithSigterm(QProcess& sim) {
    // terminate sends SIGTERM, and the program must exit normally with code 0 rather than be ended
    // by the signal.
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(OrvalisSim, ServesTheDefaultBusOnTheTcpPortItPrints) {
    QProcess sim;
    // Port 0 asks for any free port; the program's first output line reports the port it got.
    sim.start(QStringLiteral(ORVALIS_SIM_EXE), {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")});
    ASSERT_TRUE(sim.waitForStarted());
    const QByteArray line = firstLine(sim);
    ASSERT_TRUE(line.startsWith("tcp 127.0.0.1:")) << line.toStdString();
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), quint16(line.mid(line.lastIndexOf(':') + 1).toUInt()));
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(QByteArray::fromHex("10000496"));
    QByteArray answer;
    // Reads until the nine answer bytes are in, since they may arrive in pieces. A 5 s wait with
    // no data also ends the loop.
    while (answer.size() < 9 && client.waitForReadyRead(5000))
        answer += client.readAll();
    EXPECT_EQ(answer.toHex(' '), QByteArray("10 00 09 02 05 08 06 00 9a"));
    endWithSigterm(sim);
}

TEST(OrvalisSim, PtyLinkIsPrintedAndRemovedAtTheEnd) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("com"));
    QProcess sim;
    sim.start(QStringLiteral(ORVALIS_SIM_EXE), {QStringLiteral("--pty"), link});
    ASSERT_TRUE(sim.waitForStarted());
    const QByteArray line = firstLine(sim);
    // The printed line names the link and the /dev/ device it points to.
    EXPECT_TRUE(line.startsWith(("pty " + link + " -> /dev/").toUtf8())) << line.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    endWithSigterm(sim);
    // After SIGTERM the program must have removed the link.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(OrvalisSim, RefusesBadInputWithTheReason) {
    QTemporaryDir dir;
    const QString busPath = dir.filePath(QStringLiteral("bad.bus"));
    QFile file(busPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("VELM 0 VELM-08W\nVELM 1\n");
    file.close();
    struct Case {
        QStringList arguments;
        const char* message;
    };
    for (const Case& c : {Case{{QStringLiteral("--bus"), busPath}, "line 2: expected FAMILY NUMBER VARIANT"},
                          Case{{QStringLiteral("--fault"), QStringLiteral("0x10:sneeze")}, "unknown fault sneeze"},
                          Case{{QStringLiteral("--tcp"), QStringLiteral("nohost")}, "--tcp needs HOST:PORT"}}) {
        QProcess sim;
        sim.start(QStringLiteral(ORVALIS_SIM_EXE), c.arguments);
        // For each bad input the program must stop by itself within 5 s, with a nonzero code and
        // the reason on standard error.
        ASSERT_TRUE(sim.waitForFinished(5000));
        EXPECT_NE(sim.exitCode(), 0);
        EXPECT_TRUE(sim.readAllStandardError().contains(c.message)) << c.message;
    }
}

} // namespace
