#pragma once
// What the link listing and the link-change step share: where a link comes from as users see it
// (the kind and number of its part's repair part job), the order links are shown in, and the
// relationship sites of a part. Defined with the link listing, in ExternalLinks.cpp.
#include <OOXMLCore/RelationshipScanner.hpp>
#include <PresentationModel/ExternalLink.hpp>

#include <map>
#include <string>
#include <vector>

namespace PPTXAdapter {

class PresentationDocument;

// Part path to the kind and number of its repair part job.
std::map<std::string, PresentationModel::LinkSource> linkSources(const PresentationDocument& document);

// The source of links in a part: its job's kind and number, or the bare path for a part without one.
PresentationModel::LinkSource linkSource(const std::map<std::string, PresentationModel::LinkSource>& sources,
                                         const std::string& part);

// The links of each source part, parts in display order (part-job order, then the parts without a
// job in path order), each part's links as given.
std::vector<PresentationModel::ExternalLink> orderedLinks(
    const PresentationDocument& document,
    const std::map<std::string, std::vector<PresentationModel::ExternalLink>>& linksByPart);

// Every relationship of a relationships part with its byte ranges; package errors mapped.
std::vector<OOXMLCore::RelationshipSite> scanRelationships(const PresentationDocument& document,
                                                           const std::string& relsPath);

}  // namespace PPTXAdapter
