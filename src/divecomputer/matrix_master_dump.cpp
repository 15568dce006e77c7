/*
 * Finds, reads and extends the dump file of a Matrix Master, where each page read is one text
 * line. lastDumpLines reads the file as Latin-1 and keeps a sliding window of its last non-blank
 * lines. appendDumpLines builds the whole new contents in memory and swaps them in through
 * QSaveFile, so a failed write leaves the old file as it was.
 */
#include "divecomputer/matrix_master_dump.h"

#include "core/program_dir.h"

#include <QFile>
#include <QSaveFile>

namespace zaf::divecomputer {

QString dumpFilePath(const QString& serial)
{
    // For serial "123456" the name is "MM123456.txt", joined directly onto whatever
    // dataDirectory() returns.
    return dataDirectory() + QStringLiteral("MM") + serial + QStringLiteral(".txt");
}

QStringList lastDumpLines(const QString& path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    while (!file.atEnd()) {
        QString line = QString::fromLatin1(file.readLine());
        // Both CR and LF are stripped, so CRLF and LF files give the same lines.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines, such as an empty last line, are not counted and so never push a page out of
        // the window.
        if (line.trimmed().isEmpty())
            continue;
        lines << line;
        // At most `count` lines are kept; a count of 0 gives an empty list.
        if (lines.size() > count)
            lines.removeFirst();
    }
    return lines;
}

bool appendDumpLines(const QString& path, const QStringList& lines)
{
    QByteArray contents;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return false;
        contents = old.readAll();
        old.close();
        // Without this, the first new line would be run onto the end of an unterminated last line.
        if (!contents.isEmpty() && !contents.endsWith('\n'))
            contents += "\n";
    }
    for (const QString& line : lines)
        contents += line.toLatin1() + "\n";
    // QSaveFile writes beside the file, and commit puts it in place only if every write succeeded.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    return file.commit();
}

} // namespace zaf::divecomputer
