#pragma once

#include "report/designercanvas.h"

#include <QDialog>
#include <functional>

class DesignerProperties;
class QAction;
class QLabel;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QUndoStack;
class Report;
class ReportPreviewPane;

// The report designer: a template's bands on a page, its items moved,
// resized, added and deleted with the mouse, their properties in a panel, the
// bound datasets' fields (under their aliases) to drop onto a band, undo and
// redo, a live preview with the report's own data, and saving back to the
// template's file. It edits the report's template in place; the forms open it
// modally.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report &report, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Opens the designer on the report and returns when the user closes it.
    // `note` shows under the page (a template that was missing, for one).
    static void design(Report &report, QWidget *parent, const QString &note = QString());

    Report &report() { return m_report; }
    ReportTemplate &reportTemplate();
    DesignerSelection selection() const { return m_selection; }
    void select(const DesignerSelection &selection);
    QStringList datasetNames() const;
    // A picture file as the template names it: relative to the template's
    // folder when it lies there, so that the folder can move.
    QString relativePicturePath(const QString &file) const;
    void setNote(const QString &note);

    // One undoable change of the template, named `what`; consecutive changes
    // with the same `mergeId` (not 0) to the same selection make one step.
    void change(const QString &what, const std::function<void(ReportTemplate &)> &edit, int mergeId = 0,
                std::optional<DesignerSelection> after = std::nullopt);

    // What the mouse, the toolbar and the keys do, as steps of their own.
    void addItem(ReportItemType type, int band, const QPointF &at);
    void addField(const QString &placeholder, int band, const QPointF &at);
    void moveItem(const DesignerSelection &from, int toBand, const QRectF &rect);
    void nudge(double dx, double dy);
    void deleteSelection();
    void addBand(ReportBandType type);
    void setBandHeight(int band, double height);
    // Writes the template to its file (asking for a name when it has none).
    bool save();
    bool isModified() const;

    DesignerCanvas *canvas = nullptr;
    DesignerProperties *properties = nullptr;
    QTreeWidget *fieldList = nullptr;
    QTabWidget *tabs = nullptr; // design, preview
    ReportPreviewPane *previewPane = nullptr;
    QToolBar *toolBar = nullptr;
    QUndoStack *undoStack = nullptr;
    QAction *actSave = nullptr;
    QAction *actUndo = nullptr;
    QAction *actRedo = nullptr;
    QAction *actText = nullptr;
    QAction *actLine = nullptr;
    QAction *actRect = nullptr;
    QAction *actPicture = nullptr;
    QAction *actDelete = nullptr;
    QAction *actAddBand = nullptr;
    QAction *actDeleteBand = nullptr;
    QAction *actClose = nullptr;
    QLabel *lblNote = nullptr;

public slots:
    void reject() override;

private:
    class TemplateCommand;
    Report &m_report;
    DesignerSelection m_selection;

    void buildToolBar();
    void addItemTools();
    void addBandTools();
    void buildPanes();
    void buildLayout();
    void connectPanes();
    void setState(const ReportTemplate &t, const DesignerSelection &selection);
    void templateChanged();
    void refreshPreview();
    void fillFieldList();
    void updateTitle();
    void pendItem(ReportItemType type, QAction *action);
    int currentBand() const;
};
