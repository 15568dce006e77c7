/*
 * Builds the diver's local web site from the store. buildWebSite checks the diver record, sends it
 * and fetches templates when needed. It then writes dive pages, trip pages, the index page and
 * gallery pages, in that order, through one SiteWriter. Records are read with recordsOf and paged
 * by writeRecordPages, which reports progress and checks Cancel between pages. Pictures are read
 * once, sorted by title and grouped for trip pages, then narrowed to owned ones for the gallery. A
 * page that cannot be written or a required template that cannot be read throws SiteError; other
 * stops return a SiteOutcome.
 */
#include "web/site_builder.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/progress.h"
#include "core/trace.h"
#include "core/ui.h"
#include "store/engine/filter.h"
#include "store/rules/data_form.h"
#include "web/link_tables.h"
#include "web/markers.h"
#include "web/page_generators.h"
#include "web/site_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zaf::web {

namespace {

QString readTemplate(const QString& fileName)
{
    // The error names the path that was tried, which is the standard one when no custom template
    // exists.
    QFile file(templatePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw SiteError(QStringLiteral("The web page template \"%1\" is missing.").arg(file.fileName()));
    // Template bytes are read as UTF-8.
    return QString::fromUtf8(file.readAll());
}

/// The site directory being written and what every page ends with.
class SiteWriter {
public:
    SiteWriter(QString directory, QString footer)
        : m_directory(std::move(directory)), m_footer(std::move(footer))
    {
        // mkpath makes every missing level of the path and also succeeds when the directory
        // already exists.
        if (!QDir().mkpath(m_directory))
            throw SiteError(QStringLiteral("The web site directory \"%1\" could not be made.").arg(m_directory));
    }
    const QString& footer() const { return m_footer; }

    /// Writes a page whole, replacing the one before; an empty name (a key that could not
    /// name a file of the site) writes nothing.
    void write(const QString& name, const QString& text) const
    {
        if (name.isEmpty())
            return;
        // Written beside and renamed over the old page, so a page is never seen half
        // written; not forced to disk one by one, since the whole site is made again at will.
        const QString path = m_directory + name;
        // The partial file is the page path plus kPartialPageSuffix, which sendFiles skips when
        // publishing.
        QFile file(path + kPartialPageSuffix);
        const QByteArray bytes = text.toUtf8();
        bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
        // Closing before the error check flushes buffered bytes, so a failed final write is seen.
        file.close();
        written = written && file.error() == QFileDevice::NoError
                  && std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData())
                         == 0;
        if (!written) {
            // The QFile error is used when one is set; otherwise the failure came from rename and
            // errno describes it.
            const QString why = file.error() != QFileDevice::NoError ? file.errorString()
                                                                     : QString::fromLocal8Bit(std::strerror(errno));
            // The partial file is removed before throwing, so no partial page is left behind.
            file.remove();
            throw SiteError(QStringLiteral("The web page \"%1\" could not be written: %2").arg(path, why));
        }
    }

    /// The stylesheet the standard pages link, from the templates (the diver's own first).
    void copyStylesheet() const
    {
        QFile source(templatePath(template_file::Stylesheet));
        // A missing stylesheet is not an error, and the site is made without it.
        if (source.open(QIODevice::ReadOnly))
            write(kSiteStylesheet, QString::fromUtf8(source.readAll()));
    }

private:
    QString m_directory;
    QString m_footer;
};

/// Reads every record of a table in its order.
QVector<SiteRecord> recordsOf(store::Table& table, const std::function<bool(const SiteRecord&)>& wanted)
{
    QVector<SiteRecord> records;
    // The empty Filter visits every record, and returning true keeps the walk going to the end.
    forEachRecord(table, store::Filter(), [&](const SiteRecord& record) {
        if (wanted(record))
            records << record;
        return true;
    });
    return records;
}

void sortByTitle(QVector<SiteRecord>& pictures)
{
    // Ties on Title fall to Location, then DiveSite, then FileName, all compared without case;
    // stable_sort keeps store order for full ties.
    static const QStringList keys{QStringLiteral("Title"), QStringLiteral("Location"), QStringLiteral("DiveSite"),
                                  QStringLiteral("FileName")};
    std::stable_sort(pictures.begin(), pictures.end(), [](const SiteRecord& a, const SiteRecord& b) {
        for (const QString& key : keys) {
            const int order = QString::compare(a.text(key), b.text(key), Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
        }
        return false;
    });
}

std::optional<SiteRecord> diverRecord(store::TData_Form& data)
{
    std::optional<SiteRecord> found;
    forEachRecord(data.Divers_Table, store::Filter(), [&found](const SiteRecord& record) {
        // The match against the configured user name is exact and case-sensitive, and returning
        // !found stops the walk at the first match.
        if (record.text(QStringLiteral("DiverName")) == config().userName)
            found = record;
        return !found;
    });
    return found;
}

/// The dive, trip and index templates are there, or the diver had them fetched.
bool templatesReady(const SiteHooks& hooks)
{
    // Only the first missing template leads to the question; the others are not checked after it.
    for (const QString& name : {template_file::DiveLog, template_file::TripReport, template_file::Divers})
        if (!QFileInfo(templatePath(name)).isFile()) {
            if (ui().askYesNo(kTemplatesQuestion) != Answer::Yes)
                return true; // the missing template stops the command when its page is made
            // With no download hook the result is false, which gives UpdatesFailed.
            return hooks.downloadUpdates && hooks.downloadUpdates();
        }
    return true;
}

/// One page per record the diver owns, told as "Working on Dive #" and the record's key.
bool writeRecordPages(const QVector<SiteRecord>& records, const QString& keyField, const QString& traceName,
                      Progress& progress, const std::function<void(const SiteRecord&, const QString& key)>& write)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        // Cancel is checked before each page and once more after the last, so a cancel during the
        // final page still returns false.
        if (cancelRequested())
            return false;
        // The key is trimmed for the trace and progress text, and pageFileName trims it again for
        // the file name.
        const QString key = records[i].text(keyField).trimmed();
        write_debug_message(traceName, QStringLiteral("enter ") + key);
        write(records[i], key);
        write_debug_message(traceName, QStringLiteral("exit ") + key);
        progress.setText(QStringLiteral("Working on Dive #") + key);
        progress.setCount(i + 1, records.size());
        // Processing events lets the progress show and a Cancel press be seen between pages.
        ui().processEvents();
    }
    return !cancelRequested();
}

