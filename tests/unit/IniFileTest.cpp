/*
 * Tests IniFile against real files in a temporary directory. The fixture writes raw bytes to
 * Settings.ini, the IniFile under test reads and rewrites them, and the fixture reads the bytes
 * back so each test can compare the whole file. The tests pin down several behaviours: section and
 * key names match without regard to case, CRLF endings and untouched lines survive a write, the
 * first section and first key win, a missing file is created on the first write, and a failed
 * write leaves its reason and keeps the new value in memory.
 */
#include "settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// Each TEST_F builds a new fixture, so each test gets its own QTemporaryDir, which is removed with
// the fixture.
class IniFileTest : public ::testing::Test {
protected:
    // Always writes the same file name inside dir, replacing any earlier contents, and returns the
    // path for IniFile to open.
    QString write(const QByteArray& contents) {
        const QString path = dir.filePath(QStringLiteral("Settings.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return path;
    }
    // Opens without QIODevice::Text, so CRLF pairs come back unconverted and byte comparisons stay
    // exact.
    QByteArray read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniFileTest, WindowsFileKeepsEveryOtherLineOnWrite) {
    const QByteArray original = "; written by the tool on Windows\r\n"
                                "[Connect]\r\n"
                                "Source=COM\r\n"
                                "DeviceComName=COM3\r\n"
                                "\r\n"
                                "[Language]\r\n"
                                "Active=ENG\r\n";
    const QString path = write(original);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("connect", "SOURCE", "x"), "COM");
    // The read-back right after shows that writeString saves to disk at once, changing only the
    // value on that line.
    ASSERT_TRUE(ini.writeString("Connect", "DeviceComName", "/dev/ttyUSB0"));
    QByteArray expected = original;
    expected.replace("DeviceComName=COM3", "DeviceComName=/dev/ttyUSB0");
    EXPECT_EQ(read(path), expected);

    // A new key lands behind the section's last key, before the blank line.
    ASSERT_TRUE(ini.writeString("Connect", "IP", "192.168.1.5"));
    // The new key follows DeviceComName, the section's last key, and takes the file's CRLF ending.
    expected.replace("/dev/ttyUSB0\r\n", "/dev/ttyUSB0\r\nIP=192.168.1.5\r\n");
    EXPECT_EQ(read(path), expected);
}

TEST_F(IniFileTest, PrivateProfileReadingRules) {
    const QString path = write("garbage without equals\n"
                               "=no key\n"
                               "[connect]\n"
                               "  Source =  ETH  \n"
                               "source=USB\n"
                               "IP=10.0.0.1\n"
                               "[Connect]\n"
                               "Port=5025\n"
                               "[Language]\n"
                               "Active=POL"); // no final newline
    IniFile ini(path);
    // "[connect]" matches "Connect", the name and value lose their blanks, and the later
    // "source=USB" is ignored.
    EXPECT_EQ(ini.readString("Connect", "Source", ""), "ETH");       // trimmed, first occurrence wins
    // Port sits in a second [Connect] section, which lookups never reach.
    EXPECT_EQ(ini.readString("Connect", "Port", "none"), "none");    // only the first section counts
    EXPECT_EQ(ini.readString("Language", "Active", ""), "POL");
    EXPECT_EQ(ini.readString("Nothing", "Active", "default"), "default");
    EXPECT_FALSE(ini.hasKey("Connect", "DeviceName"));

    ASSERT_TRUE(ini.writeString("Language", "Active", "ENG"));
    ASSERT_TRUE(ini.writeString("Other", "Key", "Value"));
    const QByteArray saved = read(path);
    // Lines without '=', with an empty key or with blanks around the value are kept byte for byte
    // when other keys change.
    EXPECT_TRUE(saved.startsWith("garbage without equals\n=no key\n[connect]\n  Source =  ETH  \n"));
    // The file uses bare "\n", and so do the replaced line and the appended [Other] section.
    EXPECT_TRUE(saved.endsWith("[Language]\nActive=ENG\n[Other]\nKey=Value\n"));
}

TEST_F(IniFileTest, BadContentsLoadWithoutHarm) {
    // The explicit length keeps the embedded NUL bytes, which the C-string constructor would stop
    // at.
    const QString path = write(QByteArray("\xff\xfe[Connect\n[Connect]\nSource=\xc3\x28\n\0\0\n[]\n=\n", 40));
    IniFile ini(path);
    EXPECT_FALSE(ini.readString("Connect", "Source", "").isNull());
    EXPECT_TRUE(ini.writeString("Connect", "Source", "COM"));
    // A fresh IniFile reads the file again, showing the write reached disk and the rewritten file
    // still parses.
    EXPECT_EQ(IniFile(path).readString("Connect", "Source", ""), "COM");
}

TEST_F(IniFileTest, MissingFileIsCreatedOnFirstWrite) {
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    IniFile ini(path);
    EXPECT_FALSE(ini.exists());
    // An empty value is stored as "Source=", and sections appear in the order of their first
    // write.
    ASSERT_TRUE(ini.writeString("Connect", "Source", ""));
    ASSERT_TRUE(ini.writeString("Language", "Active", "POL"));
    EXPECT_EQ(read(path), QByteArray("[Connect]\nSource=\n[Language]\nActive=POL\n"));
}

TEST_F(IniFileTest, UnwritableFileTellsWhy) {
    IniFile ini(dir.filePath(QStringLiteral("no/such/dir/Settings.ini")));
    EXPECT_FALSE(ini.writeString("Connect", "Source", "COM"));
    EXPECT_FALSE(ini.errorString().isEmpty());
    // The failed write still changed the in-memory copy, so reads return the new value.
    EXPECT_EQ(ini.readString("Connect", "Source", ""), "COM"); // kept in memory
}
