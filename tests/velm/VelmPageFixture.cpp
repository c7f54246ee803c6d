#include "VelmPageFixture.h"

#include "BusFile.h"
#include "app/OknoGlowne.h"
#include "app/page/Lamp.h"
#include "link/Frame.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace orvalis::test {

Bytes framed(std::initializer_list<uint8_t> bytes) {
    Bytes frame(bytes);
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    return frame;
}

void VelmPageFixture::place(std::unique_ptr<sim::Module> module) {
    QString error;
    ASSERT_TRUE(bus.add(std::move(module), &error)) << error.toStdString();
}

void VelmPageFixture::open(const char* busText, Line line, const char* language) {
    QString error;
    ASSERT_TRUE(sim::loadBus(bus, QString::fromLatin1(busText), &error)) << error.toStdString();
    bus.setClock([this] { return nowMs; });
    QByteArray settings;
    if (line == Line::Tcp) {
        tcp = std::make_unique<sim::TcpTransport>(bus);
        ASSERT_TRUE(tcp->listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
        settings = "[Connect]\nSource=ETH\nIP=127.0.0.1\nPort=" + QByteArray::number(tcp->port()) + "\n";
    } else {
        pty = std::make_unique<sim::PtyTransport>(bus);
        ASSERT_TRUE(pty->open(dir.filePath(QStringLiteral("com")), &error)) << error.toStdString();
        settings = "[Connect]\nSource=COM\nDeviceComName=" + pty->linkPath().toUtf8() + "\n";
    }
    writeSettings(settings + "[Language]\nActive=" + language + "\n");
    Forms& windows = start();
    windows.Form1->VELMButton->click();
    page = windows.VELMForm;
    ASSERT_EQ(dialogs.opened.size(), 1u);
    ASSERT_EQ(dialogs.opened.front(), page);
}

void VelmPageFixture::connectModule(int number) {
    page->AddrCB->setCurrentIndex(number);
    press("ReadFWButton");
}

QPushButton* VelmPageFixture::button(const char* name) {
    auto* found = page->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

void VelmPageFixture::press(const char* name) {
    if (QPushButton* b = button(name))
        b->click();
}

QString VelmPageFixture::label(const char* name) {
    auto* found = page->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found ? found->text() : QString();
}

bool VelmPageFixture::shown(const char* name) {
    auto* found = page->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found && found->isVisibleTo(page);
}

QColor VelmPageFixture::lamp(const char* name) {
    auto* found = page->findChild<Lamp*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found ? found->brushColor() : QColor();
}

VelmPageFixture::Picture VelmPageFixture::picture(int blind) {
    const QPixmap shownPicture = page->Image[size_t(blind - 1)]->pixmap();
    if (shownPicture.isNull())
        return Picture::None;
    const QImage image = shownPicture.toImage();
    if (image == page->UPImage->pixmap().toImage())
        return Picture::Up;
    if (image == page->DOWNImage->pixmap().toImage())
        return Picture::Down;
    return Picture::Other;
}

std::vector<Bytes> VelmPageFixture::requests() {
    std::vector<Bytes> frames;
    for (const sim::LogEntry& entry : bus.log().entries())
        if (entry.kind == sim::LogEntry::Kind::Request)
            frames.push_back(entry.bytes);
    return frames;
}

Bytes VelmPageFixture::commands() {
    Bytes codes;
    for (const Bytes& frame : requests())
        codes.push_back(frame.size() > 1 ? frame[1] : 0xFF);
    return codes;
}

} // namespace orvalis::test
