#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace zaf::test {

/// What xmllint says against the dive exchange file under its published schema; empty when
/// the file is valid. Fails the test when xmllint is missing (scripts/install-deps.sh).
inline QString uddfSchemaErrors(const QByteArray& xml)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QStringLiteral("xmllint is not installed (libxml2-utils)");
    QProcess process;
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(ZAF_UDDF_SCHEMA),
                            QStringLiteral("-")});
    process.write(xml);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    return QString::fromUtf8(process.readAllStandardError()).left(4000);
}

} // namespace zaf::test
