#include "report/jsondatasets.h"

#include "base/apperror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

QVariant valueOf(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isBool())
        return v.toBool() ? 1.0 : 0.0;
    if (v.isString())
        return v.toString();
    return {};
}

std::shared_ptr<ReportDataset> rowsOfObjects(const QString &name, const QJsonArray &rows)
{
    QList<ReportField> fields;
    QStringList aliases;
    for (const QJsonValue &row : rows) {
        if (!row.isObject())
            throw AppError(u"هر رديف مجموعه داده %1 بايد يک شيء JSON باشد"_s.arg(name));
        for (const QString &key : row.toObject().keys()) {
            if (!aliases.contains(key)) {
                aliases << key;
                fields.append({key, key});
            }
        }
    }
    auto ds = std::make_shared<MemoryDataset>(name, fields);
    ds->reserve(int(rows.size()));
    for (const QJsonValue &row : rows) {
        const QJsonObject o = row.toObject();
        QVariantList values;
        values.reserve(aliases.size());
        for (const QString &alias : aliases)
            values << valueOf(o.value(alias));
        ds->appendRow(std::move(values));
    }
    return ds;
}

std::shared_ptr<ReportDataset> rowsOfArrays(const QString &name, const QJsonObject &o)
{
    QList<ReportField> fields;
    for (const QJsonValue &f : o.value(u"fields"_s).toArray()) {
        const QJsonObject fo = f.toObject();
        const QString fieldName = f.isString() ? f.toString() : fo.value(u"name"_s).toString();
        fields.append({fieldName, fo.value(u"alias"_s).toString(fieldName)});
    }
    auto ds = std::make_shared<MemoryDataset>(name, fields);
    for (const QJsonValue &row : o.value(u"rows"_s).toArray()) {
        if (!row.isArray())
            throw AppError(u"هر رديف مجموعه داده %1 بايد يک آرايه JSON باشد"_s.arg(name));
        QVariantList values;
        for (const QJsonValue &v : row.toArray())
            values << valueOf(v);
        ds->appendRow(std::move(values));
    }
    return ds;
}

} // namespace

QList<std::shared_ptr<ReportDataset>> datasetsFromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull())
        throw AppError(u"فايل داده JSON درست نيست : "_s + error.errorString());
    if (!doc.isObject())
        throw AppError(u"فايل داده JSON درست نيست : محتواي آن يک شيء JSON نيست"_s);
    QList<std::shared_ptr<ReportDataset>> out;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.value().isArray())
            out << rowsOfObjects(it.key(), it.value().toArray());
        else if (it.value().isObject())
            out << rowsOfArrays(it.key(), it.value().toObject());
        else
            throw AppError(u"مجموعه داده %1 بايد آرايه يا شيء JSON باشد"_s.arg(it.key()));
    }
    return out;
}
