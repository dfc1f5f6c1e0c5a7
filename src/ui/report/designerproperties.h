#pragma once

#include "report/designercanvas.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QFormLayout;
class QGroupBox;
class ReportDesigner;

// The designer's property panel: the selected item's properties, its band's,
// and the page's. Every change becomes one undoable step of the designer
// (typing in one box makes one step, not one per letter).
class DesignerProperties : public QWidget {
    Q_OBJECT
public:
    explicit DesignerProperties(ReportDesigner *designer, QWidget *parent = nullptr);
    ~DesignerProperties() override;

    // Shows the values of the template and selection as they now stand.
    void refresh();
    // The box of a property by its label (the tests set them as a user would).
    QWidget *editor(const QString &label) const;

    QGroupBox *itemBox = nullptr;
    QGroupBox *bandBox = nullptr;
    QGroupBox *pageBox = nullptr;

    struct Row;

private:
    ReportDesigner *m_designer;
    std::vector<std::unique_ptr<Row>> m_rows;
    bool m_updating = false;

    void addRow(QGroupBox *box, std::unique_ptr<Row> row);
    void commit(const Row &row, const QVariant &value);
    void buildItemRows();
    void buildBandRows();
    void buildPageRows();
};
