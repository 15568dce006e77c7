/*
 * Holds the fixed table of known dive computer models and answers lookups by code, by short name
 * and by display name. Every lookup walks the same static table. modelNames builds a ten-entry
 * list once, filling codes that have no row with "Reserved", and modelName indexes that list.
 * modelNumber searches only the table, so "Reserved" gives 0.
 */
#include "core/dive_computer_models.h"

#include <algorithm>
#include <array>

namespace zaf::divecomputer {

namespace {

const QString kReserved = QStringLiteral("Reserved");

// A third protocol is one file of its own and one row here.
const std::array<ModelInfo, 7>& modelTable()
{
    // Codes 7 to 9 have no row; the lookups below search by value, not by position.
    static const std::array<ModelInfo, 7> table = {{
        {Model::HyperAqualand, QStringLiteral("Citizen HyperAqualand"), QStringLiteral("HyperAqualand"),
         Protocol::HyperAqualand},
        {Model::Cobra, QStringLiteral("Suunto Cobra"), QStringLiteral("Cobra"), Protocol::SuuntoCobra},
        {Model::Vyper, QStringLiteral("Suunto Vyper"), QStringLiteral("Vyper"), Protocol::SuuntoCobra},
        {Model::Spyder, QStringLiteral("Suunto Spyder"), QStringLiteral("Spyder"), Protocol::SuuntoSpyder},
        {Model::MatrixMaster, QStringLiteral("Aqua Lung Matrix Master"), QStringLiteral("Matrix Master"),
         Protocol::MatrixMaster},
        {Model::Stinger, QStringLiteral("Suunto Stinger"), QStringLiteral("Stinger"), Protocol::SuuntoCobra},
        {Model::AladinAirZ, QStringLiteral("Uwatec Aladin Air Z O2"), QStringLiteral("Aladin Air Z O2"),
         Protocol::NotAvailable},
    }};
    return table;
}

} // namespace

const ModelInfo* modelInfo(int code)
{
    // Linear search; a code with no row, such as 0 or 8, gives null.
    for (const ModelInfo& row : modelTable())
        if (row.code() == code)
            return &row;
    return nullptr;
}

const ModelInfo* modelByShortName(const QString& shortName)
{
    for (const ModelInfo& row : modelTable())
        if (row.shortName == shortName)
            return &row;
    return nullptr;
}

const QStringList& modelNames()
{
    // Built on the first call from codes 1 through 10; later calls return the same list.
    static const QStringList names = [] {
        QStringList all;
        for (int code = FirstModel; code <= LastModel; ++code) {
            const ModelInfo* row = modelInfo(code);
            all.append(row ? row->name : kReserved);
        }
        return all;
    }();
    return names;
}

QStringList offeredModelNames()
{
    QStringList names;
    for (const ModelInfo& row : modelTable())
        names.append(row.name);
    // The lists the diver picks from sort without regard to letter case.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString modelName(int code)
{
    if (code < FirstModel || code > LastModel)
        return {};
    // Code 5 reads index 4, "Aqua Lung Matrix Master"; code 8 reads "Reserved".
    return modelNames().at(code - FirstModel);
}

int modelNumber(const QString& name)
{
    // The match is exact and case-sensitive; a name not in the table, "Reserved" among them, gives
    // 0.
    for (const ModelInfo& row : modelTable())
        if (row.name == name)
            return row.code();
    return 0;
}

} // namespace zaf::divecomputer
