#include "mainwindow/handlers/annotationcreation.h"

#include "cad/edit/entityids.h"
#include "cad/text/cadtextstylekeys.h"

#include <QJsonValue>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Corva {

QJsonObject newCadTextData(int attachmentPoint)
{
    double anchor = 1.0;
    if (attachmentPoint >= 1 && attachmentPoint <= 3) {
        anchor = 0.0;
    } else if (attachmentPoint >= 4 && attachmentPoint <= 6) {
        anchor = 0.5;
    }
    return QJsonObject{{QStringLiteral("cad_text_metrics"), true},
                       {QStringLiteral("cad_mtext"), false},
                       {QStringLiteral("cad_vertical_anchor"), anchor}};
}

double projectTextVerticalAnchor(const TextData& text)
{
    const QJsonValue value = text.cad_text_data.value(QStringLiteral("cad_vertical_anchor"));
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : 1.0;
}

QList<int> cadParagraphAlignmentsFromString(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z]+"));
    QList<int> result;
    const QStringList words = text.split(separators, Qt::SkipEmptyParts);
    for (const QString& raw : words) {
        const QString word = raw.toLower();
        int code = 0;
        if (word == QLatin1String("left") || word == QLatin1String("l")) {
            code = 1;
        } else if (word == QLatin1String("center") || word == QLatin1String("c")) {
            code = 2;
        } else if (word == QLatin1String("right") || word == QLatin1String("r")) {
            code = 3;
        } else if (word == QLatin1String("justify") || word == QLatin1String("j")) {
            code = 4;
        } else if (word == QLatin1String("distribute") || word == QLatin1String("d")) {
            code = 5;
        }
        if (code != 0) {
            result.append(code);
        }
    }
    return result;
}

QString normalizedEntityLayerName(const QString& layer)
{
    const QString trimmed = layer.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("0")) {
        return QStringLiteral("Sin capa");
    }
    return trimmed;
}

QString storedLayerName(const QString& layer)
{
    return layer == QObject::tr("Sin capa") ? QStringLiteral("0") : layer;
}

bool entityLayerLocked(const Project& project, const QString& layer)
{
    const LayerDef* def = project.layerByName(storedLayerName(layer));
    return def && def->locked;
}

TextData buildPlacedText(const TextData& d, const Vec3& point, double requestedHeight)
{
    TextData text;
    text.content.clear();
    text.pos = point;
    text.height = std::max(d.height, 0.01);
    if (!std::isfinite(text.height)) {
        text.height = 0.01;
    }
    text.width = std::isfinite(d.width) ? std::max(d.width, 0.0) : 0.0;
    const double spacing = d.line_spacing_factor;
    if (spacing > 0.5 && spacing <= 4.0) {
        text.line_spacing_factor = spacing;
    } else if (spacing > 4.0) {
        text.line_spacing_factor = 4.0;
    } else {
        text.line_spacing_factor = 0.5;
    }
    text.rotation = d.rotation;
    text.width_factor = std::isfinite(d.width_factor) && d.width_factor > 0.0
                            ? std::clamp(d.width_factor, 0.1, 5.0)
                            : 1.0;
    const QString family = d.font_family.trimmed();
    text.font_family = family.isEmpty() ? QStringLiteral("Arial") : family;
    const QString alignment = d.alignment.trimmed();
    text.alignment = alignment.isEmpty() ? QStringLiteral("left") : alignment;
    text.bold = d.bold;
    text.italic = d.italic;
    text.color_hex = d.color_hex.trimmed();
    text.source_type = QStringLiteral("manual");
    text.is_visible = true;
    text.attachment_point = std::clamp(d.attachment_point, 1, 9);

    QJsonObject properties = newCadTextData(text.attachment_point);
    const QJsonValue anchor = d.cad_text_data.value(QStringLiteral("cad_vertical_anchor"));
    if (anchor.isDouble()) {
        properties.insert(QStringLiteral("cad_vertical_anchor"), anchor.toDouble());
    }
    for (const QString& key : cadTextStyleKeys()) {
        if (d.cad_text_data.contains(key)) {
            properties.insert(key, d.cad_text_data.value(key));
        }
    }
    const QString paragraph =
        d.cad_text_data.value(QStringLiteral("cad_paragraph_alignment")).toString();
    if (paragraph == QLatin1String("j") || paragraph == QLatin1String("d")) {
        properties.insert(QStringLiteral("cad_paragraph_alignment"), paragraph);
    } else if (!paragraph.isEmpty()) {
        const QList<int> alignments = cadParagraphAlignmentsFromString(paragraph);
        const bool uniform =
            !alignments.isEmpty() &&
            std::all_of(alignments.cbegin(), alignments.cend(),
                        [&](int a) { return a == alignments.constFirst(); });
        if (uniform) {
            static const char* const kNames[] = {"left", "center", "right", "justify",
                                                 "distribute"};
            const int code = alignments.constFirst();
            text.alignment = QString::fromLatin1(kNames[code - 1]);
            const int column = code == 3 ? 2 : (code == 2 ? 1 : 0);
            const int a = text.attachment_point;
            text.attachment_point = a - ((a - 1) % 3) + column;
        }
    }
    text.cad_text_data = properties;

    if (std::isfinite(requestedHeight) && requestedHeight > 0.0) {
        text.height = std::max(requestedHeight, 0.01);
        const double a = projectTextVerticalAnchor(text);
        const double theta = text.rotation * M_PI / 180.0;
        text.pos.x = point.x + a * text.height * std::sin(theta);
        text.pos.y = point.y - a * text.height * std::cos(theta);
    }
    return text;
}

