// File skeleton of an exported drawing. The structural objects take fixed handles below 256
// (the entity counter starts at 256): tables and their fixed records, the two layout blocks
// and block records, the root dictionary and the layouts. Records created from what the
// entities named (layers, linetypes, text styles) take handles from the counter after the
// entities, and $HANDSEED is the counter when the file is complete, so it exceeds every
// handle in the file.
#include "dxf/write/dxfdrawing.h"

#include "dxf/write/dxfpairs.h"
#include "model/entities/cadlinetype.h"
#include "model/file/projectfilewrite.h"

#include <QIODevice>
#include <QStringConverter>

#include <algorithm>

namespace Corva {

namespace {

namespace H {
constexpr const char* BlockRecordTable = "1";
constexpr const char* LayerTable = "2";
constexpr const char* StyleTable = "3";
constexpr const char* LtypeTable = "5";
constexpr const char* ViewTable = "6";
constexpr const char* UcsTable = "7";
constexpr const char* VportTable = "8";
constexpr const char* AppidTable = "9";
constexpr const char* DimstyleTable = "A";
constexpr const char* RootDict = "C";
constexpr const char* GroupDict = "D";
constexpr const char* Layer0 = "10";
constexpr const char* StyleStandard = "11";
constexpr const char* AppidAcad = "12";
constexpr const char* LtByBlock = "14";
constexpr const char* LtByLayer = "15";
constexpr const char* LtContinuous = "16";
constexpr const char* LayoutDict = "1A";
constexpr const char* PaperRecord = "1B";
constexpr const char* PaperBlock = "1C";
constexpr const char* PaperEndBlk = "1D";
constexpr const char* PaperLayout = "1E";
constexpr const char* ModelRecord = "1F";
constexpr const char* ModelBlock = "20";
constexpr const char* ModelEndBlk = "21";
constexpr const char* ModelLayout = "22";
constexpr const char* DimStandard = "27";
constexpr const char* VportActive = "29";
} // namespace H

void tableHeader(QTextStream& s, const char* name, const char* handle, int count)
{
    writeDxfPair(s, 0, "TABLE");
    writeDxfPair(s, 2, name);
    writeDxfPair(s, 5, handle);
    writeDxfPair(s, 330, "0");
    writeDxfPair(s, 100, "AcDbSymbolTable");
    writeDxfPair(s, 70, count);
}

void recordHeader(QTextStream& s, const char* type, const QString& handle, const char* owner,
                  const char* subclass)
{
    writeDxfPair(s, 0, type);
    writeDxfPair(s, 5, handle);
    writeDxfPair(s, 330, owner);
    writeDxfPair(s, 100, "AcDbSymbolTableRecord");
    writeDxfPair(s, 100, subclass);
}

void emptyBlock(QTextStream& s, const char* name, const char* begin, const char* owner,
                const char* end, bool paper)
{
    writeDxfPair(s, 0, "BLOCK");
    writeDxfPair(s, 5, begin);
    writeDxfPair(s, 330, owner);
    writeDxfPair(s, 100, "AcDbEntity");
    if (paper)
        writeDxfPair(s, 67, 1);
    writeDxfPair(s, 8, "0");
    writeDxfPair(s, 100, "AcDbBlockBegin");
    writeDxfPair(s, 2, name);
    writeDxfPair(s, 70, 0);
    writeDxfPair(s, 10, 0.0);
    writeDxfPair(s, 20, 0.0);
    writeDxfPair(s, 30, 0.0);
    writeDxfPair(s, 3, name);
    writeDxfPair(s, 1, "");
    writeDxfPair(s, 0, "ENDBLK");
    writeDxfPair(s, 5, end);
    writeDxfPair(s, 330, owner);
    writeDxfPair(s, 100, "AcDbEntity");
    if (paper)
        writeDxfPair(s, 67, 1);
    writeDxfPair(s, 8, "0");
    writeDxfPair(s, 100, "AcDbBlockEnd");
}

void linetypeRecord(QTextStream& s, const QString& handle, const QString& name,
                    const QString& description, const QList<double>& pattern)
{
    recordHeader(s, "LTYPE", handle, H::LtypeTable, "AcDbLinetypeTableRecord");
    writeDxfPair(s, 2, name);
    writeDxfPair(s, 70, 0);
    writeDxfPair(s, 3, description);
    writeDxfPair(s, 72, 65);
    writeDxfPair(s, 73, int(pattern.size()));
    double total = 0.0;
    for (double d : pattern)
        total += std::abs(d);
    writeDxfPair(s, 40, total);
    // Dashes positive, gaps negative, dots 0, as DXF wants them.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        writeDxfPair(s, 49, (i % 2 == 0) ? std::abs(pattern[i]) : -std::abs(pattern[i]));
        writeDxfPair(s, 74, 0);
    }
}

void layoutObject(QTextStream& s, const char* handle, const char* name, int flags, int order,
                  const char* blockRecord, bool paper)
{
    writeDxfPair(s, 0, "LAYOUT");
    writeDxfPair(s, 5, handle);
    writeDxfPair(s, 102, "{ACAD_REACTORS");
    writeDxfPair(s, 330, H::LayoutDict);
    writeDxfPair(s, 102, "}");
    writeDxfPair(s, 330, H::LayoutDict);
    writeDxfPair(s, 100, "AcDbPlotSettings");
    writeDxfPair(s, 1, "");
    writeDxfPair(s, 4, paper ? "ISO_A4_(297.00_x_210.00_MM)" : "");
    writeDxfPair(s, 6, "");
    for (int code : {40, 41, 42, 43})
        writeDxfPair(s, code, 0.0);
    writeDxfPair(s, 44, paper ? 297.0 : 0.0);
    writeDxfPair(s, 45, paper ? 210.0 : 0.0);
    for (int code : {46, 47, 48, 49})
        writeDxfPair(s, code, 0.0);
    writeDxfPair(s, 140, 0.0);
    writeDxfPair(s, 141, 0.0);
    writeDxfPair(s, 142, 1.0);
    writeDxfPair(s, 143, 1.0);
    writeDxfPair(s, 70, paper ? 688 : 1712);
    writeDxfPair(s, 72, 1);
    writeDxfPair(s, 73, 0);
    writeDxfPair(s, 74, paper ? 5 : 0);
    writeDxfPair(s, 7, "");
    writeDxfPair(s, 75, 16);
    writeDxfPair(s, 76, 0);
    writeDxfPair(s, 77, 2);
    writeDxfPair(s, 78, 300);
    writeDxfPair(s, 147, 1.0);
    writeDxfPair(s, 148, 0.0);
    writeDxfPair(s, 149, 0.0);
    writeDxfPair(s, 100, "AcDbLayout");
    writeDxfPair(s, 1, name);
    writeDxfPair(s, 70, flags);
    writeDxfPair(s, 71, order);
    writeDxfPair(s, 10, 0.0);
    writeDxfPair(s, 20, 0.0);
    writeDxfPair(s, 11, paper ? 297.0 : 420.0);
    writeDxfPair(s, 21, paper ? 210.0 : 297.0);
    writeDxfPair(s, 12, 0.0);
    writeDxfPair(s, 22, 0.0);
    writeDxfPair(s, 32, 0.0);
    writeDxfPair(s, 14, 0.0);
    writeDxfPair(s, 24, 0.0);
    writeDxfPair(s, 34, 0.0);
    writeDxfPair(s, 15, 0.0);
    writeDxfPair(s, 25, 0.0);
    writeDxfPair(s, 35, 0.0);
    writeDxfPair(s, 146, 0.0);
    writeDxfPair(s, 13, 0.0);
    writeDxfPair(s, 23, 0.0);
    writeDxfPair(s, 33, 0.0);
    writeDxfPair(s, 16, 1.0);
    writeDxfPair(s, 26, 0.0);
    writeDxfPair(s, 36, 0.0);
    writeDxfPair(s, 17, 0.0);
    writeDxfPair(s, 27, 1.0);
    writeDxfPair(s, 37, 0.0);
    writeDxfPair(s, 76, 0);
    writeDxfPair(s, 330, blockRecord);
}

QStringList sortedValues(const QHash<QString, QString>& map)
{
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end());
    QStringList values;
    for (const QString& k : keys)
        values.append(map.value(k));
    return values;
}

