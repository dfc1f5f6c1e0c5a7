#pragma once

#include "popup/popupdefinition.h"

#include <QDialog>
#include <QVariant>
#include <optional>

class PopupList;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

// The lookup dialog: a list defined by a row of `popup`, a search box over one
// of its columns, and single or multiple choice.
class TfrmPopup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPopup(QWidget *parent = nullptr);
    ~TfrmPopup() override;

    // Copies the definition and the caller's values in and loads the list.
    void setup(const PopupDefinition &definition, const QVariant &param1, bool multi_select);

    // The result: nullopt until set ("جديد" leaves it so); a null QVariant for
    // exit or Esc.
    std::optional<QVariant> return_value;

    int selected_column = 0;
    int default_column = 0; // 0-based
    int columnCount() const;
    int rowCount() const;

    QTableView *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_search; }
    QLabel *searchLabel() const { return m_in; }
    QLabel *footer() const { return m_footer; }

    // Clicking a column header: the search box filters that column from now on.
    void headerClicked(int column);
    void choose();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load_data();
    void build_columns();
    void apply_filter(const QString &typed);
    void update_footer();
    QString fieldName(int column) const;

    QString m_popup_sql;
    QVariant m_param1;
    bool m_multi_select = false;
    QString m_column_widths;

    QLineEdit *m_search = nullptr;
    QLabel *m_in = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_footer = nullptr;
    PopupList *m_list = nullptr; // the rows the statement gave
    QSortFilterProxyModel *m_filter = nullptr;
};

// The lookup of the data module: shows the dialog defined for field_name and
// form_name and returns the choice. Single choice: the value of the returned
// field of the current row; multiple choice: the returned column's texts of the
// chosen rows joined by ","; exit or Esc: a null QVariant; "جديد" or a missing
// definition: nullopt.
std::optional<QVariant> get_popup(const QString &field_name, const QString &form_name, const QVariant &param1,
                                  bool multi_select);
