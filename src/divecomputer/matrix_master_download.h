#pragma once

#include "divecomputer/matrix_master_protocol.h"

#include <QString>

namespace zaf::divecomputer {

/// Reads the pages of a Matrix Master that are not yet in its dump file, newest first, and
/// adds them to the file oldest first. Returns the serial number, or an empty text after a
/// failure or Cancel; an interrupted download adds nothing to the file, so its last lines
/// stay the genuine, consecutive pages the next download looks for.
QString download_pelagic_data(PelagicLink& link);

/// The Matrix Master download command over a line: the diver readies the computer, its new
/// pages are read, then its new dives extracted from the dump file and stored.
void pelagicDownload(Download& download, MatrixMasterLine& line, LineClock& clock, PelagicWiring wiring);

} // namespace zaf::divecomputer
