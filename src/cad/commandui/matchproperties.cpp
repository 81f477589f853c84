#include "cad/commandui/matchproperties.h"

#include "model/entities/cadlinetype.h"
#include "uikit/dialogtitlebar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QJsonDocument>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Corva {

namespace MatchProperties {

namespace {

QString matchText(const char* text)
{
    return QCoreApplication::translate("MatchProperties", text);
}

struct Flag
{
    bool Settings::*member;
    const char* key;
    const char* word;
};

const Flag kFlags[] = {
    {&Settings::color, "color", "Color"},
    {&Settings::layer, "layer", "Capa"},
    {&Settings::linetype, "linetype", "Tlínea"},
    {&Settings::linetypeScale, "linetype_scale", "Escalatl"},
    {&Settings::lineweight, "lineweight", "Grosor"},
    {&Settings::transparency, "transparency", "Transparencia"},
    {&Settings::text, "text", "Texto"},
    {&Settings::dimension, "dimension", "Acota"},
    {&Settings::hatch, "hatch", "Sombreado"},
    {&Settings::leader, "leader", "Directriz"},
};

QString familyOr(const QString& family, const QString& fallback = QString())
{
    const QString own = family.trimmed();
    if (!own.isEmpty())
        return own;
    const QString other = fallback.trimmed();
    return other.isEmpty() ? QStringLiteral("Arial") : other;
}

} // namespace

QJsonObject Settings::toJson() const
{
    QJsonObject json;
    for (const Flag& flag : kFlags)
        json.insert(QLatin1String(flag.key), this->*flag.member);
    return json;
}

Settings Settings::fromJson(const QJsonObject& json)
{
    Settings settings;
    for (const Flag& flag : kFlags) {
        const QJsonValue value = json.value(QLatin1String(flag.key));
        settings.*flag.member = value.isBool() ? value.toBool() : true;
    }
    return settings;
}

QString activeSettingsText(const Settings& settings)
{
    QStringList words;
    for (const Flag& flag : kFlags) {
        if (settings.*flag.member)
            words.append(matchText(flag.word));
    }
    const QString list = words.isEmpty() ? matchText("ninguno") : words.join(QLatin1Char(' '));
    return matchText("Parámetros activos actuales: %1").arg(list);
}

QString destinationStatus(const Settings& settings)
{
    return activeSettingsText(settings) + QStringLiteral("  \u00B7  ")
           + matchText("IGUALARPROP  Designe objeto(s) de destino o [Parámetros]:");
}

QString appliedMessage(int changed, int locked, int roadSection)
{
    QString text = changed <= 0 ? matchText("Los objetos designados ya tenían esas propiedades.")
                                : matchText("Propiedades igualadas en %1 objeto(s).").arg(changed);
    if (locked > 0)
        text += QLatin1Char(' ') + matchText("%1 en capa bloqueada no se modificaron.").arg(locked);
    if (roadSection > 0)
        text += QLatin1Char(' ') + matchText("%1 de sección vial no se modificaron.").arg(roadSection);
    return text;
}

double normalizedAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (!std::isfinite(a))
        return 0.0;
    if (a < 0.0)
        a += 360.0;
    if (std::abs(a) <= 1e-9 || std::abs(a - 360.0) <= 1e-9)
        return 0.0;
    return a;
}

QColor opaqueCopy(const QColor& color)
{
    if (!color.isValid())
        return QColor();
    return QColor(color.red(), color.green(), color.blue());
}

LabelSource labelSourceFromPolylineLabel(const PolylineAnnotations::Label& label, const QString& fontFamily,
                                         const QColor& color, const QPointF& xAxis, const QPointF& yAxis)
{
    LabelSource source;
    if (label.text.trimmed().isEmpty() || !std::isfinite(label.height) || !(label.height > 0.0))
        return source;
    QPointF direction;
    if (label.aligned) {
        direction = label.direction;
        const QPointF screen = direction.x() * xAxis + direction.y() * yAxis;
        if (std::abs(std::atan2(screen.y(), screen.x()) * 180.0 / std::numbers::pi) > 90.0)
            direction = -direction;
    } else {
        const double d = xAxis.x() * yAxis.y() - xAxis.y() * yAxis.x();
        direction = std::abs(d) > 1e-12 ? QPointF(yAxis.y() / d, -xAxis.y() / d) : QPointF(1.0, 0.0);
    }
    source.fontFamily = familyOr(fontFamily);
    source.height = label.height;
    source.rotation = normalizedAngle(std::atan2(direction.y(), direction.x()) * 180.0 / std::numbers::pi);
    source.color = opaqueCopy(color);
    source.valid = true;
    return source;
}

