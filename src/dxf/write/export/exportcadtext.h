#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

// A CAD text of the export payload ("cad_texts") as the sheet exporter draws it.
struct ExportCadText
{
    QString text;
    QString layerName;
    QString sourceType;
    QString fontFamily = QStringLiteral("Arial");
    QPointF position;
    double height = 2.5;
    double width = 0.0;
    double widthFactor = 1.0;
    double rotation = 0.0;
    QString alignment = QStringLiteral("left"); // "left", "center" or "right"
    qint32 attachmentPoint = 7;
    double lineSpacingFactor = 1.0;
    QJsonObject cadTextData;
    QColor color;
    qint32 colorAci = -1;
    bool bold = false;
    bool italic = false;
};

// The colour of an export record: "color_hex" when it reads as a colour, else "color_r",
// "color_g", "color_b" when all three are 0 or more (each limited to 255), else invalid.
QColor exportColorFromJson(const QJsonObject& object);

// The texts with a non-empty content, in array order. Texts laid out with CAD font metrics
// ("cad_text_metrics") keep their blanks.
QList<ExportCadText> parseCadTexts(const QJsonObject& project);

class QFont;
class QTextStream;

// A project text in its legacy form: one TEXT per non-blank line of the legacy layout (the
// font's lines in a box `size` wide, legacy units), at origin + the line's baseline start
// turned by rotationDeg and scaled by scale, cap height times scale high, left and baseline
// justified, on the text's layer. Horizontal alignment from the text's alignment, vertical
// from its attachment point (1..3 top, 4..6 centre, else bottom).
void writeLegacyProjectText(QTextStream& s, const ExportCadText& text, const QPointF& origin,
                            const QFont& font, int colorIndex, double scale, double size,
                            double rotationDeg);
