/*
 * Fills the designer's property panel from a table of rows, each pairing an input widget with a
 * getter and a setter on the template. An edit travels from the widget through commit() to the
 * designer's change(), which is given a function that applies the row's setter; the panel never
 * writes to the template directly. refresh() goes the other way, reading each getter into its
 * widget and hiding the rows that do not apply. m_updating separates the two directions, so that
 * loading a value is not taken for an edit.
 */
#include "report/designerproperties.h"

#include "data/messages.h"
#include "formboxes.h"
#include "report/reportdesigner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Chooses the widget and with it the value the setter receives: a double for Number, a bool for
// Check, a list index for Choice, a QColor for Color and text for the rest.
enum class Kind { Number, Check, Choice, Line, Paragraph, Editable, Color, File };

// What a row reads and writes; an invalid value hides the row.
using Getter = std::function<QVariant(const ReportTemplate &, const DesignerSelection &)>;
using Setter = std::function<void(ReportTemplate &, const DesignerSelection &, const QVariant &)>;

// One bit for each item type, so a row can name several types it applies to, such as kText |
// kRect.
constexpr unsigned kText = 1u << int(ReportItemType::Text);
constexpr unsigned kLine = 1u << int(ReportItemType::Line);
constexpr unsigned kRect = 1u << int(ReportItemType::Rect);
constexpr unsigned kPicture = 1u << int(ReportItemType::Picture);
constexpr unsigned kAll = kText | kLine | kRect | kPicture;

const ReportItem *itemOf(const ReportTemplate &t, const DesignerSelection &s)
{
    // Both numbers are checked against the template, because a selection can outlast the band or
    // item it names.
    if (s.band < 0 || s.band >= t.bands.size() || s.item < 0 || s.item >= t.bands.at(s.band).items.size())
        return nullptr;
    return &t.bands.at(s.band).items.at(s.item);
}

const ReportBand *bandOf(const ReportTemplate &t, const DesignerSelection &s)
{
    // Ignores the item number, so the band of a selected item is found as well.
    return s.band >= 0 && s.band < t.bands.size() ? &t.bands.at(s.band) : nullptr;
}

// The position in this list is cast straight to ReportLineStyle, so the order must follow that
// enumeration.
const QStringList kLineStyles{u"ندارد"_s, u"ساده"_s, u"نقطه چين"_s, u"خط چين"_s};
// Horizontal alignment as the list shows it, right first.
const QList<ReportHAlign> kAligns{ReportHAlign::Right, ReportHAlign::Center, ReportHAlign::Left, ReportHAlign::Justify};

void setColorButton(QPushButton *button, const QColor &color)
{
    button->setText(color.isValid() ? color.name() : u"ندارد"_s);
    // White letters on a dark colour and black on a light one keep its name readable. An invalid
    // colour clears the style sheet, so the button looks ordinary again.
    button->setStyleSheet(color.isValid() ? u"background: %1; color: %2"_s.arg(
                                                color.name(), color.lightness() < 128 ? u"white"_s : u"black"_s)
                                          : QString());
}

} // namespace

// One line of the panel. The label is also the name given to the change and the key by which
// editor() finds the input.
struct DesignerProperties::Row {
    QString label;
    Kind kind = Kind::Line;
    QStringList choices;
    Getter get;
    Setter set;
    QWidget *widget = nullptr;
    QWidget *input = nullptr; // the box itself inside `widget`
    QFormLayout *form = nullptr;
    // Passed to the designer with each change: the same for all edits of one row, different from
    // row to row.
    int mergeId = 0;
};

