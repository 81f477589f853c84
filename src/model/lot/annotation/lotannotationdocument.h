#pragma once

#include <QJsonObject>

namespace Corva {

// The committed label edits of one lot (moved, rotated or hidden labels). Immutable once
// built: lots share it by pointer and replace it as a whole, so any thread may read it.
class LotAnnotationDocument
{
public:
    LotAnnotationDocument() = default;
    explicit LotAnnotationDocument(QJsonObject json) : m_json(std::move(json)) {}

    const QJsonObject& json() const { return m_json; }
    bool isEmpty() const { return m_json.isEmpty(); }

private:
    QJsonObject m_json;
};

} // namespace Corva
