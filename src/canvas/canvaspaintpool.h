#pragma once

// The canvas paint pool (banded lot painting, parallel base-geometry chunks), its test switch
// for failed job starts, and two read-only probes of the cached scene image.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <cstdint>

class QThreadPool;

namespace Corva {

// Created on first use (thread-safe), never destroyed; idealThreadCount clamped to 2..8 threads
// that never expire.
QThreadPool* canvasPaintPool();
// The pool size for a given ideal thread count.
int canvasPaintPoolThreadCount(int idealThreadCount);

// Stores max(n, 0) pending forced failures of job starts (tests only).
void setForcedPaintThreadFailures(int n);
int forcedPaintThreadFailures();
// Consumes one pending forced failure and throws std::system_error (resource temporarily
// unavailable) when one was pending. A parallel painter calls it before starting each job.
void throwIfPaintThreadFailureForced();
void notePaintThreadFallback();
std::uint64_t paintThreadFallbackCount();

// Share of ink pixels under a rectangle (px) of the scene image: samples every round(r)-th
// pixel of every round(r)-th row; a sample is ink when it differs from the background by more
// than 200 in the sum of |ΔR|, |ΔG|, |ΔB|. 0 for a null image or an empty rectangle.
double sceneInkFraction(const QImage& scene, const QRectF& rectPx, const QColor& background);
// Copy of the scene under a rectangle (px), clipped to the image, with the image's ratio; null
// when nothing of it lies on the image.
QImage sceneBackdrop(const QImage& scene, const QRect& rectPx);

} // namespace Corva