namespace {

// A row over one kind of object of the template (an item, a band, the page):
// `find` locates it for the selection (nullptr: the row is hidden).
template <class T>
std::unique_ptr<DesignerProperties::Row> typedRow(const QString &label, Kind kind, QStringList choices,
                                                  std::function<T *(ReportTemplate &, const DesignerSelection &)> find,
                                                  std::function<QVariant(const T &)> get,
                                                  std::function<void(T &, const QVariant &)> set)
{
    auto row = std::make_unique<DesignerProperties::Row>();
    row->label = label;
    row->kind = kind;
    row->choices = std::move(choices);
    // Captures copies of the functions, since the row outlives this call. An object that is not
    // found becomes an invalid value, which refresh() takes as the sign to hide the row.
    row->get = [find, get](const ReportTemplate &t, const DesignerSelection &s) {
        // Only looked at: `find` takes the template as it would to change it.
        const T *x = find(const_cast<ReportTemplate &>(t), s);
        return x ? get(*x) : QVariant();
    };
    row->set = [find, set](ReportTemplate &t, const DesignerSelection &s, const QVariant &v) {
        // Looks the object up again in the template being changed, and does nothing when it is no
        // longer there.
        if (T *x = find(t, s))
            set(*x, v);
    };
    return row;
}

} // namespace

DesignerProperties::DesignerProperties(ReportDesigner *designer, QWidget *parent)
    : QWidget(parent), m_designer(designer)
{
    itemBox = new QGroupBox(u"شيء انتخاب شده"_s);
    bandBox = new QGroupBox(u"نوار"_s);
    pageBox = new QGroupBox(u"صفحه"_s);
    for (QGroupBox *box : {itemBox, bandBox, pageBox})
        new QFormLayout(box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(itemBox);
    layout->addWidget(bandBox);
    layout->addWidget(pageBox);
    layout->addStretch();
    // The order of the calls, here and inside the functions, is the order on the screen. The
    // widgets hold no template values until refresh() is called.
    buildItemRows();
    buildBandRows();
    buildPageRows();
}

DesignerProperties::~DesignerProperties() = default;

QWidget *DesignerProperties::editor(const QString &label) const
{
    for (const auto &row : m_rows) {
        if (row->label == label)
            return row->input;
    }
    return nullptr;
}

void DesignerProperties::addRow(QGroupBox *box, std::unique_ptr<Row> row)
{
    // The lambdas below keep this pointer. It stays valid when the row is moved into m_rows and
    // when that vector grows, since only the unique_ptr moves and not the Row.
    Row *r = row.get();
    // Numbered by position: the first row gets 1000, the next 1001.
    r->mergeId = 1000 + int(m_rows.size());
    r->form = static_cast<QFormLayout *>(box->layout());
    auto changed = [this, r](const QVariant &v) {
        // Setting a value from refresh() fires the same signals as typing does; without this test,
        // showing a selection would count as changing it.
        if (!m_updating)
            commit(*r, v);
    };
    switch (r->kind) {
    case Kind::Number: {
        auto *spin = new QDoubleSpinBox;
        // Shared by all number rows, so it also admits negative positions; setters with a lower
        // limit of their own apply it themselves.
        spin->setRange(-1000, 5000);
        spin->setDecimals(2);
        spin->setSingleStep(0.5);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [changed](double v) { changed(v); });
        r->widget = r->input = spin;
        break;
    }
    case Kind::Check: {
        auto *check = new QCheckBox;
        connect(check, &QCheckBox::toggled, this, [changed](bool v) { changed(v); });
        r->widget = r->input = check;
        break;
    }
    case Kind::Choice:
    case Kind::Editable: {
        auto *combo = new QComboBox;
        combo->addItems(r->choices);
        // An editable list commits its text, whether typed or picked, while a plain list commits
        // the index. The two setters must expect different types.
        if (r->kind == Kind::Editable) {
            combo->setEditable(true);
            combo->lineEdit()->setLayoutDirection(Qt::LeftToRight);
            connect(combo, &QComboBox::currentTextChanged, this, [changed](const QString &v) { changed(v); });
        } else {
            connect(combo, &QComboBox::currentIndexChanged, this, [changed](int v) { changed(v); });
        }
        r->widget = r->input = combo;
        break;
    }
    case Kind::Line: {
        auto *edit = new QLineEdit;
        // textEdited fires for the user's typing only, not for setText().
        connect(edit, &QLineEdit::textEdited, this, [changed](const QString &v) { changed(v); });
        r->widget = r->input = edit;
        break;
    }
    case Kind::Paragraph: {
        auto *edit = new QPlainTextEdit;
        // Four lines of text, and 10 pixels for the frame and margins.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 10);
        connect(edit, &QPlainTextEdit::textChanged, this, [changed, edit] { changed(edit->toPlainText()); });
        r->widget = r->input = edit;
        break;
    }
    case Kind::Color: {
        auto *button = new QPushButton;
        auto *clear = new QToolButton;
        clear->setText(u"ندارد"_s);
        connect(button, &QPushButton::clicked, this, [this, r, changed, button] {
            // Read from the template at the click, as the button holds only a colour's name.
            const QColor now = r->get(m_designer->reportTemplate(), m_designer->selection()).value<QColor>();
            const QColor c = QColorDialog::getColor(now.isValid() ? now : Qt::black, button);
            // Cancelling the dialog returns an invalid colour and changes nothing. Removing a
            // colour therefore needs the second button, which commits an invalid one on purpose.
            if (c.isValid())
                changed(c);
        });
        connect(clear, &QToolButton::clicked, this, [changed] { changed(QColor()); });
        r->widget = new QWidget;
        auto *h = new QHBoxLayout(r->widget);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(button, 1);
        h->addWidget(clear);
        r->input = button;
        break;
    }
    case Kind::File: {
        auto *edit = new QLineEdit;
        makePathBox(edit);
        auto *browse = new QToolButton;
        browse->setText(u"..."_s);
        // Commits when the box is left or Enter is pressed, so a half-typed path does not reach
        // the template.
        connect(edit, &QLineEdit::editingFinished, this, [changed, edit] { changed(edit->text()); });
        connect(browse, &QToolButton::clicked, this, [this, changed, edit] {
            const QString file = dialogProvider()->openFileName(
                u"تصوير (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp"_s, edit->text());
            // An empty result means the file dialog was cancelled. Otherwise the designer first
            // converts the path it is given.
            if (!file.isEmpty())
                changed(m_designer->relativePicturePath(file));
        });
        r->widget = withButton(edit, browse);
        r->input = edit;
        break;
    }
    }
    // Registers `widget`, not `input`, as the row's field; refresh() must name the same one to
    // hide the row with its label.
    r->form->addRow(r->label, r->widget);
    m_rows.push_back(std::move(row));
}

