// The bus scan window, opened from the main window, against the simulated bus.

#include "app/OknoGlowne.h"
#include "app/ScanForm.h"
#include "modules/velm/VELMUnit.h"
#include "support/SimPageFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// Simulates the bus from a short text description and opens the scan window from the main window,
// so each test starts from a fresh scan window.
class ScanWindow : public test::SimPageFixture {
protected:
    // Loads the bus description into the simulator on the TCP line and shows the main window. It
    // makes that window active so the Ctrl+B shortcut reaches it, then returns the scan window the
    // shortcut opened. The visibility check reports a failed shortcut at once rather than through
    // later, less obvious failures.
    TScanForm* open(const char* busText, const char* language = "ENG") {
        serve(busText, Line::Tcp, language);
        forms().Form1->show();
        QApplication::setActiveWindow(forms().Form1);
        QTest::keyClick(forms().Form1, Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(forms().ScanForm->isVisible());
        return forms().ScanForm;
    }

    // Reads every column of one table row, in column order, so a whole row can be compared as a
    // single list.
    QStringList row(TScanForm* form, int at) {
        QStringList cells;
        for (int c = 0; c < form->RowsTable->columnCount(); ++c)
            cells << form->RowsTable->item(at, c)->text();
        return cells;
    }
};

TEST_F(ScanWindow, RowsAppearAndAPageOpensAtTheirNumber) {
    TScanForm* form = open("VELM 5 VELM-08W\nVEAS 2 VEAS-06\n");
    // 50 ms per probe keeps the scan short against the simulator.
    form->TimeoutEdit->setValue(50);
    form->StartButton->click();
    ASSERT_EQ(form->RowsTable->rowCount(), 2);
    QStringList first = row(form, 0);
    // Column 5 holds the measured round trip, which differs between runs, so it is overwritten
    // before comparing. The address 0x15 is the VELM family byte 0x10 plus number 5.
    first[5] = "t";
    EXPECT_EQ(first, (QStringList{"VELM", "5", "0x15", "VELM-08W, 8 channels, Lights", "2.05", "t", "answering"}));
    EXPECT_EQ(row(form, 1)[0], "VEAS");
    EXPECT_EQ(form->ProgressLabel->text(), "Modules found: 2");
    EXPECT_EQ(form->ScanProgressBar->value(), form->ScanProgressBar->maximum());
    // When the scan finishes, the main window is enabled again and Start and Stop swap back.
    EXPECT_TRUE(forms().Form1->isEnabled()) << "the main window takes clicks again";
    EXPECT_TRUE(form->StartButton->isEnabled());
    EXPECT_FALSE(form->StopButton->isEnabled());

    form->RowsTable->selectRow(0);
    form->OpenPageButton->click();
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened.front(), forms().VELMForm);
    // The page's combo box is read only after the events queued by opening it have been handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(forms().VELMForm->AddrCB->currentIndex(), 5);
}

TEST_F(ScanWindow, FamiliesAndNumbersLimitTheScanAndExportsWriteTheRows) {
    TScanForm* form = open("VELM 0 VELM-08W\nVELM 9 VELM-04WD\nVETH 1 VETH_02GD\n", "POL");
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Skanowanie magistrali"));
    // Only the VELM box stays checked. With the first number at 1, VELM 0 falls outside the range
    // and VETH 1 is left out by family, so VELM 9 is the single row.
    for (QCheckBox* box : form->FamilyBoxes)
        box->setChecked(box->text() == "VELM");
    form->FirstNumberEdit->setValue(1);
    form->StartButton->click();
    ASSERT_EQ(form->RowsTable->rowCount(), 1);
    EXPECT_EQ(row(form, 0)[6], "odpowiada");
    EXPECT_EQ(form->ScanProgressBar->maximum(), 16);

    const QString csv = dir.filePath("scan.csv");
    dialogs.chooseNextFile(csv);
    form->ExportCSVButton->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Each exported line ends in a carriage return and a line feed, so splitting on the line feed
    // leaves a trailing \r.
    EXPECT_EQ(lines[0], "family,number,address,identification,firmware,round_trip_ms,state,probes,late\r");
    // The identification holds a comma, so it is quoted. The address 0x19 is 0x10 plus number 9.
    EXPECT_TRUE(lines[1].startsWith("VELM,9,0x19,\"VELM-04WD, 4 channels, Lights\",2.05,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(",answering,1,no\r"));

    // A folder that cannot be written: the reason, nothing else.
    dialogs.chooseNextFile(dir.filePath("missing/scan.json"));
    // The chosen folder does not exist, so the export shows one message and no other.
    form->ExportJSONButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QString::fromUtf8("Nie można zapisać pliku")));
}

} // namespace
