#include "dxf/write/fonts/dxftextstyles.h"

#include "cad/fonts/fontmanager.h"
#include "cad/fonts/sfntassembly.h"
#include "cad/fonts/sfntbytes.h"
#include "cad/fonts/variableinstance.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/fonts/dxffontresource.h"
#include "model/measure/cadfontfamily.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRegularExpression>

namespace Corva {

namespace {

bool isShxName(const QString& family)
{
    return family.trimmed().endsWith(QLatin1StringView(".shx"), Qt::CaseInsensitive);
}

// A face file larger than this is not a font anyone embeds beside a drawing.
constexpr qint64 kMaxFaceBytes = 64ll * 1024 * 1024;

QRawFont rawFontOf(const QString& family, bool bold, bool italic)
{
    QFont font(family);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setPixelSize(100);
    return QRawFont::fromFont(font);
}

} // namespace

bool dxfExpandHorizontalMetrics(QByteArray& hhea, QByteArray& hmtx, const QByteArray& maxp)
{
    if (hhea.size() < 36 || maxp.size() < 6)
        return false;
    const quint64 glyphs = detail::sfntU16(maxp, 4);
    const quint64 metrics = detail::sfntU16(hhea, 34);
    if (glyphs == 0 || metrics == 0 || glyphs < metrics)
        return false;
    if (quint64(hmtx.size()) < 4 * metrics + 2 * (glyphs - metrics))
        return false;
    if (glyphs == metrics)
        return true;
    QByteArray rebuilt = hmtx.left(qsizetype(4 * metrics));
    rebuilt.reserve(qsizetype(4 * glyphs));
    const QByteArray advance = hmtx.mid(qsizetype(4 * metrics - 4), 2);
    for (quint64 k = 0; k < glyphs - metrics; ++k) {
        rebuilt += advance;
        rebuilt += hmtx.mid(qsizetype(4 * metrics + 2 * k), 2);
    }
    hmtx = rebuilt;
    hhea[34] = maxp[4];
    hhea[35] = maxp[5];
    return true;
}

QByteArray dxfFontFaceData(const QRawFont& rawFont, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QByteArray();
    };
    const QSharedPointer<const DxfVariableInstance> instance = dxfVariableInstance(rawFont);
    if (instance->variable && !instance->instanced)
        return fail(instance->error);
    QMap<QByteArray, QByteArray> tables;
    const QByteArray& tags = dxfSfntTableTags();
    for (qsizetype i = 0; i + 4 <= tags.size(); i += 5) {
        const QByteArray tag = tags.mid(i, 4);
        const QByteArray table = instance->instanced ? instance->tables.value(tag) : rawFont.fontTable(tag.constData());
        if (!table.isEmpty())
            tables.insert(tag, table);
    }
    if (!rawFont.isValid() || !tables.contains("glyf") || !tables.contains("loca")
        || tables.value("head").size() < 54 || !tables.contains("maxp"))
        return fail(QStringLiteral("La fuente %1 no tiene una cara TrueType exportable a AutoCAD.").arg(rawFont.familyName()));
    QByteArray hhea = tables.value("hhea");
    QByteArray hmtx = tables.value("hmtx");
    if (!dxfExpandHorizontalMetrics(hhea, hmtx, tables.value("maxp")))
        return fail(QStringLiteral("La fuente %1 tiene métricas horizontales TrueType incompletas.").arg(rawFont.familyName()));
    tables.insert("hhea", hhea);
    tables.insert("hmtx", hmtx);
    const QByteArray face = dxfAssembleSfnt(tables);
    if (face.size() > kMaxFaceBytes)
        return fail(QStringLiteral("La fuente \"%1\" es demasiado grande para copiarla junto al DXF.")
                        .arg(rawFont.familyName()));
    return face;
}

