#pragma once

#include <QByteArray>
#include <QString>

namespace zaf {

/// A sponsor logo beside the program: "logo<n>.zaf" (text lines) with "logo<n>.jpg".
struct SponsorLogo {
    /// The most characters a line of the text file counts.
    static constexpr int LineLength = 80;

    QString hint;         ///< line 1: shown over the logo
    QString target;       ///< line 2: opened when the logo is clicked
    QString newsPage;     ///< line 5: a page the news window shows
    QString boardSection; ///< line 6: an extra message-board section
    QString imageFile;    ///< the picture shown

    /// Reads logo n from the program directory; false when either file is missing or
    /// unreadable. The text is read as fromText reads it.
    static bool read(int n, SponsorLogo& logo);
    /// The lines of a logo text file (Windows-1252, lines ended by "\n" or "\r\n"; a stray "\r" is dropped):
    /// each cut to LineLength characters; missing lines read as empty. Sets every field but
    /// imageFile.
    static SponsorLogo fromText(const QByteArray& bytes);
};

} // namespace zaf
