#include "homepage.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "data/tdm.h"
#include "history/monthboard.h"
#include "history/monthcomparison.h"
#include "history/outputhistory.h"
#include "monthboardmodel.h"
#include "taskregistry.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::Literals::StringLiterals;

namespace {

int navigationRow(const QString &formName)
{
    const QList<NavItem> &items = navItems();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).formName == formName)
            return i;
    return -1;
}

// Runs a step of the page, its error shown the way the forms show theirs.
template <typename F> void guarded(F &&work)
{
    try {
        work();
    } catch (const AppError &e) {
        MessageDialog(e.message(), TMsgDlgType::mtError, mbOK, 0);
    }
}

} // namespace

HomePage::HomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"main"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createQuickButtons());

    m_model = new MonthBoardModel(this);
    m_view = new QTableView;
    m_view->setObjectName(u"monthBoard"_s);
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        emit monthRequested(index.data(MonthBoardModel::SiteRole).toLongLong(),
                            index.data(MonthBoardModel::YmRole).toString());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        if (index.isValid())
            guarded([&] { showChart(index.data(MonthBoardModel::SiteRole).toLongLong()); });
    });

    auto *chartBox = new QWidget;
    auto *chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    m_chartTitle = new QLabel;
    chartLayout->addWidget(m_chartTitle);
    m_chart = new QChartView;
    m_chart->setObjectName(u"monthChart"_s);
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumHeight(180);
    chartLayout->addWidget(m_chart, 1);

    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_view);
    split->addWidget(chartBox);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
}

QWidget *HomePage::createQuickButtons()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString &form : {u"frmBime"_s, u"frmBankRep"_s, u"frmPayList"_s}) {
        const int nav = navigationRow(form);
        auto *button = new QPushButton(nav >= 0 ? navItems().at(nav).caption : form);
        button->setObjectName(u"quick_"_s + form);
        connect(button, &QPushButton::clicked, this, [this, nav] { emit taskRequested(nav); });
        layout->addWidget(button);
        quickButtons << button;
    }
    layout->addStretch(1);
    auto *check = new QPushButton(u"بررسي فايلهاي ثبت شده"_s);
    check->setObjectName(u"checkFiles"_s);
    check->setToolTip(u"فايلهايي را که پس از ثبت تغيير کرده يا حذف شده اند روي جدول نشان مي دهد"_s);
    connect(check, &QPushButton::clicked, this, [this] { guarded([this] { checkFiles(); }); });
    layout->addWidget(check);
    auto *exportButton = new QPushButton(u"سابقه به اکسل"_s);
    exportButton->setObjectName(u"exportHistory"_s);
    connect(exportButton, &QPushButton::clicked, this, [this] { guarded([this] { exportHistory(); }); });
    layout->addWidget(exportButton);
    return row;
}

void HomePage::reload()
{
    guarded([this] {
        if (!DM().isConnected())
            return;
        m_model->load(DM(), MonthBoard::monthsEnding(MonthBoard::currentYm(), boardMonths));
        if (m_chartSite == 0 && !m_model->board().sites.isEmpty())
            showChart(m_model->board().sites.first().code);
        else if (m_chartSite != 0)
            showChart(m_chartSite);
    });
}

void HomePage::showChart(qint64 siteCode)
{
    m_chartSite = siteCode;
    const QList<MonthBoard::Point> points = MonthBoard::chart(DM(), siteCode);
    m_chartTitle->setText(u"کارگاه "_s + QString::number(siteCode) + u" : جمع دستمزد و مزاياي مشمول و تعداد کارکنان"_s);
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *insurable = new QLineSeries;
    insurable->setName(u"جمع مشمول (ميليون ريال)"_s);
    auto *headcount = new QBarSet(u"تعداد کارکنان"_s);
    QStringList months;
    qreal top = 0;
    int most = 0;
    for (int i = 0; i < points.size(); ++i) {
        const qreal millions = qreal(points.at(i).insurable) / 1e6;
        insurable->append(i, millions);
        *headcount << points.at(i).employees;
        months << ymText(points.at(i).ym);
        top = std::max(top, millions);
        most = std::max(most, points.at(i).employees);
    }
    auto *bars = new QBarSeries;
    bars->append(headcount);
    chart->addSeries(bars);
    chart->addSeries(insurable);
    auto *x = new QBarCategoryAxis;
    x->append(months.isEmpty() ? QStringList{QString()} : months);
    chart->addAxis(x, Qt::AlignBottom);
    auto *money = new QValueAxis;
    money->setRange(0, top > 0 ? top * 1.1 : 1);
    money->setLabelFormat(u"%.0f"_s);
    chart->addAxis(money, Qt::AlignLeft);
    auto *people = new QValueAxis;
    people->setRange(0, most > 0 ? most * 1.1 : 1);
    people->setLabelFormat(u"%d"_s);
    chart->addAxis(people, Qt::AlignRight);
    bars->attachAxis(x);
    bars->attachAxis(people);
    insurable->attachAxis(x);
    insurable->attachAxis(money);
    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
}

void HomePage::checkFiles()
{
    const QList<VerifyResult> results = OutputHistory(DM()).verify();
    int bad = 0;
    for (const VerifyResult &v : results)
        bad += v.state == VerifyResult::State::Same ? 0 : 1;
    reload();
    ShowInformation(QString::number(results.size()) + u" فايل بررسي شد ، "_s + QString::number(bad) +
                    u" فايل پس از ثبت تغيير کرده يا موجود نيست"_s);
}

// The record of the chosen workshop, or of every workshop when none is chosen.
void HomePage::exportHistory()
{
    OutputFilter filter;
    if (m_chartSite != 0)
        filter.site_code = m_chartSite;
    export_history(DM(), filter, QString());
}
