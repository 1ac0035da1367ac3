#pragma once
// A view's rebuild for changes of the inspection: at once for a change on its own, once after
// the last announcement when the model announces several together. An open's results touch
// most values the pages show, and rebuilding a page for each of them held the window up.
#include <Tavolin/InspectorModel.hpp>

#include <QObject>

#include <functional>
#include <initializer_list>
#include <utility>

namespace TavolinWidgets {

class GroupedRebuild : public QObject {
public:
    using Signal = void (Tavolin::InspectorModel::*)();

    /// Rebuilds `view` through `rebuild` whenever one of `signals` arrives; dies with `view`.
    GroupedRebuild(Tavolin::InspectorModel& model, std::initializer_list<Signal> signals, QObject* view,
                   std::function<void()> rebuild)
        : QObject(view), model_(model), rebuild_(std::move(rebuild)) {
        for (Signal signal : signals) connect(&model, signal, this, [this] { request(); });
        connect(&model, &Tavolin::InspectorModel::announcementsEnded, this, [this] {
            if (std::exchange(pending_, false)) rebuild_();
        });
    }

private:
    void request() {
        if (model_.isAnnouncing())
            pending_ = true;
        else
            rebuild_();
    }

    Tavolin::InspectorModel& model_;
    std::function<void()> rebuild_;
    bool pending_ = false;
};

}  // namespace TavolinWidgets