IndexLists indexLists(const QVector<SiteRecord>& trips, const QVector<SiteRecord>& dives)
{
    IndexLists lists;
    for (const SiteRecord& trip : trips)
        lists.tripCells << tripCell(trip.text(QStringLiteral("TripNumber")), trip.text(QStringLiteral("Location")),
                                    trip.text(QStringLiteral("StartDate")));
    for (const SiteRecord& dive : dives)
        lists.diveCells << diveCell(dive.text(QStringLiteral("DiveNumber")).trimmed(), dive.text(QStringLiteral("DiveSite")));
    return lists;
}

QString pictureGroup(const QString& location, const QString& site)
{
    // A NUL character separates the two parts, so ("ab", "c") and ("a", "bc") give different keys.
    return location + QChar(0) + site;
}

} // namespace

bool diverRecordComplete(const SiteRecord& diver)
{
    // Each field needs at least this many characters after trimming; for example, a State of "N"
    // (1 < 2) fails.
    const std::pair<const char*, int> least[] = {{"DiverName", 4}, {"Phone_Home", 7}, {"Email", 7}, {"Address1", 5},
                                                 {"City", 3},      {"State", 2},      {"Country", 2}, {"ZipCode", 4}};
    for (const auto& [field, length] : least)
        if (diver.text(QLatin1String(field)).trimmed().size() < length)
            return false;
    // Both sharing switches must also be on.
    return config().enableRecordSharing && config().enablePictureSharing;
}

