#pragma once

#include "dxf/write/export/exportlot.h"
#include "model/lot/lot.h"

#include <QJsonObject>
#include <QString>

// Export lots turned back into project lots, so that the project's technical-data tables and
// boundary texts run on export data.

// The project lot of an export lot. The model-space exporter (modelSpace) transfers no colour,
// stroke width, linetype, linetype scale or fill colour.
Corva::Lot exportLotAsCoreLot(const ExportLot& exportLot, bool modelSpace = false);
// Adds or replaces the boundary sides given by rows (side key -> side object), keys trimmed and
// upper-cased.
void populateCoreLinderos(Corva::Lot* lot, const QJsonObject& rows);
// The trimmed text of key (any letter case), else of alias; numbers keep every digit.
QString reportStringValue(const QJsonObject& object, const QString& key, const QString& alias = {});

namespace Corva {
// The lot's boundary side whose key matches ignoring blanks around and letter case, or null.
const LinderoInfo* modelFindCoreLinderoInfo(const Lot& lot, const QString& key);
} // namespace Corva
