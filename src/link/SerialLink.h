#pragma once
// The COM link: a serial port at 19200 baud, 8N1, no flow control, DTR and RTS held inactive.

#include "Link.h"
#include "Notifier.h"

#include <QSerialPort>

namespace orvalis {

class SerialLink : public Link {
    Q_OBJECT
public:
    explicit SerialLink(const Notifier& notifier, QObject* parent = nullptr);

    // Applied before every send; a new name closes a port opened under the old one.
    void setPortName(const QString& name);
    QString portName() const { return name_; }

    bool ensureOpen() override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    bool write(std::span<const uint8_t> bytes) override;
    qint64 bytesWaiting() override;
    qint64 peek(std::span<uint8_t> into) override;
    qint64 read(std::span<uint8_t> into) override;
    void discardInput() override;
    void takeInPending() override;

private:
    void onError(QSerialPort::SerialPortError error);
    QString openFailureText(QSerialPort::SerialPortError error, const QString& reason) const;

    const Notifier& notifier_;
    QSerialPort port_;
    // The name as configured; the port itself drops a leading /dev/.
    QString name_ = QStringLiteral("COM1");
    // The port whose failure to open the user has already been told of; it is not repeated on
    // every click until the port opens once or another port is chosen.
    QString reportedFailure_;
    bool closePending_ = false;
};

} // namespace orvalis
