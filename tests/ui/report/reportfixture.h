/*
 * Gives a test its own bank report to lay out, change and save. The constructor prepares the file,
 * and report() loads it, joins it to the rows from payments() and calls prepare() last, once
 * template and data are both set.
 */
#pragma once

#include "report/report.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// The installed bank list template copied into a scratch folder (the tests
// change and save it), and a payment list of `rows` rows under its aliases.
struct BankReportFixture {
    // Deletes the folder with the fixture, so templatePath is good only while the fixture lives.
    QTemporaryDir dir;
    QString templatePath;

    BankReportFixture()
    {
        templatePath = dir.filePath(u"bank.rtpl"_s);
        QFile::copy(QDir(TestFolder::builtProgramFolder()).filePath(u"reports/bank.rtpl"_s), templatePath);
        // QFile::copy carries the source's permissions over, so a read-only source would give a
        // copy that cannot be saved.
        QFile::setPermissions(templatePath, QFile::ReadOwner | QFile::WriteOwner);
    }

    static std::shared_ptr<MemoryDataset> payments(int rows)
    {
        auto ds =
            std::make_shared<MemoryDataset>(u"frxDBDataset1"_s, QList<ReportField>{{u"emp_no"_s, u"شماره پرسنلي"_s},
                                                                                   {u"f_name"_s, u"نام"_s},
                                                                                   {u"l_name"_s, u"نام خانوادگي"_s},
                                                                                   {u"acc_no"_s, u"حساب"_s},
                                                                                   {u"kart_no"_s, u"شماره کارت"_s},
                                                                                   {u"amt"_s, u"مبلغ"_s},
                                                                                   {u"site_name"_s, u"نام کارگاه"_s},
                                                                                   {u"farm"_s, u"نام کارفرما"_s}});
        // Values follow the field order above. Row 3 gets 1003, 0101-3 and 3000; 90 rows add up to
        // 4,095,000, and 0 rows leave the list empty.
        for (int i = 1; i <= rows; ++i)
            ds->appendRow({QString::number(1000 + i), u"علي"_s, u"احمدي"_s, u"0101-%1"_s.arg(i), u"6037-%1"_s.arg(i),
                           double(i * 1000), u"کارگاه نمونه"_s, u"کارفرما"_s});
        return ds;
    }

    // Reads the file anew on each call, so a template saved earlier in the test is picked up.
    std::unique_ptr<Report> report(int rows)
    {
        auto r = std::make_unique<Report>();
        r->loadTemplate(templatePath);
        r->setDataset(payments(rows));
        r->prepare();
        return r;
    }
};
