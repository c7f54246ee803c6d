// The fault soak: page commands of every family exchanged with the simulated bus over TCP and
// over the paced serial line (a tenth of them: it is slow), each with a random fault or none.
// Usage: bench_soak [EXCHANGES] [SEED]   (10 000 exchanges by default)
//
// Every command here reads a value that does not change, so the clean answer read first is the
// one answer the command may ever take. Printed: exchanges, faults per kind, and what must stay
// zero: hangs (a command that did not end within its timeouts plus 1 s), crashes (the run did
// not finish), stale answers (another command's answer taken), corrupt answers (bytes no clean
// answer has, taken as an answer) and link messages (a text the link layer shows in place of the
// page's own, such as "Error" when a TCP receive fails). The exit status is 1 on a hang.
// Stale and corrupt answers are counted and shown with the frames before them, but fail
// nothing: the tool does not examine a response's address byte, so a command that checks no code
// takes a late answer of the command before it; and when a late answer lands between the pieces
// of a split one, the one-byte checksum over the mix holds by chance about once in 256.

#include "Bus.h"
#include "BusFile.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "common/Command.h"
#include "link/Exchange.h"
#include "link/Frame.h"
#include "link/TcpLink.h"
#include "modules/small/SmallFrames.h"
#include "modules/veas/VeasFrames.h"
#include "modules/veck/VeckFrames.h"
#include "modules/velm/VelmFrames.h"
#include "modules/veth/VethFrames.h"
#include "modules/veth/VethSettingsFrames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace orvalis;

