#pragma once

#include "server/qstring_printer.h"
#include "core/program_dir.h"
#include "store/engine/field_def.h"
#include "support/process_state.h"
#include "support/sample_jpeg.h"
#include "support/scripted_ui.h"
#include "web/site_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace zaf::test {

/// A record of a table's layout with the given values (by field name, as text), as the
/// site reads it from the store.
inline web::SiteRecord siteRecord(const store::TableDef& def, const QMap<QString, QString>& values)
{
    auto layout = std::make_shared<web::SiteRecord::Layout>();
    QVariantList row;
    for (const store::FieldDef& field : def.fields) {
        layout->byLowerName.insert(field.name.toLower(), int(layout->fields.size()));
        layout->fields << field;
        const QString text = values.value(field.name);
        QVariant value;
        if (!values.contains(field.name))
            value = QVariant();
        else if (field.type == store::FieldType::Int32 || field.type == store::FieldType::Int16)
            value = text.toLongLong();
        else if (field.type == store::FieldType::Float)
            value = text.toDouble();
        else
            value = text;
        row << value;
    }
    return web::SiteRecord(layout, row);
}

/// Writes a JPEG picture of the given size below the program's pictures directory.
inline void writePicture(const QString& storedName, int width, int height)
{
    QString relative = storedName;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = picturesDirectory() + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sampleJpeg(width, height, 60));
}

} // namespace zaf::test