QString writeDxfFontFace(const QRawFont& rawFont, const QString& dxfPath, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    const QByteArray face = dxfFontFaceData(rawFont, error);
    if (face.isEmpty())
        return {};
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(face, QCryptographicHash::Sha256).toHex().left(16));
    const QString dir = QFileInfo(dxfPath).absolutePath();
    const QString path = dir + QStringLiteral("/CV_") + hash + QStringLiteral(".ttf");
    // A CAD program may load another file of the folder in place of ours when it holds a face
    // of the same names: the drawing would show other glyphs, so the export stops.
    const QString conflict = dxfFontFolderConflict(face, dir, QFileInfo(path).fileName());
    if (!conflict.isEmpty())
        return fail(QStringLiteral("Hay otra cara de %1 junto al DXF (%2) que AutoCAD puede cargar en su lugar. "
                                   "Guarde el DXF en una carpeta nueva para conservar la fuente seleccionada.")
                        .arg(rawFont.familyName(), conflict));
    QFile existing(path);
    if (existing.exists()) {
        if (existing.size() == face.size() && existing.open(QIODevice::ReadOnly) && existing.read(kMaxFaceBytes + 1) == face)
            return path;
        return fail(QStringLiteral("Ya existe otro archivo \"%1\" junto al DXF; no se reemplaza.").arg(QFileInfo(path).fileName()));
    }
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("No se pudo guardar la fuente de %1: %2")
                        .arg(rawFont.familyName(), QStringLiteral("no se pudo crear la carpeta %1").arg(dir)));
    QString saveError;
    if (!saveDxfFile(path, face, &saveError))
        return fail(QStringLiteral("No se pudo guardar la fuente de %1: %2").arg(rawFont.familyName(), saveError));
    return path;
}

namespace DxfTextStyleExport {

QString styleToken(QString text)
{
    static const QRegularExpression outside(QStringLiteral("[^A-Za-z0-9_]+"));
    return text.trimmed().remove(outside);
}

bool isPlainArial(const QString& family)
{
    if (isShxName(family))
        return false;
    const QString drawn = cadResolvedFontFamily(family, false).trimmed();
    return drawn.isEmpty() || drawn.compare(QLatin1StringView("Arial"), Qt::CaseInsensitive) == 0;
}

QString styleName(const QString& family, bool bold, bool italic)
{
    QString base;
    if (isShxName(family)) {
        base = QStringLiteral("SHX_") + styleToken(cadFontToken(family)) + QStringLiteral("Corvantis");
    } else if (isPlainArial(family)) {
        base = QStringLiteral("ArialCorvantis");
    } else {
        const QString token = styleToken(cadResolvedFontFamily(family, false));
        base = token.isEmpty() ? QStringLiteral("ArialCorvantis") : token + QStringLiteral("Corvantis");
    }
    if (bold)
        base += QLatin1StringView("Bold");
    if (italic)
        base += QLatin1StringView("Italic");
    return base;
}

FaceBeside writeFaceBeside(const QString& family, bool bold, bool italic, const QString& dxfPath)
{
    FaceBeside result;
    result.family = family.trimmed().isEmpty() ? QStringLiteral("Arial") : family.trimmed();
    if (isShxName(family) || dxfPath.isEmpty())
        return result;
    QString drawn = result.family;
    if (FontManager* fm = FontManager::instance()) {
        const QString resolved = fm->resolve(result.family).family.trimmed();
        if (!resolved.isEmpty())
            drawn = resolved;
    }
    QString error;
    const QString path = writeDxfFontFace(rawFontOf(drawn, bold, italic), dxfPath, &error);
    result.error = error;
    if (!path.isEmpty())
        result.fontFile = QDir(QFileInfo(dxfPath).absolutePath()).relativeFilePath(path);
    return result;
}

QString EffectiveFamilies::resolve(const QString& family)
{
    const QString trimmed = family.trimmed();
    if (trimmed.isEmpty() || isShxName(trimmed))
        return family;
    const QString key = trimmed.toLower();
    const auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return it.value();
    QString result = family;
    if (FontManager* fm = FontManager::instance()) {
        const FontManager::Resolution r = fm->resolve(trimmed);
        if ((r.status == FontManager::Substituted || r.status == FontManager::AutomaticFallback)
            && !r.family.trimmed().isEmpty())
            result = r.family;
    }
    m_cache.insert(key, result);
    return result;
}

} // namespace DxfTextStyleExport
} // namespace Corva

QString cadTextStyleName(Corva::DxfTextStyleExport::EffectiveFamilies& families, const QString& family,
                         bool bold, bool italic, const QString& cadFontKey)
{
    using namespace Corva::DxfTextStyleExport;
    const QString base = styleName(families.resolve(family), bold, italic);
    if (cadFontKey.isEmpty())
        return base;
    const QString token = styleToken(cadFontKey);
    return base + QStringLiteral("_CAD_") + (token.isEmpty() ? QStringLiteral("ArialCorvantis") : token);
}
