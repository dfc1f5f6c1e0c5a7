/*
 * Lets the user edit a report's template on a canvas and in a property panel, with undo and a live
 * preview. Toolbar actions, canvas signals and field drags end in change(), which edits a copy of
 * the template and pushes a TemplateCommand with the states before and after. Pushing runs redo(),
 * so setState() writes the copy into the report, and templateChanged() then brings canvas,
 * properties and preview up to date. The selection is a pair of band and item indexes, negative
 * for none, and travels with each undo step.
 */
#include "report/reportdesigner.h"

#include "base/apperror.h"
#include "data/messages.h"
#include "formboxes.h"
#include "report/designerproperties.h"
#include "report/report.h"
#include "report/reportpreviewpane.h"
#include "windowfit.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The field list: dragging a field carries its placeholder, "[alias]".
class FieldTree : public QTreeWidget {
protected:
    // Only the first item counts. Dataset headings carry no placeholder and give nullptr, on which
    // Qt starts no drag.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty() || items.first()->data(0, Qt::UserRole).toString().isEmpty())
            return nullptr;
        auto *mime = new QMimeData;
        const QString placeholder = items.first()->data(0, Qt::UserRole).toString();
        // The placeholder goes out twice: under the canvas's own format, and as plain text that
        // other drop targets can read.
        mime->setData(QString::fromLatin1(DesignerCanvas::kFieldMime), placeholder.toUtf8());
        mime->setText(placeholder);
        return mime;
    }
};

// Width and height of a newly placed item. A line has height 0, so it starts out horizontal.
QSizeF defaultSize(ReportItemType type)
{
    switch (type) {
    case ReportItemType::Line:
        return {40, 0};
    case ReportItemType::Rect:
        return {30, 15};
    case ReportItemType::Picture:
        return {30, 30};
    default:
        return {30, 6};
    }
}

} // namespace

// A step of the undo stack: the template and selection before and after.
class ReportDesigner::TemplateCommand : public QUndoCommand {
public:
    // Both templates are kept whole, so undo puts the old one back and no edit needs a reverse of
    // its own.
    TemplateCommand(ReportDesigner *designer, const QString &text, ReportTemplate before, ReportTemplate after,
                    DesignerSelection selBefore, DesignerSelection selAfter, int mergeId)
        : QUndoCommand(text), m_designer(designer), m_before(std::move(before)), m_after(std::move(after)),
          m_selBefore(selBefore), m_selAfter(selAfter), m_id(mergeId)
    {
    }
    // Qt never merges commands whose id is -1, so a merge id of 0 makes a step that stands alone.
    int id() const override { return m_id == 0 ? -1 : m_id; }
    // Qt calls this only for a command with the same id, after the newer one has run its redo().
    // The cast relies on this stack holding nothing but TemplateCommands.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const TemplateCommand *>(other);
        // The newer step must start from the selection this one ended with; otherwise moves of two
        // different items would be undone together.
        if (o->m_selBefore != m_selAfter)
            return false;
        // m_before stays as it was, so undoing the merged step goes back to the state before the
        // first of them.
        m_after = o->m_after;
        m_selAfter = o->m_selAfter;
        return true;
    }
    void redo() override { m_designer->setState(m_after, m_selAfter); }
    void undo() override { m_designer->setState(m_before, m_selBefore); }

private:
    ReportDesigner *m_designer;
    ReportTemplate m_before, m_after;
    DesignerSelection m_selBefore, m_selAfter;
    int m_id;
};

ReportDesigner::ReportDesigner(Report &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    fitToScreen(this, QSize(1200, 860), u"designer_place"_s);
    // Needed before buildToolBar(), which asks the stack for its undo and redo actions.
    undoStack = new QUndoStack(this);

    buildToolBar();
    buildPanes();
    buildLayout();
    connectPanes();

    // From here on the widgets and actions must exist: templateChanged() uses the canvas, the
    // properties, the tabs and both delete actions.
    fillFieldList();
    templateChanged();
    updateTitle();
}

