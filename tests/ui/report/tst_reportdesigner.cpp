// The designer driven offscreen with the mouse, the keys and its panel: a
// template opened, changed, undone in part, saved and read back.

#include "report/designerproperties.h"
#include "report/reportdesigner.h"
#include "report/reportpreviewpane.h"
#include "reportfixture.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

constexpr int kData = 1;   // the bank list's data band
constexpr int kAmount = 6; // its amount

// A press, two moves and a release on the canvas, from one scene point (mm) to another.
void drag(DesignerCanvas *canvas, const QPointF &from, const QPointF &to)
{
    QWidget *viewport = canvas->viewport();
    const QPoint a = canvas->mapFromScene(from);
    const QPoint b = canvas->mapFromScene(to);
    QTest::mousePress(viewport, Qt::LeftButton, {}, a);
    QTest::mouseMove(viewport, (a + b) / 2);
    QTest::mouseMove(viewport, b);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, b);
    QCoreApplication::processEvents(); // the change is made once the mouse event is over
}

struct DesignerFixture {
    BankReportFixture files;
    ScriptedDialogs dialogs;
    std::unique_ptr<Report> report = files.report(3);
    ReportDesigner designer{*report};

    DesignerFixture()
    {
        // The drags below are whole pixels: at a fixed size the canvas's scale,
        // and with it the millimetres a drag moves, stay the same on any screen.
        designer.resize(1200, 860);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
    }
    const ReportItem &item(int band, int i) { return designer.reportTemplate().bands.at(band).items.at(i); }
};

} // namespace

class TestReportDesigner : public QObject {
    Q_OBJECT

private slots:
    void moveChangeUndoSaveReload();
    void addResizeDropDelete();
    void bandsAndUndoToTheStart();
    void livePreview();
    void closeAsksToSave();
};

// Moved with the mouse, a property changed and undone, another kept: the
// saved file holds exactly that, and the report laid out from it shows it.
void TestReportDesigner::moveChangeUndoSaveReload()
{
    DesignerFixture f;
    const ReportItem original = f.item(kData, kAmount);
    QCOMPARE(original.text, u"[مبلغ]"_s);
    const QRectF shown = f.designer.canvas->itemRect(kData, kAmount);
    QCOMPARE(shown.size(), original.rect.size());
    drag(f.designer.canvas, shown.center(), shown.center() + QPointF(10, 0));
    QTRY_COMPARE(f.item(kData, kAmount).rect.x(), original.rect.x() + 10);
    QCOMPARE(f.item(kData, kAmount).rect.y(), original.rect.y());
    QCOMPARE(f.designer.selection(), (DesignerSelection{kData, kAmount}));
    QVERIFY(f.designer.isModified());
    QVERIFY(f.designer.windowTitle().startsWith(u"طراحي گزارش - bank"_s));

    auto *size = qobject_cast<QDoubleSpinBox *>(f.designer.properties->editor(u"اندازه قلم"_s));
    QVERIFY(size && size->isVisibleTo(&f.designer));
    QCOMPARE(size->value(), original.font.size);
    size->setValue(14);
    QCOMPARE(f.item(kData, kAmount).font.size, 14.0);
    f.designer.actUndo->trigger();
    QCOMPARE(f.item(kData, kAmount).font.size, original.font.size);
    QCOMPARE(size->value(), original.font.size); // the panel follows
    QCOMPARE(f.item(kData, kAmount).rect.x(), original.rect.x() + 10);
    auto *bold = qobject_cast<QCheckBox *>(f.designer.properties->editor(u"پررنگ"_s));
    bold->setChecked(!original.font.bold);
    QCOMPARE(f.designer.undoStack->count(), 2); // the move and the bold; the undone size is gone

    f.designer.actSave->trigger();
    QVERIFY(!f.designer.isModified());
    const ReportTemplate saved = ReportTemplate::load(f.files.templatePath);
    const ReportItem &kept = saved.bands.at(kData).items.at(kAmount);
    QCOMPARE(kept.rect, original.rect.translated(10, 0));
    QCOMPARE(kept.font.size, original.font.size);
    QCOMPARE(kept.font.bold, !original.font.bold);
    QCOMPARE(saved, f.designer.reportTemplate());

    Report again;
    again.loadTemplate(f.files.templatePath);
    again.setDataset(BankReportFixture::payments(3));
    again.prepare();
    QList<QRectF> amounts;
    for (const ReportPlacedItem &placed : again.document().pages.at(0).items) {
        if (placed.item->text == u"[مبلغ]"_s)
            amounts << placed.rect;
    }
    QCOMPARE(amounts.size(), 3);
    QCOMPARE(amounts.first().x(), saved.page.margins.left() + original.rect.x() + 10);
}

