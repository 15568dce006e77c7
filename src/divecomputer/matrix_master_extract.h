#pragma once

#include "divecomputer/matrix_master_dives.h"

#include <QString>
#include <vector>

namespace zaf::store {
class TData_Form;
}

namespace zaf::divecomputer {

struct Download;

/// Stores the dives not stored before (looked up by DiveStamp), all in one write; the count stored.
int storePelagicDives(store::TData_Form& data, const std::vector<DiveComputerRecord>& dives);

/// Reads the dump file of the computer with this serial number, stores its new dives and
/// tells the diver how many there were.
void storeExtractedDives(Download& download, const QString& serial);

} // namespace zaf::divecomputer
