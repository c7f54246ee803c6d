#include "Language.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <QtDebug>

namespace orvalis {

bool isPolish(const QString& language) { return language == QLatin1String("POL"); }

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
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(row.control));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(caption);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(caption);
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setTitle(caption);
        else
            qWarning("no captioned control %s in %s", row.control, qPrintable(window->objectName()));
    }
}

} // namespace orvalis