void ReportDesigner::buildToolBar()
{
    toolBar = new QToolBar;
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actSave = toolBar->addAction(u"ذخيره"_s, this, &ReportDesigner::save);
    actSave->setShortcut(QKeySequence::Save);
    actSave->setToolTip(u"ذخيره در فايل گزارش (Ctrl+S)"_s);
    // The stack itself enables and disables these two actions, and adds the name of the step to
    // their text.
    actUndo = undoStack->createUndoAction(this, u"برگشت"_s);
    actUndo->setShortcut(QKeySequence::Undo);
    actRedo = undoStack->createRedoAction(this, u"انجام دوباره"_s);
    actRedo->setShortcut(QKeySequence::Redo);
    toolBar->addAction(actUndo);
    toolBar->addAction(actRedo);
    toolBar->addSeparator();
    addItemTools();
    toolBar->addSeparator();
    addBandTools();
    toolBar->addSeparator();
    // Goes through reject(), so unsaved changes are asked about here too.
    actClose = toolBar->addAction(u"بستن"_s, this, &ReportDesigner::reject);
}

// The kinds of item, each placed by a click on its band, and the delete.
void ReportDesigner::addItemTools()
{
    actText = toolBar->addAction(u"متن"_s);
    actLine = toolBar->addAction(u"خط"_s);
    actRect = toolBar->addAction(u"کادر"_s);
    actPicture = toolBar->addAction(u"تصوير"_s);
    const QList<std::pair<QAction *, ReportItemType>> tools{{actText, ReportItemType::Text},
                                                            {actLine, ReportItemType::Line},
                                                            {actRect, ReportItemType::Rect},
                                                            {actPicture, ReportItemType::Picture}};
    for (const auto &[action, type] : tools) {
        action->setCheckable(true);
        action->setToolTip(u"روي نواري که بايد در آن قرار گيرد کليک کنيد"_s);
        // The pair's members are copied into the lambda because the list is gone when the button
        // is clicked. The signal is triggered, which setChecked() does not emit, so unchecking a
        // tool in code does not call pendItem() again.
        connect(action, &QAction::triggered, this, [this, a = action, t = type] { pendItem(t, a); });
    }
    actDelete = toolBar->addAction(u"حذف"_s, this, &ReportDesigner::deleteSelection);
    actDelete->setShortcut(QKeySequence::Delete);
}

// A new band of any kind from its menu, and the selected band's delete.
void ReportDesigner::addBandTools()
{
    auto *bandMenu = new QMenu(this);
    // Relies on the band kinds being numbered from 0 without gaps, with PageFooter last; a kind
    // numbered after it would not appear in the menu.
    for (int i = 0; i <= int(ReportBandType::PageFooter); ++i) {
        const auto type = ReportBandType(i);
        bandMenu->addAction(bandTypeName(type), this, [this, type] { addBand(type); });
    }
    actAddBand = toolBar->addAction(u"نوار جديد"_s);
    actAddBand->setMenu(bandMenu);
    // The action has no handler of its own, so a press on its button opens the menu at once.
    if (auto *b = qobject_cast<QToolButton *>(toolBar->widgetForAction(actAddBand)))
        b->setPopupMode(QToolButton::InstantPopup);
    actDeleteBand = toolBar->addAction(u"حذف نوار"_s, this, [this] {
        const int band = m_selection.band;
        if (band < 0)
            return;
        // The selection is emptied because the old index would now mean the next band, or lie past
        // the end.
        change(
            u"حذف نوار"_s, [band](ReportTemplate &t) { t.bands.removeAt(band); }, 0, DesignerSelection{});
    });
}

