/*
 * Binds the three Tools menu calculator commands to windows that are made only when one of them is
 * first chosen. windows() builds a CalculatorContext whose functions read the data module's Divers
 * and DiveLog tables at the moment a calculator is shown, then creates CalculatorWindows under the
 * main window and keeps it for later calls.
 */
#include "ui/calculators/calculator_feature.h"

#include "core/config_record.h"
#include "core/view_state.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "ui/application/window_services.h"
#include "ui/calculators/breathing_calculator.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/calculators/conversion_calculator.h"
#include "ui/calculators/nitrox_calculator.h"

namespace zaf::gui {
namespace {

/// A field of a table's shown record as its page shows it; empty without a record.
QString shownText(store::Table& table, store::FieldName field)
{
    // Checking isOpen and isEmpty first keeps the field lookup off a table with no current record.
    return table.isOpen() && !table.isEmpty() ? table[field].displayText() : QString();
}

} // namespace

CalculatorFeature::CalculatorFeature(WindowServices& window, store::TData_Form& data)
    : m_window(window), m_data(data)
{
    // Each command stays bound while this object lives; each choice goes through windows(), so
    // whichever is chosen first creates all three windows.
    window.takeCommand(WindowCommand::BreathingCalculator, this,
                       [this] { CalculatorWindows::present(&windows().breathing()); });
    window.takeCommand(WindowCommand::ConversionCalculator, this,
                       [this] { CalculatorWindows::present(&windows().conversion()); });
    window.takeCommand(WindowCommand::NitroxCalculator, this,
                       [this] { CalculatorWindows::present(&windows().nitrox()); });
}

CalculatorFeature::~CalculatorFeature()
{
    // m_windows is a QPointer: if the main window has already destroyed CalculatorWindows as its
    // child, it reads null here and the delete does nothing.
    delete m_windows;
}

CalculatorWindows& CalculatorFeature::windows()
{
    if (m_windows)
        return *m_windows;
    // The context functions capture the data module itself, not this feature.
    store::TData_Form* data = &m_data;
    CalculatorContext context;
    context.lookUpOwnDiver = [data] {
        store::Table& divers = data->Divers_Table;
        if (!divers.isOpen())
            return;
        try {
            // A pending edit of the diver record is posted when modified and cancelled otherwise,
            // so the table is out of edit before locate moves it.
            if (divers.isEditing())
                divers.modified() ? divers.post() : divers.cancel();
            // The user's own diver is found by DiverName matching the configured user name.
            divers.locate({fld::DiverName}, {config().userName});
        } catch (const store::DatabaseError&) {
            // The diver's record stays where it was; the captions say what they said.
        }
    };
    context.diverDepthCaption = [] { return viewState().diverDepthUnitCaption(); };
    context.diverSacRate = [data] { return shownText(data->Divers_Table, fld::SACRate); };
    context.diverSacVolume = [data] { return shownText(data->Divers_Table, fld::SACvol); };
    context.tankSize = [data] { return shownText(data->DiveLog_Table, fld::T1S); };
    context.tankPressure = [data] { return shownText(data->DiveLog_Table, fld::T1P); };
    m_windows = new CalculatorWindows(std::move(context), &m_window.window());
    return *m_windows;
}

} // namespace zaf::gui
