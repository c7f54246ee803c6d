#pragma once
// The request/response exchange every page uses: a page builds a request in TBuff, calls
// SendData, then ReadData with a timeout, tests RecvData and decodes TBuff.
//
// Waits sleep in an event loop that wakes on arriving bytes or a timer; user input is held
// while a command waits and delivered after it, so a click cannot start a second exchange that
// would overwrite TBuff halfway through the first.

#include "ExchangeEvents.h"
#include "Link.h"
#include "Notifier.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace orvalis {

class SerialLink;
class TcpLink;

class Exchange : public QObject {
    Q_OBJECT
public:
    static constexpr int BufferSize = 1001;
    // A COM or D2XX receive counts its timeout in polls of one window-timer tick.
    static constexpr int TickMs = 10;
    // Time for the rest of a frame once its first bytes are in.
    static constexpr int GraceMs = 50;
    static constexpr int TcpReceiveMax = 1000;
    static constexpr int UsbReportSize = 64;
    // 101 reads of about 11 ms each.
    static constexpr int UsbReceiveWindowMs = 101 * 11;

    explicit Exchange(QObject* parent = nullptr);
    ~Exchange() override;

    using Buffer = std::array<uint8_t, BufferSize>;

    Buffer TBuff{};
    bool RecvData = false;
    // Selected link: "USB", "D2XX", "COM" or "ETH"; anything else selects none.
    QString Polaczenie;
    // The serial port name applied before every COM send.
    QString PortCOM;

    void SendData(std::span<const uint8_t> Buffer);
    void SendData_USB(std::span<const uint8_t> Buffer);
    // Receives into TBuff whatever buffer is named, as pages have always passed TBuff itself.
    void ReadData(std::span<uint8_t> Buffer, int Timeout, QString& S);
    bool ReadData_USBHID(std::span<uint8_t> Buffer, QString& S);
    void ReadData_COMPort(std::span<uint8_t> Buffer, int Timeout, QString& S);
    void ReadData_D2XX(std::span<uint8_t> Buffer, int Timeout, QString& S);
    void ReadData_ETH(std::span<uint8_t> Buffer, int Timeout, QString& S);
    void Delayms(int Times);

    // Bytes the last receive put into TBuff (0 after a send or when nothing came). Bytes of TBuff
    // beyond them are left from earlier and are never module values.
    int receivedCount() const { return receivedCount_; }

    // True while an exchange waits; a timer-driven command must not start one then.
    bool busy() const { return waitDepth_ > 0; }
    // Runs a command now when no exchange waits, else as soon as the waiting one returns.
    void whenIdle(std::function<void()> command);

    SerialLink& serialLink() { return *serial_; }
    TcpLink& tcpLink() { return *tcp_; }
    // The USB HID and D2XX transports are plugged in by their own layers; without one, the link
    // behaves as a device that is not there.
    void setUsbLink(Link* link) { usb_ = link; }
    void setD2xxLink(Link* link) { d2xx_ = link; }
    Link* usbLink() const { return usb_; }
    Link* d2xxLink() const { return d2xx_; }

    // Runs when a wait's time is up, before it decides: tests hold the thread there, as a busy
    // machine holds the process, while the module's answer reaches the system.
    void setDeadlineHold(std::function<void()> hold) { deadlineHold_ = std::move(hold); }

    // The family whose page or tool asks from now on, told to the observers with each frame.
    void setAsker(const QString& family) { asker_ = family; }
    const QString& asker() const { return asker_; }

    Notifier& notifier() { return notifier_; }
    // Who is told of every frame and link event (the traffic monitor); nobody by default.
    ExchangeObservers& observers() { return observers_; }

    // The link `Polaczenie` selects (the serial port named by `PortCOM`); null for none, or for
    // USB and D2XX before their layer plugged one in.
    Link* selectedLink();

private:
    class WaitScope;
    class ReceiveReport;
    // Waits in an event loop until `done` holds, the link fails, or `ms` pass. Returns `done()`.
    bool waitFor(Link* link, const std::function<bool()>& done, int ms);
    bool frameComplete(Link& link);
    // The shared shape of the COM and D2XX receives.
    void receivePolled(Link* link, const char* kind, int Timeout, QString& S, bool requireBytesAfterGrace);
    void sendFramed(Link* link, std::span<const uint8_t> Buffer, size_t maxBytes);
    // Opens the link for a send; observers learn whether it opened now or failed.
    bool openForSend(Link* link, const QString& kind);
    void reportSent(const QString& kind, std::span<const uint8_t> frame);
    // Tells the observers of the late bytes the coming send drops.
    void reportDiscarded(Link* link, const QString& kind);
    void reportLink(ExchangeEvent::Kind kind, const QString& link, const QString& note = {});
    bool refuseNested(const char* operation) const;
    void runDeferred();

    Notifier notifier_;
    std::unique_ptr<SerialLink> serial_;
    std::unique_ptr<TcpLink> tcp_;
    Link* usb_ = nullptr;
    Link* d2xx_ = nullptr;
    ExchangeObservers observers_;
    // When the last request left, for the round trip of its answer; observed exchanges only.
    qint64 sentAtUs_ = -1;
    int receivedCount_ = 0;
    int waitDepth_ = 0;
    std::vector<std::function<void()>> deferred_;
    std::function<void()> deadlineHold_;
    QString asker_;
};

} // namespace orvalis
