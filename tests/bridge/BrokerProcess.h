#pragma once
// A real mosquitto on a free loopback port, started and stopped by a test or benchmark.

#include <QProcess>
#include <QTemporaryDir>

namespace orvalis::test {

class BrokerProcess {
public:
    // `persistence`: the broker keeps sessions and retained messages across a restart.
    explicit BrokerProcess(bool persistence = false);
    ~BrokerProcess();

    // Starts it (on the same port as before after a stop) and waits until it accepts
    // connections. False, with the reason in error(), when it does not come up.
    bool start();
    // SIGTERM, as a service manager stops it: with persistence it saves its state first.
    void stop();
    bool restart() {
        stop();
        return start();
    }
    int port() const { return port_; }
    QString error() const { return error_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    bool persistence_;
    QString error_;
};

} // namespace orvalis::test