namespace {

struct Command {
    const char* name;
    Request request;
    std::vector<uint8_t> cleanAnswer;
};

std::vector<Command> commands() {
    return {
        {"VELM version 0", velm::versionRead(0), {}},
        {"VELM version 3", velm::versionRead(3), {}},
        {"VELM name 0/2", velm::readChannelName(0, 2), {}},
        {"VELM name 4/1", velm::readChannelName(4, 1), {}},
        {"VEAS version 0", veas::versionRead(0), {}},
        {"VEAS version 1", veas::versionRead(1), {}},
        {"VETH identify 0", veth::identify(0), {}},
        {"VETH name 0/5", veth::readChannelName(0, 5), {}},
        {"VETH settings 1", veth::readSettings(1), {}},
        {"VECK identify 1", veck::identify(1), {}},
        {"VECK name 0/7", veck::readName(0, 7), {}},
        {"VEXC settings", vexc::readSettings(), {}},
        {"VEWP identify", vewp::identify(), {}},
    };
}

const sim::FaultKind faultKinds[] = {
    sim::FaultKind::NoAnswer, sim::FaultKind::WrongChecksum, sim::FaultKind::WrongCommand,
    sim::FaultKind::CutShort, sim::FaultKind::Split,         sim::FaultKind::Trailing,
    sim::FaultKind::Late,     sim::FaultKind::Drop,          sim::FaultKind::Twin,
};

struct Figures {
    int exchanges = 0;
    int answered = 0;
    std::map<QString, int> faults;
    int hangs = 0;
    int stale = 0;
    int corrupt = 0;
    int otherCode = 0;
    std::map<QString, int> linkMessages;
};

// The longest a command may take: its receive's timeout and both graces, plus a second.
qint64 allowedMs(const Request& request) {
    return qint64(request.timeout) * Exchange::TickMs + 2 * Exchange::GraceMs + 1000;
}

void judge(const std::vector<Command>& all, size_t asked, const QString& fault, const Reply& reply, Figures& figures) {
    if (!reply.answered())
        return;
    ++figures.answered;
    const std::vector<uint8_t> got(reply.bytes.begin(), reply.bytes.end());
    const std::vector<uint8_t>& clean = all[asked].cleanAnswer;
    if (got == clean)
        return;
    // A command that checks no code takes its answer under another code, as the page was made.
    if (!all[asked].request.expectCommand && got.size() == clean.size() &&
        std::equal(got.begin() + 2, got.end(), clean.begin() + 2) && got[0] == clean[0]) {
        ++figures.otherCode;
        return;
    }
    for (const Command& other : all)
        if (got == other.cleanAnswer) {
            ++figures.stale;
            std::printf("  stale: %s (fault %s) took the answer of %s\n", all[asked].name, qPrintable(fault),
                        other.name);
            return;
        }
    ++figures.corrupt;
    std::printf("  corrupt: %s (fault %s) took %s\n", all[asked].name, qPrintable(fault), qPrintable(reply.dump));
}

// The frames on the line just before a corrupt answer, to see where its bytes came from.
void printRecentFrames(const sim::FrameLog& log) {
    const auto& entries = log.entries();
    for (size_t i = entries.size() > 8 ? entries.size() - 8 : 0; i < entries.size(); ++i) {
        const sim::LogEntry& e = entries[i];
        std::printf("    %s %s %s %s\n", qPrintable(e.transport), e.kind == sim::LogEntry::Kind::Request ? "->" : "<-",
                    qPrintable(hexDump(e.bytes)), qPrintable(e.note));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const unsigned seed = argc > 2 ? QString::fromLocal8Bit(argv[2]).toUInt() : 1;

    sim::Bus bus;
    QString error;
    if (!sim::loadBus(bus, sim::defaultBusText(), &error)) {
        std::fprintf(stderr, "bus: %s\n", qPrintable(error));
        return 1;
    }
    sim::TcpTransport tcp(bus);
    QTemporaryDir dir;
    sim::PtyTransport pty(bus);
    const QString linkPath = dir.filePath(QStringLiteral("com"));
    if (!tcp.listen(QHostAddress::LocalHost, 0, &error) || !pty.open(linkPath, &error)) {
        std::fprintf(stderr, "transport: %s\n", qPrintable(error));
        return 1;
    }
    Exchange overTcp;
    overTcp.Polaczenie = QStringLiteral("ETH");
    overTcp.tcpLink().setRemote(QStringLiteral("127.0.0.1"), QString::number(tcp.port()));
    Exchange overSerial;
    overSerial.Polaczenie = QStringLiteral("COM");
    overSerial.PortCOM = linkPath;

    std::vector<Command> all = commands();
    for (Command& command : all) {
        const Reply reply = ask(overTcp, command.request);
        if (!reply.answered()) {
            std::fprintf(stderr, "%s: no clean answer\n", command.name);
            return 1;
        }
        command.cleanAnswer.assign(reply.bytes.begin(), reply.bytes.end());
    }

    std::mt19937 random(seed);
    Figures tcpFigures;
    Figures serialFigures;
    for (auto [exchange, figures] : {std::pair{&overTcp, &tcpFigures}, std::pair{&overSerial, &serialFigures}}) {
        // Where the window would show a message box.
        exchange->notifier().show = [figures](const QString& text) { ++figures->linkMessages[text]; };
    }
    QElapsedTimer run;
    run.start();
    for (int i = 0; i < total; ++i) {
        const bool serial = i % 10 == 9;
        Exchange& exchange = serial ? overSerial : overTcp;
        Figures& figures = serial ? serialFigures : tcpFigures;
        const size_t asked = random() % all.size();
        const Request& request = all[asked].request;
        // Half the exchanges meet a fault.
        QString fault = QStringLiteral("none");
        if (random() % 2) {
            const sim::FaultKind kind = faultKinds[random() % std::size(faultKinds)];
            bus.faults().set(request.frame[0], sim::Fault{kind, 1, 0, 0});
            fault = sim::faultKindName(kind);
            ++figures.faults[fault];
        } else {
            bus.faults().clear(request.frame[0]);
        }
        QElapsedTimer clock;
        clock.start();
        const Reply reply = ask(exchange, request);
        const qint64 tookMs = clock.elapsed();
        ++figures.exchanges;
        if (tookMs > allowedMs(request)) {
            ++figures.hangs;
            std::printf("  hang: %s took %lld ms\n", all[asked].name, static_cast<long long>(tookMs));
        }
        const int corruptBefore = figures.corrupt;
        judge(all, asked, fault, reply, figures);
        if (figures.corrupt != corruptBefore)
            printRecentFrames(bus.log());
        // The log is only read for the exchanges just before a corrupt answer.
        if (bus.log().entries().size() > 64)
            bus.log().clear();
    }

    int bad = 0;
    for (const auto& [line, figures] : {std::pair{"TCP", &tcpFigures}, std::pair{"serial", &serialFigures}}) {
        std::printf("%s: %d exchanges, %d answered\n  faults:", line, figures->exchanges, figures->answered);
        for (const auto& [kind, count] : figures->faults)
            std::printf(" %s %d", qPrintable(kind), count);
        std::printf("\n  hangs %d, stale answers %d, corrupt answers %d; answers under another code taken by a "
                    "command that checks none %d\n",
                    figures->hangs, figures->stale, figures->corrupt, figures->otherCode);
        std::printf("  link messages:");
        for (const auto& [text, count] : figures->linkMessages)
            std::printf(" \"%s\" %d", qPrintable(text), count);
        std::printf(figures->linkMessages.empty() ? " none\n" : "\n");
        bad += figures->hangs;
    }
    std::printf("crashes 0 (the run finished), %.1f s\n", double(run.elapsed()) / 1000);
    return bad == 0 ? 0 : 1;
}
