/*
 * Runs a mosquitto broker as a child process for tests. start picks a free loopback port once and
 * writes a config into the temporary directory. It then launches the broker and polls until the
 * broker accepts TCP connections or exits. The port stays in port_, so stop followed by start
 * brings the broker back on the same port, and with persistence the config points the broker's
 * state store at that same directory. stop, also run by the destructor, asks the process to
 * terminate and kills it if it lingers.
 */
#include "BrokerProcess.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace orvalis::test {

namespace {
// Port 0 lets the system choose an unused port, which is released again when server is destroyed;
// 0 is returned if listening fails.
int freePort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

bool accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}
} // namespace

BrokerProcess::BrokerProcess(bool persistence) : persistence_(persistence) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

BrokerProcess::~BrokerProcess() {
    stop();
}

bool BrokerProcess::start() {
    if (port_ == 0)
        port_ = freePort();
    QFile config(dir_.filePath("mosquitto.conf"));
    if (!config.open(QIODevice::WriteOnly)) {
        error_ = config.errorString();
        return false;
    }
    QByteArray text = "listener " + QByteArray::number(port_) + " 127.0.0.1\nallow_anonymous true\n";
    if (persistence_)
        text += "persistence true\npersistence_location " + dir_.path().toUtf8() + "/\n";
    config.write(text);
    config.close();
    process_.start("mosquitto", {"-c", config.fileName()});
    if (!process_.waitForStarted(5000)) {
        error_ = "mosquitto does not start: " + process_.errorString();
        return false;
    }
    // The state is checked again after the wait because a broker that exits early also ends the
    // poll with true, and that case must still fail.
    if (!QTest::qWaitFor([&] { return accepts(port_) || process_.state() == QProcess::NotRunning; }, 10000) ||
        process_.state() == QProcess::NotRunning) {
        error_ = "mosquitto does not listen on port " + QString::number(port_) + ": " +
                 QString::fromUtf8(process_.readAll());
        return false;
    }
    return true;
}

void BrokerProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

} // namespace orvalis::test
