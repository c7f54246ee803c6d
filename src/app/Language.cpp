/*
 * Sets language-dependent captions on existing widgets by object name, and picks the run-time text
 * for the language in force. applyCaptionTables matches each static table against the top-level
 * windows, applyCaptions turns each row into a control, and setCaption decides how the text lands
 * by the control's type.
 */
#include "Language.h"

#include "Forms.h"
#include "OknoGlowne.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <QtDebug>

namespace orvalis {

namespace {

void setItems(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    // A refilled list shows no choice until its page selects one.
    box->setCurrentIndex(-1);
}

void setButtonCaptions(QGroupBox* group, const QStringList& captions) {
    // Only direct children count, in their child order: caption i goes to button i, and any extra
    // captions or buttons are left alone.
    const auto buttons = group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < captions.size() && i < buttons.size(); ++i)
        if (!captions[i].isEmpty())
            buttons[i]->setText(captions[i]);
}

bool setCaption(QWidget* control, const QString& caption) {
    // Lamps and pictures have no text: their row is what they stand for, read by screen readers.
    if (control && control->metaObject()->indexOfProperty("meaning") >= 0)
        return control->setProperty("meaning", caption);
    // A multi-line text can only fill a combo box or a group box's buttons; on any other control
    // the row counts as not captioned.
    if (caption.contains(u'\n')) {
        const QStringList lines = caption.split(u'\n');
        if (auto* box = qobject_cast<QComboBox*>(control))
            setItems(box, lines);
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            setButtonCaptions(group, lines);
        else
            return false;
    } else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(caption);
    else
        return false;
    return true;
}

} // namespace

bool isPolish(const QString& language) { return language == QLatin1String("POL"); }

QString languageText(const char* polish, const char* english) {
    const TForm1* form = forms().Form1;
    // With no main window, before it is created or after it is gone, the Polish text is used.
    return QString::fromUtf8(!form || isPolish(form->Language) ? polish : english);
}

void applyCaptions(QWidget* window, std::span<const CaptionRow> rows, bool polish) {
    if (!window)
        return;
    for (const CaptionRow& row : rows) {
        const char* text = polish ? row.polish : row.english;
        if (!text)
            continue;
        const QString caption = QString::fromUtf8(text);
        if (!row.control || !*row.control) {
            window->setWindowTitle(caption);
            continue;
        }
        // findChild searches all descendants and takes the first match, so control names must be
        // unique within the window; a missing control or an unusable caption only logs a warning.
        if (!setCaption(window->findChild<QWidget*>(QString::fromLatin1(row.control)), caption))
            qWarning("no captioned control %s in %s", row.control, qPrintable(window->objectName()));
    }
}

void applyCaptionTables(bool polish) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Every table is compared with every top-level window by objectName, so two windows with one
    // name would both get the rows.
    for (const WindowCaptions& table : captionTables())
        for (QWidget* window : windows)
            if (window->objectName() == QLatin1String(table.window))
                applyCaptions(window, table.rows, polish);
}

} // namespace orvalis
