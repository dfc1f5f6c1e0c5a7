// Report templates on disk: JSON in millimetres, one version number for the
// whole file. Properties left at their defaults are not written, so that a
// file an office edits by hand stays short.

#include "report/reporttemplate.h"

#include "data/messages.h"
#include "report/missingtemplateerror.h"
#include "report/reportinputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageSize>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Converts report templates between JSON and ReportTemplate, and checks whether a template can be
// printed. Reading goes from load through fromJson to the page, bands and items, and the problems
// found on the way collect in one list that load throws as a single error. Writing mirrors this
// from save through toJson, using the same name tables. A key absent from the file leaves the
// default of a freshly built object. Sizes and pictures are judged separately by printProblems, so
// a template that loads may still be unprintable. load and save set filePath, the base for
// relative picture paths.
const QString kFormat = u"payroll-report"_s;

// One row of a table that serves both directions: nameOf looks up the name for writing, readEnum
// the value for reading. Changing a name here makes files saved with the old one fail to load.
template <typename E> struct Names {
    E value;
    QString name;
};

const QList<Names<ReportBandType>> &bandTypes()
{
    static const QList<Names<ReportBandType>> names{
        {ReportBandType::ReportTitle, u"reportTitle"_s}, {ReportBandType::PageHeader, u"pageHeader"_s},
        {ReportBandType::GroupHeader, u"groupHeader"_s}, {ReportBandType::MasterData, u"masterData"_s},
        {ReportBandType::GroupFooter, u"groupFooter"_s}, {ReportBandType::ReportSummary, u"reportSummary"_s},
        {ReportBandType::PageFooter, u"pageFooter"_s},
    };
    return names;
}

const QList<Names<ReportItemType>> &itemTypes()
{
    static const QList<Names<ReportItemType>> names{{ReportItemType::Text, u"text"_s},
                                                    {ReportItemType::Line, u"line"_s},
                                                    {ReportItemType::Rect, u"rect"_s},
                                                    {ReportItemType::Picture, u"picture"_s}};
    return names;
}

const QList<Names<ReportHAlign>> &hAligns()
{
    static const QList<Names<ReportHAlign>> names{{ReportHAlign::Right, u"right"_s},
                                                  {ReportHAlign::Left, u"left"_s},
                                                  {ReportHAlign::Center, u"center"_s},
                                                  {ReportHAlign::Justify, u"justify"_s}};
    return names;
}

const QList<Names<ReportVAlign>> &vAligns()
{
    static const QList<Names<ReportVAlign>> names{
        {ReportVAlign::Top, u"top"_s}, {ReportVAlign::Center, u"center"_s}, {ReportVAlign::Bottom, u"bottom"_s}};
    return names;
}

// Shared by pens and by the underline of a text, so a new style becomes readable in both places.
const QList<Names<ReportLineStyle>> &lineStyles()
{
    static const QList<Names<ReportLineStyle>> names{{ReportLineStyle::None, u"none"_s},
                                                     {ReportLineStyle::Solid, u"solid"_s},
                                                     {ReportLineStyle::Dotted, u"dotted"_s},
                                                     {ReportLineStyle::Dashed, u"dashed"_s}};
    return names;
}

template <typename E> QString nameOf(const QList<Names<E>> &names, E value)
{
    for (const auto &n : names) {
        if (n.value == value)
            return n.name;
    }
    // A value without a row is written as an empty name, which readEnum then refuses. A new
    // enumerator therefore needs its row in the table before it can be saved.
    return {};
}

// Reads an enumeration by name; an unknown name is a problem and keeps the default.
template <typename E>
void readEnum(const QJsonObject &o, const QString &key, const QList<Names<E>> &names, E &target, QStringList &errors)
{
    // An absent key is no problem, since toJson leaves out many defaults.
    if (!o.contains(key))
        return;
    // A value that is not a string reads as empty and is reported like an unknown name. The
    // comparison is case-sensitive: "Text" does not match "text".
    const QString text = o.value(key).toString();
    for (const auto &n : names) {
        if (n.name == text) {
            target = n.value;
            return;
        }
    }
    errors << u"مقدار نامعتبر «%1» براي %2"_s.arg(text, key);
}

