#include "divecomputer/dive_log_link.h"

#include "calc/dive_time_rules.h"
#include "calc/gas_rules.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/number_format.h"
#include "core/ui.h"
#include "core/view_state.h"
#include "divecomputer/dive_computer_record.h"
#include "core/dive_computer_models.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"

namespace zaf::divecomputer {

namespace fld = store::fld;
using store::Field;
using store::Table;

namespace {

bool blankOrZero(const Field& f)
{
    const QString text = f.asString().trimmed();
    return text.isEmpty() || text == QLatin1String("0");
}

/// A copy that is skipped when the entry's field cannot take the value.
template <typename Copy>
void guarded(Copy copy)
{
    try {
        copy();
    } catch (const store::DatabaseError&) {
    }
}

/// The warmest TempLog line (lines that are no number are skipped); 0 when there is none.
double warmestSample(Table& computer)
{
    double warmest = -100;
    for (const QString& line : profileLines(computer[fld::TempLog].asString()))
        if (const std::optional<double> v = textToFloat(line))
            warmest = std::max(warmest, *v);
    if (warmest == -100)
        warmest = 0;
    if (computer[fld::Format].asString() == QLatin1String("AD"))
        warmest /= 10;
    return warmest;
}

/// Moves `table` to the first record whose DiveStamp is `stamp`.
bool findStamp(Table& table, const QString& stamp)
{
    if (stamp.trimmed().isEmpty() || cancelRequested())
        return false;
    return table.locate({QStringLiteral("DiveStamp")}, {stamp});
}

bool isOwn(Table& record)
{
    return record[fld::OwnerName].asString() == config().userName
           && record[fld::OwnerEmail].asString() == config().userEmail;
}

void linkToDive(store::TData_Form& data)
{
    QString number;
    if (!ui().inputBox(QStringLiteral("Enter Number to link to."), QStringLiteral("Dive Number"), number))
        return;
    Table& log = data.DiveLog_Table;
    bool ok = false;
    const int dive = number.trimmed().toInt(&ok);
    if (ok && log.locate({QStringLiteral("DiverName"), QStringLiteral("DiveNumber")}, {config().userName, dive}))
        update_divelog_from_divecomputer(data, log);
    else
        ui().message(QStringLiteral("The link failed, because the dive number you entered could not be found."));
}

} // namespace

QString serverUnreachableMessage()
{
    return QStringLiteral("The server could not be reached, so the dive computer record was not downloaded.");
}

bool Button5Click(store::TData_Form& data)
{
    const QString user = config().userName;
    if (user.trimmed().isEmpty())
        return false;
    Table divers;
    store::openSecondCursor(divers, data.Divers_Table);
    if (!divers.locate({QStringLiteral("DiverName")}, {user}))
        return false;
    Table& computer = data.DiveComputer_Table;
    Table& log = data.DiveLog_Table;
    const QVariant start = computer[fld::StartTime].value();
    const QVariant end = computer[fld::EndTime].value();
    auto appendDive = [&](const QVariant& number) {
        try {
            return log.appendRecord({user, number, start, end});
        } catch (const store::DatabaseError&) {
            if (log.isEditing())
                log.cancel();
            return false;
        }
    };
    // A count of dives that is no number (or a number already taken) numbers the dive 1.
    const Field& count = divers[fld::NumberofDives];
    bool numbered = false;
    if (!count.isNull())
        numbered = appendDive(qint64(count.asInteger()) + 1);
    if (!numbered && !appendDive(qint64(1)))
        return false;
    update_divelog_from_divecomputer(data, log);
    return true;
}

void update_divelog_from_divecomputer(store::TData_Form& data, Table& dive)
{
    Table& c = data.DiveComputer_Table;
    const double warmest = warmestSample(c);
    const QString format = c[fld::Format].asString();

    dive.edit();
    guarded([&] { dive[fld::StartTime].setValue(c[fld::StartTime].value()); });
    guarded([&] { dive[fld::EndTime].setValue(c[fld::EndTime].value()); });
    if (format == QLatin1String("AD") || format == QLatin1String("1"))
        dive[fld::Format].setAsInteger(1);
    else if (format == QLatin1String("A6") || format == QLatin1String("0"))
        dive[fld::Format].setAsInteger(0);
    dive.post();

    dive.edit();
    dive[fld::SurfaceInterval].setValue(c[fld::SurfaceInterval].value());
    dive[fld::MaximumDepth].setValue(c[fld::MaxDepth].value());
    if (!c[fld::AirTemp].isNull())
        guarded([&] { dive[fld::TemperatureAir].setValue(c[fld::AirTemp].value()); });
    if (!blankOrZero(c[fld::StartPressure]))
        guarded([&] { dive[fld::AirPressureStart].setValue(c[fld::StartPressure].value()); });
    // A record without an end pressure leaves one the diver already wrote down.
    if (!blankOrZero(c[fld::EndPressure]) || blankOrZero(dive[fld::AirPressureEnd]))
        guarded([&] { dive[fld::AirPressureEnd].setValue(c[fld::EndPressure].value()); });
    if (!c[fld::MinTemp].isNull())
        dive[fld::TemperatureWaterMin].setValue(c[fld::MinTemp].value());
    if (!c[fld::MaxTemp].isNull())
        dive[fld::TemperatureWaterMax].setValue(c[fld::MaxTemp].value());
    else
        dive[fld::TemperatureWaterMax].setAsFloat(warmest);
    if (!c[fld::AvgDepth].isNull())
        dive[fld::AverageDepth].setValue(c[fld::AvgDepth].value());
    dive[fld::BottomTime].setValue(c[fld::DiveTime].value());
    dive[fld::DiveStamp].setAsString(c[fld::DiveStamp].asString());
    const Field& oxygen = c[fld::PercentO2];
    if (!oxygen.isNull()) {
        const int percent = oxygen.asInteger();
        if (percent != 0) {
            dive[fld::Gas].setAsString(QStringLiteral("Nitrox"));
            dive[fld::T1O2].setAsFloat(percent);
            dive[fld::T1N2].setAsFloat(100 - percent);
        } else {
            dive[fld::Gas].setAsString(QStringLiteral("Air"));
        }
    }
    dive.post();

    viewState().showPage(Page::DiveLog);
    if (dive.onAfterScroll)
        dive.onAfterScroll(dive);
    calc::deriveDiveTimes(data);
    calc::computeGasConsumption(data);
    calc::computeTanks(data);
}

void DBGrid2DblClick(store::TData_Form& data)
{
    Table& computer = data.DiveComputer_Table;
    if (!computer.isOpen() || computer.isEmpty())
        return;
    const QString stamp = computer[fld::DiveStamp].asString();
    setCancel(false);
    if (findStamp(data.DiveLog_Table, stamp)) {
        viewState().showPage(Page::DiveLog);
        return;
    }
    if (!isOwn(computer) && findStamp(data.OthersLog_Table, stamp)) {
        viewState().showPage(Page::OthersLogs);
        return;
    }
    if (ui().askYesNo(QStringLiteral("This computer record is not linked to a dive in your log.\rWould you like to "
                                     "link it to a dive?\rThis will make the dive log data match this dive computer "
                                     "record."))
        == Answer::Yes) {
        linkToDive(data);
        return;
    }
    if (ui().askYesNo(QStringLiteral("Would you like to create a new dive log entry with this dive computer record?"))
        == Answer::Yes)
        Button5Click(data);
}

void showDiveProfile(store::TData_Form& data, Table& dive, const ServerFetch& fetch,
                     const std::function<void()>& resetSearch)
{
    Table& computer = data.DiveComputer_Table;
    const QString stamp = dive[fld::DiveStamp].asString();
    // The list goes back to date order however the look-up ends.
    struct DateOrder {
        Table& t;
        const std::function<void()>& reset;
        ~DateOrder()
        {
            t.setIndexName(QStringLiteral("DateTime_Index"));
            if (reset)
                reset();
        }
    } restore{computer, resetSearch};
    computer.setIndexName(QString());
    computer.setFilter(store::Filter::equals(QStringLiteral("OwnerName"), config().userName));
    bool found = !stamp.isEmpty() && computer.findKey({stamp});
    if (!found) {
        computer.clearFilter();
        found = !stamp.isEmpty() && computer.findKey({stamp});
    }
    if (found) {
        viewState().showPage(Page::DiveComputer);
        return;
    }
    if (ui().askYesNo(QStringLiteral("No local data found on this Computer Graph.  Would you like to download the "
                                     "data from the server now?"))
        != Answer::Yes)
        return;
    if (!fetch || !fetch(stamp, dive[fld::OwnerName].asString()))
        ui().message(serverUnreachableMessage(), MessageKind::Warning);
}

void filterByComputer(store::TData_Form& data, const QString& modelName)
{
    Table& computer = data.DiveComputer_Table;
    const int code = modelNumber(modelName);
    if (code == 0) {
        computer.clearFilter();
        return;
    }
    config().diveComputerModel = code;
    computer.setFilter(store::Filter::equals(QStringLiteral("ComputerType"), QString::number(code)));
}

void choosePort(const QString& portName)
{
    config().downloadPort = portName.left(10);
}

} // namespace zaf::divecomputer
