#include "Controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVariant>

namespace orvalis {

namespace {
// The typing limit of an edit, kept beside Qt's maxLength, which a longer module value raises.
constexpr const char* TypingLimitProperty = "orvalisTypingLimit";
} // namespace

void setCheckedByCode(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked)
        return;
    // An exclusive button cannot be unchecked in Qt; the rule is lifted for the moment.
    if (!checked && button->group() && button->group()->exclusive()) {
        QButtonGroup* group = button->group();
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    if (!checked && button->autoExclusive()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        return;
    }
    button->setChecked(checked);
    if (checked || !qobject_cast<QRadioButton*>(button))
        emit button->clicked(checked);
}

void setTypingLimit(QLineEdit* edit, int characters) {
    edit->setProperty(TypingLimitProperty, characters);
    edit->setMaxLength(std::max(characters, int(edit->text().size())));
}

void setTextUncut(QLineEdit* edit, const QString& text) {
    const QVariant limit = edit->property(TypingLimitProperty);
    if (!limit.isValid()) {
        edit->setText(text);
        return;
    }
    // Typing can lengthen a too-long value no further than the module sent it.
    edit->setMaxLength(std::max(limit.toInt(), int(text.size())));
    edit->setText(text);
}

QString numbered(const char* prefix, int number, const char* suffix) {
    return QString::fromLatin1(prefix) + QString::number(number) + QString::fromLatin1(suffix);
}

void fillModuleNumbers(QComboBox* box) {
    box->clear();
    for (int number = 0; number <= 16; ++number)
        box->addItem(QString::number(number));
    box->setCurrentIndex(0);
}

} // namespace orvalis