// A value of the wrong type, such as "12" in quotes, keeps the default and is not reported.
void readDouble(const QJsonObject &o, const QString &key, double &target)
{
    if (o.contains(key))
        target = o.value(key).toDouble(target);
}

void readBool(const QJsonObject &o, const QString &key, bool &target)
{
    if (o.contains(key))
        target = o.value(key).toBool(target);
}

// Unlike the number and boolean readers, a value of the wrong type does not keep the default here:
// it makes the target empty.
void readString(const QJsonObject &o, const QString &key, QString &target)
{
    if (o.contains(key))
        target = o.value(key).toString();
}

void readColor(const QJsonObject &o, const QString &key, QColor &target, QStringList &errors)
{
    if (!o.contains(key))
        return;
    // Takes what Qt can parse: "#rrggbb", "#aarrggbb" or a colour name such as "red". An empty or
    // non-string value is invalid and ends up among the errors.
    const QColor c = QColor::fromString(o.value(key).toString());
    if (c.isValid())
        target = c;
    else
        errors << u"رنگ نامعتبر «%1»"_s.arg(o.value(key).toString());
}

QString colorName(const QColor &c)
{
    // Opaque red gives "#ff0000", half-transparent red "#80ff0000". Alpha is written only when
    // needed, in the order that readColor's parser expects.
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QJsonObject penJson(const ReportPen &pen)
{
    // The defaults to compare with. Since equal values are left out, changing a default in
    // ReportPen also changes the look of templates already saved.
    const ReportPen d;
    QJsonObject o;
    if (pen.width != d.width)
        o[u"width"_s] = pen.width;
    if (pen.style != d.style)
        o[u"style"_s] = nameOf(lineStyles(), pen.style);
    if (pen.color != d.color)
        o[u"color"_s] = colorName(pen.color);
    return o;
}

ReportPen penFrom(const QJsonObject &o, QStringList &errors)
{
    ReportPen pen;
    readDouble(o, u"width"_s, pen.width);
    readEnum(o, u"style"_s, lineStyles(), pen.style, errors);
    readColor(o, u"color"_s, pen.color, errors);
    return pen;
}

// The pen's properties and the sides share one object. Left and bottom give "lb"; the sides are
// written even when the pen is all defaults.
QJsonObject frameJson(const ReportFrame &f)
{
    QString sides;
    if (f.left)
        sides += u'l';
    if (f.top)
        sides += u't';
    if (f.right)
        sides += u'r';
    if (f.bottom)
        sides += u'b';
    QJsonObject o = penJson(f.pen);
    o[u"sides"_s] = sides;
    return o;
}

ReportFrame frameFrom(const QJsonObject &o, QStringList &errors)
{
    ReportFrame f;
    f.pen = penFrom(o, errors);
    // The letters may come in any order, but must be lower case. Without the key no side is set.
    const QString sides = o.value(u"sides"_s).toString();
    f.left = sides.contains(u'l');
    f.top = sides.contains(u't');
    f.right = sides.contains(u'r');
    f.bottom = sides.contains(u'b');
    return f;
}

QJsonObject fontJson(const ReportFont &font)
{
    // Family and size are written even when they equal the defaults, so a saved text keeps its
    // font if those defaults change.
    QJsonObject o{{u"family"_s, font.family}, {u"size"_s, font.size}};
    // Only true is written, which reads back correctly as long as ReportFont starts out not bold.
    // The same holds for wrap and startNewPage, and the other way round for keepAspect.
    if (font.bold)
        o[u"bold"_s] = true;
    return o;
}

ReportFont fontFrom(const QJsonObject &o)
{
    ReportFont f;
    readString(o, u"family"_s, f.family);
    readDouble(o, u"size"_s, f.size);
    readBool(o, u"bold"_s, f.bold);
    return f;
}

void writeTextProperties(const ReportItem &item, QJsonObject &o)
{
    // As in penJson, an absent key stands for whatever ReportItem's default is at the time of
    // reading, so changing one alters existing templates.
    const ReportItem d;
    o[u"text"_s] = item.text;
    o[u"font"_s] = fontJson(item.font);
    if (item.color != d.color)
        o[u"color"_s] = colorName(item.color);
    if (item.align != d.align)
        o[u"align"_s] = nameOf(hAligns(), item.align);
    if (item.valign != d.valign)
        o[u"valign"_s] = nameOf(vAligns(), item.valign);
    if (item.rtl != d.rtl)
        o[u"rtl"_s] = item.rtl;
    if (item.wrap)
        o[u"wrap"_s] = true;
    if (item.lineGap != d.lineGap)
        o[u"lineGap"_s] = item.lineGap;
    if (item.padding != d.padding)
        o[u"padding"_s] = item.padding;
    if (item.underline != d.underline)
        o[u"underline"_s] = nameOf(lineStyles(), item.underline);
    if (!item.format.isEmpty())
        o[u"format"_s] = item.format;
}

// Writes only what applies to the item's type. Properties left over from another type, such as the
// text of an item turned into a line, are lost on saving.
QJsonObject itemJson(const ReportItem &item)
{
    QJsonObject o{{u"type"_s, nameOf(itemTypes(), item.type)},
                  {u"x"_s, item.rect.x()},
                  {u"y"_s, item.rect.y()},
                  {u"width"_s, item.rect.width()},
                  {u"height"_s, item.rect.height()}};
    if (!item.name.isEmpty())
        o[u"name"_s] = item.name;
    if (item.type == ReportItemType::Text)
        writeTextProperties(item, o);
    // A frame without sides is left out altogether, and its pen settings go with it.
    if ((item.type == ReportItemType::Text || item.type == ReportItemType::Rect) && item.frame.any())
        o[u"frame"_s] = frameJson(item.frame);
    // An invalid colour means no fill; it is expressed by leaving the key out, as readColor would
    // report an empty one.
    if ((item.type == ReportItemType::Text || item.type == ReportItemType::Rect) && item.fill.isValid())
        o[u"fill"_s] = colorName(item.fill);
    // For a default pen this writes an empty object, which penFrom turns back into the default.
    if (item.type == ReportItemType::Line || item.type == ReportItemType::Rect)
        o[u"pen"_s] = penJson(item.pen);
    if (item.type == ReportItemType::Picture) {
        o[u"file"_s] = item.picture;
        if (!item.keepAspect)
            o[u"keepAspect"_s] = false;
    }
    return o;
}

// Reads the keys without looking at the type, so a property that does not belong to the type is
// accepted here and disappears at the next save.
ReportItem itemFrom(const QJsonObject &o, QStringList &errors)
{
    ReportItem item;
    readEnum(o, u"type"_s, itemTypes(), item.type, errors);
    readString(o, u"name"_s, item.name);
    // A missing coordinate or size becomes 0; nothing is checked for range here.
    item.rect = QRectF(o.value(u"x"_s).toDouble(), o.value(u"y"_s).toDouble(), o.value(u"width"_s).toDouble(),
                       o.value(u"height"_s).toDouble());
    readString(o, u"text"_s, item.text);
    // A font object starts from ReportFont's defaults, not from those of ReportItem: {"bold":
    // true} alone takes its family and size from ReportFont. The test keeps the item's own default
    // font when the key is absent. Frame and pen work alike.
    if (o.contains(u"font"_s))
        item.font = fontFrom(o.value(u"font"_s).toObject());
    readColor(o, u"color"_s, item.color, errors);
    readEnum(o, u"align"_s, hAligns(), item.align, errors);
    readEnum(o, u"valign"_s, vAligns(), item.valign, errors);
    readBool(o, u"rtl"_s, item.rtl);
    readBool(o, u"wrap"_s, item.wrap);
    readDouble(o, u"lineGap"_s, item.lineGap);
    readDouble(o, u"padding"_s, item.padding);
    readEnum(o, u"underline"_s, lineStyles(), item.underline, errors);
    readString(o, u"format"_s, item.format);
    if (o.contains(u"frame"_s))
        item.frame = frameFrom(o.value(u"frame"_s).toObject(), errors);
    readColor(o, u"fill"_s, item.fill, errors);
    if (o.contains(u"pen"_s))
        item.pen = penFrom(o.value(u"pen"_s).toObject(), errors);
    readString(o, u"file"_s, item.picture);
    readBool(o, u"keepAspect"_s, item.keepAspect);
    return item;
}

QJsonObject bandJson(const ReportBand &band)
{
    QJsonObject o{{u"type"_s, nameOf(bandTypes(), band.type)}, {u"height"_s, band.height}};
    if (!band.name.isEmpty())
        o[u"name"_s] = band.name;
    if (!band.dataset.isEmpty())
        o[u"dataset"_s] = band.dataset;
    if (!band.condition.isEmpty())
        o[u"condition"_s] = band.condition;
    if (band.startNewPage)
        o[u"startNewPage"_s] = true;
    QJsonArray items;
    for (const ReportItem &item : band.items)
        items.append(itemJson(item));
    o[u"items"_s] = items;
    return o;
}

ReportBand bandFrom(const QJsonObject &o, QStringList &errors)
{
    ReportBand band;
    readEnum(o, u"type"_s, bandTypes(), band.type, errors);
    readString(o, u"name"_s, band.name);
    readDouble(o, u"height"_s, band.height);
    readString(o, u"dataset"_s, band.dataset);
    readString(o, u"condition"_s, band.condition);
    readBool(o, u"startNewPage"_s, band.startNewPage);
    // Without an "items" array the loop does not run and the band stays empty.
    for (const QJsonValue &v : o.value(u"items"_s).toArray())
        band.items.append(itemFrom(v.toObject(), errors));
    return band;
}

QJsonObject pageJson(const ReportPageSetup &page)
{
    QJsonObject o{{u"size"_s, page.size}, {u"orientation"_s, page.landscape ? u"landscape"_s : u"portrait"_s}};
    // The custom size is saved only while it is in use; with A4 or A5 it is dropped.
    if (page.size == u"custom"_s) {
        o[u"width"_s] = page.customSize.width();
        o[u"height"_s] = page.customSize.height();
    }
    o[u"margins"_s] = QJsonObject{{u"left"_s, page.margins.left()},
                                  {u"top"_s, page.margins.top()},
                                  {u"right"_s, page.margins.right()},
                                  {u"bottom"_s, page.margins.bottom()}};
    if (!page.background.isEmpty())
        o[u"background"_s] = page.background;
    return o;
}

ReportPageSetup pageFrom(const QJsonObject &o, QStringList &errors)
{
    ReportPageSetup page;
    readString(o, u"size"_s, page.size);
    if (page.size != u"A4"_s && page.size != u"A5"_s && page.size != u"custom"_s) {
        errors << u"اندازه صفحه نامعتبر «%1»"_s.arg(page.size);
        // Continues with a usable size so that the problems further down are collected too. load
        // still refuses the file.
        page.size = u"A4"_s;
    }
    // Any other value, or none, means portrait and is not reported.
    page.landscape = o.value(u"orientation"_s).toString() == u"landscape"_s;
    // Falls back to A4 portrait in millimetres, which matters only for a custom page that lacks
    // its width or height.
    page.customSize = QSizeF(o.value(u"width"_s).toDouble(210), o.value(u"height"_s).toDouble(297));
    const QJsonObject m = o.value(u"margins"_s).toObject();
    // Each missing side gets 10 mm on its own; a written 0 stays 0.
    page.margins = QMarginsF(m.value(u"left"_s).toDouble(10), m.value(u"top"_s).toDouble(10),
                             m.value(u"right"_s).toDouble(10), m.value(u"bottom"_s).toDouble(10));
    readString(o, u"background"_s, page.background);
    return page;
}

AppError fileError(const QString &path, const QString &reason)
{
    return AppError(u"فايل گزارش "_s + pathForMessage(path) + u" خوانده نشد : "_s + reason);
}

} // namespace

