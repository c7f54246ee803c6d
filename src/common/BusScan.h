#pragma once
// The bus scan: asks every module number of the chosen families for its identification, one
// exchange at a time, and reports a row for each address where something answered.
//
// It runs on the exchange like a page command. Between probes it lets the window take a click,
// so Stop ends the scan within one probe.

#include "common/ScanFamilies.h"
#include "link/Exchange.h"

#include <QObject>
#include <QStringList>
#include <deque>
#include <optional>

namespace orvalis {

struct ScanRow {
    enum class State {
        Answering,
        // Only the firmware version came, as from a module in its bootloader.
        Bootloader,
        // Every answer was garbled or failed its checksum: two modules set to one number.
        SuspectedDuplicate,
        // A whole frame that is not this family's identification (another family's module on
        // the same address byte, an unknown variant).
        Unrecognised,
    };
    QString family;
    int number = 0;
    uint8_t address = 0;
    QString identification;
    QString firmware;
    double roundTripMs = 0;
    State state = State::Answering;
    // Probes this address took, the late-answer retry included.
    int probes = 0;
};

QString stateName(ScanRow::State state);

struct ScanOptions {
    QStringList families;
    int firstNumber = 0;
    int lastNumber = 16;
    // Probes of an address that answers garbled; a garbled answer is always asked once more.
    int tries = 1;
    // How long a probe waits for the first bytes of an answer; 0 takes the link's default.
    int probeTimeoutMs = 0;
};

// The probe timeout when none is set: the first bytes of an identification answer come within
// about 10 ms on a 19200-baud line and within a millisecond on TCP; a module slower than that
// is caught by its late answer and asked again with its page's timeout.
int defaultProbeTimeoutMs(const QString& link);

class BusScan : public QObject {
    Q_OBJECT
public:
    explicit BusScan(Exchange& exchange, QObject* parent = nullptr);

    // The addresses a scan with `options` probes, in order: (family, number).
    static std::vector<std::pair<const scan::Family*, int>> plan(const ScanOptions& options);

    // Runs the whole scan and returns its rows; signals report them as they are found.
    std::vector<ScanRow> run(const ScanOptions& options);
    // Asks a running scan to end after the probe under way.
    void stop() { stopRequested_ = true; }
    bool running() const { return running_; }

signals:
    void rowFound(const orvalis::ScanRow& row);
    // Addresses probed of the total, and an estimate of the time left.
    void progress(int done, int total, qint64 msLeft);
    // The link could not be opened; the scan ends. `reason` is empty when the link said why.
    void linkFailed(const QString& reason);
    void finished(bool stopped);

private:
    struct Probe {
        enum class Result { Silent, Frame, Garbled } result = Result::Silent;
        std::vector<uint8_t> bytes; // the frame before its checksum
        double roundTripMs = 0;
    };
    Probe probe(const Request& request, int timeout);
    // Probes plan entry `index` up to `tries` times; a row when anything answered.
    std::optional<ScanRow> examine(size_t index, int timeout, int tries);
    // Where a probe's bytes come from another address: an earlier probe answered late.
    void noteLateAnswer(uint8_t address);
    int linkTimeout(int ms) const;

    Exchange& exchange_;
    bool stopRequested_ = false;
    bool running_ = false;
    std::vector<std::pair<const scan::Family*, int>> plan_;
    std::vector<bool> found_;
    // Plan entries probed so far: only those can have answered late.
    size_t probed_ = 0;
    std::deque<size_t> lateQueue_;
};

} // namespace orvalis

Q_DECLARE_METATYPE(orvalis::ScanRow)
