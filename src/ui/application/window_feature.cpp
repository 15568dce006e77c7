#include "ui/application/window_feature.h"

namespace zaf::gui {

FeatureList::~FeatureList()
{
    // A feature may still use what an earlier one installed while it takes itself out.
    while (!m_features.empty())
        m_features.pop_back();
}

void FeatureList::beforeLogout()
{
    for (const auto& feature : m_features)
        feature->beforeLogout();
}

void FeatureList::beforeClose()
{
    for (const auto& feature : m_features)
        feature->beforeClose();
}

void FeatureList::closeConnections()
{
    for (const auto& feature : m_features)
        feature->closeConnections();
}

bool FeatureList::webLinksReachable()
{
    for (const auto& feature : m_features)
        if (!feature->webLinksReachable())
            return false;
    return true;
}

void FeatureList::pageEntered(Page page)
{
    for (const auto& feature : m_features)
        feature->pageEntered(page);
}

} // namespace zaf::gui
