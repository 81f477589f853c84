#pragma once

#include "dxf/dwg/dwgbitreader.h"
#include "dxf/dwg/dwgrecords.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corva {

// Version switches of the object layouts, from the file's six-character version string.
struct DwgVersionFlags
{
    bool r13r14 = false; // before AC1015
    bool r2004 = false;  // AC1018 and later: extension-dictionary bit, entity colour flags
    bool r2007 = false;  // AC1021 and later: strings in the string stream as UTF-16
    bool r2010 = false;  // AC1024 and later: handle-stream size up front, object type as BOT
    bool r2013 = false;  // AC1027 and later
    bool r2018 = false;  // AC1032 and later

    static DwgVersionFlags fromVersion(const std::string& version);
};

struct DwgClass
{
    int16_t classNumber = 0;
    int16_t proxyFlags = 0;
    std::string applicationName;
    std::string className;
    std::string dxfName;
    bool wasZombie = false;
    int16_t itemClassId = 0;
};

struct DwgObjectMapEntry
{
    uint64_t handle = 0;
    uint64_t offset = 0;
};

// Cancellation and work bounds of one read. The walk polls the flag and stops when the bytes it
// has decoded exceed the budget (objects may overlap in a forged map).
struct DwgReadLimits
{
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<int>* progress = nullptr; // 0..100 while the objects are walked
    uint64_t workBudgetBytes = 0; // 0: derived from the buffer size
    uint64_t maxExpandedEntities = 0; // 0: derived from the drawing
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// Everything the object walk of one drawing fills, shared by both file parsers.
struct DwgDrawingLists
{
    std::vector<LineEntity> lines;
    DwgBlockData blockData;
    std::vector<CircleEntity> circles;
    std::vector<TextEntity> texts;
    std::vector<MTextEntity> mtexts;
    std::vector<ArcEntity> arcs;
    std::vector<SplineEntity> splines;
    std::vector<HatchEntity> hatches;
    std::vector<PointEntity> points;
    std::vector<EllipseEntity> ellipses;
    std::vector<SolidEntity> solids;
    std::vector<TraceEntity> traces;
    std::vector<Face3DEntity> faces3d;
    std::vector<PolylineEntity> polylines;
    DwgEntityCounts counts;
    std::map<std::string, DwgLayerRecordInfo> layers;
    std::vector<DxfTextStyleRecord> textStyles;
    std::map<uint64_t, std::string> styleNamesByHandle;
    // 2D polyline vertices by their owner's handle, attached after the walk.
    std::map<uint64_t, std::vector<Point3D>> pendingVertices;
    std::map<uint64_t, std::string> layerNamesByHandle;
    std::map<uint64_t, std::string> linetypeNamesByHandle;
    // Handles a damaged LAYER record (2007 and later) refers to, one of them its linetype.
    std::vector<uint64_t> linetypeCandidateHandles;
    std::vector<DwgClass> classes;

