/*
 * A small modal dialog that checks a typed service password. Each non-spontaneous show clears the
 * edit and the Password flag. Enter in the edit clicks OK. OKButtonClick sets Password when the
 * entry equals either class constant, then closes the dialog whatever the result, and the caller
 * reads Password afterwards.
 */
#include "PasswordUnit.h"

#include "Dialogs.h"
#include "KeyFilter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace orvalis {

TPasswordForm::TPasswordForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(QStringLiteral("Hasło"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(220, 100);

    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setGeometry(20, 16, 180, 26);
    PasswordEdit->setAlignment(Qt::AlignCenter);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(65, 56, 90, 28);
    // Enter is handled by the edit, so the button must not also be a default button.
    OKButton->setAutoDefault(false);

    filterKeyPress(PasswordEdit, [this](QChar& key) { PasswordEditKeyPress(key); });
    connect(OKButton, &QPushButton::clicked, this, &TPasswordForm::OKButtonClick);
}

void TPasswordForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TPasswordForm::FormShow() {
    Password = false;
    PasswordEdit->clear();
    PasswordEdit->setFocus();
}

void TPasswordForm::PasswordEditKeyPress(QChar& Key) {
    // Enter is consumed here and clicks OK, which is the only path to a check besides clicking the
    // button.
    if (Key == QChar(u'\r')) {
        Key = QChar();
        OKButton->click();
    }
}

void TPasswordForm::OKButtonClick() {
    const QString entry = PasswordEdit->text();
    // Exact comparison, letter case significant. A wrong entry still closes the dialog, leaving
    // Password false, so the caller sees a refusal.
    Password = entry == QLatin1String(ServicePassword) || entry == QString::fromUtf16(AccessCode);
    if (!Password)
        showMessage(QStringLiteral("Incorrect password"));
    close();
}

} // namespace orvalis