void DesignerProperties::commit(const Row &row, const QVariant &value)
{
    // The selection and the setter are copied into the function, so it keeps working on the object
    // that was selected at the time of the edit, even if it is run after the selection has moved.
    const DesignerSelection at = m_designer->selection();
    const Setter set = row.set;
    m_designer->change(
        row.label, [set, at, value](ReportTemplate &t) { set(t, at, value); }, row.mergeId);
}

void DesignerProperties::refresh()
{
    // Held until all rows are loaded. This matters for numbers above all: 12.3456 is shown as
    // 12.35, and the rounded value would otherwise be written back to the template.
    m_updating = true;
    const ReportTemplate &t = m_designer->reportTemplate();
    const DesignerSelection at = m_designer->selection();
    for (const auto &row : m_rows) {
        const QVariant v = row->get(t, at);
        row->form->setRowVisible(row->widget, v.isValid());
        // A hidden row keeps its last content, which does no harm because it is loaded again
        // before it is next shown.
        if (!v.isValid())
            continue;
        switch (row->kind) {
        case Kind::Number:
            static_cast<QDoubleSpinBox *>(row->input)->setValue(v.toDouble());
            break;
        case Kind::Check:
            static_cast<QCheckBox *>(row->input)->setChecked(v.toBool());
            break;
        case Kind::Choice:
            // An index of -1, for a value that is not in the list, leaves the box with no choice.
            static_cast<QComboBox *>(row->input)->setCurrentIndex(v.toInt());
            break;
        case Kind::Editable:
            // Skipped when the text is already the same, so that a refresh caused by typing does
            // not disturb the cursor.
            if (static_cast<QComboBox *>(row->input)->currentText() != v.toString())
                static_cast<QComboBox *>(row->input)->setEditText(v.toString());
            break;
        case Kind::Line:
        case Kind::File:
            if (static_cast<QLineEdit *>(row->input)->text() != v.toString())
                static_cast<QLineEdit *>(row->input)->setText(v.toString());
            break;
        case Kind::Paragraph:
            // Rewriting the text under the cursor would move it to the start.
            if (static_cast<QPlainTextEdit *>(row->input)->toPlainText() != v.toString())
                static_cast<QPlainTextEdit *>(row->input)->setPlainText(v.toString());
            break;
        case Kind::Color:
            setColorButton(static_cast<QPushButton *>(row->input), v.value<QColor>());
            break;
        }
    }
    // An item selection shows both boxes, a band selection only the band's; the page box is left
    // visible throughout.
    itemBox->setVisible(itemOf(t, at) != nullptr);
    bandBox->setVisible(bandOf(t, at) != nullptr);
    m_updating = false;
}