// Order of the variables in a DIMSTYLE record: codes below 10, the 40s, the 140s, the 70s,
// the 170s, 270 to 299, the 340s, the rest.
int dimStyleCodeGroup(int code)
{
    if (code < 10)
        return 0;
    if (code >= 40 && code < 50)
        return 1;
    if (code >= 140 && code < 150)
        return 2;
    if (code >= 70 && code < 80)
        return 3;
    if (code >= 170 && code < 180)
        return 4;
    if (code >= 270 && code < 300)
        return 5;
    if (code >= 340 && code < 350)
        return 6;
    return 7;
}

void dimStyleItemPair(QTextStream& s, const DimXdataItem& item)
{
    switch (item.valueCode) {
    case 1040:
        writeDxfPair(s, item.varCode, item.realValue);
        break;
    case 1070:
        writeDxfPair(s, item.varCode, item.intValue);
        break;
    default:
        writeDxfPair(s, item.varCode, item.textValue);
        break;
    }
}

} // namespace

DxfDrawing::DxfDrawing(DxfVersion version)
    : m_version(version), m_scope(m_state), m_entities(&m_entityBytes, QIODevice::WriteOnly)
{
    m_entities.setEncoding(QStringConverter::Utf8);
    m_state.escapeNonAscii = version == DxfVersion::AC1018;
    m_state.subclassMarkers = true;
    m_state.nextHandle = 256;
    m_state.ownerHandle = QString::fromLatin1(H::ModelRecord);
}

