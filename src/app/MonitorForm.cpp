/*
 * Builds the traffic monitor window and links it to the main window's exchange. Frames arrive
 * through an observer that appends each exchange event to a TrafficModel. A TrafficFilter proxy
 * sits between the model and the table, so table rows are proxy rows that must be mapped back to
 * the model before the log is read. The filter controls rebuild the proxy's settings, and showing,
 * closing, pausing and destruction all go through observe, which keeps at most one observer
 * registered.
 */
#include "MonitorForm.h"

#include "modules/FamilyRegistry.h"

#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/TrafficModel.h"
#include "app/page/ExportFile.h"
#include "common/TrafficExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orvalis {

namespace {
// Sets the objectName so caption rows and findChild can reach the control by name, and returns the
// same pointer so creating and naming fit in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A byte typed in hex ("10", "0x10"); nothing for an empty edit or anything else.
std::optional<uint8_t> byteFilter(const QLineEdit* edit) {
    QString text = edit->text().trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    // The prefix is already gone and base 16 is used: " 0x1A " gives 26, while "0x" alone, "G1" or
    // "100" (256) give no value, so that edit does not filter.
    const uint value = text.toUInt(&ok, 16);
    if (!ok || value > 0xFF)
        return std::nullopt;
    return uint8_t(value);
}
} // namespace

