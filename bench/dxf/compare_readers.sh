#!/usr/bin/env bash
# Writes the lot drawing (once) and reads it with the native reader's benchmark, GDAL's ogrinfo
# and ezdxf, printing wall time and peak memory of each. Run from the repository root after
# `cmake --preset release && cmake --build --preset release --target bench_dxfread`.
set -euo pipefail
dxf=${CORVA_BENCH_DXF:-build/lots_r2010.dxf}
[[ -f "$dxf" ]] || /usr/bin/python3 -P bench/dxf/make_lots_drawing.py "$dxf"
size=$(stat -c %s "$dxf")
echo "file: $dxf ($size bytes)"
measure() {
  local label=$1; shift
  /usr/bin/time -f "$label: %e s wall, %M KiB peak" "$@" > /dev/null
}
CORVA_BENCH_DXF="$dxf" build/release/bin/bench_dxfread --benchmark_filter='BM_ReadLotDrawing/'
measure "native (one read, whole process)" env CORVA_BENCH_DXF="$dxf" \
  build/release/bin/bench_dxfread --benchmark_filter=BM_ReadLotDrawingOnce
measure "ogrinfo -ro -al -so" ogrinfo -ro -al -so "$dxf"
measure "ezdxf readfile" /usr/bin/python3 -P -c "import ezdxf, sys; ezdxf.readfile(sys.argv[1])" "$dxf"
