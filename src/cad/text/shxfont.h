#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Corva::Shx {

// One stroked shape: open polylines in font units (x right, y up, origin at the pen's start on
// the baseline), the pen advance and the inked extent (zero rectangle when nothing was inked).
struct Glyph
{
    QPainterPath path;
    double advance = 0.0;
    QRectF inkBounds;
};

// A compiled SHX stroke font (shape font, Unicode font or big font) read once into an immutable
// record. Only the glyph cache and the code memo change after loading; both are guarded by
// `mutex`. Fonts are handed out as shared pointers to const through `load`, which keeps one
// process-wide cache keyed by path, size and modification time.
//
// The file is outside input: every count, offset and length is checked against the bytes
// present, and stroking a shape is bounded both by a nesting depth of 16 programs and by a work
// budget per glyph, so a crafted font can neither hang the program nor exhaust its memory.
class Font
{
public:
    enum Kind { ShapeFont = 0, UnicodeFont = 1, BigFont = 2 };

    // Files above this size are not read (no real SHX font comes near it).
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    // Commands plus emitted segments allowed while stroking one glyph.
    static constexpr int WorkBudget = 20000;
    static constexpr int MaxDepth = 16;

    QString path;
    QString name;
    int kind = ShapeFont;
    int above = 0;
    int below = 0;
    unsigned modes = 0;
    bool loaded = false;
    QHash<quint32, QByteArray> shapes;
    // Node-based: a glyph keeps its address while the map grows, so `glyph` can hand out
    // pointers that stay valid for the font's life.
    mutable std::unordered_map<quint32, Glyph> glyphCache;
    mutable std::mutex mutex;
    QList<QPair<int, int>> escapeRanges;
    QString encoding;
    int bigWidth = 0;
    int bigHeight = 0;
    mutable QHash<char16_t, quint32> codeMemo;

    // Null when the path is not an existing regular file or cannot be read; a font whose
    // `loaded` is false when the file opens but does not parse.
    static std::shared_ptr<const Font> load(const QString& path);

    void parse(const QByteArray& bytes);
    void parseShapes(const QByteArray& bytes);
    void parseUnifont(const QByteArray& bytes);
    void parseBigfont(const QByteArray& bytes);
    static QString bigfontEncoding(const QString& path, const QList<QPair<int, int>>& ranges);

    quint32 codeFor(char16_t c) const;
    quint32 shapeFor(char16_t c) const;
    quint32 bigCodeFor(char16_t c) const;

    // The cached glyph for a shape code, or null when the font has no such shape.
    const Glyph* glyph(quint32 code) const;
    Glyph render(quint32 code) const;
    // The glyph's strokes flipped to y down and widened into a fillable outline.
    QPainterPath outline(quint32 code) const;

    struct State
    {
        QPainterPath path;
        QPointF pos;
        bool penDown = true;
        double scale = 1.0;
        QList<QPointF> stack;
        bool pathStarted = false;
        double minX = 0.0;
        double maxX = 0.0;
        double minY = 0.0;
        double maxY = 0.0;
        bool hasBounds = false;
        int depth = 0;
        // Remaining work units; the program stops when it runs out or a point is not finite.
        int budget = WorkBudget;
        bool stopped = false;

        void include(const QPointF& p);
    };

private:
    void run(State& s, quint32 code) const;
    void runExtended(State& s, quint32 code, int x, int y, int w, int h) const;
    void lineTo(State& s, const QPointF& p) const;
    void bulgeTo(State& s, int dx, int dy, int b) const;
    void arc(State& s, const QPointF& centre, double r, double startDeg, double sweepDeg) const;
};

using FontPtr = std::shared_ptr<const Font>;

} // namespace Corva::Shx
