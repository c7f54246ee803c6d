#pragma once
// The traffic record as table rows for the monitor window. Events arrive at any rate; they are
// taken into the table in batches a few times a second, so a firmware run at a thousand frames a
// second leaves the window responsive.

#include "common/TrafficLog.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <vector>

namespace orvalis {

class TrafficModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Time, Direction, LinkKind, Address, Command, Length, Payload, Checksum, RoundTrip, Result };
    enum class TimeMode { Absolute, Relative, Delta };
    static constexpr int FlushMs = 100;

    explicit TrafficModel(size_t capacity = TrafficLog::DefaultCapacity, QObject* parent = nullptr);

    // Queues an event; the table takes it at the next batch.
    void append(const ExchangeEvent& event);
    // Takes the queued events into the table now.
    void flush();
    void clear();
    // The monitor stops or resumes taking events: the marks start afresh, as what the links
    // were owed meanwhile is not known.
    void eventsMissed();
    void setTimeMode(TimeMode mode);

    const TrafficLog& log() const { return log_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // After each batch, for the counters.
    void flushed();

private:
    QString timeText(size_t row) const;

    TrafficLog log_;
    std::vector<ExchangeEvent> pending_;
    QTimer flushTimer_;
    TimeMode timeMode_ = TimeMode::Absolute;
};

// The monitor's filters: an address byte, a command byte, a direction, errors only (marked
// answers included).
class TrafficFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    struct Settings {
        std::optional<uint8_t> address;
        std::optional<uint8_t> command;
        // Empty: every direction.
        QString direction;
        bool errorsOnly = false;
    };
    void setSettings(const Settings& settings);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    Settings settings_;
};

// The detail of one frame, byte by byte, with the meaning of each field as far as it is known,
// and what each of its marks means.
QString frameDetail(const ExchangeEvent& event, const TrafficMarks& marks = {});

} // namespace orvalis
