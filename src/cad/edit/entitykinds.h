#pragma once

#include <optional>

namespace Corva {

// The seven kinds of model entity that selection, transform, pick and match commands handle.
// Different commands number them differently (each numbering is part of a signal or a stored
// value, so none can be changed); each numbering has its own enumeration here and converts
// through EntityKind, never by casting one number to another.
//
// EntityKind itself follows the order in which transform commands process the kinds and in
// which a model-edit selection holds them.
enum class EntityKind : int {
    Lot = 0,
    BaseGeometry = 1,
    Polyline = 2,
    SurveyPoint = 3,
    Text = 4,
    Dimension = 5,
    SupportPointCallout = 6,
};
inline constexpr int kEntityKindCount = 7;

// Order of the canvas's copy-source sets.
enum class CopySourceKind : int {
    Lot = 0,
    SurveyPoint = 1,
    Polyline = 2,
    BaseGeometry = 3,
    Text = 4,
    Dimension = 5,
    SupportPointCallout = 6,
};

// Numbering of the canvas's overlap-selection candidates (hit tests under the pointer).
enum class OverlapCandidateKind : int {
    BaseGeometry = 0,
    Lot = 1,
    Polyline = 2,
    Text = 3,
    Dimension = 4,
    SurveyPoint = 5,
    SupportPointCallout = 6,
};

// Numbering of the match-properties model references.
enum class MatchModelKind : int {
    Lot = 0,
    BaseGeometry = 1,
    Polyline = 2,
    Text = 3,
    Dimension = 4,
    SurveyPoint = 5,
    SupportPointCallout = 6,
};

// Conversions. The int readers give nothing for a number outside 0..6.
std::optional<EntityKind> entityKindFromInt(int value);
std::optional<CopySourceKind> copySourceKindFromInt(int value);
std::optional<OverlapCandidateKind> overlapCandidateKindFromInt(int value);
std::optional<MatchModelKind> matchModelKindFromInt(int value);

EntityKind toEntityKind(CopySourceKind kind);
EntityKind toEntityKind(OverlapCandidateKind kind);
EntityKind toEntityKind(MatchModelKind kind);
CopySourceKind toCopySourceKind(EntityKind kind);
OverlapCandidateKind toOverlapCandidateKind(EntityKind kind);
MatchModelKind toMatchModelKind(EntityKind kind);

} // namespace Corva