void DesignerProperties::buildItemRows()
{
    // A row of the selected item for the item types in `types`.
    auto item = [this](const QString &label, Kind kind, unsigned types, std::function<QVariant(const ReportItem &)> get,
                       std::function<void(ReportItem &, const QVariant &)> set, QStringList choices = {}) {
        auto find = [types](ReportTemplate &t, const DesignerSelection &s) -> ReportItem * {
            const ReportItem *i = itemOf(t, s);
            // Tests the bit of the item's type: for a line, a row marked kText | kRect gives null
            // and is hidden. The checks run on a const view, and only then is the item taken from
            // the template for writing.
            return i && (types & (1u << int(i->type))) ? &t.bands[s.band].items[s.item] : nullptr;
        };
        addRow(itemBox, typedRow<ReportItem>(label, kind, std::move(choices), find, get, set));
    };
    using I = ReportItem;
    using V = QVariant;
    item(
        u"متن"_s, Kind::Paragraph, kText, [](const I &i) { return V(i.text); },
        [](I &i, const V &v) { i.text = v.toString(); });
    // moveLeft() and moveTop() shift the rectangle and keep its size; setLeft() would have moved
    // one edge and changed the width.
    item(
        u"از چپ (mm)"_s, Kind::Number, kAll, [](const I &i) { return V(i.rect.x()); },
        [](I &i, const V &v) { i.rect.moveLeft(v.toDouble()); });
    item(
        u"از بالا (mm)"_s, Kind::Number, kAll, [](const I &i) { return V(i.rect.y()); },
        [](I &i, const V &v) { i.rect.moveTop(v.toDouble()); });
    // The left edge stays in place and the right one moves; the height below likewise keeps the
    // top.
    item(
        u"عرض (mm)"_s, Kind::Number, kAll, [](const I &i) { return V(i.rect.width()); },
        [](I &i, const V &v) { i.rect.setWidth(v.toDouble()); });
    item(
        u"ارتفاع (mm)"_s, Kind::Number, kAll, [](const I &i) { return V(i.rect.height()); },
        [](I &i, const V &v) { i.rect.setHeight(v.toDouble()); });
    // Tahoma heads the list even on a system without it, and is then not added a second time.
    QStringList families{u"Tahoma"_s};
    for (const QString &f : QFontDatabase::families()) {
        if (!families.contains(f))
            families << f;
    }
    // Editable, so a template can name a font that is not installed here and still have it shown.
    item(
        u"قلم"_s, Kind::Editable, kText, [](const I &i) { return V(i.font.family); },
        [](I &i, const V &v) { i.font.family = v.toString(); }, families);
    // At least 1, so that emptying or lowering the box cannot give a font without size.
    item(
        u"اندازه قلم"_s, Kind::Number, kText, [](const I &i) { return V(i.font.size); },
        [](I &i, const V &v) { i.font.size = qMax(1.0, v.toDouble()); });
    item(
        u"پررنگ"_s, Kind::Check, kText, [](const I &i) { return V(i.font.bold); },
        [](I &i, const V &v) { i.font.bold = v.toBool(); });
    // A text has to have some colour, so the clear button means black here.
    item(
        u"رنگ متن"_s, Kind::Color, kText, [](const I &i) { return V(i.color); },
        [](I &i, const V &v) { i.color = v.value<QColor>().isValid() ? v.value<QColor>() : QColor(Qt::black); });
    // The index goes through kAligns in both directions, since the list shows the right side
    // first: picking entry 2 stores kAligns[2], which is Left. The labels must keep the order of
    // kAligns; an index outside it falls back to Right.
    item(
        u"تراز افقي"_s, Kind::Choice, kText, [](const I &i) { return V(int(kAligns.indexOf(i.align))); },
        [](I &i, const V &v) { i.align = kAligns.value(v.toInt(), ReportHAlign::Right); },
        {u"راست"_s, u"وسط"_s, u"چپ"_s, u"دو طرفه"_s});
    // Unlike the horizontal list, this one is cast directly, so its three labels must follow the
    // order of ReportVAlign.
    item(
        u"تراز عمودي"_s, Kind::Choice, kText, [](const I &i) { return V(int(i.valign)); },
        [](I &i, const V &v) { i.valign = ReportVAlign(qBound(0, v.toInt(), 2)); }, {u"بالا"_s, u"وسط"_s, u"پايين"_s});
    item(
        u"راست به چپ"_s, Kind::Check, kText, [](const I &i) { return V(i.rtl); },
        [](I &i, const V &v) { i.rtl = v.toBool(); });
    item(
        u"شکستن سطرها"_s, Kind::Check, kText, [](const I &i) { return V(i.wrap); },
        [](I &i, const V &v) { i.wrap = v.toBool(); });
    item(
        u"فاصله سطرها (mm)"_s, Kind::Number, kText, [](const I &i) { return V(i.lineGap); },
        [](I &i, const V &v) { i.lineGap = v.toDouble(); });
    item(
        u"حاشيه داخلي (mm)"_s, Kind::Number, kText, [](const I &i) { return V(i.padding); },
        [](I &i, const V &v) { i.padding = v.toDouble(); });
    item(
        u"زيرخط"_s, Kind::Choice, kText, [](const I &i) { return V(int(i.underline)); },
        [](I &i, const V &v) { i.underline = ReportLineStyle(qBound(0, v.toInt(), 3)); }, kLineStyles);
    // The listed formats are suggestions; other text can be typed and is stored as it stands.
    item(
        u"قالب عدد"_s, Kind::Editable, kText, [](const I &i) { return V(i.format); },
        [](I &i, const V &v) { i.format = v.toString(); },
        {QString(), u",0"_s, u"%2.0n"_s, u",0.#"_s, u",0.###"_s, u"0.00"_s});
    // The four sides are switched one by one; thickness, style and colour come from a single pen
    // shared by them, set in the rows below.
    item(
        u"خط راست"_s, Kind::Check, kText | kRect, [](const I &i) { return V(i.frame.right); },
        [](I &i, const V &v) { i.frame.right = v.toBool(); });
    item(
        u"خط چپ"_s, Kind::Check, kText | kRect, [](const I &i) { return V(i.frame.left); },
        [](I &i, const V &v) { i.frame.left = v.toBool(); });
    item(
        u"خط بالا"_s, Kind::Check, kText | kRect, [](const I &i) { return V(i.frame.top); },
        [](I &i, const V &v) { i.frame.top = v.toBool(); });
    item(
        u"خط پايين"_s, Kind::Check, kText | kRect, [](const I &i) { return V(i.frame.bottom); },
        [](I &i, const V &v) { i.frame.bottom = v.toBool(); });
    // Lines and rectangles draw with their pen, a text's frame with the frame's.
    auto pen = [](I &i) -> ReportPen & { return i.type == ReportItemType::Text ? i.frame.pen : i.pen; };
    // The same choice for the getters, which see the item as const. Both lambdas must pick the
    // same pen, or a row would show one and change the other.
    auto cpen = [](const I &i) -> const ReportPen & { return i.type == ReportItemType::Text ? i.frame.pen : i.pen; };
    // The rows for pen width, style and colour serve three item types through the two lambdas
    // above; pictures have none of them.
    item(
        u"ضخامت خط (mm)"_s, Kind::Number, kText | kLine | kRect, [cpen](const I &i) { return V(cpen(i).width); },
        [pen](I &i, const V &v) { pen(i).width = qMax(0.0, v.toDouble()); });
    item(
        u"نوع خط"_s, Kind::Choice, kText | kLine | kRect, [cpen](const I &i) { return V(int(cpen(i).style)); },
        [pen](I &i, const V &v) { pen(i).style = ReportLineStyle(qBound(0, v.toInt(), 3)); }, kLineStyles);
    item(
        u"رنگ خط"_s, Kind::Color, kText | kLine | kRect, [cpen](const I &i) { return V(cpen(i).color); },
        [pen](I &i, const V &v) {
            pen(i).color = v.value<QColor>().isValid() ? v.value<QColor>() : QColor(Qt::black);
        });
    // An invalid colour is kept as it is here, unlike the text and line colours: clearing the
    // background leaves it without a fill.
    item(
        u"رنگ زمينه"_s, Kind::Color, kText | kRect, [](const I &i) { return V(i.fill); },
        [](I &i, const V &v) { i.fill = v.value<QColor>(); });
    item(
        u"فايل تصوير"_s, Kind::File, kPicture, [](const I &i) { return V(i.picture); },
        [](I &i, const V &v) { i.picture = v.toString(); });
    item(
        u"حفظ نسبت تصوير"_s, Kind::Check, kPicture, [](const I &i) { return V(i.keepAspect); },
        [](I &i, const V &v) { i.keepAspect = v.toBool(); });
    item(
        u"نام"_s, Kind::Line, kAll, [](const I &i) { return V(i.name); },
        [](I &i, const V &v) { i.name = v.toString(); });
}

