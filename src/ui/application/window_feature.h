#pragma once

#include "core/view_state.h"

#include <memory>
#include <vector>

namespace zaf::gui {

/// One feature of the main window (the server commands, import and export, downloads, …).
/// A feature installs itself into the window services and the data module when it is made
/// and takes itself out when it goes; the window tells every feature of the moments below.
class WindowFeature {
public:
    virtual ~WindowFeature() = default;
    /// Another diver is about to log in (the login window shows or "&Login as new Diver").
    virtual void beforeLogout() {}
    /// The window is about to close with the store still open.
    virtual void beforeClose() {}
    /// The last shutdown step: connections to anything outside the computer close.
    virtual void closeConnections() {}
    /// Whether a web link may open now; a feature that knows the network may ask the diver.
    virtual bool webLinksReachable() { return true; }
    /// A page was entered (the page change rule ran for it).
    virtual void pageEntered(Page) {}
};

/// The features of one run, in the order they were added; they go in the reverse order.
class FeatureList {
public:
    FeatureList() = default;
    ~FeatureList();
    FeatureList(const FeatureList&) = delete;
    FeatureList& operator=(const FeatureList&) = delete;

    /// Adds a feature and returns it.
    template <typename Feature>
    Feature& add(std::unique_ptr<Feature> feature)
    {
        Feature& added = *feature;
        m_features.push_back(std::move(feature));
        return added;
    }

    void beforeLogout();
    void beforeClose();
    void closeConnections();
    /// True when no feature holds the web links back.
    bool webLinksReachable();
    void pageEntered(Page page);

private:
    std::vector<std::unique_ptr<WindowFeature>> m_features;
};

} // namespace zaf::gui
