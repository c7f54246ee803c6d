#pragma once
// The bus scan: asks every module number of the chosen families for its identification, one
// exchange at a time, and reports a row for each address where something answered.
//
// It runs on the exchange like a page command. Between probes it lets the window take a click,
// so Stop ends the scan within one probe.
//
// A module that answers after its probe stopped waiting is not asked again: its answer lands in
// a later probe's receive, or is dropped before a later send, and is taken from there for the
// address and family its frame names. So a scan sends a bounded number of probes whatever the
// modules' delays, and a late answer never makes a row at another number.

#include "common/FrameStream.h"
#include "common/FamilyDescriptor.h"
#include "link/Exchange.h"

#include <QObject>
#include <QStringList>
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
    // From the first probe of the address to its answer.
    double roundTripMs = 0;
    // The answer came after its probe had stopped waiting; it was taken from a later receive.
    bool late = false;
    State state = State::Answering;
    // Probes this address took.
    int probes = 0;
};

QString stateName(ScanRow::State state);

struct ScanOptions {
    // The families the tool knows (the registry's), and of them the ones to ask, by name.
    std::span<const FamilyDescriptor* const> known;
    QStringList families;
    int firstNumber = 0;
    int lastNumber = 16;
    // Probes of an address that stays silent; a garbled answer is always asked once more, so an
    // address takes at most tries + 1 probes.
    int tries = 1;
    // How long a probe waits for the first bytes of an answer; 0 takes the link's default.
    int probeTimeoutMs = 0;
    // After the last probe the scan listens this long for answers still on their way. An answer
    // is taken whenever it comes during the scan, so a module answering within its probe's
    // timeout plus this allowance is found.
    int lateAllowanceMs = 300;
};

// What a scan with these options may take at most: probes sent and time on the link.
struct ScanBound {
    int probes = 0;
    qint64 ms = 0;
};

// The probe timeout when none is set: the first bytes of an identification answer come within
// about 10 ms on a 19200-baud line and within a millisecond on TCP; a slower module's answer is
// taken from a later receive.
int defaultProbeTimeoutMs(const QString& link);

class BusScan : public QObject {
    Q_OBJECT
public:
    explicit BusScan(Exchange& exchange, QObject* parent = nullptr);

    // The addresses a scan with `options` probes, in order: (family, number).
    static std::vector<std::pair<const FamilyDescriptor*, int>> plan(const ScanOptions& options);
    // The most a scan with `options` takes over `link` ("COM", "ETH", …).
    static ScanBound bound(const ScanOptions& options, const QString& link);

    // Runs the whole scan and returns its rows; signals report them as they are found.
    std::vector<ScanRow> run(const ScanOptions& options);
    // Asks a running scan to end after the probe under way.
    void stop() { stopRequested_ = true; }
    bool running() const { return running_; }
    // Probes the last run sent.
    int probesSent() const { return probesSent_; }

signals:
    void rowFound(const orvalis::ScanRow& row);
    // Addresses probed of the total, and an estimate of the time left.
    void progress(int done, int total, qint64 msLeft);
    // The link could not be opened; the scan ends. `reason` is empty when the link said why.
    void linkFailed(const QString& reason);
    void finished(bool stopped);

private:
    struct Entry {
        const FamilyDescriptor* family;
        int number;
        uint8_t address;
        // The identification's command: an answer with another code is not this family's.
        uint8_t command;
        // When this entry was first asked; -1 before.
        qint64 firstSentUs = -1;
        int probes = 0;
        std::optional<ScanRow> row;
    };
    // The exchange's events: frames are taken from every receive and every drop of late bytes.
    void observe(const ExchangeEvent& event);
    void take(std::span<const uint8_t> bytes, qint64 timeUs, bool ownWindow);
    // A frame: the answer of an entry probed at its address byte with its command, if that
    // family's identification reads it; an unread frame of the entry being probed is shown as it
    // came.
    void attribute(const std::vector<uint8_t>& frame, qint64 timeUs, bool ownWindow);
    void record(Entry& entry, ScanRow row, qint64 askedUs, qint64 timeUs);
    // Probes entry `index` until it answers, at most tries (+1 after a garbled answer) times.
    void examine(size_t index, int timeout, int tries);
    // Listens without asking until `ms` have passed since the last probe.
    void listen(int ms);
    int linkTimeout(int ms) const;
    bool awaitingAnswers() const;
    std::vector<ScanRow> finish();

    Exchange& exchange_;
    bool stopRequested_ = false;
    bool running_ = false;
    std::vector<Entry> plan_;
    // The entry whose probe is under way, and whether its receive saw garbled bytes.
    std::optional<size_t> current_;
    bool garbledInWindow_ = false;
    int probeMs_ = 0;
    qint64 lastSentUs_ = 0;
    int probesSent_ = 0;
    FrameStream stream_;
    // Entries whose row waits for the scan's end (see record()).
    std::vector<size_t> deferred_;
    std::vector<ScanRow> rows_;
};

} // namespace orvalis

Q_DECLARE_METATYPE(orvalis::ScanRow)