DxfDrawing::~DxfDrawing() = default;

void DxfDrawing::defineLayer(const QString& name, int aci, const QString& linetype,
                             int lineweight)
{
    const QString n = m_state.layerName(name);
    for (LayerDef& def : m_layers) {
        if (def.name == n) {
            def = {n, aci, linetype, lineweight};
            return;
        }
    }
    m_layers.append({n, aci, linetype, lineweight});
    const QString lt = linetype.trimmed();
    if (!lt.isEmpty())
        m_state.linetypesUsed.insert(lt.toLower(), lt);
}

void DxfDrawing::defineTextStyle(const QString& name, const QString& fontFile)
{
    m_state.textStylesUsed.insert(name.toLower(), name);
    m_styleFonts.insert(name.toLower(), fontFile);
}

void DxfDrawing::defineDimStyle(const QString& name, const QList<DimXdataItem>& items)
{
    QList<DimXdataItem> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const DimXdataItem& a, const DimXdataItem& b) {
        return dimStyleCodeGroup(a.varCode) < dimStyleCodeGroup(b.varCode);
    });
    m_dimStyles.append({name, sorted});
}

QString DxfDrawing::addBlock(const QString& name, const std::function<void(QTextStream&)>& body)
{
    const QString record = m_state.takeHandle();
    const QString begin = m_state.takeHandle();
    const QString end = m_state.takeHandle();
    m_blocks.append({name, record});
    QTextStream b(&m_blockBytes, QIODevice::WriteOnly | QIODevice::Append);
    b.setEncoding(QStringConverter::Utf8);
    writeDxfPair(b, 0, "BLOCK");
    writeDxfPair(b, 5, begin);
    writeDxfPair(b, 330, record);
    writeDxfPair(b, 100, "AcDbEntity");
    writeDxfPair(b, 8, "0");
    writeDxfPair(b, 100, "AcDbBlockBegin");
    writeDxfPair(b, 2, name);
    writeDxfPair(b, 70, name.startsWith(u'*') ? 1 : 0);
    writeDxfPair(b, 10, 0.0);
    writeDxfPair(b, 20, 0.0);
    writeDxfPair(b, 30, 0.0);
    writeDxfPair(b, 3, name);
    writeDxfPair(b, 1, "");
    const QString owner = m_state.ownerHandle;
    m_state.ownerHandle = record;
    if (body)
        body(b);
    m_state.ownerHandle = owner;
    writeDxfPair(b, 0, "ENDBLK");
    writeDxfPair(b, 5, end);
    writeDxfPair(b, 330, record);
    writeDxfPair(b, 100, "AcDbEntity");
    writeDxfPair(b, 8, "0");
    writeDxfPair(b, 100, "AcDbBlockEnd");
    b.flush();
    return record;
}

