#pragma once

#include <QString>

namespace Corva {

// A valid DXF layer name: trimmed, the "$0$" marker of bound layers as " - ", the characters
// DXF forbids (< > / \ " : ; ? * | = , ` CR LF) as blanks, white-space runs as one blank,
// trimmed again; an empty result is "Default". Case is kept. Never fails.
QString normalizedDxfLayerName(QString name);

} // namespace Corva

// The layout exporter's name for the same normalisation.
QString normalizedLayerName(QString name);
