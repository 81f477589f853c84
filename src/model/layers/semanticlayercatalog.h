#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {

struct SemanticLayerCatalogRow
{
    QString key;
    QString label;
    QString token;
};

// The eleven kinds of lot annotation, in catalogue (and draw) order.
const QList<SemanticLayerCatalogRow>& semanticLayerCatalogData();
QStringList semanticLayerKeys();

// The text trimmed and lower-cased when that is a catalogue key, else empty.
QString normalizedSemanticLayerKey(const QString& text);

} // namespace Corva
