#include "BusScan.h"

#include "common/FirmwareText.h"
#include "link/Frame.h"
#include "link/Link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace orvalis {

namespace {
uint8_t addressOf(const FamilyDescriptor& family, int number) {
    return family.address(number);
}

double msBetween(qint64 fromUs, qint64 toUs) {
    return double(toUs - fromUs) / 1000.0;
}
} // namespace

QString stateName(ScanRow::State state) {
    switch (state) {
    case ScanRow::State::Answering:
        return QStringLiteral("answering");
    case ScanRow::State::Bootloader:
        return QStringLiteral("bootloader");
    case ScanRow::State::SuspectedDuplicate:
        return QStringLiteral("suspected duplicate");
    case ScanRow::State::Unrecognised:
        return QStringLiteral("unrecognised answer");
    }
    return {};
}

int defaultProbeTimeoutMs(const QString& link) {
    // A serial adapter may hold received bytes for its 16 ms latency timer; three times the
    // usual answer time covers it. TCP waits the exchange's grace, which is ample on a LAN.
    if (link == QLatin1String("ETH"))
        return Exchange::GraceMs;
    return 50;
}

BusScan::BusScan(Exchange& exchange, QObject* parent) : QObject(parent), exchange_(exchange) {
    qRegisterMetaType<ScanRow>();
}

std::vector<std::pair<const FamilyDescriptor*, int>> BusScan::plan(const ScanOptions& options) {
    std::vector<std::pair<const FamilyDescriptor*, int>> addresses;
    for (const FamilyDescriptor* family : options.known) {
        if (!family->identify || !options.families.contains(QLatin1String(family->name)))
            continue;
        const int first = std::max(0, options.firstNumber);
        const int last = std::min(family->maxNumber, options.lastNumber);
        for (int n = first; n <= last; ++n)
            addresses.emplace_back(family, n);
    }
    // By address byte: families that share one are asked one after the other, in the order of
    // the family table.
    std::stable_sort(addresses.begin(), addresses.end(), [](const auto& a, const auto& b) {
        return addressOf(*a.first, a.second) < addressOf(*b.first, b.second);
    });
    return addresses;
}

ScanBound BusScan::bound(const ScanOptions& options, const QString& link) {
    const int probeMs = options.probeTimeoutMs > 0 ? options.probeTimeoutMs : defaultProbeTimeoutMs(link);
    ScanBound bound;
    bound.probes = int(plan(options).size()) * (std::max(options.tries, 1) + 1);
    // A probe waits its timeout and, once bytes came, the grace for the rest of the frame.
    bound.ms = qint64(bound.probes) * (probeMs + Exchange::GraceMs) + options.lateAllowanceMs;
    return bound;
}

int BusScan::linkTimeout(int ms) const {
    if (exchange_.Polaczenie == QLatin1String("ETH"))
        return std::max(0, ms - Exchange::GraceMs);
    // COM and D2XX count polls of one tick.
    return std::max(1, (ms + Exchange::TickMs - 1) / Exchange::TickMs);
}

void BusScan::observe(const ExchangeEvent& event) {
    switch (event.kind) {
    case ExchangeEvent::Kind::Sent:
        lastSentUs_ = event.timeUs;
        if (current_ && plan_[*current_].firstSentUs < 0)
            plan_[*current_].firstSentUs = event.timeUs;
        break;
    case ExchangeEvent::Kind::Received:
        take(event.bytes, event.timeUs, true);
        break;
    case ExchangeEvent::Kind::Discarded:
        take(event.bytes, event.timeUs, false);
        break;
    default:
        break;
    }
}

void BusScan::take(std::span<const uint8_t> bytes, qint64 timeUs, bool ownWindow) {
    const FrameStream::Result result = stream_.feed(bytes);
    if (ownWindow && result.garbled > 0)
        garbledInWindow_ = true;
    for (const auto& frame : result.frames)
        attribute(frame, timeUs, ownWindow);
}

