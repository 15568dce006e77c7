#include "calc/unit_commands.h"

#include "calc/gas_rules.h"
#include "calc/unit_conversion.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"

namespace zaf::calc {
namespace {

using store::Field;
using store::Table;

struct Converted {
    store::FieldName field;
    Quantity quantity;
};

// The fields of a dive log entry that hold measured values, in the order they are
// converted. The derived gas figures are not here: they are recomputed afterwards.
const Converted kDiveFields[] = {
    {fld::MaximumDepth, Quantity::Length},
    {fld::AverageDepth, Quantity::Length},
    {fld::Visibility, Quantity::Length},
    {fld::TemperatureAir, Quantity::Temperature},
    {fld::TemperatureWaterMin, Quantity::Temperature},
    {fld::TemperatureWaterMax, Quantity::Temperature},
    {fld::DiveAltitude, Quantity::Length},
    {fld::T1S, Quantity::Volume},
    {fld::T1P, Quantity::Pressure},
    {fld::T1SPSI, Quantity::Pressure},
    {fld::T1EPSI, Quantity::Pressure},
    {fld::T2S, Quantity::Volume},
    {fld::T2P, Quantity::Pressure},
    {fld::T2SPSI, Quantity::Pressure},
    {fld::T2EPSI, Quantity::Pressure},
    {fld::T3S, Quantity::Volume},
    {fld::T3P, Quantity::Pressure},
    {fld::T3SPSI, Quantity::Pressure},
    {fld::T3EPSI, Quantity::Pressure},
    {fld::Weight, Quantity::Weight},
    {fld::AirPressureStart, Quantity::Pressure},
    {fld::AirPressureEnd, Quantity::Pressure},
};

const Converted kDiverFields[] = {
    {fld::MaxDepth, Quantity::Length},
    {fld::Weight, Quantity::Weight},
};

// Flips the record's Format and converts the listed fields; empty fields stay empty.
template <std::size_t N>
void convertRecord(Table& table, const Converted (&fields)[N])
{
    table.edit();
    Field& format = table[fld::Format];
    const bool toImperialUnits = isMetric(format.asString());
    format.setAsInteger(toImperialUnits ? 0 : 1);
    for (const Converted& c : fields) {
        Field& f = table[c.field];
        if (f.isNull())
            continue;
        const double v = f.asFloat();
        f.setAsFloat(toImperialUnits ? toImperial(c.quantity, v) : toMetric(c.quantity, v));
    }
}

} // namespace

void convertDiveLogEntry(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    convertRecord(log, kDiveFields);
    try {
        log.post();
    } catch (const store::DatabaseError&) {
        // The entry stays in edit with its converted values; the diver saves it later.
    }
    showUnitCaptions(Page::DiveLog, log);
    resetPressureUsed(data);
    computeTanks(data);
}

void convertDiverRecord(store::TData_Form& data)
{
    Table& divers = data.Divers_Table;
    if (!divers.isOpen())
        return;
    convertRecord(divers, kDiverFields);
    divers.post();
    if (const auto captions = unitCaptions(divers[fld::Format].asString()))
        viewState().setDiverUnitCaptions(captions->depth, captions->weight);
}

void showUnitCaptions(Page page, store::Table& table)
{
    if (const auto captions = unitCaptions(table[fld::Format].asString()))
        viewState().setUnitCaptions(page, *captions);
}

} // namespace zaf::calc
