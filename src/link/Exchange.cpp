/*
 * Carries each page's request over the link that Polaczenie names and collects the answer into
 * TBuff. A send refuses to run while another exchange waits, clears RecvData and the received
 * count, opens the link, reports and drops late input, then writes the frame with a fresh checksum
 * placed in a copy. A receive waits in a nested event loop for bytes and a complete frame, reads
 * them into TBuff and sets RecvData from the checksum. WaitScope counts the nested waits, so
 * busy() holds during them and commands queued by whenIdle run once the outermost wait ends.
 * ReceiveReport turns each receive's outcome into an observer event on every return path.
 */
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

// Holds waitDepth_ up for its lifetime. When the outermost scope ends with commands queued, they
// are run from a zero-delay timer rather than from the destructor, so they start from the event
// loop and not inside the function whose wait just ended.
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

// Tells the observers, when the receive ends on any path, what it took and how the link fared.
class Exchange::ReceiveReport {
public:
    // Whether the link was open is taken now, at the start of the receive, so the destructor can
    // tell whether the link closed during it.
    ReceiveReport(Exchange& exchange, const char* kind, Link* link)
        : exchange_(exchange), kind_(kind), link_(link), wasOpen_(link && link->isOpen()) {}
    ~ReceiveReport() {
        if (exchange_.observers_.any())
            report();
    }
    ReceiveReport(const ReceiveReport&) = delete;
    ReceiveReport& operator=(const ReceiveReport&) = delete;

private:
    // No bytes gives Timeout/NoAnswer. Otherwise a frame passing CheckCRC is Answered, a length
    // byte below 4 or beyond the bytes taken is Short, and anything else is BadChecksum. For
    // example, 10 bytes with length byte 12 is Short, while length byte 8 with a wrong byte 7 is
    // BadChecksum.
    void report() const {
        const QString kind = QLatin1String(kind_);
        ExchangeEvent event;
        event.link = kind;
        event.asker = exchange_.asker_;
        event.timeUs = monotonicUs();
        const auto got = std::span<const uint8_t>(exchange_.TBuff).first(size_t(exchange_.receivedCount_));
        if (got.empty()) {
            event.kind = ExchangeEvent::Kind::Timeout;
            event.result = ExchangeEvent::Result::NoAnswer;
        } else {
            event.kind = ExchangeEvent::Kind::Received;
            event.bytes.assign(got.begin(), got.end());
            // sentAtUs_ is set only by reportSent, so only observed sends give a round trip;
            // otherwise the field stays -1.
            if (exchange_.sentAtUs_ >= 0)
                event.roundTripUs = event.timeUs - exchange_.sentAtUs_;
            // With fewer than 3 bytes the length counts as 0, so a 1- or 2-byte answer, which
            // CheckCRC always rejects, is Short.
            const size_t length = got.size() >= 3 ? got[2] : 0;
            if (CheckCRC(got))
                event.result = ExchangeEvent::Result::Answered;
            else if (length < 4 || length > got.size())
                event.result = ExchangeEvent::Result::Short;
            else
                event.result = ExchangeEvent::Result::BadChecksum;
        }
        exchange_.observers_.report(std::move(event));
        // LinkClosed is told only when the link was open as the receive began and is shut now.
        if (wasOpen_ && link_ && !link_->isOpen())
            exchange_.reportLink(ExchangeEvent::Kind::LinkClosed, kind);
    }

    Exchange& exchange_;
    const char* kind_;
    Link* link_;
    bool wasOpen_;
};

// notifier_ is declared before serial_, so it already exists when the serial link is given it.
Exchange::Exchange(QObject* parent)
    : QObject(parent), serial_(std::make_unique<SerialLink>(notifier_)), tcp_(std::make_unique<TcpLink>()) {}

Exchange::~Exchange() = default;

// Returns true, after logging a warning, whenever a wait is in progress; callers then return
// without touching TBuff or the link.
bool Exchange::refuseNested(const char* operation) const {
    if (!busy())
        return false;
    // Reached from an event handled while another command waits: the bytes on the line belong
    // to that command, so this one sends and takes nothing.
    qWarning("%s refused: another exchange is waiting for its response", operation);
    return true;
}

// Queued commands keep their order and are run by runDeferred.
void Exchange::whenIdle(std::function<void()> command) {
    if (!busy()) {
        command();
        return;
    }
    deferred_.push_back(std::move(command));
}

// busy() is tested before each command because a command may start a wait of its own. The rest
// then stay queued until that wait's scope ends and schedules runDeferred again. Each command is
// taken off the queue before it runs.
void Exchange::runDeferred() {
    while (!deferred_.empty() && !busy()) {
        auto command = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        command();
    }
}

