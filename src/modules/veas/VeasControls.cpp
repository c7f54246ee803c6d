/*
 * Factories that make a Qt widget with its parent and hand it to place with its object name and
 * geometry, returning the placed widget. Captions are taken as UTF-8, so non-ASCII captions keep
 * their characters.
 */
#include "VeasControls.h"

#include "app/page/Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis::veas {

QPushButton* button(const char* caption, const QString& name, QRect geometry, QWidget* parent) {
    return place(new QPushButton(QString::fromUtf8(caption), parent), name, geometry);
}

QLabel* label(const char* caption, const QString& name, QRect geometry, QWidget* parent) {
    return place(new QLabel(QString::fromUtf8(caption), parent), name, geometry);
}

QLineEdit* edit(const QString& name, QRect geometry, QWidget* parent) {
    return place(new QLineEdit(parent), name, geometry);
}

QCheckBox* checkBox(const char* caption, const QString& name, QRect geometry, QWidget* parent) {
    return place(new QCheckBox(QString::fromUtf8(caption), parent), name, geometry);
}

} // namespace orvalis::veas
