#pragma once

#include <QWidget>

class MonthBoardModel;
class QChartView;
class QLabel;
class QPushButton;
class QTableView;

// The main tab: the quick buttons to the three monthly tasks, the month board
// (workshops down the right, the last twelve months across) and the chart of
// the chosen workshop's insurable total and headcount over its recorded months.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);

    static constexpr int boardMonths = 12;

    // Reads the record again (the page is shown, a file was written).
    void reload();
    MonthBoardModel *model() const { return m_model; }
    QTableView *boardView() const { return m_view; }
    QChartView *chartView() const { return m_chart; }
    // The workshop whose months the chart shows; 0 for none.
    qint64 chartSite() const { return m_chartSite; }
    void showChart(qint64 siteCode);

    // The quick buttons, in order: insurance list, bank file, payroll list.
    QList<QPushButton *> quickButtons;

signals:
    // A quick button: the navigation item of that row.
    void taskRequested(int navigationRow);
    // A board cell double-clicked: the insurance form for that workshop and month.
    void monthRequested(qint64 siteCode, const QString &ym);

private:
    QWidget *createQuickButtons();
    void checkFiles();
    void exportHistory();

    MonthBoardModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QChartView *m_chart = nullptr;
    QLabel *m_chartTitle = nullptr;
    qint64 m_chartSite = 0;
};
