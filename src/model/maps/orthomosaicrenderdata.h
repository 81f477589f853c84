#pragma once

#include "model/maps/orthomosaiclayer.h"
#include "model/maps/pdfvectorpage.h"

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

namespace Corva {

// What the canvas draws of an orthomosaic: the stored record plus the decoded image (never
// stored). The image and the PDF page are shared between copies.
struct OrthomosaicRenderData : OrthomosaicLayer
{
    QImage image;
    std::shared_ptr<const PdfVectorPage> pdf_vector_page;
    QPolygonF footprint;
    QRectF extent;
    QString load_error;
    // Pixels whose alpha is not 0.
    std::int64_t valid_pixel_count = 0;
    std::int64_t pixel_count = 0;
    bool validity_known = false;
    // "decoded_alpha" or "decoded_all_valid".
    QString validity_source;
};

} // namespace Corva