bool placeProjectText(EditSession& session, const Vec3& point, double requestedHeight)
{
    const TextData& defaults = session.slot().defaultCadTextStyle;
    QString layer = defaults.layer.trimmed();
    if (layer.isEmpty()) {
        layer = session.slot().activeModelLayer.trimmed();
    }
    if (layer.isEmpty()) {
        layer = QStringLiteral("Textos");
    }
    layer = storedLayerName(layer);
    if (entityLayerLocked(session.project(), layer)) {
        session.status(QStringLiteral("La capa %1 está bloqueada. Cambie de capa para crear el "
                                      "texto CAD.")
                           .arg(normalizedEntityLayerName(layer)),
                       4000);
        session.host().setToolMode(HandlerToolMode::Select);
        session.host().refreshCadTextFormatBar();
        return false;
    }

    session.beginPendingTextCreation();
    Project& project = session.project();
    TextData text = buildPlacedText(defaults, point, requestedHeight);
    text.id = EntityIds::uniqueNumberedId(project.textos_cad_data,
                                          QStringLiteral("CAD_TEXT_%1"),
                                          int(project.textos_cad_data.size()) + 1, -1);
    text.layer = layer;
    if (!layer.isEmpty()) {
        project.addLayer(layer);
    }
    project.textos_cad_data.append(text);
    DocumentSlot& slot = session.slot();
    slot.activeProjectTextIndex = int(project.textos_cad_data.size()) - 1;
    project.active_lot_index = -1;
    slot.selectedLotIndices.clear();
    slot.activeBaseGeometryIndex = -1;
    slot.activePolylineIndex = -1;
    project.markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    session.host().refreshEntityTree();
    session.host().updateWindowTitle();
    session.status(QStringLiteral("Texto CAD en E=%1 N=%2. Escriba en el visor; Enter agrega "
                                  "línea y Escape termina")
                       .arg(point.x, 0, 'f', 3)
                       .arg(point.y, 0, 'f', 3),
                   5000);
    return true;
}

bool createDimension(EditSession& session, DimensionData dimension)
{
    Project& project = session.project();
    const QString ownLayer = dimension.layer.trimmed();
    Project::applyDimensionStyleTo(dimension, project.defaultDimensionStyle(), true);
    if (!ownLayer.isEmpty()) {
        dimension.layer = ownLayer;
    }
    QString layer = dimension.layer.trimmed();
    if (layer.isEmpty()) {
        layer = QStringLiteral("COTAS");
    }
    layer = storedLayerName(layer);
    if (entityLayerLocked(project, layer)) {
        session.status(
            QStringLiteral("La capa %1 está bloqueada. Cambie de capa para crear la cota.")
                .arg(normalizedEntityLayerName(layer)),
            4000);
        return false;
    }

    session.pushUndoState();
    const int number = int(project.cotas_data.size()) + 1;
    dimension.id =
        EntityIds::uniqueNumberedId(project.cotas_data, QStringLiteral("COTA_%1"), number, -1);
    if (dimension.display_name.trimmed().isEmpty()) {
        dimension.display_name = QObject::tr("Cota %1").arg(number);
    }
    dimension.layer = layer;
    dimension.is_visible = true;
    project.addLayer(layer);
    project.cotas_data.append(dimension);
    const int index = int(project.cotas_data.size()) - 1;

    DocumentSlot& slot = session.slot();
    slot.activeDimensionIndex = index;
    project.active_lot_index = -1;
    slot.selectedLotIndices.clear();
    slot.activeBaseGeometryIndex = -1;
    slot.activePolylineIndex = -1;
    slot.activeProjectTextIndex = -1;
    project.markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();

    session.selectOnlyOnCanvas(EntityKind::Dimension, index);
    session.host().setToolMode(HandlerToolMode::Select);

    session.host().refreshEntityTree();
    session.host().refreshLayersTab();
    session.host().refreshMainCanvasLayerCombo();
    session.host().updateWindowTitle();
    session.status(QStringLiteral("Cota creada"), 3000);
    return true;
}

} // namespace Corva
