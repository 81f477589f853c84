#pragma once

#include "dxf/layout/exportcontext.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

// Variable texts of sheets ("TEXT_VARIABLE" elements): the variable an element asks for, and
// its text for one lot of the export (name, area, owner, boundary sums, date, scale, datum...).

// The first non-blank of "variable", properties' "variable", "text", properties' "text", else
// the element's name.
QString textVariableKey(const QJsonObject& element);
// "name" as a string, trimmed.
QString elementName(const QJsonObject& element);
// Whether the variable is one of the map scales (the exporter then hands in the scale of the
// linked viewport).
bool isScaleTextVariableKey(const QString& key);

// The text of the variable for the element's lot (lotIndex; else the context's active lot,
// else the first), or the key with every embedded variable ({k}, <<k>>, [k], $k) replaced;
// "{key}" when nothing was recognised; "Texto variable" for a blank key. today: the export's
// date (the current date when null).
QString resolveVariableText(const QString& key, const Corva::ExportContext& context,
                            int counterStart, int lotIndex, const QString& scaleOverride,
                            const QDate& today = QDate());

// A value of the lot's report data (exact key, else ignoring case), trimmed; for the parent-lot
// keys ("uc", "uc_ref", "tipo_predio", "lote_matriz", "lote_matriz_ref") the project's value
// when the lot has none.
QString reportValue(const ExportLot* lot, const QString& key, const QJsonObject& project);
// The boundary length of a side ("NORTE", "SUR", ...) with the decimals, or "-".
QString sumLindero(const ExportLot* lot, const QString& side, int decimals);

namespace Corva {
// Area texts of layout variables (US English numbers with thousands separators).
QString formatLayoutVariableAreaNumber(double area, const FormatConfig& formats);
QString formatLayoutVariableAreaM2Number(double area, const FormatConfig& formats);
QString formatLayoutVariableAreaHaNumber(double area, const FormatConfig& formats);
} // namespace Corva
