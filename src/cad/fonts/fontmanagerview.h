#pragma once

// What the font manager dialog shows, computed from the font manager without widgets: the
// rows of its four tables and the summary line. The dialog only puts these into its widgets.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {

class FontManager;
class Project;

namespace FontManagerView {

// Trimmed, non-empty names, one per case-folded key in ascending key order; of names sharing a
// key the last one met is kept.
QStringList uniqueNames(const QStringList& names);

// The font names a project uses: CAD texts, leaders of base geometry, "Arial" for dimensions,
// support-point callouts and the layout designs. Empty for null.
QStringList projectFonts(const Project* project);

struct FileRow
{
    QString fileName;
    QString families; // joined by ", "
    QString status;
    QString path;     // tooltip
};

struct FamilyRow
{
    QString family;
    QString origin;   // file name, "%1 archivos de fuente" or "Sistema"
    QString tooltip;  // the files' paths, one per line
};

struct ProjectRow
{
    QString requested;
    QString used;
    QString status;
};

struct SourceRow
{
    QString path;
    QString origin; // "Automática" or "Agregada"
    QString state;  // "Disponible" or "No disponible"
    bool automatic = false;
};

struct Contents
{
    QList<FileRow> files;
    QList<FamilyRow> families;
    QList<ProjectRow> project;
    QList<SourceRow> sources;
    int loadedFiles = 0;
    int shxOrIncompatible = 0;
    int unresolved = 0;
    QString summary;
};

Contents build(const FontManager& manager, const QStringList& projectFonts);

// The families table's filter: the name contains the search text, ignoring case.
bool familyMatches(const QString& family, const QString& search);

// The preview label's style sheet for a font.
QString previewStyleSheet(const QFont& font);

} // namespace FontManagerView
} // namespace Corva
