#pragma once

#include "web/site_record.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zaf::web {

/// The gallery shows this many pictures a page.
inline constexpr int kGalleryPageSize = 10;

/// A dive log entry's page from the dive template.
QString divePage(const QString& pageTemplate, const SiteRecord& dive, const QString& footer);
/// A trip's page from the trip template; `pictures` are the trip's picture records in title
/// order.
QString tripPage(const QString& pageTemplate, const SiteRecord& trip, const QVector<SiteRecord>& pictures,
                 const QString& footer);

/// What the index page lists besides the diver's own record.
struct IndexLists {
    QStringList tripCells;
    QStringList diveCells;
};
/// The diver's index page from the index template.
QString indexPage(const QString& pageTemplate, const SiteRecord& diver, const IndexLists& lists,
                  const QString& footer);

/// The gallery pages, the first first, from the gallery template and the diver's picture
/// records in title order: ten pictures a page, and one page when there are none. Nothing
/// when the template has no place for the pictures.
QStringList galleryPages(const QString& pageTemplate, const QVector<SiteRecord>& pictures, const QString& footer);

} // namespace zaf::web
