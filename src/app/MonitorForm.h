#pragma once
// The traffic monitor: every frame the tool sends and receives, timed and decoded, with filters,
// a detail pane and the captures. Opened from the main window's context menu and Ctrl+M; it is
// not modal, and it observes the exchange only while it is shown and not paused.

#include "app/page/Page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QTableView;

namespace orvalis {

class Exchange;
class TrafficFilter;
class TrafficModel;
struct ExchangeEvent;

class TMonitorForm : public Page {
    Q_OBJECT
public:
    explicit TMonitorForm(QWidget* parent = nullptr);
    ~TMonitorForm() override;

    QGroupBox* TimeGroupBox = nullptr;
    QRadioButton* AbsoluteTimeButton = nullptr;
    QRadioButton* RelativeTimeButton = nullptr;
    QRadioButton* DeltaTimeButton = nullptr;
    QLabel* AddressFilterLabel = nullptr;
    QLineEdit* AddressFilterEdit = nullptr;
    QLabel* CommandFilterLabel = nullptr;
    QLineEdit* CommandFilterEdit = nullptr;
    QLabel* DirectionFilterLabel = nullptr;
    QComboBox* DirectionFilterBox = nullptr;
    QCheckBox* ErrorsOnlyBox = nullptr;
    QPushButton* PauseButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* ExportJSONLButton = nullptr;
    QPushButton* ExportCSVButton = nullptr;
    QLabel* CountersLabel = nullptr;
    QTableView* FramesTable = nullptr;
    QPlainTextEdit* DetailText = nullptr;

    void FormShow() override;
    void FormClose() override;
    void PauseButtonClick();
    void ClearButtonClick();
    void ExportJSONLButtonClick();
    void ExportCSVButtonClick();

    TrafficModel& model() { return *model_; }
    // True while the monitor takes events from the exchange.
    bool observing() const { return observer_ != 0; }

private:
    void observe(bool on);
    void fitColumns();
    void applyFilters();
    void showCounters();
    void showDetail();

    TrafficModel* model_ = nullptr;
    TrafficFilter* filter_ = nullptr;
    Exchange* exchange_ = nullptr;
    int observer_ = 0;
};

} // namespace orvalis
