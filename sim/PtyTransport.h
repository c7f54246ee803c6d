#pragma once
// The bus on a pseudo-terminal, as on a serial line at 19200 baud: requests reach the modules
// and answers reach the tool at the pace of the line. A stable symlink names the terminal, so
// the COM link opens the same path every time.

#include "Bus.h"

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace orvalis::sim {

class PacedLine;
class Session;

class PtyTransport : public QObject {
    Q_OBJECT
public:
    explicit PtyTransport(Bus& bus, QObject* parent = nullptr);
    ~PtyTransport() override;

    // Opens a terminal and points `linkPath` at it (replacing a stale link there).
    bool open(const QString& linkPath, QString* error = nullptr);
    void close();
    QString linkPath() const { return linkPath_; }
    // The terminal the link points at, e.g. /dev/pts/7.
    QString devicePath() const { return devicePath_; }

private:
    bool openTerminal(QString* error);
    void closeTerminal();
    void readRequests();
    void writeAnswers(const Bytes& bytes);
    // A dropped line: the terminal goes away under the tool, a new one takes the link.
    void dropLine();
    // Drops once the answer's first bytes crossed the line and the tool read them, or after
    // `triesLeft` more looks 2 ms apart.
    void dropWhenSent(int triesLeft);
    // Bytes the tool has not read yet from its end of the terminal.
    int unreadByTool() const;

    Bus& bus_;
    QString linkPath_;
    QString devicePath_;
    int master_ = -1;
    // Held open so the terminal stays up while the tool has it closed.
    int slave_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;
    Session* session_;
    PacedLine* toModules_;
    PacedLine* toTool_;
};

} // namespace orvalis::sim