TMonitorForm::TMonitorForm(QWidget* parent) : Page("MonitorForm", parent) {
    setWindowTitle(QStringLiteral("Traffic monitor"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    // Both the model and its proxy are children of this window, so they are deleted with it.
    model_ = new TrafficModel(TrafficLog::DefaultCapacity, this);
    filter_ = new TrafficFilter(this);
    filter_->setSourceModel(model_);

    TimeGroupBox = named(new QGroupBox(QStringLiteral("Time"), this), "TimeGroupBox");
    AbsoluteTimeButton = named(new QRadioButton(QStringLiteral("Absolute"), TimeGroupBox), "AbsoluteTimeButton");
    RelativeTimeButton = named(new QRadioButton(QStringLiteral("Relative"), TimeGroupBox), "RelativeTimeButton");
    DeltaTimeButton = named(new QRadioButton(QStringLiteral("Delta"), TimeGroupBox), "DeltaTimeButton");
    // This runs before the toggled signals are connected, so it makes no setTimeMode call and the
    // model keeps the mode it was built with.
    AbsoluteTimeButton->setChecked(true);
    auto* times = new QHBoxLayout(TimeGroupBox);
    times->addWidget(AbsoluteTimeButton);
    times->addWidget(RelativeTimeButton);
    times->addWidget(DeltaTimeButton);

    AddressFilterLabel = named(new QLabel(QStringLiteral("Address"), this), "AddressFilterLabel");
    AddressFilterEdit = named(new QLineEdit(this), "AddressFilterEdit");
    CommandFilterLabel = named(new QLabel(QStringLiteral("Command"), this), "CommandFilterLabel");
    CommandFilterEdit = named(new QLineEdit(this), "CommandFilterEdit");
    for (QLineEdit* edit : {AddressFilterEdit, CommandFilterEdit}) {
        edit->setMaximumWidth(50);
        edit->setPlaceholderText(QStringLiteral("hex"));
    }
    DirectionFilterLabel = named(new QLabel(QStringLiteral("Direction"), this), "DirectionFilterLabel");
    DirectionFilterBox = named(new QComboBox(this), "DirectionFilterBox");
    // Index 0 is the wildcard; the other entries are passed to the filter as their text.
    DirectionFilterBox->addItems({QStringLiteral("*"), QStringLiteral("TX"), QStringLiteral("RX"),
                                  QStringLiteral("ERR"), QStringLiteral("SYS")});
    ErrorsOnlyBox = named(new QCheckBox(QStringLiteral("Errors only"), this), "ErrorsOnlyBox");
    auto* filters = new QHBoxLayout;
    filters->addWidget(TimeGroupBox);
    for (QWidget* w :
         std::initializer_list<QWidget*>{AddressFilterLabel, AddressFilterEdit, CommandFilterLabel, CommandFilterEdit,
                                         DirectionFilterLabel, DirectionFilterBox, ErrorsOnlyBox})
        filters->addWidget(w);
    filters->addStretch();

    PauseButton = named(new QPushButton(QStringLiteral("Pause"), this), "PauseButton");
    // The checked state of this button is the paused state; observe and showCounters read it
    // directly.
    PauseButton->setCheckable(true);
    ClearButton = named(new QPushButton(QStringLiteral("Clear"), this), "ClearButton");
    ExportJSONLButton = named(new QPushButton(QStringLiteral("Export JSONL"), this), "ExportJSONLButton");
    ExportCSVButton = named(new QPushButton(QStringLiteral("Export CSV"), this), "ExportCSVButton");
    CountersLabel = named(new QLabel(this), "CountersLabel");
    auto* actions = new QHBoxLayout;
    actions->addWidget(PauseButton);
    actions->addWidget(ClearButton);
    actions->addWidget(CountersLabel, 1);
    actions->addWidget(ExportJSONLButton);
    actions->addWidget(ExportCSVButton);

    FramesTable = named(new QTableView(this), "FramesTable");
    FramesTable->setModel(filter_);
    FramesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FramesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FramesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FramesTable->verticalHeader()->hide();
    // Rows of one height need no measuring, so a hundred thousand rows scroll as fast as ten.
    FramesTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FramesTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The payload column stretches to take whatever width fitColumns leaves.
    FramesTable->horizontalHeader()->setSectionResizeMode(TrafficModel::Payload, QHeaderView::Stretch);
    FramesTable->setFont(QFont(QStringLiteral("Monospace")));
    // Sized here for the captions present at build time; FormShow sizes the columns again after
    // the headers may have changed language.
    fitColumns();
    DetailText = named(new QPlainTextEdit(this), "DetailText");
    DetailText->setReadOnly(true);
    DetailText->setFont(QFont(QStringLiteral("Monospace")));
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(FramesTable);
    split->addWidget(DetailText);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addLayout(actions);
    resize(1120, 640);

    // On the checked state, not on clicks: arrow keys and a screen reader's toggle check a radio
    // button without clicking it.
    const auto timeMode = [this](TrafficModel::TimeMode mode) {
        return [this, mode](bool checked) {
            // Unchecking a radio button also fires toggled; that signal is ignored so each switch
            // sets the mode only once.
            if (checked)
                model_->setTimeMode(mode);
        };
    };
    connect(AbsoluteTimeButton, &QRadioButton::toggled, this, timeMode(TrafficModel::TimeMode::Absolute));
    connect(RelativeTimeButton, &QRadioButton::toggled, this, timeMode(TrafficModel::TimeMode::Relative));
    connect(DeltaTimeButton, &QRadioButton::toggled, this, timeMode(TrafficModel::TimeMode::Delta));
    connect(AddressFilterEdit, &QLineEdit::textChanged, this, &TMonitorForm::applyFilters);
    connect(CommandFilterEdit, &QLineEdit::textChanged, this, &TMonitorForm::applyFilters);
    connect(DirectionFilterBox, &QComboBox::activated, this, &TMonitorForm::applyFilters);
    connect(ErrorsOnlyBox, &QCheckBox::clicked, this, &TMonitorForm::applyFilters);
    connect(PauseButton, &QPushButton::clicked, this, &TMonitorForm::PauseButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TMonitorForm::ClearButtonClick);
    connect(ExportJSONLButton, &QPushButton::clicked, this, &TMonitorForm::ExportJSONLButtonClick);
    connect(ExportCSVButton, &QPushButton::clicked, this, &TMonitorForm::ExportCSVButtonClick);
    // The counters label is refreshed on each flushed signal, and also on show, on pause and at
    // the end of construction.
    connect(model_, &TrafficModel::flushed, this, &TMonitorForm::showCounters);
    connect(FramesTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TMonitorForm::showDetail);
    showCounters();
}

TMonitorForm::~TMonitorForm() {
    // The observer's callback captures this, so it must leave the exchange before the window goes;
    // this requires the main window's exchange to still exist.
    observe(false);
}

void TMonitorForm::fitColumns() {
    // Narrow columns fit their widest value and their caption in the language in force, so the
    // payload gets the rest of the width.
    QHeaderView* header = FramesTable->horizontalHeader();
    // Worked width: with a 7-pixel '0', the Time column gets (12 + 2) × 7 = 98 pixels unless its
    // caption needs more.
    const int digit = QFontMetrics(FramesTable->font()).horizontalAdvance(u'0');
    const std::pair<int, int> widths[] = {
        {TrafficModel::Number, 6},   {TrafficModel::Time, 12},    {TrafficModel::Direction, 3},
        {TrafficModel::LinkKind, 4}, {TrafficModel::Address, 4},  {TrafficModel::Command, 20},
        {TrafficModel::Length, 3},   {TrafficModel::Checksum, 4}, {TrafficModel::RoundTrip, 7},
        {TrafficModel::Result, 14},
    };
    for (const auto& [column, digits] : widths)
        header->resizeSection(column, std::max((digits + 2) * digit, header->sectionSizeHint(column)));
}

void TMonitorForm::FormShow() {
    // Header texts follow the interface language in force.
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
    fitColumns();
    // A paused monitor stays detached when shown and attaches only when it is unpaused.
    observe(!PauseButton->isChecked());
    showCounters();
}

void TMonitorForm::FormClose() {
    observe(false);
}

void TMonitorForm::observe(bool on) {
    // A repeated call with the same state does nothing, so show, close, pause and destruction can
    // all call it freely.
    if (on == observing())
        return;
    if (on) {
        // Called before the observer is added, so it comes before every event the new observer
        // appends.
        model_->eventsMissed();
        // The exchange is kept so that removal goes to the same exchange the observer was added
        // to.
        exchange_ = &forms().Form1->exchange;
        // The id returned by add is what observing() tests and what remove needs.
        observer_ = exchange_->observers().add([this](const ExchangeEvent& event) { model_->append(event); });
        return;
    }
    exchange_->observers().remove(observer_);
    observer_ = 0;
    model_->flush();
}

void TMonitorForm::PauseButtonClick() {
    // Unpausing a hidden window does not attach it; FormShow does that when the window is shown.
    observe(!PauseButton->isChecked() && isVisible());
    showCounters();
}

void TMonitorForm::ClearButtonClick() {
    model_->clear();
    // The detail pane is cleared too, because the frame it showed is no longer in the model.
    DetailText->clear();
}

void TMonitorForm::applyFilters() {
    // All four controls are read anew on every change, so the settings always match the whole row
    // of filters; an edit with no valid byte leaves that field unset.
    TrafficFilter::Settings settings;
    settings.address = byteFilter(AddressFilterEdit);
    settings.command = byteFilter(CommandFilterEdit);
    // Index 0, the asterisk, leaves the direction unset; any other index filters on its text, for
    // example RX.
    if (DirectionFilterBox->currentIndex() > 0)
        settings.direction = DirectionFilterBox->currentText();
    settings.errorsOnly = ErrorsOnlyBox->isChecked();
    filter_->setSettings(settings);
}

void TMonitorForm::showCounters() {
    const TrafficCounters& c = model_->log().counters();
    // Each arg call fills the lowest remaining placeholder, so the calls must follow %1 to %10 in
    // order; %10 gets the paused suffix or nothing.
    CountersLabel->setText(text("Wysłane %1, odpowiedzi %2, bez odpowiedzi %3, złe sumy %4, niepełne %5, "
                                "spóźnione %6, może spóźnione %7, inny adres %8, usunięte %9%10",
                                "Sent %1, answered %2, timeouts %3, bad checksums %4, short %5, late %6, "
                                "may be late %7, other address %8, dropped %9%10")
                               .arg(c.sent)
                               .arg(c.answered)
                               .arg(c.timeouts)
                               .arg(c.badChecksums)
                               .arg(c.shortAnswers)
                               .arg(c.late)
                               .arg(c.mayBeLate)
                               .arg(c.otherAddress)
                               .arg(c.dropped)
                               .arg(PauseButton->isChecked() ? text(" (wstrzymano)", " (paused)") : QString()));
}

void TMonitorForm::showDetail() {
    // Table indexes belong to the proxy; mapToSource turns one into the model row, which is also
    // used as the log index.
    const QModelIndex current = filter_->mapToSource(FramesTable->currentIndex());
    // With no current row, or a model row past the end of the log, the pane is left empty instead
    // of reading outside the log.
    if (!current.isValid() || size_t(current.row()) >= model_->log().size()) {
        DetailText->clear();
        return;
    }
    const size_t row = size_t(current.row());
    DetailText->setPlainText(frameDetail(model_->log().at(row), model_->log().marksOf(row)));
}

void TMonitorForm::ExportJSONLButtonClick() {
    // The model is flushed first, as when observation stops, before the log is written out.
    model_->flush();
    saveExport(trafficJsonLines(model_->log()), text("Eksport ruchu", "Export traffic"),
               QStringLiteral("traffic.jsonl"), QStringLiteral("JSON Lines (*.jsonl)"));
}

void TMonitorForm::ExportCSVButtonClick() {
    model_->flush();
    // The CSV export names each command through registry::commandNameOf; the JSON Lines export
    // takes only the log.
    saveExport(trafficCsv(model_->log(), registry::commandNameOf), text("Eksport ruchu", "Export traffic"), QStringLiteral("traffic.csv"),
               QStringLiteral("CSV (*.csv)"));
}

} // namespace orvalis
