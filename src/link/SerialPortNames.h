#pragma once
// The serial ports offered in the connection dialog. A USB-serial adapter gets another ttyUSB
// number when it is plugged in again, so where udev gives a port a name that survives that
// (/dev/serial/by-id/...), that name is offered instead.

#include <QString>
#include <QStringList>

namespace orvalis {

// The system's serial ports, each by its stable name where one exists in `byIdDirectory`.
QStringList serialPortNames(const QString& byIdDirectory = QStringLiteral("/dev/serial/by-id"));

// `ports` (device paths) with each replaced by the link in `byIdDirectory` that points to it.
QStringList preferStableNames(const QStringList& ports, const QString& byIdDirectory);

} // namespace orvalis
