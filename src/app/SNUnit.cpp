/*
 * A dialog that reads and writes a module's serial number over USB HID through the main window's
 * shared TBuff. Each button fills TBuff with a service request addressed from the settings
 * dialog's chosen device. exchange then sends it and reads the answer back into the same buffer,
 * and the read path decodes the number from there. The key filter limits typing to ASCII digits up
 * to the serial-number length.
 */
#include "SNUnit.h"

#include "Dialogs.h"
#include "Forms.h"
#include "KeyFilter.h"
#include "OknoGlowne.h"
#include "modules/service/ServiceFrames.h"
#include "SettingsUnit.h"
#include "page/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace orvalis {

TSNForm::TSNForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SNForm"));
    setWindowTitle(QStringLiteral("Serial Number"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(240, 100);

    SNEdit = new QLineEdit(this);
    SNEdit->setObjectName(QStringLiteral("SNEdit"));
    SNEdit->setGeometry(20, 16, 200, 26);
    SNEdit->setAlignment(Qt::AlignCenter);

    ReadSNButton = new QPushButton(QStringLiteral("Odczytaj"), this);
    ReadSNButton->setObjectName(QStringLiteral("ReadSNButton"));
    ReadSNButton->setGeometry(20, 56, 95, 28);
    WriteSNButton = new QPushButton(QStringLiteral("Zapisz"), this);
    WriteSNButton->setObjectName(QStringLiteral("WriteSNButton"));
    WriteSNButton->setGeometry(125, 56, 95, 28);

    filterKeyPress(SNEdit, [this](QChar& key) { SNEditKeyPress(key); });
    connect(ReadSNButton, &QPushButton::clicked, this, &TSNForm::ReadSNButtonClick);
    connect(WriteSNButton, &QPushButton::clicked, this, &TSNForm::WriteSNButtonClick);
}

void TSNForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSNForm::FormShow() { SNEdit->clear(); }

void TSNForm::SNEditKeyPress(QChar& Key) {
    // Backspace and tab always pass, so the edit can be cleared and left even when full.
    if (Key == QChar(u'\b') || Key == QChar(u'\t'))
        return;
    // Six characters at most; the limit holds for typing only, so "Zapisano" still fits.
    const bool full = SNEdit->text().size() - SNEdit->selectedText().size() >= service::SerialNumberLength;
    // isDigit also accepts digits of other scripts, which lie above '9'; the second test keeps
    // ASCII digits only.
    if (!Key.isDigit() || Key.unicode() > u'9' || full)
        Key = QChar();
}

std::optional<uint8_t> TSNForm::moduleAddress() {
    const TSettingsForm* settings = forms().SettingsForm;
    return settings ? service::moduleAddress(settings->DeviceComboBox->currentText(), service::Families::SerialNumber)
                    : std::nullopt;
}

bool TSNForm::exchange() {
    TForm1& form = *forms().Form1;
    // The answer is read into the same TBuff that held the request, so the callers decode it from
    // there after a true result.
    form.SendData_USB(form.TBuff);
    QString S;
    // A failed read and an empty answer are reported differently: the first as a failed
    // connection, the second as no communication.
    if (!form.ReadData_USBHID(form.TBuff, S)) {
        showMessage(QStringLiteral("Połączenie nieudane"));
        return false;
    }
    if (S.isEmpty()) {
        showNoCommunication();
        return false;
    }
    return true;
}

void TSNForm::ReadSNButtonClick() {
    TForm1& form = *forms().Form1;
    service::putRequest(form.TBuff, moduleAddress(), service::ReadSerialNumber);
    if (exchange())
        SNEdit->setText(service::serialNumberOf(form.TBuff));
}

void TSNForm::WriteSNButtonClick() {
    const QString number = SNEdit->text();
    // Six digits only: the edit may hold "Zapisano" or pasted text, which must never reach the
    // module as its serial number.
    if (!service::isSerialNumber(number)) {
        showMessage(QStringLiteral("Nieprawidłowy numer seryjny"));
        return;
    }
    TForm1& form = *forms().Form1;
    // After the check above, each character is an ASCII digit, so each becomes exactly one byte of
    // the request's data.
    const QByteArray digits = number.toLatin1();
    service::putRequest(form.TBuff, moduleAddress(), service::WriteSerialNumber,
                        std::span(reinterpret_cast<const uint8_t*>(digits.constData()), size_t(digits.size())));
    if (exchange())
        SNEdit->setText(QStringLiteral("Zapisano"));
}

} // namespace orvalis
