// The configuration file and the options that override it.

#include "BridgeConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvalis::test {

namespace {

// Every call writes the same bridge.ini in `dir`, so each case of a loop replaces the previous
// case's text.
QString writeConfig(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath("bridge.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

// Options override single values, not whole sections: --broker replaces host and port only, so
// client_id and tls still come from the file.
TEST(BridgeConfig, AFileWithOptionsOverEveryPartOfIt) {
    QTemporaryDir dir;
    const QString path = writeConfig(dir, "# site 1\n"
                                          "[broker]\nhost = broker.lan\nport = 8883\nclient_id = site1\n"
                                          "user = bridge\npassword = secret\ntls = on\nca_file = /etc/ca.pem\n"
                                          "[bridge]\nprefix = home/orvalis\n"
                                          "[poll]\ndefault = 5000\nveth = 10000\n"
                                          "[link garage]\nlink = tcp:10.0.0.5:5025\nmodules = velm:0-2, veth:1\n"
                                          "[link house]\nlink = serial:/dev/ttyUSB0\nmodules = scan\n"
                                          "[names]\ngarage/velm-0 = Garage relays\ngarage/velm-0/output/1 = Door\n");
    QString error;
    const auto config =
        bridge::configure({"--config", path, "--broker", "127.0.0.1:1884", "--poll", "velm=500"}, &error);
    ASSERT_TRUE(config) << error.toStdString();
    EXPECT_EQ(config->broker.host, "127.0.0.1");
    EXPECT_EQ(config->broker.port, 1884);
    EXPECT_EQ(config->broker.clientId, "site1");
    EXPECT_TRUE(config->broker.tls);
    EXPECT_EQ(config->prefix, "home/orvalis");
    // --poll velm=500 sets VELM alone; VETH keeps the file's 10000 and VECK, with no line of its
    // own, falls back to default = 5000. Lower-case family names in the file and options answer
    // the upper-case family.
    EXPECT_EQ(config->pollIntervalMs("VELM"), 500);
    EXPECT_EQ(config->pollIntervalMs("VETH"), 10000);
    EXPECT_EQ(config->pollIntervalMs("VECK"), 5000);
    ASSERT_EQ(config->links.size(), 2u);
    EXPECT_EQ(config->links[0].name, "garage");
    // "velm:0-2, veth:1" gives velm 0, 1 and 2 plus veth 1, four modules in all.
    EXPECT_EQ(config->links[0].modules.size(), 4u);
    EXPECT_TRUE(config->links[1].scan);
    EXPECT_EQ(config->names.at("garage/velm-0/output/1"), "Door");

    // Links on the command line replace the file's; the modules follow their link.
    const auto replaced =
        bridge::configure({"--config", path, "--link", "tcp:127.0.0.1:5025", "--modules", "veck:1"}, &error);
    ASSERT_TRUE(replaced) << error.toStdString();
    ASSERT_EQ(replaced->links.size(), 1u);
    // A link given without NAME= is named after its address with ':' and '.' turned to '-'.
    EXPECT_EQ(replaced->links[0].name, "tcp-127-0-0-1-5025");
    EXPECT_EQ(replaced->links[0].modules, (std::vector<bridge::ModuleChoice>{{"VECK", 1}}));
}

TEST(BridgeConfig, AWrongLineOrOptionIsNamedAndNothingStarts) {
    struct Case {
        QByteArray file;
        QStringList options;
        const char* message;
    };
    // A case with empty file text runs with its options alone, and one with neither shows that a
    // configuration without any link is refused.
    const Case cases[] = {
        {"[broker]\nport = 99999\n", {}, "line 2: port"},
        {"[broker]\ntls = maybe\n", {}, "line 2: tls"},
        {"[link a]\nlink = ftp:x\n", {}, "line 2: link"},
        {"[link a]\nlink = tcp:h:1\nmodules = velm:17\n", {}, "line 3: module \"velm:17\""},
        {"[link a]\nlink = tcp:h:1\nmodules = velm:0,velm:0-1\n", {}, "line 3: module velm:0 is listed twice"},
        {"[link a]\nlink = tcp:h:1\nmodules = vexx:0\n", {}, "line 3: module \"vexx:0\""},
        {"[poll]\nvelm = 5\n", {}, "line 2: poll interval"},
        {"[poll]\nvexx = 1000\n", {}, "line 2: poll interval for unknown family"},
        {"[bogus]\n", {}, "line 1: unknown section"},
        {"host = x\n", {}, "line 1: a key before any section"},
        {"[link a/b]\n", {}, "line 1: give [link NAME]"},
        {"[link a]\n[link a]\n", {}, "line 2: link a is named twice"},
        {"[bridge]\nprefix = a/+/b\n", {}, "line 2: prefix"},
        {"[broker]\n\xff\xfe\x00garbage\n", {}, "line 2: give key = value"},
        {"[link a]\nmodules = velm:0\n", {}, "link a has no link = line"},
        {"[link a]\nlink = tcp:h:1\n", {}, "link a has no modules"},
        {"", {"--link", "tcp:h:1"}, "has no modules"},
        {"", {}, "no link"},
        {"", {"--link", "a/b=tcp:h:1"}, "--link name"},
        {"", {"--link", "tcp:h:1", "--modules", "velm"}, "--modules: module \"velm\""},
        {"", {"--broker", "h:0"}, "--broker"},
        {"", {"--frobnicate"}, "unknown option --frobnicate"},
        {"", {"--link"}, "--link needs a value"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + c.options.join(' ').toStdString());
        QStringList arguments = c.options;
        // --config goes in front, so the case's own options come after it, as a user would write
        // them.
        if (!c.file.isEmpty())
            arguments = QStringList{"--config", writeConfig(dir, c.file)} + arguments;
        QString error;
        EXPECT_FALSE(bridge::configure(arguments, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

} // namespace orvalis::test