void BusScan::attribute(const std::vector<uint8_t>& frame, qint64 timeUs, bool ownWindow) {
    const std::span<const uint8_t> answer = std::span<const uint8_t>(frame).first(frame.size() - 1);
    for (size_t i = 0; i < plan_.size(); ++i) {
        Entry& entry = plan_[i];
        if (entry.row || entry.firstSentUs < 0 || entry.address != answer[0] || entry.command != answer[1])
            continue;
        const bool probing = ownWindow && current_ == i;
        ScanRow row;
        if (const auto identification = entry.family->describe(answer)) {
            row.identification = identification->text;
            row.firmware = identification->firmware;
            row.state = ScanRow::State::Answering;
        } else if (const auto firmware = bootloaderFirmware(answer)) {
            row.firmware = *firmware;
            row.state = ScanRow::State::Bootloader;
        } else if (probing) {
            row.state = ScanRow::State::Unrecognised;
            row.identification = hexDump(answer).trimmed();
        } else {
            continue;
        }
        // Families sharing the address byte may ask with the same frame: the answer may be to
        // the first of those probes.
        qint64 askedUs = entry.firstSentUs;
        for (const Entry& other : plan_)
            if (other.address == entry.address && other.command == entry.command && other.firstSentUs >= 0)
                askedUs = std::min(askedUs, other.firstSentUs);
        // Taken by its own probe it came in time, unless it answers an earlier probe: one of
        // another family at the same byte, or this entry's first when a repeat took it.
        row.late = !probing || askedUs < entry.firstSentUs ||
                   (entry.probes > 1 && msBetween(askedUs, timeUs) > probeMs_);
        record(entry, row, askedUs, timeUs);
        return;
    }
}

namespace {
// Which row an address byte shows when several families took an answer there: a full
// identification before a firmware version alone, before a bootloader, before an unread frame.
int rank(const FamilyDescriptor& family, const ScanRow& row) {
    switch (row.state) {
    case ScanRow::State::Answering:
        return family.versionOnly ? 2 : 3;
    case ScanRow::State::Bootloader:
        return 1;
    default:
        return 0;
    }
}
} // namespace

void BusScan::record(Entry& entry, ScanRow row, qint64 askedUs, qint64 timeUs) {
    row.family = QLatin1String(entry.family->name);
    row.number = entry.number;
    row.address = entry.address;
    row.roundTripMs = msBetween(askedUs, timeUs);
    row.probes = entry.probes;
    entry.row = row;
    // Only a full identification is sure to be the one row of its address byte; the others wait
    // for the scan's end, as a module may still answer late with a better one.
    if (rank(*entry.family, row) < 3 && row.state != ScanRow::State::SuspectedDuplicate) {
        deferred_.push_back(size_t(&entry - plan_.data()));
        return;
    }
    rows_.push_back(row);
    emit rowFound(row);
}

void BusScan::examine(size_t index, int timeout, int tries) {
    Entry& entry = plan_[index];
    Request request = entry.family->identify(entry.number);
    request.timeout = timeout;
    request.needBytes = 0;
    request.expectCommand.reset();
    int garbled = 0;
    // The frames are named from the family asked, as a page of it would.
    exchange_.setAsker(QLatin1String(entry.family->name));
    // A garbled answer may be noise: one more probe tells it from a collision.
    for (int attempt = 0; !entry.row && attempt < std::max(tries, garbled > 0 ? 2 : 1); ++attempt) {
        current_ = index;
        garbledInWindow_ = false;
        ++entry.probes;
        ++probesSent_;
        ask(exchange_, request);
        // What is left unfinished once the receive gave up on it is no answer's beginning.
        if (stream_.flush() > 0)
            garbledInWindow_ = true;
        current_.reset();
        if (garbledInWindow_ && !entry.row)
            ++garbled;
    }
    if (!entry.row && garbled > 0 && garbled == entry.probes) {
        ScanRow row;
        row.state = ScanRow::State::SuspectedDuplicate;
        record(entry, row, entry.firstSentUs, monotonicUs());
    }
}

