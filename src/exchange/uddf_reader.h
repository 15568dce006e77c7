#pragma once

#include "exchange/uddf_model.h"

#include <QStringList>

class QIODevice;

namespace zaf::exchange {

/// What was read from a dive exchange file, and what of it was left out and why.
struct UddfRead {
    UddfLog log;
    /// Dives that could not be taken, each with its reason ("dive \"d7\" has no date").
    QStringList skippedDives;
    /// Values that were no numbers or out of range, left out of their dive or site.
    int badValues = 0;
    QString firstBadValue; ///< the first of them, as "<depth> \"abc\""
    /// Elements the program does not keep, by name, in the order first met.
    QStringList passedOver;
};

/// Reads a dive exchange file (version 3 of the format, as the programs that write it do:
/// elements it does not know are passed over, missing optional parts are left empty, a
/// value that is no number is left out). The whole file is read before anything is taken
/// from it; only one that is no well-formed XML, ends early, or is no such file at all
/// throws ExchangeError, naming `fileName` and saying why.
UddfRead readUddf(QIODevice& device, const QString& fileName);

/// The same over bytes already in memory.
UddfRead readUddf(const QByteArray& bytes, const QString& fileName);

} // namespace zaf::exchange
