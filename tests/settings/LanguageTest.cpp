// The language switch: every existing window changes at once; item lists and captions the
// English pass leaves alone.

#include "UsbDialogFixture.h"

#include "app/Language.h"
#include "app/OknoGlowne.h"
#include "app/PasswordUnit.h"
#include "app/SettingsUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

class Language : public test::UsbDialogFixture {
protected:
    // Collects captions from the main window, the settings dialog and the password dialog in the
    // same order as the two lists below. One comparison therefore checks every window at once.
    QStringList captions() const {
        const Forms& f = forms();
        return {f.Form1->OptionsButton->text(),  f.SettingsForm->windowTitle(),
                f.SettingsForm->SaveButton->text(), f.SettingsForm->CommunicationGB->title(),
                f.SettingsForm->LanguageGB->title(), f.SettingsForm->POLRB->text(),
                f.SettingsForm->ENGRB->text(),     f.SettingsForm->ReadAddressButton->text(),
                f.SettingsForm->SaveAddressButton->text(), f.PasswordForm->windowTitle(),
                f.Form1->VEDNButton->text()};
    }
};

// The last entry is the same in both languages, so it also shows a caption that no switch changes.
const QStringList polish{"Ustawienia", "Ustawienia", "Zapisz", "Komunikacja", "Język", "Polski",
                         "Angielski",  "Odczytaj adres", "Zapisz adres", "Hasło", "VEDN"};
const QStringList english{"Settings", "Settings", "Save", "Communication", "Language", "Polish",
                          "English",  "Read address", "Save adres", "Password", "VEDN"};

TEST_F(Language, RadioButtonsSwitchEveryWindowAtOnce) {
    TSettingsForm* dialog = openSettings("[Connect]\nSource=COM\n[Language]\nActive=POL\n");
    EXPECT_EQ(captions(), polish);

    // One click sets the main window's Language, every listed caption and the Active key in the
    // file. The rest of the file is written back unchanged.
    clickRadio(dialog->ENGRB);
    EXPECT_EQ(forms().Form1->Language, "ENG");
    EXPECT_EQ(captions(), english);
    EXPECT_EQ(readSettings(), QByteArray("[Connect]\nSource=COM\n[Language]\nActive=ENG\n"));

    clickRadio(dialog->POLRB);
    EXPECT_EQ(captions(), polish);
    EXPECT_EQ(readSettings(), QByteArray("[Connect]\nSource=COM\n[Language]\nActive=POL\n"));
}

TEST_F(Language, AnyValueButPolStartsInEnglish) {
    // Lowercase and empty values both start in English. The forms are destroyed after each start
    // so the next value begins fresh.
    for (const char* value : {"ENG", "eng", ""}) {
        writeSettings(QByteArray("[Language]\nActive=") + value + "\n");
        start();
        EXPECT_EQ(captions(), english) << value;
        destroyForms();
    }
}

// A window with a list and a radio group whose items follow the language.
TEST(Captions, ItemListsAndUnsetCaptions) {
    // The widgets are built by hand, with object names that the caption rows refer to.
    QWidget window;
    auto* list = new QComboBox(&window);
    list->setObjectName("ModeBox");
    list->addItems({"a", "b"});
    list->setCurrentIndex(1);
    auto* group = new QGroupBox("OUT1RB", &window);
    group->setObjectName("OUT1RB");
    for (const char* item : {"Off", "x", "y"})
        new QRadioButton(item, group);
    auto* box = new QGroupBox("OutConfiguregroupBox", &window);
    box->setObjectName("OutConfiguregroupBox");

    // A text with line feeds refills a combo box item by item. On a group box, the first row sets
    // its title, and a row starting with a line feed sets its radio buttons' texts in order. A
    // null English text means the English pass does not touch that control.
    const CaptionRow rows[] = {
        {"ModeBox", "Grzanie\nChłodzenie\nPomiarowy", "Warming\nCooling\nMeasuring"},
        {"OUT1RB", "Kanał 1", "Channel 1"},
        {"OUT1RB", "\nStandard\nImpuls", "\nStandard\nImpulse"},
        {"OutConfiguregroupBox", "Konfiguracja kanałów", nullptr},
    };
    // The third argument chooses the column: false gives English, true gives Polish.
    applyCaptions(&window, rows, false);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "Measuring");
    EXPECT_EQ(list->currentIndex(), -1) << "the refilled list has no selection";
    EXPECT_EQ(group->title(), "Channel 1");
    const auto items = group->findChildren<QRadioButton*>();
    // "\nStandard\nImpulse" splits into an empty part, "Standard" and "Impulse". The empty first
    // part keeps button 0 as "Off", and the other two parts go to buttons 1 and 2.
    EXPECT_EQ(items[0]->text(), "Off");
    EXPECT_EQ(items[2]->text(), "Impulse");
    EXPECT_EQ(box->title(), "OutConfiguregroupBox");

    applyCaptions(&window, rows, true);
    EXPECT_EQ(list->itemText(1), "Chłodzenie");
    EXPECT_EQ(items[1]->text(), "Standard");
    EXPECT_EQ(box->title(), "Konfiguracja kanałów");
    // Running English after Polish shows that a null English text keeps what the Polish pass set,
    // rather than restoring the object name.
    applyCaptions(&window, rows, false);
    EXPECT_EQ(box->title(), "Konfiguracja kanałów") << "the English pass leaves it as it is";
}

} // namespace

// Every caption row must reach a control of its window: a row for a control that does not exist
// would only warn at each start.
TEST_F(Language, EveryCaptionRowNamesAControlOfItsWindow) {
    writeSettings("[Language]\nActive=ENG\n");
    start();
    // Caption tables are matched to top-level widgets by object name. If several widgets share a
    // name, the last one found is used.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const WindowCaptions& table : captionTables()) {
        QWidget* window = nullptr;
        for (QWidget* w : windows)
            if (w->objectName() == QLatin1String(table.window))
                window = w;
        ASSERT_NE(window, nullptr) << "no window " << table.window;
        for (const CaptionRow& row : table.rows) {
            // Rows with a null or empty control name have nothing to look up and are skipped.
            if (row.control && *row.control) {
                EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(row.control)), nullptr)
                    << table.window << " has no control " << row.control;
            }
        }
    }
}