// The canvas and the live preview in tabs, the field list, the properties and the note.
void ReportDesigner::buildPanes()
{
    canvas = new DesignerCanvas;
    properties = new DesignerProperties(this);
    fieldList = new FieldTree;
    fieldList->setColumnCount(2);
    fieldList->setHeaderLabels({u"فيلد"_s, u"نام"_s});
    fieldList->setDragEnabled(true);
    fieldList->setDragDropMode(QAbstractItemView::DragOnly);
    fieldList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    fieldList->setToolTip(u"فيلد را روي نوار بکشيد ، يا دوبار کليک کنيد"_s);
    previewPane = new ReportPreviewPane;
    // The pane shows the same report that the edits change, so refreshPreview() needs only to
    // prepare it again.
    previewPane->setReport(&m_report);
    // Texts too wide for their boxes show in red while the layout is designed.
    m_report.setMarkOverflows(true);
    tabs = new QTabWidget;
    tabs->addTab(canvas, u"طراحي"_s);
    tabs->addTab(previewPane, u"پيش نمايش"_s);
    lblNote = new QLabel;
    lblNote->setWordWrap(true);
    lblNote->setStyleSheet(u"color: #1f4e99"_s);
    lblNote->hide();
}

// The field list above the properties, beside the tabs; the note under them.
void ReportDesigner::buildLayout()
{
    auto *propertyScroll = new QScrollArea;
    propertyScroll->setWidget(properties);
    propertyScroll->setWidgetResizable(true);
    auto *side = new QSplitter(Qt::Vertical);
    side->addWidget(fieldList);
    side->addWidget(propertyScroll);
    side->setStretchFactor(1, 3);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(side);
    split->addWidget(tabs);
    split->setStretchFactor(1, 1);
    // The two widths add up to the 1200 asked for in the constructor. When the window grows, the
    // tabs take the extra width, being the only side with a stretch factor.
    split->setSizes({340, 860});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(split, 1);
    layout->addWidget(lblNote);
}

// The canvas reports what the user did as indexes and geometry; the methods connected here turn
// that into a selection or an undo step.
void ReportDesigner::connectPanes()
{
    connect(canvas, &DesignerCanvas::selectionRequested, this, &ReportDesigner::select);
    connect(canvas, &DesignerCanvas::itemGeometryRequested, this, &ReportDesigner::moveItem);
    connect(canvas, &DesignerCanvas::bandHeightRequested, this, &ReportDesigner::setBandHeight);
    connect(canvas, &DesignerCanvas::placeRequested, this, [this](ReportItemType type, int band, const QPointF &at) {
        // A tool serves for one item, so its button comes up again once the item is placed.
        for (QAction *a : {actText, actLine, actRect, actPicture})
            a->setChecked(false);
        addItem(type, band, at);
    });
    connect(canvas, &DesignerCanvas::fieldDropped, this, &ReportDesigner::addField);
    connect(canvas, &DesignerCanvas::nudgeRequested, this, &ReportDesigner::nudge);
    connect(canvas, &DesignerCanvas::deleteRequested, this, &ReportDesigner::deleteSelection);
    connect(fieldList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString placeholder = item->data(0, Qt::UserRole).toString();
        // Headings have no placeholder, and currentBand() is -1 when the template has no bands; in
        // both cases nothing is added.
        if (!placeholder.isEmpty() && currentBand() >= 0)
            addField(placeholder, currentBand(), QPointF(0, 0));
    });
    // Edits made while the preview tab was hidden have not been laid out, so opening the tab must
    // catch up.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { refreshPreview(); });
    connect(undoStack, &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
}

ReportDesigner::~ReportDesigner()
{
    // The undo stack, a child, announces its clean state as it goes: by then
    // this designer is no designer any more.
    undoStack->disconnect(this);
    // The report outlives this window, so the marking switched on in buildPanes() is taken off
    // again.
    m_report.setMarkOverflows(false);
}

// Blocks until the window closes. The report is edited in place, so its template holds the edits
// afterwards whether or not they were saved to a file.
void ReportDesigner::design(Report &report, QWidget *parent, const QString &note)
{
    ReportDesigner designer(report, parent ? parent->window() : nullptr);
    designer.setNote(note);
    designer.exec();
}

