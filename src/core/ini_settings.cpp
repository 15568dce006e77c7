#include "core/ini_settings.h"

#include "core/cp1252.h"
#include "core/program_dir.h"
#include "core/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace zaf {

namespace {

QString& settingsOverride()
{
    static QString dir;
    return dir;
}

bool isSectionLine(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

// The key of a "key=value" line, or an empty text for any other line.
QString keyOf(const QString& line)
{
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return {};
    return line.left(eq).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

const QString kScreenSaverSection = QStringLiteral("Screen Saver.Quorvane Screen Saver");
const QString kApplicationSection = QStringLiteral("Application.Zafaro");

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::load()
{
    m_lines.clear();
    m_byteOrderMark = false;
    m_windowsText = false;
    m_lineEnd.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setContents(file.readAll());
    return true;
}

void IniFile::setContents(const QByteArray& bytes)
{
    // Settings files written on Windows hold Windows-1252 text, perhaps behind a UTF-8
    // byte-order mark: both are kept, so lines the program does not touch are written back
    // byte for byte.
    QByteArrayView body(bytes);
    m_byteOrderMark = body.startsWith(kByteOrderMark);
    if (m_byteOrderMark)
        body = body.sliced(kByteOrderMark.size());
    // Stateless, so that a sequence cut off at the end counts as an error, not as a start.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString all = utf8(body);
    m_windowsText = utf8.hasError();
    if (m_windowsText)
        all = fromCp1252(body.toByteArray());
    // Each line keeps the carriage return of a CR LF end; the names and values read from it
    // are trimmed, and the lines the program adds end as the file's first line does.
    m_lines = all.split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    m_lineEnd = !m_lines.isEmpty() && m_lines.first().endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString();
}

QByteArray IniFile::contents() const
{
    const QByteArray body = m_windowsText ? toCp1252(text()) : text().toUtf8();
    return m_byteOrderMark ? kByteOrderMark.toByteArray() + body : body;
}

QString IniFile::text() const
{
    QString all;
    for (const QString& line : m_lines)
        all += line + QLatin1Char('\n');
    return all;
}

bool IniFile::save() const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents());
    return file.commit();
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (isSectionLine(m_lines[i]) && sameName(sectionName(m_lines[i]), section))
            return i;
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    const int start = findSection(section);
    if (start < 0)
        return fallback;
    for (int i = start + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i) {
        if (sameName(keyOf(m_lines[i]), key)) {
            const QString& line = m_lines[i];
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + QLatin1Char('=') + value + m_lineEnd;
    const int start = findSection(section);
    if (start < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(m_lineEnd);
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']') + m_lineEnd);
        m_lines.append(entry);
        return;
    }
    int end = start + 1;
    for (; end < m_lines.size() && !isSectionLine(m_lines[end]); ++end) {
        if (sameName(keyOf(m_lines[end]), key)) {
            const bool crlf = m_lines[end].endsWith(QLatin1Char('\r'));
            m_lines[end] = key + QLatin1Char('=') + value + (crlf ? QStringLiteral("\r") : QString());
            return;
        }
    }
    // New keys go after the section's last entry, before the blank lines that part it from
    // the next section.
    int at = end;
    while (at > start + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, entry);
}

QString settingsDirectory()
{
    if (!settingsOverride().isEmpty())
        return settingsOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void setSettingsDirectory(const QString& dir)
{
    settingsOverride() = dir;
}

QString quorvaneIniPath()
{
    return QDir(settingsDirectory()).filePath(QStringLiteral("Quorvane.INI"));
}

QString screenSaverVersion()
{
    IniFile ini(quorvaneIniPath());
    ini.load();
    return ini.value(kScreenSaverSection, QStringLiteral("Version"), QStringLiteral("na"));
}

bool writeApplicationSettings()
{
    IniFile ini(quorvaneIniPath());
    ini.load();
    ini.setValue(kApplicationSection, QStringLiteral("Program Path"), programDirectory());
    ini.setValue(kApplicationSection, QStringLiteral("Version"), versionText());
    return ini.save();
}

} // namespace zaf