LabelSource labelSourceFromPointLabel(double height, const QColor& color, const QString& fontFamily)
{
    LabelSource source;
    if (!std::isfinite(height) || !(height > 0.0))
        return source;
    source.fontFamily = familyOr(fontFamily);
    source.height = height;
    source.color = opaqueCopy(color);
    source.valid = true;
    return source;
}

LabelSource labelSourceFromCalloutPlan(const LotCentralCallout::Plan& plan, const QPointF& point,
                                       const QString& fontFamily)
{
    LabelSource source;
    if (plan.rows.isEmpty() || plan.frame.size() != 4)
        return source;
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestAngle = 0.0;
    for (int i = 0; i < plan.rows.size(); ++i) {
        const LotCentralCallout::Row& row = plan.rows.at(i);
        if (row.text.trimmed().isEmpty() || !(row.height > 0.0))
            continue;
        const double angle = row.hasAngle ? row.angle : plan.angle;
        const double a = angle * std::numbers::pi / 180.0;
        const double distance = std::abs(-std::sin(a) * (point.x() - row.position.x())
                                         + std::cos(a) * (point.y() - row.position.y()));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            bestAngle = angle;
        }
    }
    if (best < 0)
        return source;
    const LotCentralCallout::Row& row = plan.rows.at(best);
    source.fontFamily = familyOr(row.fontFamily, fontFamily);
    source.height = row.height;
    source.rotation = normalizedAngle(bestAngle);
    source.color = opaqueCopy(row.color);
    source.valid = std::isfinite(row.height);
    return source;
}

} // namespace MatchProperties

