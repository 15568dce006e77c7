#include "divecomputer/dive_computer_record.h"

#include "core/clock.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"


namespace zaf::divecomputer {

namespace fld = store::fld;

namespace {

void setOptional(store::Field& field, const std::optional<double>& value)
{
    if (value)
        field.setAsFloat(*value);
    else
        field.clear();
}

void setOptional(store::Field& field, const std::optional<int>& value)
{
    if (value)
        field.setAsInteger(*value);
    else
        field.clear();
}

} // namespace

bool appendDiveComputerRecord(store::TData_Form& data, const DiveComputerRecord& r)
{
    store::Table& t = data.DiveComputer_Table;
    t.append();
    if (!t.isEditing())
        return false;
    try {
        t[fld::DiveStamp].setAsString(r.diveStamp);
        t[fld::ComputerType].setAsInteger(r.computerType);
        t[fld::Format].setAsString(r.format);
        t[fld::DiveNumber].setAsInteger(r.diveNumber);
        setOptional(t[fld::StartTime], r.startTime);
        setOptional(t[fld::EndTime], r.endTime);
        t[fld::SurfaceInterval].setAsInteger(r.surfaceInterval);
        setOptional(t[fld::MaxDepth], r.maxDepth);
        setOptional(t[fld::MinTemp], r.minTemp);
        setOptional(t[fld::AvgDepth], r.avgDepth);
        t[fld::DiveTime].setAsInteger(r.diveTime);
        t[fld::DepthLog].setAsString(r.depthLog);
        t[fld::TempLog].setAsString(r.tempLog);
        t[fld::OwnerName].setAsString(config().userName);
        t[fld::OwnerEmail].setAsString(config().userEmail);
        t[fld::CopyOnServer].setAsBoolean(false);
        t[fld::LastModified].setAsDateTime(toDayCount(clock().now()));
        setOptional(t[fld::MaxTemp], r.maxTemp);
        setOptional(t[fld::AirTemp], r.airTemp);
        setOptional(t[fld::StartPressure], r.startPressure);
        setOptional(t[fld::EndPressure], r.endPressure);
        setOptional(t[fld::SampleRate], r.sampleRate);
        setOptional(t[fld::PercentO2], r.percentO2);
        t.post();
    } catch (const store::KeyViolation&) {
        t.cancel();
        return false;
    } catch (...) {
        t.cancel();
        throw;
    }
    return true;
}

} // namespace zaf::divecomputer
