#pragma once
// Two differences between Qt's controls and the ones the pages were designed for, solved once:
//  - a check box or radio button changed by code runs its click handler, as a user click would
//    (Qt's setChecked emits toggled but never clicked), and several pages rely on that;
//  - an edit's length limit stops typing only: a value a module sent is shown whole (Qt's
//    setText cuts text to maxLength).
// And small pieces every page's construction uses.

#include <QRect>
#include <QString>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace orvalis {

// Checks or unchecks `button` and, when its state changed, emits clicked() as a click would.
// Unchecking a radio button of an exclusive set is allowed (it leaves the set with none checked),
// as a page does when it resets its mode buttons; it does not run the click handler.
void setCheckedByCode(QAbstractButton* button, bool checked);

// The typing limit of `edit`; use instead of setMaxLength.
void setTypingLimit(QLineEdit* edit, int characters);
// Shows `text` whole in `edit`, even past its typing limit; the limit still holds for typing.
void setTextUncut(QLineEdit* edit, const QString& text);

// `widget` with its objectName and its place on the page.
template <class Widget> Widget* place(Widget* widget, const QString& objectName, QRect geometry) {
    widget->setObjectName(objectName);
    widget->setGeometry(geometry);
    return widget;
}
// The objectName of a numbered control: numbered("Name", 3, "Label") is "Name3Label".
QString numbered(const char* prefix, int number, const char* suffix = "");

// Items "0" … "16" with item 0 selected: the module numbers of a family's address list.
void fillModuleNumbers(QComboBox* box);

} // namespace orvalis
