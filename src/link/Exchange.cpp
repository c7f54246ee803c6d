#include "Exchange.h"

#include "Frame.h"
#include "SerialLink.h"
#include "TcpLink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtDebug>
#include <algorithm>

namespace orvalis {

class Exchange::WaitScope {
public:
    explicit WaitScope(Exchange& exchange) : exchange_(exchange) { ++exchange_.waitDepth_; }
    ~WaitScope() {
        if (--exchange_.waitDepth_ == 0 && !exchange_.deferred_.empty())
            QTimer::singleShot(0, &exchange_, [e = &exchange_] { e->runDeferred(); });
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    Exchange& exchange_;
};

Exchange::Exchange(QObject* parent)
    : QObject(parent), serial_(std::make_unique<SerialLink>(notifier_)), tcp_(std::make_unique<TcpLink>()) {}

Exchange::~Exchange() = default;

bool Exchange::refuseNested(const char* operation) const {
    if (!busy())
        return false;
    // Reached from an event handled while another command waits: the bytes on the line belong
    // to that command, so this one sends and takes nothing.
    qWarning("%s refused: another exchange is waiting for its response", operation);
    return true;
}

void Exchange::whenIdle(std::function<void()> command) {
    if (!busy()) {
        command();
        return;
    }
    deferred_.push_back(std::move(command));
}

void Exchange::runDeferred() {
    while (!deferred_.empty() && !busy()) {
        auto command = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        command();
    }
}

void Exchange::Delayms(int Times) {
    WaitScope scope(*this);
    if (Times <= 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // Each wait has its own timer and flag, so a wait begun by a page's timer inside this one
    // cannot end it early.
    bool TimeWaitFlag = false;
    QEventLoop loop;
    QTimer WaitTimer;
    WaitTimer.setSingleShot(true);
    WaitTimer.setTimerType(Qt::PreciseTimer);
    connect(&WaitTimer, &QTimer::timeout, &loop, [&] {
        TimeWaitFlag = true;
        loop.quit();
    });
    WaitTimer.start(Times);
    while (!TimeWaitFlag)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool Exchange::waitFor(Link* link, const std::function<bool()>& done, int ms) {
    if (done())
        return true;
    if (ms <= 0)
        return false;
    WaitScope scope(*this);
    struct Watch {
        Link* link;
        explicit Watch(Link* l) : link(l) { link->watchArrivals(true); }
        ~Watch() { link->watchArrivals(false); }
    } watch(link);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(link, &Link::bytesArrived, &loop, [&] {
        if (done() || !link->isOpen())
            loop.quit();
    });
    timer.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

bool Exchange::frameComplete(Link& link) {
    uint8_t head[3] = {};
    if (link.peek(head) < 3)
        return false;
    // A length below 4 cannot be a whole frame; such bytes get the full grace.
    return head[2] >= 4 && link.bytesWaiting() >= head[2];
}

void Exchange::sendFramed(Link* link, std::span<const uint8_t> Buffer, size_t maxBytes) {
    // The checksum goes into a copy only: TBuff keeps what the page wrote.
    std::array<uint8_t, BufferSize> frame{};
    std::copy_n(Buffer.begin(), std::min(Buffer.size(), frame.size()), frame.begin());
    const size_t length = frame[2];
    if (length == 0)
        return;
    frame[length - 1] = MakeCRC(frame);
    link->write(std::span<const uint8_t>(frame).first(std::min(length, maxBytes)));
}

void Exchange::traceSent(std::span<const uint8_t> Buffer, size_t maxBytes) const {
    if (!frameTrace || Buffer.size() < 3 || Buffer[2] == 0)
        return;
    std::vector<uint8_t> frame(Buffer.begin(), Buffer.begin() + std::min<size_t>({Buffer[2], Buffer.size(), maxBytes}));
    if (frame.size() == Buffer[2])
        frame.back() = MakeCRC(frame);
    frameTrace(true, hexDump(frame).trimmed());
}

void Exchange::SendData(std::span<const uint8_t> Buffer) {
    if (refuseNested("SendData"))
        return;
    traceSent(Buffer, Polaczenie == QLatin1String("USB") ? size_t(UsbReportSize) : size_t(BufferSize));
    RecvData = false;
    receivedCount_ = 0;
    if (Polaczenie == QLatin1String("USB")) {
        SendData_USB(Buffer);
        return;
    }
    Link* link = selectedLink();
    if (!link)
        return;
    WaitScope scope(*this);
    if (!link->ensureOpen())
        return;
    link->discardInput();
    sendFramed(link, Buffer, BufferSize);
}

Link* Exchange::selectedLink() {
    if (Polaczenie == QLatin1String("USB"))
        return usb_;
    if (Polaczenie == QLatin1String("D2XX"))
        return d2xx_;
    if (Polaczenie == QLatin1String("COM")) {
        serial_->setPortName(PortCOM);
        return serial_.get();
    }
    if (Polaczenie == QLatin1String("ETH"))
        return tcp_.get();
    return nullptr;
}

void Exchange::SendData_USB(std::span<const uint8_t> Buffer) {
    if (refuseNested("SendData_USB"))
        return;
    RecvData = false;
    receivedCount_ = 0;
    WaitScope scope(*this);
    if (!usb_ || !usb_->ensureOpen()) {
        const QString reason = usb_ ? usb_->openFailureReason() : QString();
        notifier_.message(QStringLiteral("Device not connected !!!") +
                          (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
        return;
    }
    usb_->discardInput();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // One output report carries bytes 0 … 63 of the frame, whatever its length byte says.
    std::array<uint8_t, BufferSize> frame{};
    std::copy_n(Buffer.begin(), std::min(Buffer.size(), frame.size()), frame.begin());
    const size_t length = frame[2];
    if (length > 0)
        frame[length - 1] = MakeCRC(frame);
    usb_->write(std::span<const uint8_t>(frame).first(UsbReportSize));
}

void Exchange::ReadData(std::span<uint8_t>, int Timeout, QString& S) {
    if (refuseNested("ReadData"))
        return;
    if (Polaczenie == QLatin1String("COM"))
        ReadData_COMPort(TBuff, Timeout, S);
    else if (Polaczenie == QLatin1String("USB"))
        ReadData_USBHID(TBuff, S);
    else if (Polaczenie == QLatin1String("D2XX"))
        ReadData_D2XX(TBuff, Timeout, S);
    else if (Polaczenie == QLatin1String("ETH"))
        ReadData_ETH(TBuff, Timeout, S);
    if (frameTrace && !S.isEmpty())
        frameTrace(false, S.trimmed());
}

bool Exchange::ReadData_USBHID(std::span<uint8_t>, QString& S) {
    S.clear();
    receivedCount_ = 0;
    if (!usb_ || !usb_->isOpen())
        return false;
    if (!waitFor(usb_, [this] { return usb_->bytesWaiting() > 0; }, UsbReceiveWindowMs))
        return false;
    // Only the first report's payload is used; a second one in the same window is dropped.
    std::array<uint8_t, UsbReportSize> report{};
    const qint64 got = usb_->read(report);
    usb_->discardInput();
    if (got <= 0)
        return false;
    std::copy(report.begin(), report.end(), TBuff.begin());
    receivedCount_ = UsbReportSize;
    S = hexDump(std::span<const uint8_t>(TBuff).first(TBuff[2]));
    RecvData = true;
    return CheckCRC(std::span<const uint8_t>(TBuff).first(UsbReportSize));
}

void Exchange::receivePolled(Link* link, int Timeout, QString& S, bool requireBytesAfterGrace) {
    receivedCount_ = 0;
    if (!link || !link->isOpen() || Timeout <= 0)
        return;
    // The first three bytes must be seen within Timeout polls of one tick each.
    if (!waitFor(link, [link] { return link->bytesWaiting() >= 3; }, Timeout * TickMs))
        return;
    waitFor(link, [this, link] { return frameComplete(*link); }, GraceMs);
    const qint64 waiting = link->bytesWaiting();
    if (requireBytesAfterGrace && waiting == 0)
        return;
    const qint64 count = link->read(std::span<uint8_t>(TBuff).first(size_t(std::min<qint64>(waiting, BufferSize))));
    if (count <= 0)
        return;
    receivedCount_ = int(count);
    S = hexDump(std::span<const uint8_t>(TBuff).first(size_t(count)));
    RecvData = true;
}

void Exchange::ReadData_COMPort(std::span<uint8_t>, int Timeout, QString& S) {
    receivePolled(serial_.get(), Timeout, S, false);
}

void Exchange::ReadData_D2XX(std::span<uint8_t>, int Timeout, QString& S) { receivePolled(d2xx_, Timeout, S, true); }

void Exchange::ReadData_ETH(std::span<uint8_t>, int Timeout, QString& S) {
    receivedCount_ = 0;
    TcpLink* link = tcp_.get();
    link->takeReceiveError();
    if (!link->isOpen())
        return;
    waitFor(link, [this, link] { return frameComplete(*link); }, GraceMs + std::max(Timeout, 0));
    // Bytes that began to arrive get the grace to complete their frame.
    if (link->bytesWaiting() > 0)
        waitFor(link, [this, link] { return frameComplete(*link); }, GraceMs);
    if (link->takeReceiveError()) {
        notifier_.message(QStringLiteral("Error"));
        return;
    }
    const qint64 waiting = std::min<qint64>(link->bytesWaiting(), TcpReceiveMax);
    if (waiting <= 0)
        return;
    const qint64 count = link->read(std::span<uint8_t>(TBuff).first(size_t(waiting)));
    if (count <= 0)
        return;
    receivedCount_ = int(count);
    S = hexDump(std::span<const uint8_t>(TBuff).first(size_t(count)));
    // Only the received bytes are checked: a length byte pointing past them is an incomplete frame.
    RecvData = CheckCRC(std::span<const uint8_t>(TBuff).first(size_t(count)));
}

} // namespace orvalis
