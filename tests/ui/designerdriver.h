#pragma once

#include "report/reportdesigner.h"

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `drive` on the designer a button opens modally, then closes it. The
// designer opens after the button's run, whose progress hands events on
// meanwhile: the timer looks until it is there.
inline void onDesigner(const std::function<void(ReportDesigner &)> &drive)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        auto *designer = qobject_cast<ReportDesigner *>(QApplication::activeModalWidget());
        if (!designer)
            return;
        timer->stop();
        timer->deleteLater();
        drive(*designer);
        designer->done(QDialog::Rejected);
    });
    timer->start(20);
}
