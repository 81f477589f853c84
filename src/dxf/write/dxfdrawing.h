#pragma once

#include "dxf/write/dims/dxfdimstyle.h"
#include "dxf/write/dxfwriterstate.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>

namespace Corva {

enum class DxfVersion { AC1018, AC1024 };

// A whole DXF drawing around the entities of one model space: header with $ACADVER and a
// correct $HANDSEED, the symbol tables (every layer, linetype and text style an entity names
// is defined), the two layout blocks, the entities and the root dictionary with both layouts.
// While it lives its writer state is the current thread's, with subclass markers on, handles
// from 256 and the model-space block record as owner of the entities.
class DxfDrawing
{
public:
    explicit DxfDrawing(DxfVersion version = DxfVersion::AC1024);
    ~DxfDrawing();
    DxfDrawing(const DxfDrawing&) = delete;
    DxfDrawing& operator=(const DxfDrawing&) = delete;

    // Where the entity writers write the model-space entities.
    QTextStream& entities() { return m_entities; }
    DxfWriterState& state() { return m_state; }

    // Defines a layer with its colour (ACI 1..255, else 7), linetype and lineweight code
    // (negative: default). Layers met only on entities get colour 7.
    void defineLayer(const QString& name, int aci = 7, const QString& linetype = {},
                     int lineweight = -3);

    // Defines a text style with its font file ("txt" when empty), e.g. a face written beside
    // the drawing.
    void defineTextStyle(const QString& name, const QString& fontFile);

    // Defines a dimension style from its variables (sorted into the record's code groups).
    void defineDimStyle(const QString& name, const QList<DimXdataItem>& items);

    // Writes a block: body writes its entities (owned by the block's record meanwhile). A name
    // starting with "*" is an anonymous block. Returns the handle of its BLOCK_RECORD.
    QString addBlock(const QString& name, const std::function<void(QTextStream&)>& body);

    // The complete file (UTF-8 for AC1024, ASCII with \U+ escapes for AC1018).
    QByteArray finish();

private:
    struct LayerDef
    {
        QString name;
        int aci = 7;
        QString linetype;
        int lineweight = -3;
    };
    DxfVersion m_version;
    DxfWriterState m_state;
    DxfWriterStateScope m_scope;
    QByteArray m_entityBytes;
    QTextStream m_entities;
    QList<LayerDef> m_layers;
    QHash<QString, QString> m_styleFonts; // lower-case style name -> font file
    struct DimStyleDef
    {
        QString name;
        QList<DimXdataItem> items;
    };
    QList<DimStyleDef> m_dimStyles;
    struct BlockDef
    {
        QString name;
        QString record;
    };
    QList<BlockDef> m_blocks;
    QByteArray m_blockBytes;
};

// Writes the bytes to path through a temporary file in the same folder and one rename: a
// failure leaves an existing file byte for byte as it was. Spanish message on failure.
bool saveDxfFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace Corva
