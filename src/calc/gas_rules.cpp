/*
 * Gas rules of the dive log page: pressure used, SAC rate, surface volume rate, the three tanks'
 * volumes and rates, oxygen figures and the breathing gas mix. computeGasConsumption is the chain:
 * pressure used and SAC rate, then the volume rate, the tank 1 totals, the tanks and at last the
 * oxygen figures. Figures are stored through attempt or a catch, so a field the store refuses
 * keeps its value while the others still follow.
 */
#include "calc/gas_rules.h"

#include "calc/breathing_gas.h"
#include "calc/field_text.h"
#include "calc/gas_formulas.h"
#include "calc/oxygen.h"
#include "core/number_format.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/view_state.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"

namespace zaf::calc {
namespace {

using store::Field;
using store::Table;

// A figure that cannot be stored is left as it was; the other figures still follow.
template <typename Step>
void attempt(Step step)
{
    try {
        step();
    } catch (const store::DatabaseError&) {
    }
}

// Only a Format text of "0" is imperial; any other text, blank included, counts as metric for the
// SAC rate and the message units.
bool isImperial(Table& log)
{
    return log[fld::Format].asString() == QLatin1String("0");
}

// The fields of tanks 1 to 3.
struct TankFields {
    store::FieldName size, rated, start, end, time;
};
// Row n holds the fields of tank n+1 in TankFields order; computeTanks walks all three rows.
constexpr TankFields kTanks[3] = {
    {fld::T1S, fld::T1P, fld::T1SPSI, fld::T1EPSI, fld::T1T},
    {fld::T2S, fld::T2P, fld::T2SPSI, fld::T2EPSI, fld::T2T},
    {fld::T3S, fld::T3P, fld::T3SPSI, fld::T3EPSI, fld::T3T},
};

// ACFMRate follows tank 1's size, rated pressure and the SAC rate; without a rated
// pressure it keeps what it held.
void computeSurfaceVolumeRate(Table& log)
{
    const auto rate = volumeForPressure(log[fld::T1S].asFloat(), log[fld::T1P].asFloat(),
                                        log[fld::SACRate].asFloat());
    if (rate)
        attempt([&] { log[fld::ACFMRate].setAsFloat(*rate); });
}

// With a single tank, tank 1 mirrors the dive's totals; once tank 2 has a value of its own
// the diver keeps tank 1 by hand.
void mirrorTotalsIntoTank1(Table& log)
{
    const struct {
        store::FieldName total;
        store::FieldName tank1;
        store::FieldName tank2;
    } pairs[] = {
        {fld::BottomTime, fld::T1T, fld::T2T},
        {fld::AirPressureStart, fld::T1SPSI, fld::T2SPSI},
        {fld::AirPressureEnd, fld::T1EPSI, fld::T2EPSI},
    };
    for (const auto& p : pairs) {
        Field& total = log[p.total];
        // A blank total copies nothing, and a tank 2 value sorting after "0" stops only its own
        // pair, so each of the three pairs is decided alone.
        if (!isBlank(total) && !textAboveZero(log[p.tank2]))
            attempt([&] { log[p.tank1].setAsString(total.asString()); });
    }
}

} // namespace

// Does nothing unless the table is open, already in edit and on the dive log page; it never calls
// edit itself, which is why resetPressureUsed does so first.
void computeGasConsumption(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen() || !log.isEditing() || viewState().currentPage() != Page::DiveLog)
        return;
    TraceScope trace(QStringLiteral("TMain.compute_gas_consumption"));

    Field& start = log[fld::AirPressureStart];
    Field& end = log[fld::AirPressureEnd];
    Field& used = log[fld::PSIUsed];
    // Pressure used is start minus end, and only when both texts sort after "0": 3000 and 500 give
    // 2500. Otherwise the old value stays and feeds the SAC step.
    if (textAboveZero(start) && textAboveZero(end))
        attempt([&] { used.setAsFloat(start.asFloat() - end.asFloat()); });

    const double minutes = log[fld::BottomTime].asFloat();
    const double depth = log[fld::MaximumDepth].asFloat();
    // A negative pressure used (end above start) does not sort after "0", so the previous SAC rate
    // is kept.
    if (minutes > 0 && depth > 0 && textAboveZero(used))
        attempt([&] { log[fld::SACRate].setAsFloat(sacRate(used.asFloat(), minutes, depth, isImperial(log))); });

    computeSurfaceVolumeRate(log);
    mirrorTotalsIntoTank1(log);
    // computeTanks writes the tank sums back into AirPressureStart and AirPressureEnd, so the
    // totals read above may change; pressure used is not recomputed from them here.
    computeTanks(data);
    computeOxygen(data);
}

