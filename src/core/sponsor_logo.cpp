#include "core/sponsor_logo.h"

#include "core/cp1252.h"
#include "core/program_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace zaf {

namespace {

// Lines 1, 2, 5 and 6 are used; nothing after line 6 is read.
constexpr int UsedLines = 6;

} // namespace

SponsorLogo SponsorLogo::fromText(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype at = 0;
    while (lines.size() < UsedLines && at < bytes.size()) {
        // A carriage return counts as nothing, so "\r\n" ends a line as "\n" does. Only
        // the characters a line counts are kept: an endless line costs no more than a short one.
        QByteArray line;
        for (; at < bytes.size() && bytes[at] != '\n'; ++at)
            if (bytes[at] != '\r' && line.size() < LineLength)
                line.append(bytes[at]);
        ++at;
        lines.append(fromCp1252(line));
    }
    while (lines.size() < UsedLines)
        lines.append(QString());
    SponsorLogo logo;
    logo.hint = lines[0];
    logo.target = lines[1];
    logo.newsPage = lines[4];
    logo.boardSection = lines[5];
    return logo;
}

bool SponsorLogo::read(int n, SponsorLogo& logo)
{
    const QString base = programDirectory() + QStringLiteral("logo%1").arg(n);
    const QString textFile = base + QStringLiteral(".zaf");
    const QString image = base + QStringLiteral(".jpg");
    if (!QFileInfo::exists(textFile) || !QFileInfo::exists(image))
        return false;
    QFile file(textFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    logo = fromText(file.readAll());
    logo.imageFile = image;
    return true;
}

} // namespace zaf
