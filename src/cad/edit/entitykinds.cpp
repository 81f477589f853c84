#include "cad/edit/entitykinds.h"

#include <array>

namespace Corva {

namespace {

// Row k: the EntityKind of number k in each numbering.
constexpr std::array<EntityKind, kEntityKindCount> kCopySourceOrder{
    EntityKind::Lot,  EntityKind::SurveyPoint, EntityKind::Polyline,
    EntityKind::BaseGeometry, EntityKind::Text, EntityKind::Dimension,
    EntityKind::SupportPointCallout};
constexpr std::array<EntityKind, kEntityKindCount> kOverlapOrder{
    EntityKind::BaseGeometry, EntityKind::Lot, EntityKind::Polyline, EntityKind::Text,
    EntityKind::Dimension, EntityKind::SurveyPoint, EntityKind::SupportPointCallout};
constexpr std::array<EntityKind, kEntityKindCount> kMatchOrder{
    EntityKind::Lot, EntityKind::BaseGeometry, EntityKind::Polyline, EntityKind::Text,
    EntityKind::Dimension, EntityKind::SurveyPoint, EntityKind::SupportPointCallout};

constexpr bool inRange(int value)
{
    return value >= 0 && value < kEntityKindCount;
}

int positionOf(const std::array<EntityKind, kEntityKindCount>& order, EntityKind kind)
{
    for (int i = 0; i < kEntityKindCount; ++i) {
        if (order[std::size_t(i)] == kind) {
            return i;
        }
    }
    return 0;
}

} // namespace

std::optional<EntityKind> entityKindFromInt(int value)
{
    return inRange(value) ? std::optional<EntityKind>(EntityKind(value)) : std::nullopt;
}

std::optional<CopySourceKind> copySourceKindFromInt(int value)
{
    return inRange(value) ? std::optional<CopySourceKind>(CopySourceKind(value)) : std::nullopt;
}

std::optional<OverlapCandidateKind> overlapCandidateKindFromInt(int value)
{
    return inRange(value) ? std::optional<OverlapCandidateKind>(OverlapCandidateKind(value))
                          : std::nullopt;
}

std::optional<MatchModelKind> matchModelKindFromInt(int value)
{
    return inRange(value) ? std::optional<MatchModelKind>(MatchModelKind(value)) : std::nullopt;
}

EntityKind toEntityKind(CopySourceKind kind)
{
    return kCopySourceOrder[std::size_t(int(kind))];
}

EntityKind toEntityKind(OverlapCandidateKind kind)
{
    return kOverlapOrder[std::size_t(int(kind))];
}

EntityKind toEntityKind(MatchModelKind kind)
{
    return kMatchOrder[std::size_t(int(kind))];
}

CopySourceKind toCopySourceKind(EntityKind kind)
{
    return CopySourceKind(positionOf(kCopySourceOrder, kind));
}

OverlapCandidateKind toOverlapCandidateKind(EntityKind kind)
{
    return OverlapCandidateKind(positionOf(kOverlapOrder, kind));
}

MatchModelKind toMatchModelKind(EntityKind kind)
{
    return MatchModelKind(positionOf(kMatchOrder, kind));
}

} // namespace Corva
