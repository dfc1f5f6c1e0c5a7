#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <functional>

class ColumnMapping;

// One of the three lists of the column mapping form as a read-only grid:
// no sorting, no editing; the view's keyboard search finds rows as one types.
class MappingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class List { Columns, Fields, Pairs };

    MappingListModel(ColumnMapping &mapping, List list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The list changed under the model.
    void refresh();

private:
    struct Column {
        QString header;
        std::function<QString(int row)> text;
        bool leftToRight = false; // letters and field names
    };
    ColumnMapping &m_mapping;
    List m_list;
    QList<Column> m_columns;
};
