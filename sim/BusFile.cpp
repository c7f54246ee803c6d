/*
 * Parses bus text line by line: text after '#' is cut, blank lines are skipped, and each remaining
 * line is split on whitespace into family, number, variant and key=value options, applied through
 * configure, which signals failure with a nonempty message. Loading stops at the first bad line,
 * and the error gives its one-based line number.
 */
#include "BusFile.h"

#include "Families.h"

#include <QFile>
#include <QRegularExpression>

namespace orvalis::sim {

namespace {
bool loadLine(Bus& bus, const QString& line, QString* why) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
    if (words.size() < 3) {
        *why = QStringLiteral("expected FAMILY NUMBER VARIANT");
        return false;
    }
    bool ok = false;
    const int number = words[1].toInt(&ok);
    if (!ok) {
        *why = QStringLiteral("module number %1 is not a number").arg(words[1]);
        return false;
    }
    std::unique_ptr<Module> module = makeModule(words[0], number, words[2], why);
    if (!module)
        return false;
    for (int i = 3; i < words.size(); ++i) {
        const qsizetype equals = words[i].indexOf(u'=');
        // A word with no '=' (index -1) and one starting with '=' (empty key) are both refused; an
        // empty value, as in mode=, passes on to configure.
        if (equals <= 0) {
            *why = QStringLiteral("option %1 is not key=value").arg(words[i]);
            return false;
        }
        *why = module->configure(words[i].left(equals), words[i].mid(equals + 1));
        if (!why->isEmpty())
            return false;
    }
    // A module that was built and configured is still refused when its address byte is taken, and
    // add then fills why.
    return bus.add(std::move(module), why);
}
} // namespace

bool loadBus(Bus& bus, const QString& text, QString* error) {
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        QString why;
        if (!loadLine(bus, line, &why)) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return false;
        }
    }
    return true;
}

bool loadBusFile(Bus& bus, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return loadBus(bus, QString::fromUtf8(file.readAll()), error);
}

} // namespace orvalis::sim
