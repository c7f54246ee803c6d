#include "app/CarbonStyle.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Orvalis"));
    // Ties the windows to the installed desktop entry, and so to its icon.
    app.setDesktopFileName(QStringLiteral("org.orvalis.ServiceTool"));
    orvalis::applyCarbonStyle(app);
    orvalis::Forms& windows = orvalis::createForms();
    windows.Form1->show();
    const int result = app.exec();
    orvalis::destroyForms();
    return result;
}