QSizeF ReportPageSetup::pageSize() const
{
    // Stays in force for "custom" and for any size name other than the two below.
    QSizeF s = customSize;
    if (size == u"A4"_s)
        s = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    else if (size == u"A5"_s)
        s = QPageSize(QPageSize::A5).size(QPageSize::Millimeter);
    // Landscape swaps the sides, it does not sort them: A4 becomes 297x210, but a custom 300x200
    // becomes 200x300. A custom size is therefore stored as it is before turning.
    return landscape ? s.transposed() : s;
}

QRectF ReportPageSetup::printableRect() const
{
    // In page coordinates: A4 with margins of 10 gives a rectangle at (10, 10) of 190x277. Margins
    // that leave nothing are caught by printProblems, not here.
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins);
}

// Never stops at a problem: the template comes back filled as far as it could be read. A caller
// passing null for errors gets no sign that anything was wrong.
ReportTemplate ReportTemplate::fromJson(const QJsonObject &json, QStringList *errors)
{
    QStringList found;
    ReportTemplate t;
    if (json.value(u"format"_s).toString() != kFormat)
        found << u"فايل گزارش اين برنامه نيست"_s;
    // A missing version counts as 0. Older files are accepted; only a number above kVersion is a
    // problem.
    const int version = json.value(u"version"_s).toInt(0);
    if (version > kVersion)
        found << u"نسخه %1 قالب گزارش با نسخه جديدتر برنامه ساخته شده است"_s.arg(version);
    readString(json, u"name"_s, t.name);
    t.page = pageFrom(json.value(u"page"_s).toObject(), found);
    for (const QJsonValue &v : json.value(u"datasets"_s).toArray())
        t.datasets << v.toString();
    for (const QJsonValue &v : json.value(u"bands"_s).toArray())
        t.bands.append(bandFrom(v.toObject(), found));
    // Replaces what the caller's list held before, so an empty list afterwards means no problem
    // was found.
    if (errors)
        *errors = found;
    return t;
}

