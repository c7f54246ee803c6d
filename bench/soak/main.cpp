// The fault soak: page commands of every family exchanged with the simulated bus over TCP, over
// the paced serial line and over D2XX through the stand-in library when it was built (a tenth
// of them each: the serial line is slow), each with a random fault or none.
// Usage: bench_soak [EXCHANGES] [SEED]   (10 000 exchanges by default)
//
// Every command here reads a value that does not change, so the clean answer read first is the
// one answer the command may ever take. Printed per link: exchanges, faults per kind, and what
// must stay zero: hangs (a command that did not end within its timeouts plus 1 s), crashes (the
// run did not finish), stale answers (another command's answer taken), corrupt answers (bytes no
// clean answer has, taken as an answer), link messages (a text the link layer shows in place of
// the page's own, such as "Error" when a TCP receive fails) and terminal warnings (Qt's own
// messages). The exit status is 1 on a hang.
// Stale and corrupt answers are counted with the traffic monitor's mark on them and shown with
// the frames before them, but fail nothing: the exchange does not examine an answer's address
// byte, so a command that checks no code takes a late answer of the command before it; and when
// a late answer lands between the pieces of a split one, the one-byte checksum over the mix holds
// by chance about once in 256. Also counted: answers from another address than the request's,
// answers marked "may be late", and late bytes the exchange dropped before a send.

#include "modules/FamilyRegistry.h"
#include "Bus.h"
#include "BusFile.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "common/Command.h"
#include "common/TrafficLog.h"
#include "link/D2xxLayer.h"
#include "link/Exchange.h"
#include "link/Frame.h"
#include "link/Ftd2xxLibrary.h"
#include "link/TcpLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace orvalis;

namespace {

struct Command {
    const char* name;
    Request request;
    std::vector<uint8_t> cleanAnswer;
};

// Every family's identification of its first two modules, as the scan asks it.
std::vector<Command> commands() {
    std::vector<Command> list;
    // Kept for the whole run: the commands point at them.
    static std::deque<QByteArray> names;
    for (const FamilyDescriptor* family : registry::families())
        for (int number = 0; number <= std::min(family->maxNumber, 1); ++number) {
            names.push_back(QStringLiteral("%1 identify %2").arg(QLatin1String(family->name)).arg(number).toUtf8());
            list.push_back({names.back().constData(), family->identify(number), {}});
        }
    return list;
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
    // Stale and corrupt answers by the monitor's marks on them ("none" when unmarked).
    std::map<QString, int> staleMarks;
    std::map<QString, int> corruptMarks;
    int otherCode = 0;
    // Answers taken whose address byte is not the request's, and those marked "may be late".
    int otherAddress = 0;
    int mayBeLate = 0;
    // Late bytes the exchange dropped before a send.
    int lateDropped = 0;
    std::map<QString, int> linkMessages;
    std::map<QString, int> warnings;
};

// The traffic monitor's view of one link: the marks of the last receive.
struct Watch {
    TrafficMarker marker;
    TrafficMarks lastReceived;
};

// One link of the soak. Its exchange reports to it until the end of the run.
struct Line {
    const char* name;
    Exchange* exchange;
    Figures figures;
    Watch watch;
};

std::map<QString, int>* currentWarnings = nullptr;

// Qt's warnings, which would reach the technician's terminal, counted for the link in use.
void countWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && currentWarnings)
        ++(*currentWarnings)[message];
}

QString markText(const TrafficMarks& marks) {
    return marks.any() ? marksText(marks) : QStringLiteral("none");
}

void printCounts(const char* title, const std::map<QString, int>& counts) {
    std::printf("  %s:", title);
    for (const auto& [text, count] : counts)
        std::printf(" \"%s\" %d", qPrintable(text), count);
    std::printf(counts.empty() ? " none\n" : "\n");
}