QByteArray DxfDrawing::finish()
{
    m_entities.flush();

    QByteArray tables;
    QTextStream t(&tables, QIODevice::WriteOnly);
    t.setEncoding(QStringConverter::Utf8);
    DxfWriterState& st = m_state;

    // VPORT
    tableHeader(t, "VPORT", H::VportTable, 1);
    recordHeader(t, "VPORT", QString::fromLatin1(H::VportActive), H::VportTable,
                 "AcDbViewportTableRecord");
    writeDxfPair(t, 2, "*Active");
    writeDxfPair(t, 70, 0);
    for (int code : {10, 20, 12, 22, 13, 23})
        writeDxfPair(t, code, 0.0);
    for (int code : {11, 21, 14, 24, 15, 25})
        writeDxfPair(t, code, 1.0);
    writeDxfPair(t, 16, 0.0);
    writeDxfPair(t, 26, 0.0);
    writeDxfPair(t, 36, 1.0);
    writeDxfPair(t, 40, 100.0);
    writeDxfPair(t, 41, 1.5);
    writeDxfPair(t, 42, 50.0);
    writeDxfPair(t, 0, "ENDTAB");

    // LTYPE: the three fixed ones and every linetype named by a layer or an entity.
    QStringList linetypes;
    for (const QString& lt : sortedValues(st.linetypesUsed)) {
        const QString low = lt.toLower();
        if (low != QLatin1StringView("continuous") && low != QLatin1StringView("byblock")
            && low != QLatin1StringView("bylayer"))
            linetypes.append(lt);
    }
    QStringList ltHandles;
    for (qsizetype i = 0; i < linetypes.size(); ++i)
        ltHandles.append(st.takeHandle());
    tableHeader(t, "LTYPE", H::LtypeTable, 3 + int(linetypes.size()));
    linetypeRecord(t, QString::fromLatin1(H::LtByBlock), QStringLiteral("ByBlock"), {}, {});
    linetypeRecord(t, QString::fromLatin1(H::LtByLayer), QStringLiteral("ByLayer"), {}, {});
    linetypeRecord(t, QString::fromLatin1(H::LtContinuous), QStringLiteral("Continuous"),
                   QStringLiteral("Solid line"), {});
    for (qsizetype i = 0; i < linetypes.size(); ++i) {
        const CadLinetype type = cadLinetypeFromDxfName(linetypes[i]);
        linetypeRecord(t, ltHandles[i], linetypes[i], cadLinetypeDisplayName(type),
                       cadLinetypeDashPattern(type));
    }
    writeDxfPair(t, 0, "ENDTAB");

    // LAYER: "0", the defined layers, then every other layer an entity named.
    QList<LayerDef> layers = m_layers;
    for (const QString& name : sortedValues(st.layersUsed)) {
        const bool defined = std::any_of(layers.begin(), layers.end(),
                                         [&](const LayerDef& d) { return d.name == name; });
        if (!defined && name != QLatin1StringView("0"))
            layers.append({name, 7, {}, -3});
    }
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                                [](const LayerDef& d) { return d.name == QLatin1StringView("0"); }),
                 layers.end());
    tableHeader(t, "LAYER", H::LayerTable, 1 + int(layers.size()));
    auto layerRecord = [&t](const QString& handle, const LayerDef& d) {
        recordHeader(t, "LAYER", handle, H::LayerTable, "AcDbLayerTableRecord");
        writeDxfPair(t, 2, d.name);
        writeDxfPair(t, 70, 0);
        writeDxfPair(t, 62, (d.aci >= 1 && d.aci <= 255) ? d.aci : 7);
        writeDxfPair(t, 6, d.linetype.trimmed().isEmpty() ? QStringLiteral("Continuous")
                                                          : d.linetype.trimmed());
        writeDxfPair(t, 370, d.lineweight >= 0 ? layoutDxfLineweightCode(d.lineweight) : -3);
    };
    layerRecord(QString::fromLatin1(H::Layer0), {QStringLiteral("0"), 7, {}, -3});
    for (const LayerDef& d : layers)
        layerRecord(st.takeHandle(), d);
    writeDxfPair(t, 0, "ENDTAB");

    // STYLE
    QStringList styles;
    for (const QString& name : sortedValues(st.textStylesUsed)) {
        if (name.compare(QLatin1StringView("Standard"), Qt::CaseInsensitive) != 0)
            styles.append(name);
    }
    tableHeader(t, "STYLE", H::StyleTable, 1 + int(styles.size()));
    auto styleRecord = [&t, this](const QString& handle, const QString& name) {
        recordHeader(t, "STYLE", handle, H::StyleTable, "AcDbTextStyleTableRecord");
        writeDxfPair(t, 2, name);
        writeDxfPair(t, 70, 0);
        writeDxfPair(t, 40, 0.0);
        writeDxfPair(t, 41, 1.0);
        writeDxfPair(t, 50, 0.0);
        writeDxfPair(t, 71, 0);
        writeDxfPair(t, 42, 2.5);
        const QString font = m_styleFonts.value(name.toLower());
        writeDxfPair(t, 3, font.isEmpty() ? QStringLiteral("txt") : font);
        writeDxfPair(t, 4, "");
    };
    styleRecord(QString::fromLatin1(H::StyleStandard), QStringLiteral("Standard"));
    for (const QString& name : styles)
        styleRecord(st.takeHandle(), name);
    writeDxfPair(t, 0, "ENDTAB");

    tableHeader(t, "VIEW", H::ViewTable, 0);
    writeDxfPair(t, 0, "ENDTAB");
    tableHeader(t, "UCS", H::UcsTable, 0);
    writeDxfPair(t, 0, "ENDTAB");

    tableHeader(t, "APPID", H::AppidTable, 1);
    recordHeader(t, "APPID", QString::fromLatin1(H::AppidAcad), H::AppidTable,
                 "AcDbRegAppTableRecord");
    writeDxfPair(t, 2, "ACAD");
    writeDxfPair(t, 70, 0);
    writeDxfPair(t, 0, "ENDTAB");

    tableHeader(t, "DIMSTYLE", H::DimstyleTable, 1 + int(m_dimStyles.size()));
    writeDxfPair(t, 100, "AcDbDimStyleTable");
    writeDxfPair(t, 71, 0);
    writeDxfPair(t, 0, "DIMSTYLE");
    writeDxfPair(t, 105, H::DimStandard);
    writeDxfPair(t, 330, H::DimstyleTable);
    writeDxfPair(t, 100, "AcDbSymbolTableRecord");
    writeDxfPair(t, 100, "AcDbDimStyleTableRecord");
    writeDxfPair(t, 2, "Standard");
    writeDxfPair(t, 70, 0);
    for (const DimStyleDef& def : m_dimStyles) {
        writeDxfPair(t, 0, "DIMSTYLE");
        writeDxfPair(t, 105, st.takeHandle());
        writeDxfPair(t, 330, H::DimstyleTable);
        writeDxfPair(t, 100, "AcDbSymbolTableRecord");
        writeDxfPair(t, 100, "AcDbDimStyleTableRecord");
        writeDxfPair(t, 2, def.name);
        writeDxfPair(t, 70, 0);
        for (const DimXdataItem& item : def.items)
            dimStyleItemPair(t, item);
    }
    writeDxfPair(t, 0, "ENDTAB");

    tableHeader(t, "BLOCK_RECORD", H::BlockRecordTable, 2 + int(m_blocks.size()));
    recordHeader(t, "BLOCK_RECORD", QString::fromLatin1(H::ModelRecord), H::BlockRecordTable,
                 "AcDbBlockTableRecord");
    writeDxfPair(t, 2, "*Model_Space");
    writeDxfPair(t, 340, H::ModelLayout);
    recordHeader(t, "BLOCK_RECORD", QString::fromLatin1(H::PaperRecord), H::BlockRecordTable,
                 "AcDbBlockTableRecord");
    writeDxfPair(t, 2, "*Paper_Space");
    writeDxfPair(t, 340, H::PaperLayout);
    for (const BlockDef& def : m_blocks) {
        recordHeader(t, "BLOCK_RECORD", def.record, H::BlockRecordTable, "AcDbBlockTableRecord");
        writeDxfPair(t, 2, def.name);
        writeDxfPair(t, 340, "0");
    }
    writeDxfPair(t, 0, "ENDTAB");
    t.flush();

    QByteArray head, mid, tail;
    QTextStream s(&head, QIODevice::WriteOnly);
    s.setEncoding(QStringConverter::Utf8);

    writeDxfPair(s, 0, "SECTION");
    writeDxfPair(s, 2, "HEADER");
    writeDxfPair(s, 9, "$ACADVER");
    writeDxfPair(s, 1, m_version == DxfVersion::AC1018 ? "AC1018" : "AC1024");
    writeDxfPair(s, 9, "$DWGCODEPAGE");
    writeDxfPair(s, 3, "ANSI_1252");
    writeDxfPair(s, 9, "$INSUNITS");
    writeDxfPair(s, 70, 6);
    writeDxfPair(s, 9, "$MEASUREMENT");
    writeDxfPair(s, 70, 1);
    writeDxfPair(s, 9, "$HANDSEED");
    writeDxfPair(s, 5, QString::number(st.nextHandle, 16).toUpper());
    writeDxfPair(s, 0, "ENDSEC");
    writeDxfPair(s, 0, "SECTION");
    writeDxfPair(s, 2, "CLASSES");
    writeDxfPair(s, 0, "ENDSEC");
    writeDxfPair(s, 0, "SECTION");
    writeDxfPair(s, 2, "TABLES");
    s.flush();
    s.setDevice(nullptr);
    QTextStream m(&mid, QIODevice::WriteOnly);
    m.setEncoding(QStringConverter::Utf8);
    writeDxfPair(m, 0, "ENDSEC");
    writeDxfPair(m, 0, "SECTION");
    writeDxfPair(m, 2, "BLOCKS");
    emptyBlock(m, "*Model_Space", H::ModelBlock, H::ModelRecord, H::ModelEndBlk, false);
    emptyBlock(m, "*Paper_Space", H::PaperBlock, H::PaperRecord, H::PaperEndBlk, true);
    m.flush();
    m.device()->write(m_blockBytes);
    writeDxfPair(m, 0, "ENDSEC");
    writeDxfPair(m, 0, "SECTION");
    writeDxfPair(m, 2, "ENTITIES");
    m.flush();
    QTextStream e(&tail, QIODevice::WriteOnly);
    e.setEncoding(QStringConverter::Utf8);
    writeDxfPair(e, 0, "ENDSEC");
    writeDxfPair(e, 0, "SECTION");
    writeDxfPair(e, 2, "OBJECTS");
    writeDxfPair(e, 0, "DICTIONARY");
    writeDxfPair(e, 5, H::RootDict);
    writeDxfPair(e, 330, "0");
    writeDxfPair(e, 100, "AcDbDictionary");
    writeDxfPair(e, 281, 1);
    writeDxfPair(e, 3, "ACAD_GROUP");
    writeDxfPair(e, 350, H::GroupDict);
    writeDxfPair(e, 3, "ACAD_LAYOUT");
    writeDxfPair(e, 350, H::LayoutDict);
    writeDxfPair(e, 0, "DICTIONARY");
    writeDxfPair(e, 5, H::GroupDict);
    writeDxfPair(e, 330, H::RootDict);
    writeDxfPair(e, 100, "AcDbDictionary");
    writeDxfPair(e, 281, 1);
    writeDxfPair(e, 0, "DICTIONARY");
    writeDxfPair(e, 5, H::LayoutDict);
    writeDxfPair(e, 330, H::RootDict);
    writeDxfPair(e, 100, "AcDbDictionary");
    writeDxfPair(e, 281, 1);
    writeDxfPair(e, 3, "Layout1");
    writeDxfPair(e, 350, H::PaperLayout);
    writeDxfPair(e, 3, "Model");
    writeDxfPair(e, 350, H::ModelLayout);
    layoutObject(e, H::ModelLayout, "Model", 1, 0, H::ModelRecord, false);
    layoutObject(e, H::PaperLayout, "Layout1", 1, 1, H::PaperRecord, true);
    writeDxfPair(e, 0, "ENDSEC");
    writeDxfPair(e, 0, "EOF");
    e.flush();
    return head + tables + mid + m_entityBytes + tail;
}

bool saveDxfFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QString detailError;
    if (detail::replaceFileAtomically(path, bytes, &detailError))
        return true;
    if (error)
        *error = QStringLiteral("No se pudo guardar el archivo DXF \"%1\": %2").arg(path, detailError);
    return false;
}

} // namespace Corva