QJsonObject ReportTemplate::toJson() const
{
    QJsonArray bandArray;
    for (const ReportBand &b : bands)
        bandArray.append(bandJson(b));
    // The version is the current one, not the one read, so saving an older template marks it as
    // current. filePath is not written: it belongs to the place on disk, not to the content.
    return QJsonObject{{u"format"_s, kFormat},
                       {u"version"_s, kVersion},
                       {u"name"_s, name},
                       {u"page"_s, pageJson(page)},
                       {u"datasets"_s, QJsonArray::fromStringList(datasets)},
                       {u"bands"_s, bandArray}};
}

ReportTemplate ReportTemplate::load(const QString &path)
{
    // Checked first so that an absent file gets its own exception type, carrying the path, apart
    // from a file that exists but cannot be used.
    if (!QFileInfo::exists(path))
        throw MissingTemplateError(u"فايل گزارش "_s + pathForMessage(path) + u" وجود ندارد"_s, path);
    const QByteArray bytes = readReportFile(path, u"فايل گزارش"_s);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (doc.isNull())
        throw fileError(path, parseError.errorString());
    // A top-level array is valid JSON and gets past the parser, but holds no template.
    if (!doc.isObject())
        throw fileError(path, u"محتواي فايل يک شيء JSON نيست"_s);
    QStringList errors;
    ReportTemplate t = fromJson(doc.object(), &errors);
    if (!errors.isEmpty())
        throw fileError(path, errors.join(u"\r\n"_s));
    // Made absolute so that pictures are still found if the working directory changes later.
    t.filePath = QFileInfo(path).absoluteFilePath();
    // Only the last suffix is cut: "pay.list.json" gives the name "pay.list".
    if (t.name.isEmpty())
        t.name = QFileInfo(path).completeBaseName();
    return t;
}