namespace MatchPropertiesUi {

namespace {

QString uiText(const char* text)
{
    return QCoreApplication::translate("MatchProperties", text);
}

} // namespace

SourceSummary summaryFor(const MatchProperties::ModelProperties& p)
{
    SourceSummary summary;
    if (!p.valid)
        return summary;
    summary.layer = p.layer;
    if (p.hasColor) {
        if (p.colorMode == 2)
            summary.color = uiText("ACI %1").arg(p.aci);
        else if (p.colorMode == 1)
            summary.color = p.color.name(QColor::HexRgb).toUpper();
        else if (p.colorMode == 0)
            summary.color = QStringLiteral("ByLayer");
    }
    if (p.hasLineStyle) {
        summary.linetype = p.linetype < 0 ? QStringLiteral("ByLayer") : cadLinetypeDisplayName(CadLinetype(p.linetype));
        summary.linetypeScale = p.linetypeScale > 0.0 ? QString::number(p.linetypeScale, 'g', 6) : QStringLiteral("ByLayer");
        summary.lineweight = p.lineweight > 0.01 ? QStringLiteral("%1 mm").arg(p.lineweight, 0, 'f', 2) : QStringLiteral("ByLayer");
    }
    if (p.hasFill && p.fillEnabled) {
        const int alpha = std::clamp(p.fillAlpha, 0, 255);
        const int t = std::clamp(int(std::lround((1.0 - alpha / 255.0) * 100.0)), 0, 90);
        summary.transparency = QStringLiteral("%1 %").arg(t);
    }
    return summary;
}

bool execSettingsDialog(QWidget* parent, const SourceSummary& summary, MatchProperties::Settings* out)
{
    const MatchProperties::Settings current = loadSettings();
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("matchPropertiesSettingsDialog"));
    const QString title = uiText("Parámetros de propiedades");
    dialog.setWindowTitle(title);
    dialog.setMinimumWidth(420);
    QWidget* content = applyCorvantisTitleBar(&dialog, title, nullptr, true);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    auto* intro = new QLabel(uiText("Marque lo que la brocha copia del objeto de origen a los de destino. Se guarda para "
                                    "las próximas sesiones y rige igual en el canvas principal, el Layout y la edición "
                                    "de viewport."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* basic = new QGroupBox(uiText("Propiedades básicas"));
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->setColumnStretch(1, 1);
    auto* special = new QGroupBox(uiText("Propiedades especiales"));
    auto* specialGrid = new QGridLayout(special);
    layout->addWidget(basic);
    layout->addWidget(special);

    QList<QCheckBox*> boxes;
    const auto addRow = [&boxes](QGridLayout* grid, int row, const QString& text, const char* name, bool on,
                                 const QString& value, const QString& tip) {
        auto* box = new QCheckBox(text);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        box->setToolTip(tip);
        grid->addWidget(box, row, 0);
        if (!value.isNull()) {
            auto* label = new QLabel(value.trimmed().isEmpty() ? QStringLiteral("\u2014") : value);
            label->setStyleSheet(QStringLiteral("color: #4A5A51;"));
            grid->addWidget(label, row, 1);
        }
        boxes.append(box);
    };
    const QString common = uiText("Se copia a cualquier tipo de objeto que la admita.");
    addRow(basicGrid, 0, uiText("Color"), "match_color", current.color, summary.color, common);
    addRow(basicGrid, 1, uiText("Capa"), "match_layer", current.layer, summary.layer, common);
    addRow(basicGrid, 2, uiText("Tipo de línea"), "match_linetype", current.linetype, summary.linetype, common);
    addRow(basicGrid, 3, uiText("Escala de tipo de línea"), "match_linetype_scale", current.linetypeScale,
           summary.linetypeScale, common);
    addRow(basicGrid, 4, uiText("Grosor de línea"), "match_lineweight", current.lineweight, summary.lineweight, common);
    addRow(basicGrid, 5, uiText("Transparencia"), "match_transparency", current.transparency, summary.transparency,
           uiText("Transparencia del relleno (0–90 %), entre objetos con relleno."));
    addRow(specialGrid, 0, uiText("Texto"), "match_text", current.text, QString(),
           uiText("Solo entre textos: fuente, altura, factor de anchura, interlineado, rotación, alineación, negrita y cursiva."));
    addRow(specialGrid, 1, uiText("Cota"), "match_dimension", current.dimension, QString(),
           uiText("Solo entre cotas: altura y separación del texto, marcas y líneas de extensión."));
    addRow(specialGrid, 2, uiText("Sombreado"), "match_hatch", current.hatch, QString(),
           uiText("Entre objetos con relleno: relleno sí/no, color de relleno y patrón (tipo, ángulo y separación)."));
    addRow(specialGrid, 3, uiText("Directriz"), "match_leader", current.leader, QString(),
           uiText("Solo entre directrices: fuente, altura del texto y tamaño de flecha."));

    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(uiText("Todas"));
    all->setObjectName(QStringLiteral("match_all"));
    auto* none = new QPushButton(uiText("Ninguna"));
    none->setObjectName(QStringLiteral("match_none"));
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    layout->addLayout(row);
    QObject::connect(all, &QPushButton::clicked, &dialog, [boxes] {
        for (QCheckBox* box : boxes)
            box->setChecked(true);
    });
    QObject::connect(none, &QPushButton::clicked, &dialog, [boxes] {
        for (QCheckBox* box : boxes)
            box->setChecked(false);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.adjustSize();
    if (dialog.exec() != QDialog::Accepted)
        return false;

    MatchProperties::Settings chosen;
    bool* flags[] = {&chosen.color, &chosen.layer, &chosen.linetype, &chosen.linetypeScale, &chosen.lineweight,
                     &chosen.transparency, &chosen.text, &chosen.dimension, &chosen.hatch, &chosen.leader};
    for (int i = 0; i < boxes.size(); ++i)
        *flags[i] = boxes.at(i)->isChecked();
    saveSettings(chosen);
    if (out)
        *out = chosen;
    return true;
}

MatchProperties::Settings loadSettings()
{
    QSettings store;
    const QByteArray bytes = store.value(QStringLiteral("match_properties/settings")).toByteArray();
    if (bytes.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return {};
    return MatchProperties::Settings::fromJson(document.object());
}

void saveSettings(const MatchProperties::Settings& settings)
{
    QSettings store;
    store.setValue(QStringLiteral("match_properties/settings"),
                   QJsonDocument(settings.toJson()).toJson(QJsonDocument::Compact));
    store.sync();
}

} // namespace MatchPropertiesUi

} // namespace Corva