// A text placed with the tool and a click, resized at its corner, nudged with
// the arrows; a field dragged from the list; an item deleted with the key.
void TestReportDesigner::addResizeDropDelete()
{
    DesignerFixture f;
    DesignerCanvas *canvas = f.designer.canvas;
    const int summary = 2;
    const int before = int(f.designer.reportTemplate().bands.at(summary).items.size());
    f.designer.actText->trigger();
    QVERIFY(canvas->pendingItem.has_value());
    const QRectF band = canvas->bandRect(summary);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, canvas->mapFromScene(band.topLeft() + QPointF(120, 2)));
    QTRY_COMPARE(f.designer.reportTemplate().bands.at(summary).items.size(), before + 1);
    const ReportItem &added = f.item(summary, before);
    QCOMPARE(added.text, u"متن"_s);
    QVERIFY(qAbs(added.rect.x() - 120) <= 0.5 && qAbs(added.rect.y() - 2) <= 0.5);
    QCOMPARE(f.designer.selection(), (DesignerSelection{summary, before}));
    QVERIFY(!f.designer.actText->isChecked());

    const QRectF shown = canvas->itemRect(summary, before);
    const QSizeF size = added.rect.size();
    drag(canvas, shown.bottomRight(), shown.bottomRight() + QPointF(5, 1));
    QTRY_COMPARE(f.item(summary, before).rect.size(), size + QSizeF(5, 1));
    const QPointF at = f.item(summary, before).rect.topLeft();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Left);
    QTest::keyClick(canvas, Qt::Key_Down);
    QCOMPARE(f.item(summary, before).rect.topLeft(), at + QPointF(-0.5, 0.5));

    // The field list: the dataset's fields under their aliases; one is dropped on the data band.
    QTreeWidget *fields = f.designer.fieldList;
    QCOMPARE(fields->topLevelItemCount(), 1);
    QCOMPARE(fields->topLevelItem(0)->text(0), u"frxDBDataset1"_s);
    QTreeWidgetItem *lastName = fields->topLevelItem(0)->child(2);
    QCOMPARE(lastName->text(0), u"نام خانوادگي"_s);
    QCOMPARE(lastName->text(1), u"l_name"_s);
    std::unique_ptr<QMimeData> mime(fields->model()->mimeData({fields->indexFromItem(lastName)}));
    QVERIFY(mime);
    const QRectF data = canvas->bandRect(kData);
    const QPoint target = canvas->mapFromScene(data.topLeft() + QPointF(150, 1));
    QDragEnterEvent enter(target, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(target, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &drop);
    const int dropped = int(f.designer.reportTemplate().bands.at(kData).items.size()) - 1;
    QCOMPARE(f.item(kData, dropped).text, u"[نام خانوادگي]"_s);
    QVERIFY(qAbs(f.item(kData, dropped).rect.x() - 150) <= 0.5);
    QCOMPARE(f.designer.selection(), (DesignerSelection{kData, dropped}));

    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(f.designer.reportTemplate().bands.at(kData).items.size(), dropped);
    QCOMPARE(f.designer.selection(), (DesignerSelection{kData, -1}));
}