void ReportTemplate::save(const QString &path)
{
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
    // The order matters: the bytes go to a temporary file, and commit alone puts it in place of
    // the old one. If opening or writing fails, even by a short write on a full disk, commit is
    // not reached and the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(u"فايل گزارش "_s + pathForMessage(path) + u" ذخيره نشد : "_s + file.errorString());
    // Only after success. Relative pictures now resolve against the new folder, so after saving
    // elsewhere "logo.png" is looked for there.
    filePath = QFileInfo(path).absoluteFilePath();
}

// The pointers lead into the bands list, in template order; they hold only while the template
// lives and the list is unchanged.
QList<const ReportBand *> ReportTemplate::bandsOf(ReportBandType type) const
{
    QList<const ReportBand *> out;
    for (const ReportBand &b : bands) {
        if (b.type == type)
            out << &b;
    }
    return out;
}

// Returns the first band of the type, or null if there is none; further ones are reached only
// through bandsOf. The pointer is valid as long as those from bandsOf.
const ReportBand *ReportTemplate::band(ReportBandType type) const
{
    for (const ReportBand &b : bands) {
        if (b.type == type)
            return &b;
    }
    return nullptr;
}

namespace {

// A sheet of A0 is the largest any office prints.
constexpr double kA0Short = 841, kA0Long = 1189;

QString bandTitle(const ReportBand &band)
{
    return u"نوار "_s + quotedValue(band.name.isEmpty() ? nameOf(bandTypes(), band.type) : band.name);
}

QString itemTitle(const ReportBand &band, const ReportItem &item, int index)
{
    // Unnamed items are counted from 1 for the reader: index 0 is shown as number 1.
    const QString name = item.name.isEmpty() ? u"شماره "_s + QString::number(index + 1) : quotedValue(item.name);
    return u"جزء "_s + name + u" در "_s + bandTitle(band);
}

} // namespace

