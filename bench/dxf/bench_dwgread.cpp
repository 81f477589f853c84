// DWG reading speed. No DWG writer is packaged for Debian, so the 100,000-object drawing is an
// R2000 file built here object by object (lines, closed lightweight polylines and texts on one
// layer); the sample drawings give the speed per MB of real 2000, 2004 and 2010 files, and
// corrupted copies of them the worst time per MB on damaged input.

#include "../../tests/dxf/dwg/dwgbitwriter.h"
#include "dxf/dwg/dwgconvert.h"
#include "dxf/dwg/dwgreader.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>
#include <random>

using namespace Corva;
using DwgTest::BitWriter;

namespace {

const char* kSamples = "/work/shared/testdata/cad/";

std::vector<uint8_t> readSample(const char* name)
{
    QFile f(QString::fromLatin1(kSamples) + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

void putUmc(std::vector<uint8_t>& out, uint64_t v)
{
    do {
        uint8_t b = v & 0x7F;
        v >>= 7;
        if (v)
            b |= 0x80;
        out.push_back(b);
    } while (v);
}

void putMc(std::vector<uint8_t>& out, int64_t v)
{
    const bool negative = v < 0;
    uint64_t m = static_cast<uint64_t>(negative ? -v : v);
    while (m >= 0x40) {
        out.push_back(static_cast<uint8_t>(0x80 | (m & 0x7F)));
        m >>= 7;
    }
    out.push_back(static_cast<uint8_t>(m | (negative ? 0x40 : 0)));
}

std::vector<uint8_t> layerObject(uint64_t handle, const std::string& name)
{
    auto build = [&](uint32_t bits) {
        BitWriter w;
        w.BS(51);
        w.RL(bits);
        w.H(0, handle);
        w.BS(0);
        w.BL(0);
        w.TV(name);
        w.B(0);
        w.BS(0);
        w.B(0);
        w.BS(0);
        w.BS(3);
        const uint64_t dataBits = w.bitPos;
        w.H(4, 2);
        w.H(3, 0);
        w.H(5, 0);
        w.H(5, 0);
        w.H(5, 0x14);
        w.alignToByte();
        return std::make_pair(w, dataBits);
    };
    auto first = build(0);
    auto second = build(static_cast<uint32_t>(first.second));
    std::vector<uint8_t> out = DwgTest::msBytes(static_cast<uint32_t>(second.first.bytes.size()));
    out.insert(out.end(), second.first.bytes.begin(), second.first.bytes.end());
    out.push_back(0);
    out.push_back(0);
    return out;
}

// An R2000 drawing of `objects` entities: a third lines, a third closed five-vertex
// lightweight polylines, a third texts.
std::vector<uint8_t> syntheticR2000(int objects)
{
    std::vector<uint8_t> file(0x100, 0);
    std::memcpy(file.data(), "AC1015", 6);
    auto put32 = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0x15, 2);

    // Classes: LWPOLYLINE is class 500.
    const size_t classesAt = file.size();
    static const uint8_t sentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                         0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
    BitWriter cw;
    cw.BS(500);
    cw.BS(0);
    cw.TV("ObjectDBX Classes");
    cw.TV("AcDbPolyline");
    cw.TV("LWPOLYLINE");
    cw.B(0);
    cw.BS(0x1F2);
    cw.alignToByte();
    file.insert(file.end(), sentinel, sentinel + 16);
    const uint32_t classBytes = static_cast<uint32_t>(cw.bytes.size());
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(classBytes >> (8 * i)));
    file.insert(file.end(), cw.bytes.begin(), cw.bytes.end());
    const size_t classesSize = file.size() - classesAt;

    std::vector<std::pair<uint64_t, uint64_t>> map;
    auto add = [&](uint64_t handle, const std::vector<uint8_t>& object) {
        map.push_back({handle, file.size()});
        file.insert(file.end(), object.begin(), object.end());
    };
    add(0x10, layerObject(0x10, "LOTES"));
    for (int i = 0; i < objects; ++i) {
        DwgTest::R2000Entity e;
        e.handle = 0x100 + static_cast<uint64_t>(i);
        const double x = 1000.0 + (i % 300) * 20.0, y = 8000000.0 + (i / 300) * 20.0;
        switch (i % 3) {
        case 0:
            e.type = 19;
            add(e.handle, DwgTest::buildR2000Entity(e, [&](BitWriter& w) {
                w.B(1);
                w.RD(x);
                w.DDfull(x + 15);
                w.RD(y);
                w.DDfull(y + 10);
                w.B(1);
                w.B(1);
            }, [](BitWriter&) {}));
            break;
        case 1:
            e.type = 500;
            add(e.handle, DwgTest::buildR2000Entity(e, [&](BitWriter& w) {
                w.BS(512 | 16);
                w.BL(5);
                w.BL(5);
                w.RD(x);
                w.RD(y);
                w.DDfull(x + 15);
                w.DDfull(y);
                w.DDfull(x + 15);
                w.DDfull(y + 12);
                w.DDfull(x + 7);
                w.DDfull(y + 16);
                w.DDfull(x);
                w.DDfull(y + 12);
                for (int k = 0; k < 5; ++k)
                    w.BD(k == 2 ? 0.25 : 0.0);
            }, [](BitWriter&) {}));
            break;
        default:
            e.type = 1;
            add(e.handle, DwgTest::buildR2000Entity(e, [&](BitWriter& w) {
                w.RC(0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80 | 0x01);
                w.RD(x + 5);
                w.RD(y + 5);
                w.B(1);
                w.B(1);
                w.RD(1.5);
                w.TV("Lote " + std::to_string(i));
            }, [](BitWriter& w) { w.H(5, 0x11); }));
            break;
        }
    }
    // Object map sections of at most about 2000 bytes.
    const size_t mapAt = file.size();
    size_t k = 0;
    while (k < map.size()) {
        std::vector<uint8_t> section;
        uint64_t lastHandle = 0, lastOffset = 0;
        while (k < map.size() && section.size() < 1990) {
            putUmc(section, map[k].first - lastHandle);
            putMc(section, static_cast<int64_t>(map[k].second) - static_cast<int64_t>(lastOffset));
            lastHandle = map[k].first;
            lastOffset = map[k].second;
            ++k;
        }
        const size_t size = section.size() + 2;
        file.push_back(static_cast<uint8_t>(size >> 8));
        file.push_back(static_cast<uint8_t>(size & 0xFF));
        file.insert(file.end(), section.begin(), section.end());
        file.push_back(0);
        file.push_back(0);
    }
    file.push_back(0);
    file.push_back(2);
    file.push_back(0);
    file.push_back(0);
    const size_t mapSize = file.size() - mapAt;

    auto locator = [&](int i, uint8_t number, size_t seeker, size_t size) {
        const size_t at = 0x19 + 9 * static_cast<size_t>(i);
        file[at] = number;
        put32(at + 1, static_cast<uint32_t>(seeker));
        put32(at + 5, static_cast<uint32_t>(size));
    };
    locator(0, 1, classesAt, classesSize);
    locator(1, 2, mapAt, mapSize);
    return file;
}

bool readBytes(std::vector<uint8_t> bytes, size_t* polygons = nullptr)
{
    DwgCollectedEntities entities;
    DwgEntityCounts counts;
    QString error;
    if (!collectDwgEntitiesFromBytes(std::move(bytes), DwgReadOptions{}, entities, counts, &error))
        return false;
    const DxfBridge::ReadResult r = convertCollectedToBaseGeometry(entities, DwgBaseGeometrySwitches{});
    if (polygons) {
        size_t n = static_cast<size_t>(r.openGeometries.size()) + static_cast<size_t>(r.texts.size());
        for (auto it = r.polygonsByLayer.cbegin(); it != r.polygonsByLayer.cend(); ++it)
            n += static_cast<size_t>(it.value().size());
        *polygons = n;
    }
    return r.ok;
}

void BM_Synthetic100kObjects(benchmark::State& state)
{
    const std::vector<uint8_t> file = syntheticR2000(100000);
    size_t items = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(readBytes(file, &items));
    state.counters["items"] = static_cast<double>(items);
    state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_Synthetic100kObjects)->Unit(benchmark::kMillisecond);

void BM_Sample(benchmark::State& state, const char* name)
{
    const std::vector<uint8_t> file = readSample(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(readBytes(file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK_CAPTURE(BM_Sample, r2000, "sample_AC1015.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sample, r2004, "sample_AC1018.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sample, r2010, "sample_AC1024.dwg")->Unit(benchmark::kMillisecond);

// Damaged copies: bytes overwritten at random places (seeded), truncations and zeroed runs.
// Reports the worst milliseconds per MB over all copies.
void BM_CorruptedWorstPerMB(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> copies;
    std::mt19937 rng(20261217);
    for (const char* name : {"sample_AC1015.dwg", "sample_AC1018.dwg", "sample_AC1024.dwg"}) {
        const std::vector<uint8_t> original = readSample(name);
        for (int c = 0; c < 20; ++c) {
            std::vector<uint8_t> copy = original;
            const int flips = 1 + static_cast<int>(rng() % 2000);
            for (int i = 0; i < flips; ++i)
                copy[rng() % copy.size()] = static_cast<uint8_t>(rng());
            if (c % 4 == 1)
                copy.resize(rng() % copy.size());
            if (c % 4 == 2) {
                const size_t at = rng() % copy.size();
                std::fill(copy.begin() + static_cast<std::ptrdiff_t>(at),
                          copy.begin() + static_cast<std::ptrdiff_t>(std::min(copy.size(), at + 65536)), 0xFF);
            }
            copies.push_back(std::move(copy));
        }
    }
    double worst = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& copy : copies) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(readBytes(copy));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const double mb = std::max(1e-6, static_cast<double>(copy.size()) / 1e6);
            worst = std::max(worst, ms / mb);
        }
    }
    state.counters["worst_ms_per_MB"] = worst;
}
BENCHMARK(BM_CorruptedWorstPerMB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
