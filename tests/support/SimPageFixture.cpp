/*
 * Connects a module page to the simulator. serve loads the bus file, ties the bus clock to nowMs,
 * opens a loopback TCP listener or a pseudo-terminal, writes matching settings and starts the
 * windows. openFrom records the page that a family button opened, the control helpers search that
 * page by object name, and requests and commands read the bus log back.
 */
#include "SimPageFixture.h"

#include "AcceptingDialogs.h"
#include "BusFile.h"
#include "app/OknoGlowne.h"
#include "link/Frame.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace orvalis::test {

Bytes framed(std::initializer_list<uint8_t> bytes) {
    Bytes frame(bytes);
    frame.push_back(0);
    // The checksum slot is appended as 0 and then overwritten with MakeCRC of the whole frame,
    // placeholder included.
    frame.back() = MakeCRC(frame);
    return frame;
}

void SimPageFixture::place(std::unique_ptr<sim::Module> module) {
    QString error;
    ASSERT_TRUE(bus.add(std::move(module), &error)) << error.toStdString();
}

Forms& SimPageFixture::serve(const char* busText, Line line, const char* language) {
    QString error;
    EXPECT_TRUE(sim::loadBus(bus, QString::fromLatin1(busText), &error)) << error.toStdString();
    // The bus takes its time from nowMs, so a test advances time by setting the field instead of
    // waiting.
    bus.setClock([this] { return nowMs; });
    QByteArray settings;
    if (line == Line::Tcp) {
        tcp = std::make_unique<sim::TcpTransport>(bus);
        EXPECT_TRUE(tcp->listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
        settings = "[Connect]\nSource=ETH\nIP=127.0.0.1\nPort=" + QByteArray::number(tcp->port()) + "\n";
    } else {
        pty = std::make_unique<sim::PtyTransport>(bus);
        EXPECT_TRUE(pty->open(dir.filePath(QStringLiteral("com")), &error)) << error.toStdString();
        settings = "[Connect]\nSource=COM\nDeviceComName=" + pty->linkPath().toUtf8() + "\n";
    }
    writeSettings(settings + "[Language]\nActive=" + language + "\n");
    return start();
}

void SimPageFixture::openFrom(QPushButton* familyButton, QWidget* page) {
    familyButton->click();
    pageWindow = page;
    // Exactly one modal must have opened, and it must be the page itself, which RecordingDialogs
    // shows without blocking.
    ASSERT_EQ(dialogs.opened.size(), 1u);
    ASSERT_EQ(static_cast<QWidget*>(dialogs.opened.front()), page);
}

QPushButton* SimPageFixture::button(const char* name) {
    auto* found = pageWindow->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

QDialog* SimPageFixture::openBehindPassword(AcceptingDialogs& answering, const char* button,
                                            const std::function<void()>& whileRefused) {
    // Clearing first makes the counts below cover only these two presses: one dialog when refused,
    // then the password dialog and the window behind it, three in all.
    answering.opened.clear();
    answering.accept = false;
    press(button);
    EXPECT_EQ(answering.opened, std::vector<QDialog*>{forms().PasswordForm}) << "refused: the password dialog alone";
    if (whileRefused)
        whileRefused();
    answering.accept = true;
    press(button);
    EXPECT_EQ(answering.opened.size(), 3u) << "accepted: the password dialog again, then the window behind it";
    return answering.opened.size() == 3 ? answering.opened.back() : nullptr;
}

void SimPageFixture::press(const char* name) {
    if (QPushButton* b = button(name))
        b->click();
}

QString SimPageFixture::label(const char* name) {
    auto* found = pageWindow->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found ? found->text() : QString();
}

bool SimPageFixture::shown(const char* name) {
    auto* found = pageWindow->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    // isVisibleTo is measured against the page, so a control counts as shown whenever its parents
    // within the page are visible, even while the page itself is hidden.
    return found && found->isVisibleTo(pageWindow);
}

std::vector<Bytes> SimPageFixture::requests() {
    std::vector<Bytes> frames;
    for (const sim::LogEntry& entry : bus.log().entries())
        if (entry.kind == sim::LogEntry::Kind::Request)
            frames.push_back(entry.bytes);
    return frames;
}

Bytes SimPageFixture::commands() {
    Bytes codes;
    for (const Bytes& frame : requests())
        codes.push_back(frame.size() > 1 ? frame[1] : 0xFF);
    return codes;
}

} // namespace orvalis::test
