#pragma once

#include "core/program_error.h"

namespace zaf::exchange {

/// A foreign file that cannot be imported as it is: the message names the file and says why.
class ExchangeError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

} // namespace zaf::exchange
