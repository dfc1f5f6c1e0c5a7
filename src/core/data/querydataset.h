#pragma once

#include "data/dataset.h"

#include <QSqlQuery>

// The rows of an executed query, as a dataset; the types follow the columns'
// declared types.
class QueryDataSet : public DataSet {
public:
    explicit QueryDataSet(QSqlQuery &query) : m_query(query) {}
    QList<DataField> fields() const override;
    bool first() override { return m_query.first(); }
    bool next() override { return m_query.next(); }
    QVariant value(int field) const override;

private:
    QSqlQuery &m_query;
};
