/*
 * Gives the whole application a dark look: the Fusion style, a palette of dark greys with a blue
 * accent (#3D8EC9) and a style sheet for push buttons and group boxes. The palette and the sheet
 * apply application-wide.
 */
#include "CarbonStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace orvalis {

void applyCarbonStyle(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QColor window(0x2B, 0x2B, 0x2B);
    const QColor base(0x1E, 0x1E, 0x1E);
    const QColor text(0xE6, 0xE6, 0xE6);
    const QColor disabledText(0x7A, 0x7A, 0x7A);
    const QColor accent(0x3D, 0x8E, 0xC9);

    // Roles not set here keep QPalette's defaults. AlternateBase takes the window grey, so
    // alternate rows stand out against the darker Base.
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Disabled text in all three text roles becomes #7A7A7A, the same grey the style sheet gives
    // disabled buttons.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x30, 0x30, 0x30));
    app.setPalette(palette);

    // For push buttons the sheet wins over the palette: a vertical gradient from #4a4a4a to
    // #363636 and the accent colour as the hover border. Group boxes get an 8-pixel top margin,
    // and their title is placed inside that margin.
    app.setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #555; border-radius: 3px; padding: 2px 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a4a4a, stop:1 #363636); }"
        "QPushButton:hover { border-color: #3d8ec9; }"
        "QPushButton:pressed { background: #2a2a2a; }"
        "QPushButton:disabled { color: #7a7a7a; background: #303030; border-color: #404040; }"
        "QGroupBox { border: 1px solid #555; border-radius: 3px; margin-top: 8px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"));
}

} // namespace orvalis