ReportTemplate &ReportDesigner::reportTemplate()
{
    return m_report.reportTemplate();
}

// The report's own datasets come first, then names that only the template lists: A, B in the
// report and B, C in the template give A, B, C. addBand() takes the first.
QStringList ReportDesigner::datasetNames() const
{
    QStringList names;
    for (const auto &d : m_report.datasets())
        names << d->name();
    for (const QString &n : m_report.reportTemplate().datasets) {
        if (!names.contains(n))
            names << n;
    }
    return names;
}

QString ReportDesigner::relativePicturePath(const QString &file) const
{
    const QString templatePath = m_report.reportTemplate().filePath;
    if (templatePath.isEmpty())
        return file;
    const QString relative = QFileInfo(templatePath).dir().relativeFilePath(file);
    // Only files under the template's folder become relative. For a template in /r/a,
    // /r/a/img/x.png turns into img/x.png, while /r/x.png would need "../x.png" and stays as
    // given.
    return relative.startsWith(u".."_s) ? file : relative;
}

void ReportDesigner::setNote(const QString &note)
{
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
}

// Not an undo step in itself, but the next change() records this selection as its state before, so
// undo brings it back. The indexes must fit the current template.
void ReportDesigner::select(const DesignerSelection &selection)
{
    m_selection = selection;
    canvas->setSelection(selection);
    properties->refresh();
    actDelete->setEnabled(m_selection.item >= 0);
    actDeleteBand->setEnabled(m_selection.band >= 0);
}

// The way in for undoable edits. Without a value in "after" the selection stays; a nonzero mergeId
// lets consecutive steps with the same id join.
void ReportDesigner::change(const QString &what, const std::function<void(ReportTemplate &)> &edit, int mergeId,
                            std::optional<DesignerSelection> after)
{
    ReportTemplate changed = reportTemplate();
    edit(changed);
    // An edit that leaves the template equal makes no step, so it neither marks the report as
    // modified nor drops the steps that could be redone.
    if (changed == reportTemplate())
        return;
    // The stack owns the command and runs its redo() at once, so the report already holds the new
    // template when change() returns.
    undoStack->push(new TemplateCommand(this, what, reportTemplate(), std::move(changed), m_selection,
                                        after.value_or(m_selection), mergeId));
}

void ReportDesigner::setState(const ReportTemplate &t, const DesignerSelection &selection)
{
    // The file stays the one last saved to, whatever step is undone.
    const QString path = reportTemplate().filePath;
    // A step from before the first save holds an empty path. Undoing it after the save keeps the
    // new path, so save() does not ask for a file again.
    reportTemplate() = t;
    reportTemplate().filePath = path;
    m_selection = selection;
    templateChanged();
}

void ReportDesigner::templateChanged()
{
    const ReportTemplate &t = reportTemplate();
    // The template may have shrunk under the selection: with 2 bands left, band index 2 is past
    // the end and the selection is cleared. An item index is looked up in its band, so it must not
    // be set without one.
    if (m_selection.band >= t.bands.size() ||
        (m_selection.item >= 0 && m_selection.item >= t.bands.at(m_selection.band).items.size()))
        m_selection = {};
    // Rebuilt before select(), which then sets the selection on the new contents and also
    // refreshes the properties and the delete actions.
    canvas->rebuild(t, m_selection);
    select(m_selection);
    refreshPreview();
}

void ReportDesigner::refreshPreview()
{
    // Laying out is skipped while the preview is hidden; the tab change calls this again.
    if (tabs->currentWidget() != previewPane)
        return;
    try {
        m_report.prepare();
        previewPane->refresh();
    } catch (const AppError &e) {
        // A template that cannot be laid out shows its message in the pane, so no dialog
        // interrupts the editing.
        previewPane->refresh(e.message());
    }
}

