#pragma once

#include "divecomputer/dive_computer_record.h"
#include "divecomputer/text_error.h"

#include <QString>
#include <vector>

namespace zaf::divecomputer {

/// A dump file line that is not a page: 16 values from 00 to 15, each followed by a space.
class DumpDamaged : public TextError {
public:
    DumpDamaged(int line, const QString& message) : TextError(message), m_line(line) {}
    /// The damaged line, counted from 1.
    int line() const { return m_line; }

private:
    int m_line;
};

/// The dives of a Matrix Master dump text, in file order, as DiveComputer records. A dive
/// is the run of pages before a boundary page and keeps its place in the file, and so its
/// DiveStamp ("05" + serial number + place as 5 digits), from one reading to the next.
/// Dives without a dive number or dive time give no record. The whole text is checked
/// first: a line that is not a page throws DumpDamaged and nothing is taken.
std::vector<DiveComputerRecord> extractPelagicDives(const QString& dumpText, const QString& serial);

} // namespace zaf::divecomputer
