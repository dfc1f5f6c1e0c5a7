#pragma once

#include "taskform.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFormLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QToolButton;

// The pattern of the record editors: a list page with a read-only grid of all
// rows and a detail page with one box per column, shown one at a time; a
// toolbar whose buttons follow edit_mode ("g" browsing, "i" inserting, "e"
// editing); the keys and the key-name message. A subclass reads and writes its
// rows through its store and fills the two pages.
class RecordEditor : public TaskForm {
    Q_OBJECT
    Q_PROPERTY(QString edit_mode READ edit_mode WRITE setEdit_mode)
public:
    enum Command { New, Edit, Delete, Save, Cancel, Help, Exit };

    ~RecordEditor() override;

    QString edit_mode() const { return m_edit_mode; }
    void setEdit_mode(const QString &mode);

    QToolButton *button(Command command) const; // null for a command the editor lacks
    QTableView *grid() const { return m_grid; }
    QLabel *footer() const { return m_footer; }
    QStackedWidget *pages() const { return m_pages; }
    bool onListPage() const;
    // The detail's boxes differ from the row they were filled with.
    bool modified() const;
    int currentRow() const; // -1: none

    void MessageReceiver(const QString &keyName) override;
    bool CloseQuery() override;
    // The key handler; true when the key did something.
    bool handleKey(const QKeyEvent &key);

public slots:
    void newClick();
    void editClick();
    void deleteClick();
    void saveClick();
    void cancelClick();
    void exitClick();

protected:
    struct GridColumn {
        QString title, field;
    };
    RecordEditor(const QString &caption, const QList<Command> &commands, QWidget *parent);

    // keyColumn: the column of the table's key, which gets the focus on showing.
    void setGridColumns(const QList<GridColumn> &columns, int keyColumn);
    // Fills the grid. The current row stays current; after a save, the row
    // just posted becomes current.
    void setGridRows(const QList<QStringList> &rows);
    void setPostedKey(const QString &key) { m_postedKey = key; }
    QString keyOfCurrentRow() const;
    QFormLayout *detailForm() const { return m_detailForm; }
    // A box of the detail page, in tab order, with its label; marked boxes get
    // the asterisk, Persian ones switch the keyboard to Persian on entry. The
    // cell beside the box may hold a widget of the editor's own (a hint).
    void addDetailBox(const QString &label, QLineEdit *box, bool marked, bool persian, QWidget *beside = nullptr);

    // Re-reads the rows from the database and fills the grid (setGridRows).
    virtual void readRows() = 0;
    // Fills the detail boxes from a row of the grid; -1: the empty new row.
    virtual void loadRow(int row) = 0;
    // Writes the edited row (inserting: a new one); false when a check or the
    // database stopped it, having said why.
    virtual bool postRow(bool inserting) = 0;
    virtual void deleteRow(int row) { Q_UNUSED(row); }

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Browse, Insert, Edit };

    QString m_edit_mode;
    State m_state = State::Browse;
    QList<Command> m_commands;
    QList<QToolButton *> m_buttons;
    QStackedWidget *m_pages = nullptr;
    QTableView *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_footer = nullptr;
    QFormLayout *m_detailForm = nullptr;
    QList<QLineEdit *> m_boxes;
    QList<QLineEdit *> m_persianBoxes;
    QStringList m_loaded;
    int m_focusColumn = 0;
    QString m_postedKey;

    QWidget *buildToolbar(const QList<Command> &commands);
    void enableCommand(Command command, bool on);
    void FormShow() override;
    void showRows();
    void refresh();
    void discard();
    bool post();
    template <typename F> void guarded(F &&command);
};
