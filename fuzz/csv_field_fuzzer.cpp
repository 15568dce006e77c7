// The CSV import's reading of each value into its field, over the six exported tables in
// four regional settings. Properties: a value the field refuses leaves the field as it was;
// a value it takes, written back as the export writes it, reads back to the same stored
// value (the export and the import agree); the export's own date form, read directly, gives
// the day the long way gives. The first byte picks the table and the regional settings; the
// rest is a CSV file's bytes, each value of a record going to the field of its position.

#include "core/day_count.h"
#include "core/regional_settings.h"
#include "exchange/csv_field.h"
#include "exchange/csv_file_text.h"
#include "exchange/csv_text.h"
#include "fuzz_check.h"
#include "store/engine/errors.h"
#include "store/engine/field.h"
#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using zaf::store::Field;
using zaf::store::FieldType;
namespace schema = zaf::store::schema;

/// The exported tables, each open with a new record being written that is never posted.
std::vector<std::unique_ptr<zaf::store::Table>>& tables()
{
    static QTemporaryDir dir;
    static std::vector<std::unique_ptr<zaf::store::Table>> open = [] {
        std::vector<std::unique_ptr<zaf::store::Table>> list;
        for (const zaf::store::TableDef* def : {&schema::divers(), &schema::diveLog(), &schema::diveSite(),
                                                &schema::diveResources(), &schema::travel(), &schema::equipment()}) {
            const QString path = QDir(dir.path()).filePath(def->name);
            zaf::store::table_file::create(path, *def);
            auto table = std::make_unique<zaf::store::Table>(def->name);
            table->setPath(path);
            table->setDefinition(*def);
            table->open();
            table->append();
            list.push_back(std::move(table));
        }
        return list;
    }();
    return open;
}

zaf::RegionalSettings regional(int which)
{
    zaf::RegionalSettings settings;
    switch (which) {
    case 1: // German
        settings.decimalSeparator = QLatin1Char(',');
        settings.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        break;
    case 2: // ISO
        settings.shortDateFormat = QStringLiteral("yyyy-MM-dd");
        break;
    case 3: // British with a decimal comma
        settings.decimalSeparator = QLatin1Char(',');
        settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        break;
    default: // United States
        break;
    }
    return settings;
}

/// Whether two stored values are the same value of the field.
bool sameValue(const Field& field, const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    switch (field.type()) {
    case FieldType::Float:
    case FieldType::Money:
        // The export writes fifteen significant digits.
        return std::abs(a.toDouble() - b.toDouble()) <= 1e-14 * std::abs(a.toDouble());
    case FieldType::Date:
        return a.toDouble() == b.toDouble();
    case FieldType::DateTime:
        // The export writes whole seconds; a fraction of a second read in is not written out.
        return std::abs(a.toDouble() - b.toDouble()) * 86400.0 < 0.5 + 1e-6;
    default:
        return a == b;
    }
}

/// takeCsvValue, with the refusal of a field nobody may write (an automatic number), which
/// the import reports as a record that cannot be stored.
QString take(Field& field, const QString& value)
{
    try {
        return zaf::exchange::takeCsvValue(field, value);
    } catch (const zaf::store::DatabaseError& e) {
        return field.name() + QLatin1Char(' ') + e.message();
    }
}

void checkValue(Field& field, const QString& value)
{
    const QVariant before = field.value();
    const QString why = take(field, value);
    if (!why.isEmpty()) {
        FUZZ_CHECK(sameValue(field, field.value(), before) && field.value().typeId() == before.typeId(),
                   QStringLiteral("a refused value changed %1: %2").arg(field.name(), value));
        FUZZ_CHECK(why.contains(field.name()), why);
        return;
    }
    const QVariant taken = field.value();
    if ((field.type() == FieldType::Date || field.type() == FieldType::DateTime)) {
        if (const auto direct = zaf::exchange::exportedDayCount(value)) {
            const auto longWay = zaf::parseDayCount(value.trimmed());
            FUZZ_CHECK(longWay && std::abs(*longWay - *direct) < 1e-9,
                       QStringLiteral("the export's date form %1 is %2 directly, %3 the long way")
                           .arg(value).arg(*direct).arg(longWay ? *longWay : -1));
        }
    }
    const QString exported = field.asString();
    field.clear();
    const QString again = take(field, exported);
    FUZZ_CHECK(again.isEmpty(), QStringLiteral("%1 took \"%2\" but refuses its export \"%3\": %4")
                                    .arg(field.name(), value, exported, again));
    FUZZ_CHECK(sameValue(field, field.value(), taken),
               QStringLiteral("%1: \"%2\" exported as \"%3\" reads back as \"%4\"")
                   .arg(field.name(), value, exported, field.asString()));
    // Exporting what an import of an export stored writes the same file again.
    FUZZ_CHECK(field.asString() == exported,
               QStringLiteral("%1: \"%2\" exported as \"%3\", then as \"%4\"").arg(field.name(), value, exported,
                                                                                   field.asString()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto& open = tables();
    zaf::store::Table& table = *open[data[0] % open.size()];
    zaf::setRegionalSettings(regional((data[0] / open.size()) % 4));

    const zaf::exchange::CsvFileText decoded = zaf::exchange::decodeCsvFile(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    if (decoded.badLine > 0)
        return 0;
    zaf::exchange::CsvReader reader(decoded.text, table.fieldCount());
    zaf::exchange::CsvRecord record;
    int values = 0;
    while (reader.next(record) && values < 400)
        for (const QString& value : record.values)
            checkValue(table.field(values++ % table.fieldCount()), value);
    return 0;
}
