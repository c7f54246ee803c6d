#pragma once
// The module side of an exchange test, scripted by the test: it collects each request frame
// and answers with the bytes the test queued, after the delay the test chose. It listens on
// loopback TCP or on the master side of a pseudo-terminal whose slave the COM link opens.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QSocketNotifier;

namespace orvalis::test {

class ScriptedPeer : public QObject {
    Q_OBJECT
public:
    enum class Transport { Tcp, Pty };
    explicit ScriptedPeer(Transport transport);
    ~ScriptedPeer() override;

    // Where the tool connects: "127.0.0.1" and the port, or the slave's device path.
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString port() const;
    QString devicePath() const { return slavePath_; }

    // A reply held back until releaseHeld(), whatever the time.
    static constexpr int Held = -1;
    // The answer to the next request: `bytes` after `delayMs`, or once released when Held.
    void queueReply(const QByteArray& bytes, int delayMs = 0);
    // Sends the held replies now, without the event loop: the module answers while the tool's
    // thread is held.
    void releaseHeld();
    // Bytes sent at once, unasked (a late answer already on the line).
    void sendNow(const QByteArray& bytes);

    std::vector<QByteArray> requests;

private:
    void onBytes(const QByteArray& bytes);
    void write(const QByteArray& bytes);

    Transport transport_;
    QTcpServer* server_ = nullptr;
    QTcpSocket* client_ = nullptr;
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray pending_;
    struct Reply {
        QByteArray bytes;
        int delayMs;
    };
    std::deque<Reply> replies_;
    std::vector<QByteArray> held_;
};

} // namespace orvalis::test
