/*
 * Holds link exchanges in a bounded log shown as a table. Events queue in append and join the log
 * in one batch when a short single-shot timer fires, so the view hears of one insertion per batch
 * and loses its oldest rows when the log is full. TrafficFilter hides rows by address, command,
 * direction or attention. frameDetail explains one frame byte by byte, using the meaning
 * registered for its command.
 */
#include "TrafficModel.h"

#include "app/Language.h"
#include "common/FrameMeaning.h"
#include "modules/FamilyRegistry.h"
#include "common/TrafficExport.h"

#include <QColor>
#include <QDateTime>

namespace orvalis {

namespace {
QString hexByte(uint8_t byte) {
    // Two upper-case hex digits, e.g. 10 gives 0A.
    return QString::number(byte, 16).rightJustified(2, u'0').toUpper();
}

bool isError(const ExchangeEvent& event) {
    return event.kind == ExchangeEvent::Kind::Timeout || event.kind == ExchangeEvent::Kind::LinkFailed ||
           event.result == ExchangeEvent::Result::BadChecksum || event.result == ExchangeEvent::Result::Short;
}

// Marked answers are no failure of the exchange, but what a technician looks for among errors.
bool needsAttention(const TrafficLog& log, size_t row) {
    return isError(log.at(row)) || log.marksOf(row).any();
}

// True when the active language is Polish, judged by which of its two texts languageText returns.
bool polish() {
    return languageText("pl", "en") == QLatin1String("pl");
}
} // namespace

TrafficModel::TrafficModel(size_t capacity, QObject* parent) : QAbstractTableModel(parent), log_(capacity) {
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(FlushMs);
    connect(&flushTimer_, &QTimer::timeout, this, &TrafficModel::flush);
}

void TrafficModel::append(const ExchangeEvent& event) {
    pending_.push_back(event);
    // Only the first event of a batch starts the timer, so every event arriving within FlushMs of
    // it lands in the same flush.
    if (!flushTimer_.isActive())
        flushTimer_.start();
}

void TrafficModel::flush() {
    flushTimer_.stop();
    if (pending_.empty())
        return;
    const size_t count = pending_.size();
    // When the batch alone fills the log, a full reset is simpler than reporting removals and
    // insertions that cover every row.
    if (count >= log_.capacity()) {
        // The batch alone fills the table: it is rebuilt from the newest rows.
        beginResetModel();
        for (ExchangeEvent& event : pending_)
            log_.add(std::move(event));
        endResetModel();
    } else {
        // Example: capacity 1000, 990 rows held, 30 arriving gives an overflow of 20; rows 0 to 19
        // are removed, then rows 970 to 999 inserted.
        const size_t overflow = log_.size() + count > log_.capacity() ? log_.size() + count - log_.capacity() : 0;
        if (overflow > 0) {
            beginRemoveRows({}, 0, int(overflow) - 1);
            log_.dropOldest(overflow);
            endRemoveRows();
        }
        beginInsertRows({}, int(log_.size()), int(log_.size() + count) - 1);
        for (ExchangeEvent& event : pending_)
            log_.add(std::move(event));
        endInsertRows();
    }
    pending_.clear();
    emit flushed();
}

void TrafficModel::clear() {
    beginResetModel();
    pending_.clear();
    log_.clear();
    endResetModel();
    emit flushed();
}

void TrafficModel::eventsMissed() {
    // The queued events reach the log before it is told events were missed.
    flush();
    log_.eventsMissed();
}

void TrafficModel::setTimeMode(TimeMode mode) {
    timeMode_ = mode;
    // Only the Time column depends on the mode, so only it is repainted.
    if (rowCount() > 0)
        emit dataChanged(index(0, Time), index(rowCount() - 1, Time));
}

int TrafficModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(log_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const {
    // Result is the last column, so the count is its value plus one.
    return parent.isValid() ? 0 : Result + 1;
}

QString TrafficModel::timeText(size_t row) const {
    const ExchangeEvent& event = log_.at(row);
    switch (timeMode_) {
    case TimeMode::Absolute:
        return QDateTime::fromMSecsSinceEpoch(event.utcMs).toString(QStringLiteral("HH:mm:ss.zzz"));
    case TimeMode::Relative:
        // Relative times count from the oldest row still held, so they shift when old rows are
        // dropped.
        return QString::number(double(event.timeUs - log_.at(0).timeUs) / 1e6, 'f', 6) + QStringLiteral(" s");
    case TimeMode::Delta:
        // Each row against the one before, in milliseconds; e.g. times 1500 and 3750 µs give
        // +2.250 ms, and the first row gives +0.000 ms.
        return QStringLiteral("+") +
               QString::number(double(row > 0 ? event.timeUs - log_.at(row - 1).timeUs : 0) / 1e3, 'f', 3) +
               QStringLiteral(" ms");
    }
    return {};
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= log_.size())
        return {};
    const size_t row = size_t(index.row());
    const ExchangeEvent& event = log_.at(row);
    const TrafficMarks& marks = log_.marksOf(row);
    // Errors turn red before marks are checked, so an erroneous marked row is red, not brown.
    if (role == Qt::ForegroundRole && isError(event))
        return QColor(Qt::red);
    if (role == Qt::ForegroundRole && marks.any())
        return QColor(0xB0, 0x60, 0x00);
    if (role != Qt::DisplayRole)
        return {};
    const FrameView frame = viewFrame(event.bytes);
    switch (index.column()) {
    case Number:
        return log_.numberOf(row);
    case Time:
        return timeText(row);
    case Direction:
        return directionText(event);
    case LinkKind:
        return event.link;
    case Address:
        return frame.address ? hexByte(*frame.address) : QString();
    case Command: {
        if (!frame.command)
            return QString();
        const QString name = registry::commandNameOf(event);
        return hexByte(*frame.command) + (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
    }
    case Length:
        return frame.length ? QString::number(*frame.length) : QString();
    case Payload:
        return compactHex(frame.payload);
    case Checksum:
        if (!frame.checksum)
            return QString();
        return frame.checksumOk ? QStringLiteral("ok") : languageText("zła", "bad");
    case RoundTrip:
        return event.roundTripUs >= 0 ? QString::number(double(event.roundTripUs) / 1e3, 'f', 2) : QString();
    case Result: {
        // The result text, or the note when there is no result, then the marks; empty parts are
        // dropped so no stray commas appear.
        QStringList texts{event.result != ExchangeEvent::Result::None ? resultText(event.result, polish())
                                                                      : event.note};
        texts << marksText(marks, polish());
        texts.removeAll(QString());
        return texts.join(QStringLiteral(", "));
    }
    }
    return {};
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Number:
        return QStringLiteral("#");
    case Time:
        return languageText("Czas", "Time");
    case Direction:
        return languageText("Kier.", "Dir");
    case LinkKind:
        return languageText("Łącze", "Link");
    case Address:
        return languageText("Adres", "Address");
    case Command:
        return languageText("Komenda", "Command");
    case Length:
        return languageText("Dł.", "Len");
    case Payload:
        return languageText("Dane", "Payload");
    case Checksum:
        return languageText("Suma", "Checksum");
    case RoundTrip:
        return QStringLiteral("RTT ms");
    case Result:
        return languageText("Wynik", "Result");
    }
    return {};
}

void TrafficFilter::setSettings(const Settings& settings) {
    settings_ = settings;
    invalidateFilter();
}

bool TrafficFilter::filterAcceptsRow(int row, const QModelIndex&) const {
    // No sorting or mapping is done, so a source row is the log row of the same number.
    const auto* model = static_cast<const TrafficModel*>(sourceModel());
    if (!model || size_t(row) >= model->log().size())
        return false;
    const ExchangeEvent& event = model->log().at(size_t(row));
    const FrameView frame = viewFrame(event.bytes);
    // A set address filter rejects frames whose address differs, including frames without one.
    if (settings_.address && frame.address != settings_.address)
        return false;
    if (settings_.command && frame.command != settings_.command)
        return false;
    if (!settings_.direction.isEmpty() && directionText(event) != settings_.direction)
        return false;
    // Errors only also keeps marked answers, through needsAttention.
    return !settings_.errorsOnly || needsAttention(model->log(), size_t(row));
}

// Starts with direction, link and kind, then the note and the marks explained, then one line per
// byte giving its offset, hex value and meaning.
QString frameDetail(const ExchangeEvent& event, const TrafficMarks& marks) {
    QStringList lines;
    lines << QStringLiteral("%1 %2 %3").arg(directionText(event), event.link, QLatin1String(kindName(event.kind)));
    if (!event.note.isEmpty())
        lines << event.note;
    lines << marksExplained(marks, polish());
    const FrameView frame = viewFrame(event.bytes);
    // Address, command and length take bytes 0 to 2; e.g. a four-byte payload fills 3 to 6 and the
    // checksum sits at 7.
    const size_t payloadEnd = 3 + frame.payload.size();
    // The payload's bytes as the codec of the family that asked writes or reads them.
    const CommandMeaning* command = registry::meaningOf(event);
    // Every kind but Sent is decoded as an answer.
    const bool answer = event.kind != ExchangeEvent::Kind::Sent;
    std::vector<FieldNote> fields;
    if (command)
        fields = explainFrame(*command, event.bytes, answer);
    // The first field note whose range covers the offset, or null.
    auto fieldAt = [&](size_t at) -> const FieldNote* {
        for (const FieldNote& note : fields)
            if (at >= size_t(note.offset) && at < size_t(note.offset + note.length))
                return &note;
        return nullptr;
    };
    for (size_t at = 0; at < event.bytes.size(); ++at) {
        const uint8_t byte = event.bytes[at];
        QString meaning;
        if (at == 0) {
            const QString family = registry::familyOf(event);
            meaning = languageText("adres", "address") +
                      (family.isEmpty() ? QString() : QStringLiteral(" (") + family + u')');
        } else if (at == 1) {
            const QString name = command ? QString::fromUtf8(command->name) : QString();
            meaning = languageText("komenda", "command") + (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
        } else if (at == 2) {
            meaning = languageText("długość ramki", "frame length") + QStringLiteral(" %1").arg(byte);
        } else if (at < payloadEnd) {
            const FieldNote* note = fieldAt(at);
            if (!note)
                meaning = languageText("dane [%1]", "payload [%1]").arg(at - 3);
            else if (!note->read)
                meaning = languageText("nieczytane", "not read");
            else if (size_t(note->offset) == at)
                meaning = note->what + QStringLiteral(": ") + note->value;
            else
                meaning = QStringLiteral("  ") + note->what;
        } else if (frame.checksum && at == payloadEnd) {
            meaning = languageText("suma kontrolna", "checksum") +
                      (frame.checksumOk ? QStringLiteral(" ok") : languageText(" zła", " bad"));
        } else {
            meaning = languageText("za ramką", "behind the frame");
        }
        // The offset is right-aligned in three places so the columns line up.
        lines << QStringLiteral("%1  %2  %3").arg(at, 3).arg(hexByte(byte), meaning);
    }
    return lines.join(u'\n');
}

} // namespace orvalis
