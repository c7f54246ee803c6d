#pragma once
// The service password dialog that guards the firmware pages: a page shows it modally and opens
// its firmware page only when Password is true afterwards.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orvalis {

class TPasswordForm : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordForm(QWidget* parent = nullptr);

    // The service password and the short access code; both letter case significant.
    static constexpr const char* ServicePassword = "Kalorvent_47";
    // A character no Latin keyboard types by slip of a finger.
    static constexpr const char16_t* AccessCode = u"§";

    QLineEdit* PasswordEdit = nullptr;
    QPushButton* OKButton = nullptr;
    // True when the entry was accepted; false from every showing until then.
    bool Password = false;

    void FormShow();
    void PasswordEditKeyPress(QChar& Key);
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace orvalis