void DesignerProperties::buildBandRows()
{
    auto band = [this](const QString &label, Kind kind, std::function<QVariant(const ReportBand &)> get,
                       std::function<void(ReportBand &, const QVariant &)> set, QStringList choices = {}) {
        // Depends on the band number alone, so these rows also edit the band around a selected
        // item.
        auto find = [](ReportTemplate &t, const DesignerSelection &s) -> ReportBand * {
            return bandOf(t, s) ? &t.bands[s.band] : nullptr;
        };
        addRow(bandBox, typedRow<ReportBand>(label, kind, std::move(choices), find, get, set));
    };
    using B = ReportBand;
    using V = QVariant;
    QStringList types;
    // The index in the list is the numeric value of the type, so the names are collected in that
    // order. The loop takes PageFooter as the highest value; a type numbered after it would not be
    // offered.
    for (int i = 0; i <= int(ReportBandType::PageFooter); ++i)
        types << bandTypeName(ReportBandType(i));
    // Changing the type also decides which of the rows below are shown at the next refresh, as
    // their getters test it. A dataset or condition entered earlier stays in the band while its
    // row is hidden.
    band(
        u"نوع نوار"_s, Kind::Choice, [](const B &b) { return V(int(b.type)); },
        [](B &b, const V &v) { b.type = ReportBandType(v.toInt()); }, types);
    band(
        u"ارتفاع نوار (mm)"_s, Kind::Number, [](const B &b) { return V(b.height); },
        [](B &b, const V &v) { b.height = qMax(1.0, v.toDouble()); });
    // Shown for data bands only. The names are fetched once, when the panel is built, but the box
    // is editable and accepts others.
    band(
        u"مجموعه داده"_s, Kind::Editable,
        [](const B &b) { return b.type == ReportBandType::MasterData ? V(b.dataset) : V(); },
        [](B &b, const V &v) { b.dataset = v.toString(); }, m_designer->datasetNames());
    // Only a group header has a condition; for other types the empty QVariant hides the row. The
    // same test guards the new page row below.
    band(
        u"شرط گروه"_s, Kind::Line,
        [](const B &b) { return b.type == ReportBandType::GroupHeader ? V(b.condition) : V(); },
        [](B &b, const V &v) { b.condition = v.toString(); });
    band(
        u"هر گروه در صفحه جديد"_s, Kind::Check,
        [](const B &b) { return b.type == ReportBandType::GroupHeader ? V(b.startNewPage) : V(); },
        [](B &b, const V &v) { b.startNewPage = v.toBool(); });
}

