#include "app/CarbonStyle.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Orvalis"));
    orvalis::applyCarbonStyle(app);
    orvalis::Forms& windows = orvalis::createForms();
    windows.Form1->show();
    const int result = app.exec();
    orvalis::destroyForms();
    return result;
}