void ReportDesigner::fillFieldList()
{
    fieldList->clear();
    for (const auto &d : m_report.datasets()) {
        auto *top = new QTreeWidgetItem(fieldList, {d->name()});
        // Enabled only: a heading can be neither selected nor dragged.
        top->setFlags(Qt::ItemIsEnabled);
        for (const ReportField &f : d->fields()) {
            // A field without an alias goes by its name: F1 with the alias code gives "[code]",
            // without it "[F1]".
            const QString alias = f.alias.isEmpty() ? f.name : f.alias;
            auto *item = new QTreeWidgetItem(top, {alias, f.name});
            item->setData(0, Qt::UserRole, u'[' + alias + u']');
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        top->setExpanded(true);
    }
}

void ReportDesigner::updateTitle()
{
    const QString name = reportTemplate().name.isEmpty() ? QFileInfo(reportTemplate().filePath).completeBaseName()
                                                         : reportTemplate().name;
    // "[*]" is Qt's mark for the place where setWindowModified() shows the asterisk.
    setWindowTitle(u"طراحي گزارش - "_s + name + u"[*]"_s);
    setWindowModified(!undoStack->isClean());
}

bool ReportDesigner::isModified() const
{
    // Clean means the stack stands where it was last saved, so undoing back to that point counts
    // as unmodified again.
    return !undoStack->isClean();
}

// The band for a field added without a drop: the selected one, else the first MasterData band,
// else band 0, and -1 without bands. With nothing selected, a page header followed by a MasterData
// band gives 1.
int ReportDesigner::currentBand() const
{
    if (m_selection.band >= 0)
        return m_selection.band;
    const ReportTemplate &t = m_report.reportTemplate();
    for (int i = 0; i < t.bands.size(); ++i) {
        if (t.bands.at(i).type == ReportBandType::MasterData)
            return i;
    }
    return t.bands.isEmpty() ? -1 : 0;
}

void ReportDesigner::pendItem(ReportItemType type, QAction *action)
{
    for (QAction *a : {actText, actLine, actRect, actPicture}) {
        if (a != action)
            a->setChecked(false);
    }
    // Qt has already flipped the button by now, so a second click on the same tool finds it
    // unchecked and cancels the placing.
    if (action->isChecked())
        canvas->pendingItem = type;
    else
        canvas->pendingItem.reset();
}

void ReportDesigner::addItem(ReportItemType type, int band, const QPointF &at)
{
    if (band < 0 || band >= reportTemplate().bands.size())
        return;
    ReportItem item;
    item.type = type;
    item.rect = QRectF(at, defaultSize(type));
    if (type == ReportItemType::Text)
        item.text = u"متن"_s;
    // The count before the append is the index the new item will have, so it ends up selected.
    const int index = int(reportTemplate().bands.at(band).items.size());
    change(
        u"افزودن"_s, [band, item](ReportTemplate &t) { t.bands[band].items.append(item); }, 0,
        DesignerSelection{band, index});
}

void ReportDesigner::addField(const QString &placeholder, int band, const QPointF &at)
{
    if (band < 0 || band >= reportTemplate().bands.size())
        return;
    ReportItem item;
    // The point is the top left corner: a field dropped at (12, 3) covers x 12 to 42 and y 3 to 9.
    item.rect = QRectF(at, defaultSize(ReportItemType::Text));
    item.text = placeholder;
    const int index = int(reportTemplate().bands.at(band).items.size());
    change(
        u"افزودن فيلد"_s, [band, item](ReportTemplate &t) { t.bands[band].items.append(item); }, 0,
        DesignerSelection{band, index});
}

void ReportDesigner::moveItem(const DesignerSelection &from, int toBand, const QRectF &rect)
{
    const ReportTemplate &t = reportTemplate();
    if (from.band < 0 || from.band >= t.bands.size() || from.item < 0 ||
        from.item >= t.bands.at(from.band).items.size() || toBand < 0 || toBand >= t.bands.size())
        return;
    DesignerSelection after{toBand, from.item};
    // In its own band an item keeps its index, and so its place in the order. In another band it
    // goes last: moved to band 2 with 3 items, it becomes {2, 3}.
    if (toBand != from.band)
        after.item = int(t.bands.at(toBand).items.size());
    change(
        u"جابجايي"_s,
        [from, toBand, rect](ReportTemplate &t) {
            // Copied first, since removeAt() below destroys the original.
            ReportItem item = t.bands[from.band].items[from.item];
            item.rect = rect;
            if (toBand == from.band) {
                t.bands[from.band].items[from.item] = item;
            } else {
                t.bands[from.band].items.removeAt(from.item);
                t.bands[toBand].items.append(item);
            }
        },
        0, after);
}

void ReportDesigner::nudge(double dx, double dy)
{
    const DesignerSelection at = m_selection;
    if (at.item < 0)
        return;
    // Merge id 1 and an unchanged selection let repeated nudges join: three of 1 each are undone
    // as one move of 3. Qt does not merge into the step that was just saved, so the saved state
    // can still be reached by undo.
    change(
        u"جابجايي"_s, [at, dx, dy](ReportTemplate &t) { t.bands[at.band].items[at.item].rect.translate(dx, dy); }, 1);
}

void ReportDesigner::deleteSelection()
{
    const DesignerSelection at = m_selection;
    if (at.item < 0)
        return;
    // The band stays selected, without an item, so its properties remain at hand.
    change(
        u"حذف"_s, [at](ReportTemplate &t) { t.bands[at.band].items.removeAt(at.item); }, 0,
        DesignerSelection{at.band, -1});
}

void ReportDesigner::addBand(ReportBandType type)
{
    ReportBand band;
    band.type = type;
    // 6 is also the height of a new text item, so one row of text just fits a new data band.
    band.height = type == ReportBandType::MasterData ? 6 : 10;
    const QStringList names = datasetNames();
    if (type == ReportBandType::MasterData && !names.isEmpty())
        band.dataset = names.first();
    const int index = int(reportTemplate().bands.size());
    change(
        u"نوار جديد"_s,
        [band](ReportTemplate &t) {
            t.bands.append(band);
            // The template also lists the dataset its new band reads, and lists it once.
            if (!band.dataset.isEmpty() && !t.datasets.contains(band.dataset))
                t.datasets << band.dataset;
        },
        0, DesignerSelection{index, -1});
}

void ReportDesigner::setBandHeight(int band, double height)
{
    if (band < 0 || band >= reportTemplate().bands.size())
        return;
    change(
        u"ارتفاع نوار"_s, [band, height](ReportTemplate &t) { t.bands[band].height = height; }, 0,
        DesignerSelection{band, -1});
}

// False means nothing was saved, because the file dialog was cancelled or writing failed; reject()
// then keeps the window open.
bool ReportDesigner::save()
{
    QString path = reportTemplate().filePath;
    if (path.isEmpty()) {
        path = dialogProvider()->saveFileName(u"قالب گزارش (*.rtpl)|*.rtpl"_s, reportTemplate().name + u".rtpl"_s);
        if (path.isEmpty())
            return false;
    }
    // Set directly and not through change(), so naming the template is no undo step.
    if (reportTemplate().name.isEmpty())
        reportTemplate().name = QFileInfo(path).completeBaseName();
    if (!showingErrors([&] { reportTemplate().save(path); }))
        return false;
    undoStack->setClean();
    // Called even though cleanChanged is connected to it: that signal stays silent if the stack
    // was already clean, while the name may have changed.
    updateTitle();
    return true;
}

// Qt brings Escape and the window's close button here as well. Cancel, or a Yes whose save does
// not succeed, leaves the designer open; No closes it without saving.
void ReportDesigner::reject()
{
    if (isModified()) {
        const int answer = MessageDialog(u"تغييرات گزارش ذخيره شود ؟"_s, TMsgDlgType::mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel || (answer == mrYes && !save()))
            return;
    }
    QDialog::reject();
}