    void clearLists();
};

// Reads the object map: sections of a big-endian 16-bit size (the size includes those two
// bytes, a 2-byte check value follows), each a run of handle and offset increments. Offsets are
// absolute for R13-R2000 files and relative to the objects section for later ones. Stops at the
// first unusable section; the number of entries is bounded by the bytes present.
std::vector<DwgObjectMapEntry> readDwgObjectMap(const uint8_t* data, size_t size, size_t start, size_t end);

// Class records from bit-coded class data; at most maxRecords, while 33 bits remain.
std::vector<DwgClass> readDwgClassRecords(BitReader& r, const DwgVersionFlags& flags, BitReader* strings,
                                          int maxRecords, bool withCounts);

// Start of the R2007+ string stream of data that ends (exclusive) at bit `endBit`; false when
// the object carries none.
bool dwgStringStreamStart(const BitReader& r, uint64_t endBit, uint64_t& start);

// 2 to 100000 vertices of plausible coordinates, a finite non-zero length up to 1e9 and an area
// up to 1e16; outside block definitions at least one coordinate of magnitude 1 or more.
bool isReasonablePolylineGeometry(const LWPolyline& polyline);

// Second reading of a LAYER record whose field-by-field decoding failed: the common data from
// bit `commonBit` (just after the type) walked with strict limits, the name 8 bits further on,
// and from 2004 on the colour searched byte-wise. On success writes valid, name, colour, true
// colour and lineweight of `layer` and leaves its other fields. From 2007 on, with a list given,
// every non-zero handle of the handle stream (at most 16, resolved against `ownHandle`) is
// appended to it as a linetype candidate.
bool parseDwgLayerRecordFallback(const uint8_t* data, size_t size, uint64_t commonBit, const DwgVersionFlags& flags,
                                 uint64_t handleStreamBits, DwgLayerRecordInfo& layer, uint64_t ownHandle = 0,
                                 std::vector<uint64_t>* linetypeCandidates = nullptr);

// Second reading of a STYLE record whose field-by-field decoding failed, walked like the LAYER
// one: name, font and big-font file (the big font kept only when it names a .shx file). On
// success writes those three names of `style` and leaves its other fields.
bool parseDwgStyleRecordFallback(const uint8_t* data, size_t size, uint64_t commonBit, const DwgVersionFlags& flags,
                                 uint64_t handleStreamBits, DxfTextStyleRecord& style);

// The diagnostic line for a layer whose colour the second reading could not find: its name, the
// byte after the name's flag byte and up to 32 bytes from there in hex.
std::string dwgLayerColourDiagLine(const std::string& name, size_t afterFlagByte, const uint8_t* data, size_t size);

// The background of an MTEXT (2004 and later), read on a copy of `r`: flags outside 1..31 end
// it unread; with flag 1, or from 2018 on with flags above 15, a scale and a colour follow. A
// scale that is not finite or above 10 resets the flags and leaves `r` where it was.
void readDwgMTextBackground(BitReader& r, const DwgVersionFlags& flags, MTextEntity& mtext);

// The fields an ATTRIB adds after its text, read from the end of the text's data: from 2010 on
// the attribute version; from 2018 on the attribute type, and only a single-line attribute (type
// 1) carries the tag, field length and flags that follow. Returns the flags (0 when not read).
uint8_t readDwgAttributeFlags(BitReader& r, const DwgVersionFlags& flags);

// Adds an object's type to the count-only tallies.
void tallyDwgEntityTypeForCount(DwgEntityCounts& counts, int type, int lwpolylineType, int hatchClass);

// Frames every object of the map inside `buffer`, decodes the kinds it knows and files them in
// the lists; accepted lightweight polylines go to `result`. Never throws.
class DwgObjectWalker
{
public:
    DwgObjectWalker(DwgDrawingLists& lists, std::vector<LWPolyline>& result, const DwgReadOptions& options,
                    const DwgVersionFlags& flags, const DwgReadLimits& limits);

    void walk(const uint8_t* buffer, size_t size, const std::vector<DwgObjectMapEntry>& map);
    // Without an object map: every byte of `buffer` is tried once as an object start (a size
    // of 1 to 65536 bytes that fits, from 2010 on a handle-stream size within it, and a type
    // this reader decodes); a decoded object is skipped whole. Under the same budget as walk().
    void scan(const uint8_t* buffer, size_t size);
    // Decodes the one object whose size prefix starts at `offset`; false when it cannot be framed.
    bool decodeObjectAt(const uint8_t* buffer, size_t size, uint64_t offset, uint64_t mapHandle);

    bool stoppedByBudget() const { return m_stoppedByBudget; }
    bool cancelled() const { return m_cancelled; }
    const Bounds2D& extent() const { return m_extent; }

private:
    struct Object;
    void decode(Object& o);
    bool decodableType(int type) const;
    // Whole-object scans of damaged LINE, CIRCLE, TEXT and MTEXT objects share one budget of bit
    // offsets per walk, proportional to the buffer, so damaged drawings stay linear to read.
    bool allowScan(int type, uint64_t objectBytes);
    static constexpr uint64_t kBaseScanOffsets = 1u << 22;

    DwgDrawingLists& m_lists;
    std::vector<LWPolyline>& m_result;
    DwgReadOptions m_options;
    DwgVersionFlags m_flags;
    DwgReadLimits m_limits;
    int m_lwpolylineType = 77;
    int m_hatchType = 78;
    std::vector<int> m_lwpolylineClasses;
    std::vector<int> m_hatchClasses;
    Bounds2D m_extent;
    bool m_stoppedByBudget = false;
    bool m_cancelled = false;
    uint64_t m_scanLimit = kBaseScanOffsets;
    uint64_t m_scanSpent = 0;
};

} // namespace Corva
