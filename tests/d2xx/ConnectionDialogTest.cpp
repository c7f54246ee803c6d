// The connection dialog over the D2XX layer and the stand-in library: the list offers what the
// library lists by description, the label names the library, and Save looks the pick up.

#include "StandinFixture.h"

#include "app/OknoGlowne.h"
#include "app/SettingsUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

class D2xxConnectionDialog : public test::StandinFixture {};

TEST_F(D2xxConnectionDialog, ListsTheAdaptersAndSaveFindsThePickedOne) {
    attach("USB Serial\nFT232R USB UART");
    writeSettings("[Connect]\nSource=COM\n[Language]\nActive=ENG\n");
    TForm1* form = start().Form1;
    form->OptionsButton->click();
    TSettingsForm* dialog = forms().SettingsForm;
    EXPECT_EQ(dialog->D2XXBackendLabel->text(), "libftd2xx");

    QTest::mouseClick(dialog->D2XXRB, Qt::LeftButton);
    dialog->DeviceComboBox->showPopup();
    ASSERT_EQ(dialog->DeviceComboBox->count(), 2);
    EXPECT_EQ(dialog->DeviceComboBox->itemText(0), "USB Serial");
    EXPECT_EQ(dialog->DeviceComboBox->itemText(1), "FT232R USB UART");
    dialog->DeviceComboBox->hidePopup();

    dialog->DeviceComboBox->setCurrentIndex(1);
    emit dialog->DeviceComboBox->activated(1);
    takeCalls();
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(form->D2XXNumber, 1);
    EXPECT_EQ(takeCalls().filter("FT_SetBaudRate"), QStringList{"FT_SetBaudRate 19200"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

} // namespace
