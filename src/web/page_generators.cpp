/*
 * Builds the text of each kind of site page from its template and records. Each generator first
 * expands field markers from one record. It then replaces the page's own memo, unit, list and
 * picture markers with text from the link-table and thumbnail helpers, and appends the footer
 * last. Gallery pages are all cut from one template, kGalleryPageSize pictures at a time, each
 * followed by its navigation paragraph.
 */
#include "web/page_generators.h"

#include "web/link_tables.h"
#include "web/markers.h"
#include "web/thumbnails.h"

namespace zaf::web {

namespace {

const QString kPicturesMarker = QStringLiteral("<P#Pictures>");

QString withFields(const QString& pageTemplate, const SiteRecord& record)
{
    // The record's markerText answers each field marker; the lambda holds the record by reference,
    // which outlives the call.
    return expandFieldMarkers(pageTemplate, [&record](const QString& name) { return record.markerText(name); });
}

QString thumbnails(const QStringList& storedNames)
{
    QString links;
    for (const QString& name : storedNames)
        links += thumbnailLink(name).value_or(QString());
    return links;
}

QString galleryNavigation(int page, bool more)
{
    // Page 1 points Previous Page back to the index, while page 3 points it to
    // picturegallery2.html. Next Page appears only when more pictures follow.
    QString nav = page == 1 ? QStringLiteral("<a href=\"./index.html\"> Previous Page</a>")
                            : QStringLiteral("<a href=\"picturegallery%1.html\"> Previous Page</a>  ").arg(page - 1);
    nav += QStringLiteral("  <a href=\"./index.html\"> Home</a>  ");
    if (more)
        nav += QStringLiteral("  <a href=\"picturegallery%1.html\"> Next Page</a>").arg(page + 1);
    return nav;
}

} // namespace

QString divePage(const QString& pageTemplate, const SiteRecord& dive, const QString& footer)
{
    QString page = withFields(pageTemplate, dive);
    // The comments memo is looked up after the field pass. Only the first <M#Comments> is
    // replaced, and a record with no Comments text leaves nothing in its place.
    replaceFirst(page, QStringLiteral("<M#Comments>"), dive.markerText(QStringLiteral("Comments")).value_or(QString()));
    // One Format value picks both unit words, and each unit marker is replaced at every
    // occurrence.
    const QString format = dive.text(QStringLiteral("Format"));
    replaceEvery(page, QStringLiteral("<C#Temp>"), temperatureWord(format));
    replaceEvery(page, QStringLiteral("<C#Depth>"), depthWord(format));
    // The contains check avoids building thumbnails when the template has no pictures marker; the
    // Pictures field is split by listLines into stored names.
    if (page.contains(kPicturesMarker))
        replaceFirst(page, kPicturesMarker, thumbnails(listLines(dive.text(QStringLiteral("Pictures")))));
    return page + footer;
}

QString tripPage(const QString& pageTemplate, const SiteRecord& trip, const QVector<SiteRecord>& pictures,
                 const QString& footer)
{
    QString page = withFields(pageTemplate, trip);
    replaceFirst(page, QStringLiteral("<M#TripReport>"),
                 trip.markerText(QStringLiteral("TripReport")).value_or(QString()));
    if (page.contains(QStringLiteral("<L#Dives>")))
        replaceFirst(page, QStringLiteral("<L#Dives>"), linkTable(tripDiveCells(trip.text(QStringLiteral("Dives")))));
    if (page.contains(kPicturesMarker)) {
        QStringList names;
        for (const SiteRecord& picture : pictures)
            names << picture.text(QStringLiteral("FileName"));
        replaceFirst(page, kPicturesMarker, QStringLiteral("<p>") + thumbnails(names) + QStringLiteral("</p>"));
    }
    return page + footer;
}

QString indexPage(const QString& pageTemplate, const SiteRecord& diver, const IndexLists& lists, const QString& footer)
{
    QString page = withFields(pageTemplate, diver);
    if (page.contains(QStringLiteral("<L#Travel>")))
        replaceFirst(page, QStringLiteral("<L#Travel>"), linkTable(lists.tripCells));
    if (page.contains(QStringLiteral("<L#Dives>")))
        replaceFirst(page, QStringLiteral("<L#Dives>"), linkTable(lists.diveCells));
    if (page.contains(QStringLiteral("<M#Certifications>")))
        replaceFirst(page, QStringLiteral("<M#Certifications>"),
                     certificationTable(diver.text(QStringLiteral("Certifications"))));
    // Unlike the other markers, <P#Picture> is replaced without a contains check, so the picture
    // paragraph is built even when the template has no place for it.
    replaceFirst(page, QStringLiteral("<P#Picture>"), diverPictureParagraph(diver.text(QStringLiteral("Picture"))));
    return page + footer;
}

QStringList galleryPages(const QString& pageTemplate, const QVector<SiteRecord>& pictures, const QString& footer)
{
    QStringList pages;
    // Without the marker no page could hold pictures, so no gallery pages are made at all.
    if (!pageTemplate.contains(kPicturesMarker))
        return pages;
    const int count = int(pictures.size());
    // The number == 1 clause makes one page even when there are no pictures. With 23 pictures the
    // loop makes pages 1, 2 and 3, starting at 0, 10 and 20, and the last holds 3 pictures.
    for (int first = 0, number = 1; first < count || number == 1; first += kGalleryPageSize, ++number) {
        const QVector<SiteRecord> shown = pictures.mid(first, kGalleryPageSize);
        // The page's own fields are those of its first picture.
        const QString text = withFields(pageTemplate, shown.isEmpty() ? SiteRecord() : shown.first());
        // The text is split at the first pictures marker, so the thumbnail paragraph goes where
        // that marker stood.
        const qsizetype at = text.indexOf(kPicturesMarker);
        QString links;
        for (const SiteRecord& picture : shown)
            links += thumbnailLink(picture.text(QStringLiteral("FileName")), picture.text(QStringLiteral("Title")))
                         .value_or(QString());
        // For 23 pictures, page 2 (first 10) has more, since 20 < 23; page 3 (first 20) does not,
        // since 30 >= 23.
        const bool more = first + kGalleryPageSize < count;
        pages << text.left(at) + QStringLiteral("<p>") + links + QStringLiteral("</p>")
                     + text.mid(at + kPicturesMarker.size()) + QStringLiteral("<p>") + galleryNavigation(number, more)
                     + QStringLiteral("</p>") + footer;
    }
    return pages;
}

} // namespace zaf::web