void BusScan::listen(int ms) {
    // Receives without a request: whatever still comes is taken as it would be by a probe.
    for (;;) {
        const qint64 leftMs = ms - qint64(msBetween(lastSentUs_, monotonicUs()));
        if (leftMs <= 0 || stopRequested_)
            return;
        QString dump;
        exchange_.ReadData(exchange_.TBuff, linkTimeout(int(std::min<qint64>(leftMs, 100))), dump);
        stream_.flush();
    }
}

bool BusScan::awaitingAnswers() const {
    // An address byte probed with nothing taken there yet may still answer late.
    return std::any_of(plan_.begin(), plan_.end(), [&](const Entry& entry) {
        return entry.firstSentUs >= 0 && std::none_of(plan_.begin(), plan_.end(), [&](const Entry& other) {
                   return other.address == entry.address && other.row;
               });
    });
}

std::vector<ScanRow> BusScan::finish() {
    for (size_t index : deferred_) {
        Entry& entry = plan_[index];
        const int own = rank(*entry.family, *entry.row);
        const bool outranked = std::any_of(plan_.begin(), plan_.end(), [&](const Entry& other) {
            return other.address == entry.address && other.row && rank(*other.family, *other.row) > own;
        });
        if (outranked)
            continue;
        rows_.push_back(*entry.row);
        emit rowFound(*entry.row);
    }
    std::vector<ScanRow> rows = std::move(rows_);
    std::sort(rows.begin(), rows.end(), [](const ScanRow& a, const ScanRow& b) {
        return std::pair(a.address, a.family) < std::pair(b.address, b.family);
    });
    return rows;
}

std::vector<ScanRow> BusScan::run(const ScanOptions& options) {
    if (running_ || exchange_.busy())
        return {};
    running_ = true;
    stopRequested_ = false;
    plan_.clear();
    for (const auto& [family, number] : plan(options)) {
        const Request request = family->identify(number);
        plan_.push_back({family, number, request.frame[0], request.frame[1]});
    }
    rows_.clear();
    deferred_.clear();
    stream_.flush();
    probesSent_ = 0;
    lastSentUs_ = monotonicUs();
    probeMs_ = options.probeTimeoutMs > 0 ? options.probeTimeoutMs : defaultProbeTimeoutMs(exchange_.Polaczenie);
    const int observer = exchange_.observers().add([this](const ExchangeEvent& event) { observe(event); });
    const QString asker = exchange_.asker();
    // The serial port closes when the scan ends, as after any page command.
    const HandlerScope scope(exchange_);

    auto linkLost = [&] {
        Link* link = exchange_.selectedLink();
        if (link && link->isOpen())
            return false;
        emit linkFailed(link ? link->openFailureReason() : QStringLiteral("No link is selected."));
        return true;
    };

    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    const int total = int(plan_.size());
    for (size_t i = 0; i < plan_.size() && !failed && !stopRequested_;) {
        // The entries that share this address byte: one module answers them all, so the first
        // family that recognises it ends the group.
        const uint8_t address = plan_[i].address;
        size_t end = i;
        while (end < plan_.size() && plan_[end].address == address)
            ++end;
        for (size_t k = i; k < end; ++k) {
            // A click on Stop, held while the probe waited, is taken here.
            QCoreApplication::processEvents();
            if (stopRequested_)
                break;
            examine(k, linkTimeout(probeMs_), options.tries);
            failed = linkLost();
            const auto& row = plan_[k].row;
            if (failed || (row && row->state != ScanRow::State::Unrecognised))
                break;
        }
        if (stopRequested_ || failed)
            break;
        i = end;
        emit progress(int(end), total, clock.elapsed() * (total - int(end)) / int(end));
    }
    if (!failed && awaitingAnswers())
        listen(options.lateAllowanceMs);
    exchange_.observers().remove(observer);
    exchange_.setAsker(asker);
    std::vector<ScanRow> rows = finish();
    running_ = false;
    emit finished(stopRequested_);
    return rows;
}

} // namespace orvalis