QStringList ReportTemplate::printProblems() const
{
    QStringList found;
    const QSizeF size = page.pageSize();
    // Written as the negation of what is allowed, so that NaN fails as well. Longer and shorter
    // side are compared separately, whatever the orientation: 1189x841 passes, 1000x900 does not
    // because 900 exceeds 841.
    if (!(size.width() > 0 && size.height() > 0 && qMax(size.width(), size.height()) <= kA0Long &&
          qMin(size.width(), size.height()) <= kA0Short))
        found << u"اندازه صفحه %1 در %2 ميليمتر مثبت و حداکثر به اندازه A0 نيست"_s.arg(size.width()).arg(size.height());
    const QMarginsF &m = page.margins;
    // Equality counts as a problem too: margins of 105 and 105 on a page 210 wide leave nothing to
    // print on.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 || m.left() + m.right() >= size.width() ||
        m.top() + m.bottom() >= size.height())
        found << u"حاشيه هاي صفحه (%1، %2، %3، %4) منفي است يا جايي براي چاپ نمي ماند"_s.arg(m.left())
                     .arg(m.top())
                     .arg(m.right())
                     .arg(m.bottom());
    auto picture = [&](const QString &file, const QString &title) {
        if (file.isEmpty())
            return;
        // Resolved just as in ReportPainter::paintPicture, so the file tested is the one that will
        // be drawn. The painter silently skips a picture it cannot load, which makes this the
        // place where it is reported.
        const QString path = resolvePath(file);
        QString refused = reportFileRefusal(path);
        // The image reader opens the file only once reportFileRefusal has raised no objection.
        if (refused.isEmpty() && !QImageReader(path).canRead())
            refused = u"تصوير خوانده نمي شود"_s;
        if (!refused.isEmpty())
            found << title + u" : تصوير "_s + pathForMessage(path) + u' ' + refused;
    };
    picture(page.background, u"زمينه صفحه"_s);
    for (const ReportBand &band : bands) {
        if (!(band.height > 0 && band.height <= kA0Long))
            found << bandTitle(band) + u" : ارتفاع "_s + QString::number(band.height) +
                         u" ميليمتر مثبت و حداکثر به اندازه A0 نيست"_s;
        for (int i = 0; i < band.items.size(); ++i) {
            if (band.items[i].type == ReportItemType::Picture)
                picture(band.items[i].picture, itemTitle(band, band.items[i], i));
        }
    }
    return found;
}

// Puts the whole list into one error, so that everything can be corrected in one go. load does not
// call this; code about to print has to.
void ReportTemplate::checkPrintable() const
{
    const QStringList found = printProblems();
    if (!found.isEmpty())
        throw AppError(u"گزارش "_s + quotedValue(name) + u" چاپ نمي شود :\r\n"_s + found.join(u"\r\n"_s));
}

QString ReportTemplate::resolvePath(const QString &relative) const
{
    // An empty path stays empty, meaning no picture. Until the template has been loaded or saved
    // there is no folder to start from, and a relative path is returned unchanged.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || filePath.isEmpty())
        return relative;
    // With the template at /reports/pay/list.json, "logo.png" becomes /reports/pay/logo.png.
    return QFileInfo(filePath).dir().filePath(relative);
}
