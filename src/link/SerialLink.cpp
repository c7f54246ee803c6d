#include "SerialLink.h"

#include <sys/ioctl.h>

namespace orvalis {

SerialLink::SerialLink(const Notifier& notifier, QObject* parent) : Link(parent), notifier_(notifier) {
    port_.setPortName(QStringLiteral("COM1"));
    connect(&port_, &QSerialPort::readyRead, this, &Link::bytesArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

void SerialLink::setPortName(const QString& name) {
    if (name == name_)
        return;
    if (port_.isOpen())
        port_.close();
    name_ = name;
    port_.setPortName(name);
}

bool SerialLink::ensureOpen() {
    if (port_.isOpen())
        return true;
    port_.setBaudRate(QSerialPort::Baud19200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        const QString text = openFailureText(port_.error(), port_.errorString());
        if (reportedFailure_ != name_) {
            reportedFailure_ = name_;
            notifier_.error(text);
        }
        port_.clearError();
        return false;
    }
    reportedFailure_.clear();
    // Pseudo-terminals and some adapters have no modem lines; the port is usable all the same.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
    return true;
}

void SerialLink::close() {
    if (port_.isOpen())
        port_.close();
}

bool SerialLink::write(std::span<const uint8_t> bytes) {
    // An adapter pulled out while the port sat open shows only when a write fails: open it again
    // once and resend, so the first command after re-plugging does not fail silently.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen())
            return false;
        const qint64 written = port_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        if (written == qint64(bytes.size()) && port_.flush() && port_.isOpen())
            return true;
        if (port_.bytesToWrite() == 0 && port_.isOpen() && written == qint64(bytes.size()))
            return true;
        port_.close();
        port_.clearError();
    }
    return false;
}

qint64 SerialLink::bytesWaiting() { return port_.isOpen() ? port_.bytesAvailable() : 0; }

qint64 SerialLink::peek(std::span<uint8_t> into) {
    if (!port_.isOpen())
        return 0;
    return port_.peek(reinterpret_cast<char*>(into.data()), qint64(into.size()));
}

qint64 SerialLink::read(std::span<uint8_t> into) {
    if (!port_.isOpen())
        return 0;
    return port_.read(reinterpret_cast<char*>(into.data()), qint64(into.size()));
}

void SerialLink::discardInput() {
    if (!port_.isOpen())
        return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

void SerialLink::takeInPending() {
    if (!port_.isOpen())
        return;
    // Asked only when the terminal holds bytes: an empty wait would leave a timeout error behind.
    int held = 0;
    if (::ioctl(int(port_.handle()), FIONREAD, &held) == 0 && held > 0)
        port_.waitForReadyRead(0);
}

void SerialLink::onError(QSerialPort::SerialPortError error) {
    // An adapter pulled out while open: close, so the next send opens it again. The signal may
    // come from inside the port's own read, so the port is closed once that read has returned.
    if (error == QSerialPort::ResourceError && port_.isOpen() && !closePending_) {
        closePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                closePending_ = false;
                if (port_.isOpen())
                    port_.close();
                port_.clearError();
                emit bytesArrived();
            },
            Qt::QueuedConnection);
    }
}

QString SerialLink::openFailureText(QSerialPort::SerialPortError error, const QString& reason) const {
    QString text = notifier_.pick(QStringLiteral("Nie można otworzyć portu %1: %2.").arg(name_, reason),
                                  QStringLiteral("Cannot open the serial port %1: %2.").arg(name_, reason));
    if (error == QSerialPort::PermissionError)
        text += notifier_.pick(QStringLiteral("\nDodaj użytkownika do grupy dialout (sudo usermod -aG dialout "
                                              "$USER) i zaloguj się ponownie."),
                               QStringLiteral("\nAdd your user to the dialout group (sudo usermod -aG dialout "
                                              "$USER) and log in again."));
    else if (error == QSerialPort::OpenError)
        text += notifier_.pick(QStringLiteral("\nPort jest używany przez inny program."),
                               QStringLiteral("\nThe port is in use by another program."));
    else if (error == QSerialPort::DeviceNotFoundError)
        text += notifier_.pick(QStringLiteral("\nSprawdź, czy adapter jest podłączony, i wybierz port w "
                                              "ustawieniach."),
                               QStringLiteral("\nCheck that the adapter is plugged in and choose the port in the "
                                              "settings."));
    return text;
}

} // namespace orvalis