// Even a zero or negative delay marks the exchange busy while it processes pending events once.
// User input stays queued throughout.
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
    // exec is entered again until this wait's own timer has set the flag, so only that timer ends
    // the delay.
    while (!TimeWaitFlag)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// done is tried before anything is armed, so an answer already there costs no loop; ms of 0 or
// less then gives up at once.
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
    connect(&timer, &QTimer::timeout, &loop, [&] {
        if (deadlineHold_)
            deadlineHold_();
        loop.quit();
    });
    // Each arrival re-tests done; a link that closed ends the wait early too.
    connect(link, &Link::bytesArrived, &loop, [&] {
        if (done() || !link->isOpen())
            loop.quit();
    });
    timer.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (done())
        return true;
    // Woken by the timer: after a hold-up the answer may be in the system, not yet read.
    if (link->isOpen())
        link->takeInPending();
    return done();
}

// For example, the header 10 40 08 with 8 bytes waiting is complete, and with 5 waiting it is not.
// Length bytes 0 to 3 never complete, so such a wait runs its full time.
bool Exchange::frameComplete(Link& link) {
    uint8_t head[3] = {};
    if (link.peek(head) < 3)
        return false;
    // A length below 4 cannot be a whole frame; such bytes get the full grace.
    return head[2] >= 4 && link.bytesWaiting() >= head[2];
}

// A length byte of 0 sends nothing. With L = 8 the checksum goes into frame[7] and 8 bytes leave,
// or fewer if maxBytes is smaller.
void Exchange::sendFramed(Link* link, std::span<const uint8_t> Buffer, size_t maxBytes) {
    // The checksum goes into a copy only: TBuff keeps what the page wrote.
    std::array<uint8_t, BufferSize> frame{};
    std::copy_n(Buffer.begin(), std::min(Buffer.size(), frame.size()), frame.begin());
    const size_t length = frame[2];
    if (length == 0)
        return;
    frame[length - 1] = MakeCRC(frame);
    const auto sent = std::span<const uint8_t>(frame).first(std::min(length, maxBytes));
    if (observers_.any())
        reportSent(Polaczenie, sent);
    link->write(sent);
}

// Without observers this only opens the link. With observers, wasOpen is read before the open, so
// LinkOpened is told only when this call opened it.
bool Exchange::openForSend(Link* link, const QString& kind) {
    if (!observers_.any())
        return link->ensureOpen();
    const bool wasOpen = link->isOpen();
    if (!link->ensureOpen()) {
        reportLink(ExchangeEvent::Kind::LinkFailed, kind, link->openFailureReason());
        return false;
    }
    if (!wasOpen)
        reportLink(ExchangeEvent::Kind::LinkOpened, kind);
    return true;
}

// Stamps sentAtUs_, which ReceiveReport uses to work out the round trip of the answer.
void Exchange::reportSent(const QString& kind, std::span<const uint8_t> frame) {
    ExchangeEvent event;
    event.kind = ExchangeEvent::Kind::Sent;
    event.link = kind;
    event.asker = asker_;
    event.bytes.assign(frame.begin(), frame.end());
    event.timeUs = monotonicUs();
    sentAtUs_ = event.timeUs;
    observers_.report(std::move(event));
}

// takeInPending runs first so bytes still held by the system are counted. peek copies up to
// BufferSize bytes without consuming them, leaving them for discardInput. The vector is then
// trimmed to what peek returned, and a negative result counts as 0.
void Exchange::reportDiscarded(Link* link, const QString& kind) {
    link->takeInPending();
    const qint64 waiting = std::min<qint64>(link->bytesWaiting(), BufferSize);
    if (waiting <= 0)
        return;
    ExchangeEvent event;
    event.kind = ExchangeEvent::Kind::Discarded;
    event.link = kind;
    event.asker = asker_;
    event.bytes.resize(size_t(waiting));
    event.bytes.resize(size_t(std::max<qint64>(0, link->peek(event.bytes))));
    event.timeUs = monotonicUs();
    observers_.report(std::move(event));
}

void Exchange::reportLink(ExchangeEvent::Kind kind, const QString& link, const QString& note) {
    ExchangeEvent event;
    event.kind = kind;
    event.link = link;
    event.note = note;
    observers_.report(std::move(event));
}

// RecvData and the count are cleared before anything can fail, so a failed send leaves no earlier
// answer to be taken for this one. The discarded bytes are reported before discardInput removes
// them.
void Exchange::SendData(std::span<const uint8_t> Buffer) {
    if (refuseNested("SendData"))
        return;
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
    if (!openForSend(link, Polaczenie))
        return;
    if (observers_.any())
        reportDiscarded(link, Polaczenie);
    link->discardInput();
    sendFramed(link, Buffer, BufferSize);
}

