#pragma once

// Static instances of variable fonts for DXF text. A DXF text style names a font file, not a
// point of a variable font's design space; when the DXF writers meet a painted face of a
// variable font they ask here for a static TrueType instance whose outlines are those the
// program paints, verified by building candidate instances and comparing their outlines with
// the face.
//
// Answers are cached per face (family, style, weight, units per em, fvar and name tables).
// The cache keeps accepted instances and failures, is bounded in bytes (least recently used
// answers go first), and builds outside its lock: a slow HarfBuzz build never blocks callers
// asking about other faces.

#include <QByteArray>
#include <QMap>
#include <QRawFont>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace Corva {

struct DxfVariableInstance
{
    bool variable = false; // the face's font has a non-empty "fvar" table
    bool instanced = false; // a static instance was built and verified
    QMap<QByteArray, QByteArray> tables; // the static instance's tables; empty unless instanced
    QString family;        // name ID 1 of the static instance
    QString instanceName;  // the chosen candidate: a named instance, or "Regular"
    QString error;         // for the user when variable and not instanced
};

bool dxfVariableInstancingAvailable();

// Never null; the shared default record for faces that are not valid or not variable.
QSharedPointer<const DxfVariableInstance> dxfVariableInstance(const QRawFont& face);

// The table the DXF writers use for the face: the instance's when the face is variable and
// instanced, else the face's own.
QByteArray dxfFaceTable(const QRawFont& face, const char* tag);

namespace detail {
// Byte budget of the answer cache; tests lower it.
void setVariableInstanceCacheBudget(qint64 bytes);
qint64 variableInstanceCacheBytes();
int variableInstanceCacheEntries();
void clearVariableInstanceCache();
// Called on the resolving thread before a face is resolved (no lock held); tests use it to
// hold a resolution while other callers ask.
void setVariableInstanceResolveHook(std::function<void()> hook);
} // namespace detail

} // namespace Corva
