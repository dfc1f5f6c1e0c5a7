#pragma once

#include <QSqlQueryModel>

// The rows of a lookup as its stored statement gave them, every row fetched
// (the dialog's footer counts them all).
class PopupList : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;

    QString fieldName(int column) const;
    QVariant value(int row, int column) const;
};