// For COM, PortCOM is applied on every call, so a changed port name takes effect at the next send.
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

// A missing or unopenable USB link is told to the user, with the link's reason when it gives one.
// The report is always the first 64 bytes of the frame; the checksum is written only when the
// length byte is nonzero.
void Exchange::SendData_USB(std::span<const uint8_t> Buffer) {
    if (refuseNested("SendData_USB"))
        return;
    RecvData = false;
    receivedCount_ = 0;
    WaitScope scope(*this);
    if (!usb_ || !openForSend(usb_, QStringLiteral("USB"))) {
        const QString reason = usb_ ? usb_->openFailureReason() : QString();
        notifier_.message(QStringLiteral("Device not connected !!!") +
                          (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
        return;
    }
    if (observers_.any())
        reportDiscarded(usb_, QStringLiteral("USB"));
    usb_->discardInput();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // One output report carries bytes 0 … 63 of the frame, whatever its length byte says.
    std::array<uint8_t, BufferSize> frame{};
    std::copy_n(Buffer.begin(), std::min(Buffer.size(), frame.size()), frame.begin());
    const size_t length = frame[2];
    if (length > 0)
        frame[length - 1] = MakeCRC(frame);
    const auto report = std::span<const uint8_t>(frame).first(UsbReportSize);
    if (observers_.any())
        reportSent(QStringLiteral("USB"), report);
    usb_->write(report);
}

// The buffer argument is ignored, and each receive fills TBuff. An unrecognised Polaczenie does
// nothing, leaving S and RecvData as they were.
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
}

// RecvData is set once any report is read; the return value carries the checksum verdict over the
// 64 bytes.
bool Exchange::ReadData_USBHID(std::span<uint8_t>, QString& S) {
    S.clear();
    receivedCount_ = 0;
    const ReceiveReport observed(*this, "USB", usb_);
    if (!usb_ || !usb_->isOpen())
        return false;
    if (!waitFor(usb_, [this] { return usb_->bytesWaiting() > 0; }, UsbReceiveWindowMs))
        return false;
    // Only the first report's payload is used; a second one in the same window is dropped.
    std::array<uint8_t, UsbReportSize> report{};
    const qint64 got = usb_->read(report);
    // Anything still queued after the first report is dropped here, so it cannot be read as the
    // answer to the next request.
    usb_->discardInput();
    if (got <= 0)
        return false;
    std::copy(report.begin(), report.end(), TBuff.begin());
    receivedCount_ = UsbReportSize;
    S = hexDump(std::span<const uint8_t>(TBuff).first(TBuff[2]));
    RecvData = true;
    return CheckCRC(std::span<const uint8_t>(TBuff).first(UsbReportSize));
}

// For example, a Timeout of 30 allows 300 ms for the first three bytes, then up to 50 ms for the
// frame to complete. With requireBytesAfterGrace, which D2XX uses, nothing is read when no bytes
// are waiting. At most BufferSize bytes are read.
void Exchange::receivePolled(Link* link, const char* kind, int Timeout, QString& S, bool requireBytesAfterGrace) {
    receivedCount_ = 0;
    const ReceiveReport observed(*this, kind, link);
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
    // As on TCP: a corrupted answer (a bad checksum, a cut frame, stray bytes of a dropped line)
    // is no answer, so it is never shown as a module's value nor saved back by the next Save.
    RecvData = CheckCRC(std::span<const uint8_t>(TBuff).first(size_t(count)));
}

void Exchange::ReadData_COMPort(std::span<uint8_t>, int Timeout, QString& S) {
    receivePolled(serial_.get(), "COM", Timeout, S, false);
}

void Exchange::ReadData_D2XX(std::span<uint8_t>, int Timeout, QString& S) {
    receivePolled(d2xx_, "D2XX", Timeout, S, true);
}

void Exchange::ReadData_ETH(std::span<uint8_t>, int Timeout, QString& S) {
    // An earlier receive error is cleared first, so only an error raised during this receive is
    // reported.
    receivedCount_ = 0;
    TcpLink* link = tcp_.get();
    const ReceiveReport observed(*this, "ETH", link);
    link->takeReceiveError();
    if (!link->isOpen())
        return;
    // A negative Timeout counts as 0; a Timeout of 200 waits up to 250 ms for a complete frame.
    waitFor(link, [this, link] { return frameComplete(*link); }, GraceMs + std::max(Timeout, 0));
    // Bytes that began to arrive get the grace to complete their frame.
    if (link->bytesWaiting() > 0)
        waitFor(link, [this, link] { return frameComplete(*link); }, GraceMs);
    if (link->takeReceiveError()) {
        notifier_.message(QStringLiteral("Error"));
        return;
    }
    // At most TcpReceiveMax bytes are taken; the rest stay in the link.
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
