#pragma once
// The bus scan window: which modules answer on the link, at which numbers, with which firmware.
// Opened from the main window's context menu and Ctrl+B; it is not modal.

#include "app/page/Page.h"
#include "common/BusScan.h"

#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace orvalis {

class TScanForm : public Page {
    Q_OBJECT
public:
    explicit TScanForm(QWidget* parent = nullptr);

    std::vector<QCheckBox*> FamilyBoxes;
    QLabel* NumbersLabel = nullptr;
    QSpinBox* FirstNumberEdit = nullptr;
    QSpinBox* LastNumberEdit = nullptr;
    QLabel* TriesLabel = nullptr;
    QSpinBox* TriesEdit = nullptr;
    QLabel* TimeoutLabel = nullptr;
    QSpinBox* TimeoutEdit = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* StopButton = nullptr;
    QProgressBar* ScanProgressBar = nullptr;
    QLabel* ProgressLabel = nullptr;
    QTableWidget* RowsTable = nullptr;
    QPushButton* OpenPageButton = nullptr;
    QPushButton* ExportCSVButton = nullptr;
    QPushButton* ExportJSONButton = nullptr;

    void FormShow() override;
    void StartButtonClick();
    void StopButtonClick();
    void OpenPageButtonClick();
    void ExportCSVButtonClick();
    void ExportJSONButtonClick();

    const std::vector<ScanRow>& rows() const { return rows_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ScanOptions chosenOptions() const;
    // Before a scan, the label tells the most it can take.
    void showBound();
    void addRow(const ScanRow& row);
    void showProgress(int done, int total, qint64 msLeft);
    void exportRows(const QByteArray& bytes, const char* suffix, const QString& filter);
    void setRunning(bool running);

    BusScan* scan_ = nullptr;
    std::vector<ScanRow> rows_;
};

} // namespace orvalis
