#pragma once

#include <QString>
#include <array>

namespace zaf::divecomputer {

/// A Matrix Master's memory is 1,024 pages of 16 half-bytes. Page 1 holds the serial
/// number, page 3 where the next page will be written; the dives fill pages 4 … 1023 as a
/// ring, each followed by a boundary page.
constexpr int kMatrixMasterPages = 1024;
constexpr int kFirstDivePage = 4;
constexpr int kPageValues = 16;
/// A page as read: 16 data half-bytes and the check value in two more, low half first.
constexpr int kPageHalfBytes = 18;

using PageValues = std::array<int, kPageValues>;

/// The text of an empty page and the mark of the page between two dives.
QString emptyPageText();
QString boundaryMark();
/// Whether a page line is the page between two dives.
bool isBoundary(const QString& line);

/// A page as one line of the dump file: every value with two digits and a space ("07 15 …").
QString pageText(const PageValues& values);
/// The page's values in decimal without separators, as the trace log shows a page.
QString pageDigits(const PageValues& values);
/// The check value of a page: the plain sum of its 16 data half-bytes.
int checkValue(const PageValues& values);
/// The serial number in page 1: data half-bytes 7 to 12 in decimal, run together.
QString serialNumber(const PageValues& page1);
/// Where the next page will be written, from page 3: h13 + 16 × h14 + 256 × h15.
int memoryPosition(const PageValues& page3);

/// The commands, as the bits sent first to last.
QString wakeUpCommand();
QString readCommand();
/// "00010" and bits 0–6 of the page's high part, least significant first.
QString addressHighCommand(int page);
/// "00011" and bits 0–7 of the page's low part, least significant first.
QString addressLowCommand(int page);

} // namespace zaf::divecomputer