SiteOutcome buildWebSite(store::TData_Form& data, const SiteHooks& hooks, Progress& progress)
{
    const std::optional<SiteRecord> diver = diverRecord(data);
    if (!diver) {
        ui().message(kNoDiverRecordMessage);
        return SiteOutcome::NoDiverRecord;
    }
    const QString directory = siteDirectory(config().userName, config().userEmail);
    // An empty directory means siteDirectory refused the name or address, and it is handled like
    // an incomplete record.
    if (!diverRecordComplete(*diver) || directory.isEmpty()) {
        ui().message(kIncompleteMessage);
        return SiteOutcome::Incomplete;
    }
    // A diver record never sent (unmarked as much as marked unsent) is not on the server yet.
    if (diver->text(QStringLiteral("CopyOnServer")) != QLatin1String("True") && hooks.sendRecords)
        hooks.sendRecords();
    if (!templatesReady(hooks))
        return SiteOutcome::UpdatesFailed;

    // The footer is made once and appended to every page, and constructing the writer creates the
    // directory or throws.
    const SiteWriter site(directory, pageFooter(hooks.vendorAddress));
    site.copyStylesheet();
    // Dives, trips, the index and the gallery all use this ownership test; allPictures is read
    // without it, so a trip page can show any picture of its group.
    const auto own = [](const SiteRecord& r) { return r.ownedByDiver(); };

    progress.setText(QStringLiteral("Creating Dive Log web.  Please wait..."));
    const QVector<SiteRecord> dives = recordsOf(data.DiveLog_Table, own);
    // The dive template is read before any dive page is written, so a missing one throws even when
    // there are no dives.
    const QString diveTemplate = readTemplate(template_file::DiveLog);
    if (!writeRecordPages(dives, QStringLiteral("DiveNumber"), QStringLiteral("TMain.Create_Dive_Web"), progress,
                          [&](const SiteRecord& dive, const QString& number) {
                              // A dive number that cannot name a plain file gives an empty name,
                              // which write skips.
                              site.write(pageFileName(QStringLiteral("dive"), number), divePage(diveTemplate, dive, site.footer()));
                          }))
        return SiteOutcome::Cancelled;

    progress.setText(QStringLiteral("Creating Travel web.  Please wait..."));
    const QVector<SiteRecord> trips = recordsOf(data.Travel_Table, own);
    QVector<SiteRecord> allPictures = recordsOf(data.Pictures_Table, [](const SiteRecord&) { return true; });
    sortByTitle(allPictures);
    QHash<QString, QVector<SiteRecord>> tripPictures;
    // Pictures keep their title order within each group because they are appended after sorting.
    for (const SiteRecord& picture : allPictures)
        tripPictures[pictureGroup(picture.text(QStringLiteral("Location")), picture.text(QStringLiteral("DiveSite")))] << picture;
    const QString tripTemplate = readTemplate(template_file::TripReport);
    if (!writeRecordPages(trips, QStringLiteral("TripNumber"), QStringLiteral("TMain.Create_Trip_Web"), progress,
                          [&](const SiteRecord& trip, const QString& number) {
                              // value returns an empty vector when no picture belongs to this
                              // group.
                              const QVector<SiteRecord> pictures = tripPictures.value(
                                  pictureGroup(trip.text(QStringLiteral("Location")), trip.text(QStringLiteral("TripNumber"))));
                              site.write(pageFileName(QStringLiteral("tripreport"), number),
                                         tripPage(tripTemplate, trip, pictures, site.footer()));
                          }))
        return SiteOutcome::Cancelled;

    progress.setText(QStringLiteral("Creating Divers web.  Please wait..."));
    // The index page, and the read of its template, happen only when the diver record itself is
    // owned.
    if (diver->ownedByDiver()) {
        write_debug_message(QStringLiteral("TMain.Create_Divers_Web"), QStringLiteral("enter"));
        site.write(QStringLiteral("index.html"), indexPage(readTemplate(template_file::Divers), *diver,
                                                           indexLists(trips, dives), site.footer()));
        write_debug_message(QStringLiteral("TMain.Create_Divers_Web"), QStringLiteral("exit"));
    }
    QVector<SiteRecord> ownPictures;
    // copy_if keeps the title order.
    std::copy_if(allPictures.begin(), allPictures.end(), std::back_inserter(ownPictures), own);
    QFile gallery(templatePath(template_file::PictureGallery));
    // A missing gallery template is no error: the empty text holds no pictures marker, so
    // galleryPages gives no pages.
    const QString galleryTemplate = gallery.open(QIODevice::ReadOnly) ? QString::fromUtf8(gallery.readAll()) : QString();
    const QStringList galleryTexts = galleryPages(galleryTemplate, ownPictures, site.footer());
    // All gallery pages are built before any is written, and Cancel is checked before each file.
    for (qsizetype n = 0; n < galleryTexts.size(); ++n) {
        if (cancelRequested())
            return SiteOutcome::Cancelled;
        // Files are numbered from 1, matching the links that galleryNavigation makes.
        site.write(QStringLiteral("picturegallery%1.html").arg(n + 1), galleryTexts[n]);
    }
    return SiteOutcome::Created;
}

} // namespace zaf::web
