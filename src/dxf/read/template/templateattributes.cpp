#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/dxftextdecoding.h"
#include "dxf/read/template/nativetemplatedxfreader.h"
#include "dxf/read/template/templatetables.h"

#include <QFile>

namespace Corva {

using namespace NativeDxfReader;
using namespace NativeDxfReader::detail;
using Reader = NativeTemplateDxfReader;

QList<Reader::GroupPair> Reader::tokenizeDxf(const QString& text)
{
    // The pairs must outlive the text they came from: every value is copied, trimmed.
    ReadScope noCancel(nullptr);
    QList<GroupPair> pairs = tokenize(text);
    for (GroupPair& p : pairs)
        p.value = QString(p.value.constData(), p.value.size()).trimmed();
    return pairs;
}

namespace {

QString attributeKey(const QString& block, const QString& tag)
{
    if (block == QLatin1String("BLOQUE_ESCALA_P")
        && (tag == QLatin1String("ESCALA") || tag == QLatin1String("ESCALA_PRINCIPAL")))
        return QStringLiteral("ESCALA_PRINCIPAL");
    if (block == QLatin1String("BLOQUE_ESCALA_U")
        && (tag == QLatin1String("ESCALA") || tag == QLatin1String("ESCALA_UBICACION")))
        return QStringLiteral("ESCALA_UBICACION");
    return tag;
}

void collectAttributes(const Pairs& pairs, int i, int end, const StyleMap& styles,
                       QMap<QString, Reader::TemplateAttribInfo>& out)
{
    end = std::min(end, int(pairs.size()));
    while (i < end) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(i);
        if (p.code != 0) {
            ++i;
            continue;
        }
        if (isKeyword(p.value, QLatin1String("ENDSEC")) || isKeyword(p.value, QLatin1String("ENDBLK")))
            return;
        const int stop = std::min(nextCode0(pairs, i + 1), end);
        if (!isKeyword(p.value, QLatin1String("INSERT"))) {
            i = stop;
            continue;
        }
        QString block;
        bool paper = false;
        for (int k = i + 1; k < stop; ++k) {
            if (pairs.at(k).code == 2)
                block = ownedDxfString(pairs.at(k).value).trimmed();
            else if (pairs.at(k).code == 67 && dxfInt(pairs.at(k).value) == 1)
                paper = true;
        }
        const bool wanted = paper && Reader::isDynamicTemplateBlock(block);
        const QString blockKey = block.toUpper();
        i = stop;
        while (i < end && isCode0(pairs, i, QLatin1String("ATTRIB"))) {
            const int aEnd = std::min(nextCode0(pairs, i + 1), end);
            if (wanted) {
                Reader::TemplateAttribInfo info;
                QString tag, style;
                for (int k = i + 1; k < aEnd; ++k) {
                    const GroupPair& q = pairs.at(k);
                    switch (q.code) {
                    case 2: tag = ownedDxfString(q.value).trimmed().toUpper(); break;
                    case 7: style = ownedDxfString(q.value).trimmed(); break;
                    case 10: info.x = dxfDouble(q.value); break;
                    case 20: info.y = dxfDouble(q.value); break;
                    case 40: info.height = dxfDouble(q.value); break;
                    case 62: info.color = dxfInt(q.value); break;
                    case 420: info.trueColor = dxfInt(q.value); break;
                    default: break;
                    }
                }
                if (!style.isEmpty()) {
                    const auto it = styles.constFind(style);
                    info.font = (it != styles.cend() && !it->fontFamily.isEmpty())
                        ? it->fontFamily
                        : style;
                }
                const QString key = attributeKey(blockKey, tag);
                if (!key.isEmpty())
                    out.insert(key, info);
            }
            i = aEnd;
        }
        if (i < end && isCode0(pairs, i, QLatin1String("SEQEND")))
            i = std::min(nextCode0(pairs, i + 1), end);
    }
}

} // namespace

QMap<QString, Reader::TemplateAttribInfo> Reader::readTemplateAttributes(const QString& path)
{
    QMap<QString, TemplateAttribInfo> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDxfFileBytes)
        return out;
    const QString text = DxfTextDecoding::decode(file.readAll());
    file.close();
    if (text.isEmpty())
        return out;
    const Pairs pairs = tokenizeDxf(text);
    if (pairs.isEmpty())
        return out;
    const DxfSectionRanges s = findSections(pairs);
    const TemplateTables tables = parseTemplateTables(pairs, s);
    paperSpaceWalk(pairs, s, [&](int begin, int end) {
        collectAttributes(pairs, begin, end, tables.styles, out);
    });
    return out;
}

} // namespace Corva
