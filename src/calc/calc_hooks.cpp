/*
 * Sets the form's gas hook to run computeGasConsumption on that form, captured by reference.
 */
#include "calc/calc_hooks.h"

#include "calc/gas_rules.h"
#include "store/rules/data_form.h"

namespace zaf::calc {

void installCalcHooks(store::TData_Form& data)
{
    data.gasComputationHook = [&data] { computeGasConsumption(data); };
}

} // namespace zaf::calc
