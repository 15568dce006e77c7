/*
 * Finds or makes the one CalculatorWindows child of the main window and gives it callbacks that
 * read the diver's and the shown dive's values when they are called. The callbacks keep the window
 * pointer, not its data module, so they reach whatever data module the window holds at call time.
 */
#include "ui/main_window/calculator_launch.h"

#include "core/config_record.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/main_window/main_window.h"

namespace zaf::gui {
namespace {

/// A field of a table's shown record as its page shows it; empty without a record.
QString shownText(store::TData_Form* data, store::Table store::TData_Form::*table, store::FieldName field)
{
    if (!data)
        return {};
    store::Table& t = data->*table;
    // A closed or empty table gives an empty string instead of reading a field.
    return t.isOpen() && !t.isEmpty() ? t[field].displayText() : QString();
}

} // namespace

CalculatorWindows& calculatorWindows(TMain& main)
{
    // Finding it by this object name among direct children is what makes later calls return the
    // same windows.
    if (auto* made = main.findChild<CalculatorWindows*>(QStringLiteral("CalculatorWindows"), Qt::FindDirectChildrenOnly))
        return *made;
    TMain* window = &main;
    CalculatorContext context;
    context.lookUpOwnDiver = [window] {
        store::TData_Form* data = window->dataForm();
        if (!data || !data->Divers_Table.isOpen())
            return;
        store::Table& divers = data->Divers_Table;
        try {
            // A pending edit is stored when it was changed and dropped otherwise, so the locate
            // moves off a settled record.
            if (divers.isEditing())
                divers.modified() ? divers.post() : divers.cancel();
            divers.locate({fld::DiverName}, {config().userName});
        } catch (const store::DatabaseError&) {
            // The diver's record stays where it was; the captions say what they said.
        }
    };
    context.diverDepthCaption = [window] { return window->diverDepthUnitCaption(); };
    context.diverSacRate = [window] { return shownText(window->dataForm(), &store::TData_Form::Divers_Table, fld::SACRate); };
    context.diverSacVolume = [window] { return shownText(window->dataForm(), &store::TData_Form::Divers_Table, fld::SACvol); };
    context.tankSize = [window] { return shownText(window->dataForm(), &store::TData_Form::DiveLog_Table, fld::T1S); };
    context.tankPressure = [window] { return shownText(window->dataForm(), &store::TData_Form::DiveLog_Table, fld::T1P); };
    // Parented to the main window, which owns it; the returned reference lives as long as the
    // window.
    return *new CalculatorWindows(std::move(context), &main);
}

} // namespace zaf::gui