// Zeroes pressure used and reruns the chain. On the dive log page with both pressures above zero
// it is derived again at once; otherwise it stays 0, and the SAC rate is left alone.
void resetPressureUsed(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    log.edit();
    attempt([&] { log[fld::PSIUsed].setAsFloat(0); });
    computeGasConsumption(data);
}

// Sums the three tanks' used volume and their start and end pressures, then stores the volume in
// CFUsed and the mean rate in CFM. It needs the dive log page but not edit, which it enters
// itself.
void computeTanks(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen() || viewState().currentPage() != Page::DiveLog)
        return;
    log.edit();

    double volume = 0;
    double rates[3] = {0, 0, 0};
    double startSum = 0;
    double endSum = 0;
    for (int n = 0; n < 3; ++n) {
        const TankFields& tank = kTanks[n];
        const double size = log[tank.size].asFloat();
        const double rated = log[tank.rated].asFloat();
        const double start = log[tank.start].asFloat();
        const double end = log[tank.end].asFloat();
        volume += tankVolumeUsed(size, rated, start, end);
        // A tank without a positive time has no rate and takes no part in the mean.
        rates[n] = tankRate(size, rated, start, end, log[tank.time].asFloat());
        startSum += start;
        endSum += end;
    }
    attempt([&] { setGeneral(log[fld::CFUsed], volume); });
    computeSurfaceVolumeRate(log);
    attempt([&] { setGeneral(log[fld::CFM], meanTankRate(rates[0], rates[1], rates[2])); });
    // Sums of 0 or less keep the dive totals as they were; tanks starting at 200 and 100 make a
    // total start of 300.
    if (startSum > 0)
        attempt([&] { log[fld::AirPressureStart].setAsFloat(startSum); });
    if (endSum > 0)
        attempt([&] { log[fld::AirPressureEnd].setAsFloat(endSum); });
}

// Only when tank 1's start pressure is blank are all three dive totals copied into tank 1 as
// texts, blank ones included, over whatever tank 1's other fields held.
void prefillTank1(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen() || !isBlank(log[fld::T1SPSI]))
        return;
    log.edit();
    const std::pair<store::FieldName, store::FieldName> copies[] = {
        {fld::AirPressureStart, fld::T1SPSI}, {fld::AirPressureEnd, fld::T1EPSI}, {fld::BottomTime, fld::T1T}};
    for (const auto& [from, to] : copies)
        attempt([&] { log[to].setAsString(log[from].asString()); });
}

// Partial pressure of tank 1's oxygen at the maximum depth, then the exposure for the bottom time.
// A blank or non-numeric depth, oxygen or bottom time stops the rule where it is, so the partial
// pressure may change while the exposure keeps its old value.
void computeOxygen(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    try {
        log.edit();
        const auto depth = numberOf(log[fld::MaximumDepth]);
        if (!depth)
            return;
        // Feet or not comes from the window's depth caption, not from the record's Format field.
        const bool feet = viewState().depthUnitCaption() == QLatin1String("Feet");
        const auto oxygen = numberOf(log[fld::T1O2]);
        if (!oxygen)
            return;
        Field& partialPressure = log[fld::O2pp];
        setGeneral(partialPressure, oxygenPartialPressure(*oxygen, atmospheresAtDepth(*depth, feet)));
        // The table index comes from the value as the diver sees it, at two decimals.
        const auto index = exposureIndex(partialPressure.displayText());
        const auto minutes = numberOf(log[fld::BottomTime]);
        if (!index || !minutes)
            return;
        // No exposure from the table keeps the old value.
        if (const auto exposure = oxygenExposure(*minutes, *index))
            setGeneral(log[fld::O2Exposure], *exposure);
    } catch (const store::DatabaseError&) {
    }
}

// A gas that names a mix sets tank 1's three fractions together; either way, the oxygen figures
// are then derived afresh from T1O2.
void applyBreathingGas(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    const BreathingGasChoice choice = breathingGas(log[fld::Gas].asString());
    if (choice.mix) {
        log.edit();
        attempt([&] {
            log[fld::T1O2].setAsFloat(choice.mix->oxygen);
            log[fld::T1N2].setAsFloat(choice.mix->nitrogen);
            log[fld::T1He].setAsFloat(choice.mix->helium);
        });
    }
    if (choice.showMixture)
        viewState().showGasMixturePage();
    computeOxygen(data);
}

// Tells the diver the surface volume rate by the same formula as ACFMRate, without storing it; the
// unit follows isImperial.
void showSacVolume(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    const auto rate = volumeForPressure(log[fld::T1S].asFloat(), log[fld::T1P].asFloat(),
                                        log[fld::SACRate].asFloat());
    if (!rate) {
        ui().message(QStringLiteral("Tank size and pressure needed"));
        return;
    }
    ui().message(floatToText(*rate) +
                 (isImperial(log) ? QStringLiteral(" cuft / min.") : QStringLiteral(" liters / min.")));
}

} // namespace zaf::calc