// The stand-in libftd2xx.so with the bus behind it, or nothing when it was not built.
bool serveD2xxStandin(sim::Bus& bus) {
#ifdef STANDIN_FTD2XX_PATH
    void* library = dlopen(STANDIN_FTD2XX_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const auto reset = reinterpret_cast<void (*)(const char*, void*)>(dlsym(library, "standin_reset"));
    if (!reset)
        return false;
    reset("FT232R USB UART", &bus);
    Ftd2xxLibrary::setPath(STANDIN_FTD2XX_PATH);
    return true;
#else
    (void)bus;
    return false;
#endif
}

// The longest a command may take: its receive's timeout and both graces, plus a second.
qint64 allowedMs(const Request& request) {
    return qint64(request.timeout) * Exchange::TickMs + 2 * Exchange::GraceMs + 1000;
}

void judge(const std::vector<Command>& all, size_t asked, const QString& fault, const Reply& reply,
           const TrafficMarks& marks, Figures& figures) {
    if (!reply.answered())
        return;
    ++figures.answered;
    figures.otherAddress += marks.otherAddress;
    figures.mayBeLate += marks.mayBeLate;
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
            ++figures.staleMarks[markText(marks)];
            std::printf("  stale: %s (fault %s) took the answer of %s, marked %s\n", all[asked].name, qPrintable(fault),
                        other.name, qPrintable(markText(marks)));
            return;
        }
    ++figures.corrupt;
    ++figures.corruptMarks[markText(marks)];
    std::printf("  corrupt: %s (fault %s) took %s, marked %s\n", all[asked].name, qPrintable(fault),
                qPrintable(reply.dump), qPrintable(markText(marks)));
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
    qInstallMessageHandler(countWarning);
    const int total = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const unsigned seed = argc > 2 ? QString::fromLocal8Bit(argv[2]).toUInt() : 1;

    sim::Bus bus;
    QString error;
    if (!sim::loadBus(bus, sim::defaultBusText(), &error)) {
        std::fprintf(stderr, "bus: %s\n", qPrintable(error));
        return 1;
    }
    // Declared before the exchanges, which may still report while they close their links.
    std::vector<Line> lines;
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
    Exchange overD2xx;
    std::unique_ptr<D2xxLayer> d2xx;
    if (serveD2xxStandin(bus)) {
        d2xx = std::make_unique<D2xxLayer>(overD2xx.notifier(), [] { return 0; });
        overD2xx.setD2xxLink(&d2xx->link());
        overD2xx.Polaczenie = QStringLiteral("D2XX");
    }

    std::vector<Command> all = commands();
    for (Command& command : all) {
        const Reply reply = ask(overTcp, command.request);
        if (!reply.answered()) {
            std::fprintf(stderr, "%s: no clean answer\n", command.name);
            return 1;
        }
        command.cleanAnswer.assign(reply.bytes.begin(), reply.bytes.end());
    }

    lines.reserve(3);
    lines.push_back({"TCP", &overTcp, {}, {}});
    lines.push_back({"serial", &overSerial, {}, {}});
    if (d2xx)
        lines.push_back({"D2XX", &overD2xx, {}, {}});
    for (Line& line : lines) {
        // Where the window would show a message box.
        line.exchange->notifier().show = [figures = &line.figures](const QString& text) {
            ++figures->linkMessages[text];
        };
        line.exchange->observers().add([&line](const ExchangeEvent& event) {
            const TrafficMarks marks = line.watch.marker.mark(event);
            if (event.kind == ExchangeEvent::Kind::Received)
                line.watch.lastReceived = marks;
            line.figures.lateDropped += event.kind == ExchangeEvent::Kind::Discarded;
        });
    }

    std::mt19937 random(seed);
    QElapsedTimer run;
    run.start();
    for (int i = 0; i < total; ++i) {
        // One in ten on the serial line, one in ten on D2XX when it is there, the rest on TCP.
        Line& line = i % 10 == 9 ? lines[1] : i % 10 == 8 && lines.size() > 2 ? lines[2] : lines[0];
        Figures& figures = line.figures;
        currentWarnings = &figures.warnings;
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
        line.watch.lastReceived = {};
        QElapsedTimer clock;
        clock.start();
        const Reply reply = ask(*line.exchange, request);
        const qint64 tookMs = clock.elapsed();
        ++figures.exchanges;
        if (tookMs > allowedMs(request)) {
            ++figures.hangs;
            std::printf("  hang: %s over %s took %lld ms\n", all[asked].name, line.name,
                        static_cast<long long>(tookMs));
        }
        const int corruptBefore = figures.corrupt;
        judge(all, asked, fault, reply, line.watch.lastReceived, figures);
        if (figures.corrupt != corruptBefore)
            printRecentFrames(bus.log());
        // The log is only read for the exchanges just before a corrupt answer.
        if (bus.log().entries().size() > 64)
            bus.log().clear();
    }
    currentWarnings = nullptr;

    int bad = 0;
    for (const Line& line : lines) {
        const Figures& figures = line.figures;
        std::printf("%s: %d exchanges, %d answered\n  faults:", line.name, figures.exchanges, figures.answered);
        for (const auto& [kind, count] : figures.faults)
            std::printf(" %s %d", qPrintable(kind), count);
        std::printf("\n  hangs %d, stale answers %d, corrupt answers %d; answers under another code taken by a "
                    "command that checks none %d\n",
                    figures.hangs, figures.stale, figures.corrupt, figures.otherCode);
        printCounts("stale answers by mark", figures.staleMarks);
        printCounts("corrupt answers by mark", figures.corruptMarks);
        std::printf("  answers from another address %d, answers marked may be late %d, late bytes dropped %d\n",
                    figures.otherAddress, figures.mayBeLate, figures.lateDropped);
        printCounts("link messages", figures.linkMessages);
        printCounts("terminal warnings", figures.warnings);
        bad += figures.hangs;
    }
    if (!d2xx)
        std::printf("D2XX: not run (the stand-in libftd2xx.so was not built)\n");
    std::printf("crashes 0 (the run finished), %.1f s\n", double(run.elapsed()) / 1000);
    return bad == 0 ? 0 : 1;
}