// A band's height dragged at its edge, a band added with its own properties;
// undoing every step gives back the file as it was.
void TestReportDesigner::bandsAndUndoToTheStart()
{
    DesignerFixture f;
    DesignerCanvas *canvas = f.designer.canvas;
    const QRectF data = canvas->bandRect(kData);
    drag(canvas, QPointF(data.center().x(), data.bottom() - 0.3), QPointF(data.center().x(), data.bottom() + 3.7));
    QTRY_COMPARE(f.designer.reportTemplate().bands.at(kData).height, 11.5);
    QCOMPARE(canvas->bandRect(kData).height(), 11.5);

    f.designer.addBand(ReportBandType::GroupHeader);
    const int group = int(f.designer.reportTemplate().bands.size()) - 1;
    QCOMPARE(f.designer.selection(), (DesignerSelection{group, -1}));
    QVERIFY(f.designer.properties->editor(u"شرط گروه"_s)->isVisibleTo(&f.designer));
    QVERIFY(!f.designer.properties->itemBox->isVisibleTo(&f.designer));
    // On the page the group header stands above the data band, whatever its place in the file.
    QVERIFY(canvas->bandRect(group).top() < canvas->bandRect(kData).top());
    f.designer.addBand(ReportBandType::MasterData);
    QCOMPARE(f.designer.reportTemplate().bands.last().dataset, u"frxDBDataset1"_s);
    f.designer.actDeleteBand->trigger();
    QCOMPARE(f.designer.reportTemplate().bands.size(), group + 1);

    f.designer.undoStack->setIndex(0);
    QCOMPARE(f.designer.reportTemplate(), ReportTemplate::load(f.files.templatePath));
    QVERIFY(!f.designer.isModified());
}

// The preview tab lays the report out with the data it has, as it now stands;
// a placeholder naming no field says so there instead of the pages.
void TestReportDesigner::livePreview()
{
    DesignerFixture f;
    f.designer.tabs->setCurrentWidget(f.designer.previewPane);
    QCOMPARE(f.designer.previewPane->pageCount(), 1);
    QVERIFY(!f.designer.previewPane->lblError->isVisibleTo(&f.designer));

    f.designer.select({kData, kAmount});
    auto *text = qobject_cast<QPlainTextEdit *>(f.designer.properties->editor(u"متن"_s));
    text->setPlainText(u"[بي نام]"_s);
    QVERIFY(f.designer.previewPane->lblError->isVisibleTo(&f.designer));
    QVERIFY(f.designer.previewPane->lblError->text().contains(u"بي نام"_s));
    f.designer.actUndo->trigger();
    QVERIFY(!f.designer.previewPane->lblError->isVisibleTo(&f.designer));
    QCOMPARE(f.designer.previewPane->pageCount(), 1);
}

// Closing with changes asks: Cancel stays, No leaves the file, Yes saves it.
void TestReportDesigner::closeAsksToSave()
{
    DesignerFixture f;
    auto bytes = [](const QString &path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QByteArray file = bytes(f.files.templatePath);
    f.designer.nudge(1, 0); // nothing selected: no change
    QVERIFY(!f.designer.isModified());
    f.designer.select({kData, kAmount});
    f.designer.nudge(1, 0);
    f.dialogs.answers = {mrCancel};
    f.designer.actClose->trigger();
    QCOMPARE(f.dialogs.lastText(), u"تغييرات گزارش ذخيره شود ؟"_s);
    QVERIFY(f.designer.isVisible());
    f.dialogs.answers = {mrYes};
    f.designer.actClose->trigger();
    QVERIFY(!f.designer.isVisible());
    QVERIFY(bytes(f.files.templatePath) != file);
    QCOMPARE(ReportTemplate::load(f.files.templatePath).bands.at(kData).items.at(kAmount).rect.x(),
             f.item(kData, kAmount).rect.x());

    DesignerFixture g;
    g.designer.select({kData, kAmount});
    g.designer.deleteSelection();
    g.dialogs.answers = {mrNo};
    g.designer.actClose->trigger();
    QVERIFY(!g.designer.isVisible());
    QCOMPARE(bytes(g.files.templatePath), file);
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
