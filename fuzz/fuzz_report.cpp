// A report template and its data from arbitrary bytes: a JSON template whose
// member "data" holds the datasets, laid out (expressions compiled and
// worked out, pages stacked). Damage must end in an AppError, never a crash
// or a hang.
#include "base/apperror.h"
#include "report/jsondatasets.h"
#include "report/reportlayout.h"
#include "report/reporttemplate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        auto tmpl = std::make_shared<const ReportTemplate>(ReportTemplate::fromJson(doc.object()));
        QList<std::shared_ptr<const ReportDataset>> datasets;
        const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
        for (const auto &d : datasetsFromJson(QJsonDocument(data).toJson()))
            datasets << d;
        (void)ReportLayout(tmpl, datasets).run().pageCount();
    } catch (const AppError &) {
    }
    return 0;
}