void DesignerProperties::buildPageRows()
{
    auto page = [this](const QString &label, Kind kind, std::function<QVariant(const ReportPageSetup &)> get,
                       std::function<void(ReportPageSetup &, const QVariant &)> set, QStringList choices = {}) {
        // Ignores the selection and never returns null, so the page can be edited with nothing
        // selected.
        auto find = [](ReportTemplate &t, const DesignerSelection &) { return &t.page; };
        addRow(pageBox, typedRow<ReportPageSetup>(label, kind, std::move(choices), find, get, set));
    };
    using P = ReportPageSetup;
    using V = QVariant;
    // The stored names, in the order of the labels below: entry 2 is stored as custom but shown in
    // Persian. The two lists must be changed together.
    const QStringList sizes{u"A4"_s, u"A5"_s, u"custom"_s, u"A3"_s};
    // A size that is not in the list is shown as A4, because indexOf() gives -1 and qMax() makes
    // it 0. Showing it so does not alter the template.
    page(
        u"کاغذ"_s, Kind::Choice, [sizes](const P &p) { return V(int(qMax(0, sizes.indexOf(p.size)))); },
        [sizes](P &p, const V &v) { p.size = sizes.value(v.toInt(), u"A4"_s); },
        {u"A4"_s, u"A5"_s, u"اندازه دلخواه"_s, u"A3"_s});
    page(
        u"افقي"_s, Kind::Check, [](const P &p) { return V(p.landscape); },
        [](P &p, const V &v) { p.landscape = v.toBool(); });
    // The two measurements appear only while the size is custom, and are kept in the template when
    // another size is chosen. Neither can go below 10 mm.
    page(
        u"عرض کاغذ (mm)"_s, Kind::Number,
        [](const P &p) { return p.size == u"custom"_s ? V(p.customSize.width()) : V(); },
        [](P &p, const V &v) { p.customSize.setWidth(qMax(10.0, v.toDouble())); });
    page(
        u"ارتفاع کاغذ (mm)"_s, Kind::Number,
        [](const P &p) { return p.size == u"custom"_s ? V(p.customSize.height()) : V(); },
        [](P &p, const V &v) { p.customSize.setHeight(qMax(10.0, v.toDouble())); });
    // On the canvas the left and right margins set where the bands start and how wide they are,
    // and the top margin where the first caption begins.
    page(
        u"حاشيه راست (mm)"_s, Kind::Number, [](const P &p) { return V(p.margins.right()); },
        [](P &p, const V &v) { p.margins.setRight(v.toDouble()); });
    page(
        u"حاشيه چپ (mm)"_s, Kind::Number, [](const P &p) { return V(p.margins.left()); },
        [](P &p, const V &v) { p.margins.setLeft(v.toDouble()); });
    page(
        u"حاشيه بالا (mm)"_s, Kind::Number, [](const P &p) { return V(p.margins.top()); },
        [](P &p, const V &v) { p.margins.setTop(v.toDouble()); });
    page(
        u"حاشيه پايين (mm)"_s, Kind::Number, [](const P &p) { return V(p.margins.bottom()); },
        [](P &p, const V &v) { p.margins.setBottom(v.toDouble()); });
    page(
        u"تصوير زمينه"_s, Kind::File, [](const P &p) { return V(p.background); },
        [](P &p, const V &v) { p.background = v.toString(); });
}
