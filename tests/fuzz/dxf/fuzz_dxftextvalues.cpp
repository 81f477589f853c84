// User texts (lot names, owners, CAD texts) reach DXF files through the pair writer, the TEXT
// and the MTEXT writers. Whatever the text, the output must keep its pair structure: exactly
// the entities written, codes right-justified, no value longer than 2,049 characters, and
// MTEXT chunks that reassemble the content.
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfmtext.h"
#include "dxf/write/dxfpairs.h"
#include "dxf/write/dxfwriterstate.h"

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 20000)
        return 0;
    const std::uint8_t flags = data[0];
    // Half the inputs as UTF-16 (lone surrogates included), half as UTF-8.
    QString text;
    if (flags & 4) {
        text.resize(qsizetype((size - 1) / 2));
        std::memcpy(text.data(), data + 1, std::size_t(text.size()) * 2);
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    }

    Corva::DxfWriterState state;
    state.escapeNonAscii = flags & 1;
    state.subclassMarkers = flags & 2;
    state.modelSpaceVariant = flags & 8;
    state.textFace.bold = flags & 16;
    Corva::DxfWriterStateScope scope(state);

    QString out;
    {
        QTextStream s(&out);
        writeDxfTextEntity(s, 1, 2, 2.5, text, text, 0, 0, 0, 7, 1, false);
        writeDxfTextEntity(s, 1, 2, 2.5, text, QStringLiteral("L"), 0, 0, 0, 7, 1, true);
        writeDxfMTextEntity(s, 1, 2, 2.5, 10, text, QStringLiteral("L"), 5, 0, -1, 1, 1,
                            flags & 32, flags & 64);
        s.flush();
    }
    const QStringList lines = out.split(u'\n');
    require(lines.size() % 2 == 1 && lines.last().isEmpty());
    int entities = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString& code = lines[i];
        require(code.size() >= 3);
        bool ok = false;
        const int c = code.trimmed().toInt(&ok);
        require(ok && (c >= 100 || code.size() == 3));
        require(!lines[i + 1].contains(u'\r'));
        require(lines[i + 1].size() <= Corva::kDxfMaxValueLength);
        if (c == 0)
            ++entities;
        else if (state.escapeNonAscii)
            for (QChar ch : lines[i + 1])
                require(ch.unicode() < 128);
    }
    require(entities == 3);

    const QStringList chunks = Corva::mtextDxfChunks(text, 250, flags & 1);
    require(!chunks.isEmpty());
    for (const QString& chunk : chunks)
        require(chunk.size() <= 250);
    require(chunks.join(QString()) == ((flags & 1) ? Corva::escapedDxfTextValue(text) : text));
    return 0;
}
