#pragma once

#include "divecomputer/dive_computer_record.h"

#include <QByteArray>
#include <QString>

namespace zaf::divecomputer {

/// The two dive layouts of the Suunto computers: the Cobra, Vyper and Stinger share one.
enum class SuuntoFamily { Cobra, Spyder };

/// Bytes of one packet of a dive reply: two header bytes (the command, the count of data
/// bytes), up to 32 data bytes and the check byte.
inline constexpr int kSuuntoPacket = 35;
/// The profile byte that ends a dive's profile.
inline constexpr unsigned char kProfileEnd = 128;

/// The computer's identification from the reply to the identification read: four bytes
/// (at 12 … 15 for the Cobra family, 6 … 9 for the Spyder) in decimal, joined and padded on
/// the left with "0" to eight characters. Empty when the reply is too short.
QString suuntoIdentification(const QByteArray& reply, SuuntoFamily family);

/// Whether every packet of a dive reply arrived whole: each holds as many data bytes as
/// its header says and ends with the XOR of the bytes before it.
bool suuntoPacketsIntact(const QByteArray& reply);

/// The reply a computer sends for a dive's data: packets of the command, the count of data
/// bytes, up to 32 data bytes and the XOR of the bytes before it; one without data when there
/// is none (the end of the list). What assembleSuuntoDive takes apart.
QByteArray suuntoPackets(char command, const QByteArray& data);

/// The dive data of a reply: the data bytes of every packet, in order, ending with the
/// last packet's check byte, which the layout counts as its first byte from the end.
QByteArray assembleSuuntoDive(const QByteArray& reply);

/// Decodes the assembled data of one dive into the record a download stores, for a diver
/// who logs in metric (`metric`) or imperial units. `identification` goes into the
/// DiveStamp; `computerType` is the record's type code. Throws DiveTransferError for data
/// that cannot be a dive (too short, no profile end, an impossible date, a dive of a day
/// or more).
DiveComputerRecord decodeSuuntoDive(const QByteArray& data, SuuntoFamily family, int computerType,
                                    const QString& identification, bool metric);

/// The record's DiveStamp: the first 20 characters of the type prefix, the identification
/// and the start as a day count in general decimal form.
QString suuntoDiveStamp(int computerType, const QString& identification, double startTime);

} // namespace zaf::divecomputer
