#include "BusScan.h"

#include "link/Frame.h"
#include "link/Link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace orvalis {

namespace {
uint8_t addressOf(const scan::Family& family, int number) {
    return addressByte(Family(family.base), number);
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

std::vector<std::pair<const scan::Family*, int>> BusScan::plan(const ScanOptions& options) {
    std::vector<std::pair<const scan::Family*, int>> addresses;
    for (const scan::Family& family : scan::families()) {
        if (!options.families.contains(QLatin1String(family.name)))
            continue;
        const int first = std::max(0, options.firstNumber);
        const int last = std::min(family.maxNumber, options.lastNumber);
        for (int n = first; n <= last; ++n)
            addresses.emplace_back(&family, n);
    }
    // By address byte: families that share one (VELM 16 and VETH 0, VEDN and VEWP) are asked
    // one after the other, in the order of the family table.
    std::stable_sort(addresses.begin(), addresses.end(), [](const auto& a, const auto& b) {
        return addressOf(*a.first, a.second) < addressOf(*b.first, b.second);
    });
    return addresses;
}

int BusScan::linkTimeout(int ms) const {
    if (exchange_.Polaczenie == QLatin1String("ETH"))
        return std::max(0, ms - Exchange::GraceMs);
    // COM and D2XX count polls of one tick.
    return std::max(1, (ms + Exchange::TickMs - 1) / Exchange::TickMs);
}

BusScan::Probe BusScan::probe(const Request& request, int timeout) {
    // A late answer to an earlier probe is dropped by the next send: take in what arrived
    // and look at it first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (Link* link = exchange_.selectedLink(); link && link->isOpen() && link->bytesWaiting() > 0) {
        uint8_t first = 0;
        if (link->peek(std::span<uint8_t>(&first, 1)) == 1)
            noteLateAnswer(first);
    }
    Request asked = request;
    asked.timeout = timeout;
    asked.needBytes = 0;
    asked.expectCommand.reset();
    QElapsedTimer clock;
    clock.start();
    ask(exchange_, asked);
    Probe result;
    result.roundTripMs = double(clock.nsecsElapsed()) / 1e6;
    const int received = exchange_.receivedCount();
    if (received == 0)
        return result;
    // Checked here for every link: the serial receive takes any bytes as an answer.
    const std::span<const uint8_t> bytes(exchange_.TBuff.data(), size_t(received));
    const size_t length = bytes.size() >= 3 ? bytes[2] : 0;
    if (length < 4 || length > bytes.size() || !CheckCRC(bytes.first(length))) {
        result.result = Probe::Result::Garbled;
        return result;
    }
    result.result = Probe::Result::Frame;
    result.bytes.assign(bytes.begin(), bytes.begin() + long(length - 1));
    return result;
}

void BusScan::noteLateAnswer(uint8_t address) {
    // Every address probed so far that carries this byte may be the one that answered.
    for (size_t i = 0; i < plan_.size() && i < probed_; ++i) {
        const auto& [family, number] = plan_[i];
        if (addressOf(*family, number) != address || found_[i])
            continue;
        if (std::find(lateQueue_.begin(), lateQueue_.end(), i) == lateQueue_.end())
            lateQueue_.push_back(i);
    }
}

std::optional<ScanRow> BusScan::examine(size_t index, int timeout, int tries) {
    const auto& [family, number] = plan_[index];
    const Request request = family->identify(number);
    const uint8_t address = request.frame[0];
    ScanRow row;
    row.family = QLatin1String(family->name);
    row.number = number;
    row.address = address;
    int garbled = 0;
    // A garbled answer may be noise: one more probe tells it from a collision.
    const int attempts = std::max(tries, 1);
    for (int attempt = 0; attempt < std::max(attempts, garbled > 0 ? 2 : 1); ++attempt) {
        const Probe answer = probe(request, timeout);
        ++row.probes;
        row.roundTripMs = answer.roundTripMs;
        if (answer.result == Probe::Result::Garbled) {
            ++garbled;
            continue;
        }
        if (answer.result == Probe::Result::Silent)
            continue;
        if (answer.bytes[0] != address) {
            noteLateAnswer(answer.bytes[0]);
            continue;
        }
        if (const auto identification = family->describe(answer.bytes)) {
            row.identification = identification->text;
            row.firmware = identification->firmware;
            row.state = ScanRow::State::Answering;
        } else if (const auto firmware = scan::bootloaderFirmware(answer.bytes)) {
            row.firmware = *firmware;
            row.state = ScanRow::State::Bootloader;
        } else {
            row.state = ScanRow::State::Unrecognised;
            row.identification = hexDump(answer.bytes).trimmed();
        }
        return row;
    }
    if (garbled > 0 && garbled == row.probes) {
        row.state = ScanRow::State::SuspectedDuplicate;
        return row;
    }
    return std::nullopt;
}

std::vector<ScanRow> BusScan::run(const ScanOptions& options) {
    std::vector<ScanRow> rows;
    if (running_ || exchange_.busy())
        return rows;
    running_ = true;
    stopRequested_ = false;
    plan_ = plan(options);
    found_.assign(plan_.size(), false);
    probed_ = 0;
    lateQueue_.clear();
    // The serial port closes when the scan ends, as after any page command.
    const HandlerScope scope(exchange_);
    const int probeMs =
        options.probeTimeoutMs > 0 ? options.probeTimeoutMs : defaultProbeTimeoutMs(exchange_.Polaczenie);

    auto report = [&](size_t index, std::optional<ScanRow> row) {
        if (!row)
            return;
        found_[index] = true;
        rows.push_back(*row);
        emit rowFound(*row);
    };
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
        // family that recognises it ends the group, and an answer no family recognised is shown
        // only when none did.
        const uint8_t address = addressOf(*plan_[i].first, plan_[i].second);
        size_t end = i;
        while (end < plan_.size() && addressOf(*plan_[end].first, plan_[end].second) == address)
            ++end;
        std::vector<std::pair<size_t, ScanRow>> group;
        for (size_t k = i; k < end; ++k) {
            // A click on Stop, held while the probe waited, is taken here.
            QCoreApplication::processEvents();
            if (stopRequested_)
                break;
            probed_ = k + 1;
            const auto row = examine(k, linkTimeout(probeMs), options.tries);
            failed = linkLost();
            if (row)
                group.emplace_back(k, *row);
            if (failed || (row && row->state != ScanRow::State::Unrecognised))
                break;
        }
        const bool recognised = std::any_of(group.begin(), group.end(), [](const auto& entry) {
            return entry.second.state != ScanRow::State::Unrecognised;
        });
        for (const auto& [index, row] : group)
            if (!recognised || row.state != ScanRow::State::Unrecognised)
                report(index, row);
        if (recognised)
            std::fill(found_.begin() + long(i), found_.begin() + long(end), true);
        if (stopRequested_ || failed)
            break;
        probed_ = end;
        i = end;
        emit progress(int(end), total, clock.elapsed() * (total - int(end)) / int(end));
    }
    // Modules that answered after their probe are asked again with their page's own timeout.
    while (!lateQueue_.empty() && !stopRequested_ && !failed) {
        QCoreApplication::processEvents();
        const size_t i = lateQueue_.front();
        lateQueue_.pop_front();
        if (found_[i])
            continue;
        report(i, examine(i, plan_[i].first->identify(plan_[i].second).timeout, options.tries));
        failed = linkLost();
    }
    std::sort(rows.begin(), rows.end(), [](const ScanRow& a, const ScanRow& b) {
        return std::pair(a.address, a.family) < std::pair(b.address, b.family);
    });
    running_ = false;
    emit finished(stopRequested_);
    return rows;
}

} // namespace orvalis
