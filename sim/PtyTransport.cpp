#include "PtyTransport.h"

#include "Endpoint.h"
#include "PacedLine.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace orvalis::sim {

namespace {
const QString Transport = QStringLiteral("pty");
// Looks 2 ms apart before a dropped line goes down even though the tool has not read its bytes.
constexpr int MaxDropWaits = 500;

QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

PtyTransport::PtyTransport(Bus& bus, QObject* parent)
    : QObject(parent), bus_(bus), session_(new Session(bus, Transport, this)),
      toModules_(new PacedLine([this](const Bytes& bytes) { session_->receive(bytes); }, this)),
      toTool_(new PacedLine([this](const Bytes& bytes) { writeAnswers(bytes); }, this)) {
    connect(session_, &Session::bytesOut, this, [this](const QByteArray& bytes) {
        toTool_->push(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    });
    connect(session_, &Session::dropRequested, this, [this] { dropWhenSent(MaxDropWaits); });
}

PtyTransport::~PtyTransport() {
    close();
}

bool PtyTransport::open(const QString& linkPath, QString* error) {
    close();
    linkPath_ = linkPath;
    if (!openTerminal(error)) {
        linkPath_.clear();
        return false;
    }
    return true;
}

void PtyTransport::close() {
    closeTerminal();
    linkPath_.clear();
}

bool PtyTransport::openTerminal(QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        closeTerminal();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0)
        return fail(systemError("posix_openpt"));
    if (grantpt(master_) != 0 || unlockpt(master_) != 0)
        return fail(systemError("unlockpt"));
    const char* name = ptsname(master_);
    if (!name)
        return fail(systemError("ptsname"));
    devicePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return fail(systemError("open terminal"));
    // Raw from the start: no echo or line editing before the tool sets its own modes.
    termios modes{};
    if (tcgetattr(slave_, &modes) == 0) {
        cfmakeraw(&modes);
        cfsetspeed(&modes, B19200);
        tcsetattr(slave_, TCSANOW, &modes);
    }
    if (!linkPath_.isEmpty()) {
        const QByteArray link = QFile::encodeName(linkPath_);
        ::unlink(link.constData());
        if (::symlink(name, link.constData()) != 0)
            return fail(systemError("symlink"));
    }
    readable_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, &PtyTransport::readRequests);
    return true;
}

void PtyTransport::closeTerminal() {
    readable_.reset();
    toModules_->clear();
    toTool_->clear();
    session_->reset();
    if (!linkPath_.isEmpty()) {
        // Remove the link only while it still points at this terminal.
        const QByteArray link = QFile::encodeName(linkPath_);
        char target[256] = {};
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        if (length > 0 && QString::fromLocal8Bit(target, int(length)) == devicePath_)
            ::unlink(link.constData());
    }
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
    devicePath_.clear();
}

void PtyTransport::readRequests() {
    uint8_t buffer[512];
    for (;;) {
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count > 0) {
            toModules_->push(std::span(buffer, size_t(count)));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // EAGAIN: all read. EIO cannot come while the slave is held open; if it does, stop
        // listening rather than wake on it forever.
        if (count == 0 || errno != EAGAIN)
            readable_->setEnabled(false);
        return;
    }
}

void PtyTransport::writeAnswers(const Bytes& bytes) {
    size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t count = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        // A full terminal buffer (nobody reading) loses the rest, as a line would.
        if (count <= 0)
            return;
        done += size_t(count);
    }
}

void PtyTransport::dropWhenSent(int triesLeft) {
    // The bytes before the drop cross the line and reach the tool first: a hang-up flushes what
    // the tool's end of the terminal still holds, which on a busy machine would be all of them.
    // A tool that reads nothing still sees the drop, a little later.
    if (master_ < 0)
        return; // closed meanwhile: nothing left to drop
    if ((toTool_->idle() && unreadByTool() == 0) || triesLeft <= 0)
        dropLine();
    else
        QTimer::singleShot(2, this, [this, triesLeft] { dropWhenSent(triesLeft - 1); });
}

int PtyTransport::unreadByTool() const {
    int unread = 0;
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &unread) != 0)
        return 0;
    return unread;
}

void PtyTransport::dropLine() {
    const QString link = linkPath_;
    closeTerminal();
    linkPath_ = link;
    QString error;
    if (!openTerminal(&error))
        qWarning("pty: cannot reopen the line: %s", qPrintable(error));
}

} // namespace orvalis::sim
