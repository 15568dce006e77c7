#pragma once

#include "core/program_error.h"

namespace zaf::divecomputer {

/// A failure that carries the text the diver or the trace log is shown.
class TextError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

} // namespace zaf::divecomputer
