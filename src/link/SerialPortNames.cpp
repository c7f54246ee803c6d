/*
 * Offers each serial device path under the by-id link that resolves to the same device, so a
 * replugged adapter keeps its name; a port with no such link keeps its plain path.
 */
#include "SerialPortNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

namespace orvalis {

QStringList preferStableNames(const QStringList& ports, const QString& byIdDirectory) {
    QHash<QString, QString> stable;
    const QDir dir(byIdDirectory);
    // In name order, so of two links to one device the first one is kept.
    for (const QFileInfo& link : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty() && !stable.contains(target))
            stable.insert(target, link.absoluteFilePath());
    }
    QStringList names;
    for (const QString& port : ports) {
        const QString canonical = QFileInfo(port).canonicalFilePath();
        // A path that cannot be resolved is looked up as given.
        names << stable.value(canonical.isEmpty() ? port : canonical, port);
    }
    return names;
}

QStringList serialPortNames(const QString& byIdDirectory) {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    return preferStableNames(ports, byIdDirectory);
}

} // namespace orvalis
