/*
 * A resizable page that probes the bus for modules of the chosen families over a range of numbers
 * and lists each module that answers. StartButtonClick builds ScanOptions from the widgets and
 * runs a BusScan on the stack within the same call. Rows, progress and a link failure arrive
 * through signals while the main window is disabled. scan_ points to that scan only during run,
 * which is how Stop, closing and the bound estimate tell that a scan is under way. The rows are
 * kept in rows_ for opening a family's page or exporting as CSV or JSON.
 */
#include "modules/FamilyRegistry.h"
#include "ScanForm.h"

#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/ExportFile.h"
#include "common/ScanExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvalis {

namespace {
// The order of header labels in FormShow and of cells in addRow must follow this order; only
// IdentificationColumn is used by name, to stretch.
enum Column {
    FamilyColumn,
    NumberColumn,
    AddressColumn,
    IdentificationColumn,
    FirmwareColumn,
    RoundTripColumn,
    StateColumn
};

// An enum value outside these cases gives an empty cell.
QString stateText(ScanRow::State state) {
    switch (state) {
    case ScanRow::State::Answering:
        return languageText("odpowiada", "answering");
    case ScanRow::State::Bootloader:
        return languageText("bootloader", "bootloader");
    case ScanRow::State::SuspectedDuplicate:
        return languageText("podejrzany powtórzony adres", "suspected duplicate address");
    case ScanRow::State::Unrecognised:
        return languageText("nierozpoznana odpowiedź", "unrecognised answer");
    }
    return {};
}

QSpinBox* spinBox(QWidget* parent, const char* name, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

TScanForm::TScanForm(QWidget* parent) : Page("ScanForm", parent) {
    setWindowTitle(QStringLiteral("Bus scan"));
    // Not one of the fixed pages: it may be resized to see long identification texts.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto* families = new QHBoxLayout;
    // One box per registered family. Its caption is the family name, and chosenOptions passes that
    // text on as the family filter.
    for (const FamilyDescriptor* family : registry::families()) {
        auto* box = new QCheckBox(QLatin1String(family->name), this);
        box->setObjectName(QLatin1String(family->name) + QStringLiteral("Box"));
        box->setChecked(true);
        FamilyBoxes.push_back(box);
        families->addWidget(box);
    }
    families->addStretch();

    NumbersLabel = named(new QLabel(QStringLiteral("Numbers"), this), "NumbersLabel");
    // Both bounds share the range 0..16. chosenOptions raises a lower last number to the first, so
    // first 10 and last 3 scan number 10 only.
    FirstNumberEdit = spinBox(this, "FirstNumberEdit", 0, 16, 0);
    LastNumberEdit = spinBox(this, "LastNumberEdit", 0, 16, 16);
    TriesLabel = named(new QLabel(QStringLiteral("Tries"), this), "TriesLabel");
    TriesEdit = spinBox(this, "TriesEdit", 1, 3, 1);
    TimeoutLabel = named(new QLabel(QStringLiteral("Probe timeout (ms)"), this), "TimeoutLabel");
    TimeoutEdit = spinBox(this, "TimeoutEdit", 10, 2000, 50);
    StartButton = named(new QPushButton(QStringLiteral("Start"), this), "StartButton");
    StopButton = named(new QPushButton(QStringLiteral("Stop"), this), "StopButton");
    auto* settings = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{NumbersLabel, FirstNumberEdit, LastNumberEdit, TriesLabel,
                                                      TriesEdit, TimeoutLabel, TimeoutEdit})
        settings->addWidget(w);
    settings->addStretch();
    settings->addWidget(StartButton);
    settings->addWidget(StopButton);

    ScanProgressBar = named(new QProgressBar(this), "ScanProgressBar");
    ProgressLabel = named(new QLabel(this), "ProgressLabel");
    ProgressLabel->setMinimumWidth(200);
    auto* progress = new QHBoxLayout;
    progress->addWidget(ScanProgressBar, 1);
    progress->addWidget(ProgressLabel);

    RowsTable = named(new QTableWidget(0, 7, this), "RowsTable");
    RowsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    RowsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    RowsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RowsTable->verticalHeader()->hide();
    RowsTable->setWordWrap(false);
    RowsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    RowsTable->horizontalHeader()->setSectionResizeMode(IdentificationColumn, QHeaderView::Stretch);

    OpenPageButton = named(new QPushButton(QStringLiteral("Open page"), this), "OpenPageButton");
    ExportCSVButton = named(new QPushButton(QStringLiteral("Export CSV"), this), "ExportCSVButton");
    ExportJSONButton = named(new QPushButton(QStringLiteral("Export JSON"), this), "ExportJSONButton");
    auto* actions = new QHBoxLayout;
    actions->addWidget(OpenPageButton);
    actions->addStretch();
    actions->addWidget(ExportCSVButton);
    actions->addWidget(ExportJSONButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(families);
    layout->addLayout(settings);
    layout->addLayout(progress);
    layout->addWidget(RowsTable, 1);
    layout->addLayout(actions);
    resize(820, 480);

    connect(StartButton, &QPushButton::clicked, this, &TScanForm::StartButtonClick);
    connect(StopButton, &QPushButton::clicked, this, &TScanForm::StopButtonClick);
    connect(OpenPageButton, &QPushButton::clicked, this, &TScanForm::OpenPageButtonClick);
    connect(RowsTable, &QTableWidget::cellDoubleClicked, this, &TScanForm::OpenPageButtonClick);
    connect(ExportCSVButton, &QPushButton::clicked, this, &TScanForm::ExportCSVButtonClick);
    connect(ExportJSONButton, &QPushButton::clicked, this, &TScanForm::ExportJSONButtonClick);
    // Any change refreshes the worst-case estimate. showBound does nothing while a scan runs.
    for (QSpinBox* edit : {FirstNumberEdit, LastNumberEdit, TriesEdit, TimeoutEdit})
        connect(edit, &QSpinBox::valueChanged, this, &TScanForm::showBound);
    for (QCheckBox* box : FamilyBoxes)
        connect(box, &QCheckBox::toggled, this, &TScanForm::showBound);
    // setRunning reaches forms().Form1, so the main window must exist before this page is built.
    setRunning(false);
}

void TScanForm::FormShow() {
    // While a scan runs, a show leaves the headers and timeout as they are.
    if (scan_ && scan_->running())
        return;
    RowsTable->setHorizontalHeaderLabels({text("Rodzina", "Family"), text("Numer", "Number"), text("Adres", "Address"),
                                          text("Identyfikacja", "Identification"), text("Firmware", "Firmware"),
                                          text("Czas [ms]", "Time [ms]"), text("Stan", "State")});
    // Each show replaces any timeout typed earlier with the default for the current connection.
    TimeoutEdit->setValue(defaultProbeTimeoutMs(forms().Form1->Polaczenie));
    showBound();
}

ScanOptions TScanForm::chosenOptions() const {
    ScanOptions options;
    options.known = registry::families();
    for (QCheckBox* box : FamilyBoxes)
        if (box->isChecked())
            options.families << box->text();
    options.firstNumber = FirstNumberEdit->value();
    options.lastNumber = std::max(FirstNumberEdit->value(), LastNumberEdit->value());
    options.tries = TriesEdit->value();
    options.probeTimeoutMs = TimeoutEdit->value();
    return options;
}

void TScanForm::showBound() {
    if (scan_)
        return;
    // The scan never asks an address more than tries + 1 times, whatever the modules' delays.
    const ScanBound bound = BusScan::bound(chosenOptions(), forms().Form1->Polaczenie);
    // Seconds round up: 1500 ms gives 2 s, 1000 ms gives 1 s and 0 ms gives 0 s.
    ProgressLabel->setText(text("Najwyżej %1 zapytań, %2 s", "At most %1 probes, %2 s")
                               .arg(bound.probes)
                               .arg((bound.ms + 999) / 1000));
}

void TScanForm::setRunning(bool running) {
    StartButton->setEnabled(!running);
    StopButton->setEnabled(running);
    OpenPageButton->setEnabled(!running);
    ExportCSVButton->setEnabled(!running);
    ExportJSONButton->setEnabled(!running);
    for (QCheckBox* box : FamilyBoxes)
        box->setEnabled(!running);
    // Pages open from the main window: none may start an exchange while the scan runs.
    forms().Form1->setEnabled(!running);
}

void TScanForm::StartButtonClick() {
    Exchange& exchange = forms().Form1->exchange;
    // A busy exchange makes the click do nothing, leaving earlier rows in place.
    if (exchange.busy())
        return;
    const ScanOptions options = chosenOptions();
    rows_.clear();
    RowsTable->setRowCount(0);
    // The bar counts planned probes, the same total the progress signal reports against.
    ScanProgressBar->setRange(0, int(BusScan::plan(options).size()));
    ScanProgressBar->setValue(0);
    ProgressLabel->setText(text("Skanowanie...", "Scanning..."));

    // run returns only when the scan ends. Stop and the progress signals can act only while run
    // processes events, since scan_ is non-null only inside this call.
    BusScan scan(exchange);
    scan_ = &scan;
    connect(&scan, &BusScan::rowFound, this, &TScanForm::addRow);
    connect(&scan, &BusScan::progress, this, &TScanForm::showProgress);
    QString failure;
    bool failed = false;
    // failed and failure are captured by reference. The connection ends with scan at the end of
    // this function, before those locals go.
    connect(&scan, &BusScan::linkFailed, this, [&](const QString& reason) {
        failed = true;
        failure = reason;
    });
    setRunning(true);
    scan.run(options);
    // Cleared at once, so Stop and closing can no longer reach the scan, which is destroyed when
    // this function returns.
    scan_ = nullptr;
    setRunning(false);

    if (failed)
        ProgressLabel->setText(failure.isEmpty() ? text("Łącze nie działa.", "The link failed.")
                                                 : text("Łącze nie działa: ", "The link failed: ") + failure);
    else
        ProgressLabel->setText(text("Znaleziono modułów: %1", "Modules found: %1").arg(rows_.size()));
}

void TScanForm::StopButtonClick() {
    if (scan_)
        scan_->stop();
}

void TScanForm::addRow(const ScanRow& row) {
    rows_.push_back(row);
    const int at = RowsTable->rowCount();
    RowsTable->insertRow(at);
    // The address is two uppercase hex digits, for example 10 shows as "0x0A". The time keeps one
    // decimal, for example 12.34 shows as "12.3", followed by the late mark when the answer came
    // after its time.
    const QString cells[] = {row.family,
                             QString::number(row.number),
                             QStringLiteral("0x") + QString::number(row.address, 16).rightJustified(2, u'0').toUpper(),
                             row.identification,
                             row.firmware,
                             QString::number(row.roundTripMs, 'f', 1) +
                                 (row.late ? text(" (spóźniona)", " (late)") : QString()),
                             stateText(row.state)};
    for (int c = 0; c < int(std::size(cells)); ++c)
        RowsTable->setItem(at, c, new QTableWidgetItem(cells[c]));
}

void TScanForm::showProgress(int done, int total, qint64 msLeft) {
    ScanProgressBar->setValue(done);
    ProgressLabel->setText(text("%1 / %2, pozostało około %3 s", "%1 / %2, about %3 s left")
                               .arg(done)
                               .arg(total)
                               .arg((msLeft + 999) / 1000));
}

void TScanForm::OpenPageButtonClick() {
    const int at = RowsTable->currentRow();
    // A scan under way, or no valid selection, opens nothing.
    if (at < 0 || at >= int(rows_.size()) || (scan_ && scan_->running()))
        return;
    const ScanRow& row = rows_[size_t(at)];
    QDialog* page = nullptr;
    // The page is found by object name, for example family VEAS looks for "VEASForm"; if several
    // widgets match, the last one listed wins. qobject_cast gives null for a widget that is not a
    // dialog.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == row.family + QStringLiteral("Form"))
            page = qobject_cast<QDialog*>(w);
    if (!page) {
        showMessage(text("Strona rodziny %1 nie istnieje.", "There is no page for the family %1.").arg(row.family));
        return;
    }
    // The page resets its address list when it shows; the module is chosen right after, as by
    // the user, so the page's own change handler runs.
    const int number = row.number;
    // The zero-delay timer runs once showModal's event loop is running, after the page's own show
    // reset. The combo index is taken to equal the module number. setCurrentIndex alone does not
    // emit activated, hence the explicit emit. Nothing happens if the page has no enabled AddrCB.
    QTimer::singleShot(0, page, [page, number] {
        if (auto* address = page->findChild<QComboBox*>(QStringLiteral("AddrCB")); address && address->isEnabled()) {
            address->setCurrentIndex(number);
            emit address->activated(number);
        }
    });
    showModal(page);
}

void TScanForm::exportRows(const QByteArray& bytes, const char* suffix, const QString& filter) {
    // The suggested file name is "scan." plus the suffix, for example "scan.csv".
    saveExport(bytes, text("Eksport skanowania", "Export scan"), QStringLiteral("scan.") + QLatin1String(suffix), filter);
}

void TScanForm::ExportCSVButtonClick() {
    exportRows(scanRowsCsv(rows_), "csv", QStringLiteral("CSV (*.csv)"));
}

// Exports the rows of the last scan; during a scan setRunning disables both export buttons.
void TScanForm::ExportJSONButtonClick() {
    exportRows(scanRowsJson(rows_), "json", QStringLiteral("JSON (*.json)"));
}

void TScanForm::closeEvent(QCloseEvent* event) {
    // Closing during a scan stops it; the window goes when the probe under way has ended.
    if (scan_ && scan_->running())
        scan_->stop();
    Page::closeEvent(event);
}

} // namespace orvalis
