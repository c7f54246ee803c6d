/*
 * Tests of the main window's start-up. Each test writes a settings file through the fixture, calls
 * start() to build the forms, then checks what the window shows: which family buttons are enabled,
 * the link fields, language, texts, geometry and focus order. When one test starts the window more
 * than once, it calls destroyForms() first, so the next start() builds a new window from the file
 * just written.
 */
#include "support/FormsFixture.h"

#include "app/OknoGlowne.h"
#include "settings/SettingsPath.h"
#include "link/TcpLink.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// Adds to the forms fixture a helper that reads the main form's button states as a short string,
// so a whole start-up result fits in one comparison.
class MainWindow : public test::FormsFixture {
protected:
    // Enabled family buttons in the order VELM VETH VEAS VECK VEWP VEDN VEXC, as "1"/"0".
    QString enabledButtons() {
        TForm1* form = forms().Form1;
        QString states;
        // The order of this list fixes each digit's place: "0100000" means only VETH is enabled,
        // and "0000001" means only VEXC.
        for (QPushButton* b : {form->VELMButton, form->VETHButton, form->VEASButton, form->VECKButton,
                               form->VEWPButton, form->VEDNButton, form->VEXCButton})
            states += b->isEnabled() ? '1' : '0';
        return states;
    }
};

// One start-up scenario: the raw settings text to write, the expected button string, and a label
// that is printed when the check fails.
struct StartCase {
    const char* what;
    const char* settings;
    const char* enabled; // VELM VETH VEAS VECK VEWP VEDN VEXC
};

// COM, ETH and D2XX enable the first five families and leave VEDN and VEXC off. USB enables only a
// family whose code appears in DeviceName, and the match is case-sensitive. A name holding two
// codes enables just one, here VEDN. A missing or unknown Source, or an empty file, enables none.
const StartCase startCases[] = {
    {"COM", "[Connect]\nSource=COM\nDeviceComName=/dev/ttyUSB0\n", "1111100"},
    {"ETH", "[Connect]\nSource=ETH\nIP=127.0.0.1\nPort=5025\n", "1111100"},
    {"D2XX", "[Connect]\nSource=D2XX\nDeviceD2XXName=FT232R USB UART\n", "1111100"},
    {"USB VETH", "[Connect]\nSource=USB\nDeviceName=VETH-2_SN: 123456\nPathName=/dev/hidraw3\n", "0100000"},
    {"USB VEXC", "[Connect]\nSource=USB\nDeviceName=VEXC_SN: 1\n", "0000001"},
    {"USB name with two codes: the first in order wins", "[Connect]\nSource=USB\nDeviceName=VEWP VEDN\n",
     "0000010"},
    {"USB without a family code", "[Connect]\nSource=USB\nDeviceName=Keyboard_SN: 9\n", "0000000"},
    {"USB code in other letter case", "[Connect]\nSource=USB\nDeviceName=velm\n", "0000000"},
    {"no Source key", "[Connect]\nIP=1.2.3.4\n", "0000000"},
    {"Com Port", "[Connect]\nSource=Com Port\n", "0000000"},
    {"empty file", "", "0000000"},
};

// Every case is checked even after a failure. The label streamed after EXPECT_EQ names the
// scenario that broke.
TEST_F(MainWindow, StartUpEnablesTheButtonsTheLinkAllows) {
    for (const StartCase& c : startCases) {
        writeSettings(c.settings);
        start();
        EXPECT_EQ(enabledButtons(), QString::fromLatin1(c.enabled)) << c.what;
        // Destroying the forms here makes the next start() read the next case's file into a new
        // window.
        destroyForms();
    }
}

TEST_F(MainWindow, StartUpTakesTheLinkSettings) {
    // CRLF line endings and an explicit [Language] section must parse the same as LF files.
    writeSettings("[Connect]\r\nSource=ETH\r\nIP=10.1.2.3\r\nPort=5025\r\n[Language]\r\nActive=ENG\r\n");
    TForm1* form = start().Form1;
    EXPECT_EQ(form->Polaczenie, "ETH");
    EXPECT_EQ(form->TCPIP->remoteHost(), "10.1.2.3");
    EXPECT_EQ(form->TCPIP->remotePort(), "5025");
    EXPECT_EQ(form->Language, "ENG");
    // Active=ENG gives English texts. The second start below has no [Language] section, so it
    // falls back to POL and the Polish text "Ustawienia".
    EXPECT_EQ(form->OptionsButton->text(), "Settings");
    EXPECT_EQ(form->windowTitle(), "Orvalis v1.60");
    destroyForms();

    writeSettings("[Connect]\nSource=USB\nDeviceName=VELM-08_SN: 1\nPathName=/dev/hidraw7\n");
    form = start().Form1;
    // For a USB link the selected HID device comes from PathName, not from DeviceName.
    EXPECT_EQ(form->HIDSelectedDevice, "/dev/hidraw7");
    EXPECT_EQ(form->Language, "POL");
    EXPECT_EQ(form->OptionsButton->text(), "Ustawienia");
}

// No settings file is written before start(). The window creates one with an empty Source and POL,
// enables no buttons and shows no dialog.
TEST_F(MainWindow, FirstStartWritesTheSettingsFile) {
    TForm1* form = start().Form1;
    EXPECT_EQ(readSettings(), QByteArray("[Connect]\nSource=\n[Language]\nActive=POL\n"));
    EXPECT_EQ(form->Language, "POL");
    EXPECT_EQ(form->Polaczenie, "");
    EXPECT_EQ(enabledButtons(), "0000000");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindow, UnwritableSettingsFileIsToldAndTheToolGoesOn) {
    // The file's directory does not exist, so writing the default settings fails.
    setSettingsPathOverride(dir.filePath("missing/dir/Settings.ini"));
    TForm1* form = start().Form1;
    // The failure gives exactly one message, which names the path, and the window is still shown.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("missing/dir/Settings.ini"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindow, LayoutOfTheButtons) {
    TForm1* form = start().Form1;
    EXPECT_EQ(form->size(), QSize(328, 266));
    EXPECT_EQ(form->VELMButton->geometry(), QRect(21, 23, 139, 49));
    EXPECT_EQ(form->OptionsButton->geometry(), QRect(21, 193, 286, 48));
    EXPECT_EQ(form->VEDNButton->geometry(), QRect(357, 226, 170, 49));
    EXPECT_EQ(form->VELMButton->font().pixelSize(), 23);
    EXPECT_TRUE(form->VELMButton->font().bold());
    // Tab order: VELM, VETH, VEAS, Options, VECK, VEDN, VEWP, VEXC.
    QWidget* w = form->VELMButton;
    QStringList order;
    // Follows the focus chain eight steps from VELMButton and records each widget's object name.
    // Options comes fourth, between VEAS and VECK.
    for (int i = 0; i < 8; ++i, w = w->nextInFocusChain())
        order << w->objectName();
    EXPECT_EQ(order.join(' '), "VELMButton VETHButton VEASButton OptionsButton VECKButton VEDNButton VEWPButton "
                               "VEXCButton");
}

} // namespace
