#pragma once

#include <QString>

namespace Corva {

// The default layer's label, translated.
QString defaultLayerLabel();

// Canonical form of a model layer name: trimmed; empty, "0" and the label "Sin capa" (any
// case) become "0"; otherwise the trimmed text with its case kept. Layer names compare in this
// form ignoring case.
QString canonicalPhysicalLayerName(const QString& name);

// Host name of semantic sub-layers: the canonical name, with "0" named by its label.
QString normalizedSemanticHostLayerName(const QString& name);

} // namespace Corva
