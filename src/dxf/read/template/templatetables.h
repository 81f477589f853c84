#pragma once

#include "dxf/read/nativedxfreader.h"

#include <functional>

// Tables and the layout owner as the template readers use them.
namespace Corva::NativeDxfReader {

struct TemplateTables
{
    StyleMap styles;
    LayerMap layers;
    QMap<QString, QString> blockRecords; // name to upper-cased handle
};

// STYLE, LAYER and BLOCK_RECORD tables of the TABLES section (empty maps without one).
TemplateTables parseTemplateTables(const Pairs& pairs, const DxfSectionRanges& sections);
// Handle of the block record whose entities make up the named layout: the LAYOUT object's
// owner, else the first "*Paper_Space" record; empty when neither exists.
QString resolveTargetOwnerHandle(const Pairs& pairs, int objectsBegin, const QString& layout,
                                 const QMap<QString, QString>& blockRecords);

// Runs `collect` with the pair range of the ENTITIES section, then with the body of every
// "*Paper_Space" block (up to its ENDBLK), in file order.
void paperSpaceWalk(const Pairs& pairs, const DxfSectionRanges& sections,
                    const std::function<void(int, int)>& collect);

} // namespace Corva::NativeDxfReader
