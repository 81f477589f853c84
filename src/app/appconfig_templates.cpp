#include "app/appconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Corva {

namespace {

const QString& bundledPrefix()
{
    static const QString prefix = QStringLiteral("__BUNDLED_MEMORIA__:");
    return prefix;
}

bool hasSeparator(const QString& text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

bool isDocx(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0;
}

// Same bytes, read in 64 KiB blocks; a read error counts as different.
bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 kBlock = 65536;
    // Bounded by the file size: every round consumes a block or ends.
    for (;;) {
        const QByteArray ba = fa.read(kBlock);
        const QByteArray bb = fb.read(kBlock);
        if (ba.isNull() && fa.error() != QFileDevice::NoError) {
            return false;
        }
        if (bb.isNull() && fb.error() != QFileDevice::NoError) {
            return false;
        }
        if (ba != bb) {
            return false;
        }
        if (ba.isEmpty()) {
            return fa.atEnd() && fb.atEnd();
        }
    }
}

bool sameTemplateFile(const QFileInfo& a, const QFileInfo& b)
{
    if (!a.isFile() || !b.isFile() || a.size() != b.size()) {
        return false;
    }
    const QString ca = a.canonicalFilePath();
    if (!ca.isEmpty() && ca == b.canonicalFilePath()) {
        return true;
    }
    return sameContent(a.absoluteFilePath(), b.absoluteFilePath());
}

} // namespace

QString AppConfig::memoriaCustomTemplate(const QString& mode) const
{
    return memoriaTemplatesByMode.value(mode);
}

void AppConfig::setMemoriaCustomTemplate(const QString& mode, const QString& reference)
{
    if (reference.isEmpty()) {
        memoriaTemplatesByMode.remove(mode);
    } else {
        memoriaTemplatesByMode.insert(mode, reference);
    }
}

void AppConfig::clearMemoriaCustomTemplate(const QString& mode)
{
    memoriaTemplatesByMode.remove(mode);
}

QString AppConfig::bundledMemoriaTemplateReference(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || hasSeparator(name) || !isDocx(name)) {
        return QString();
    }
    return bundledPrefix() + name;
}

QString AppConfig::bundledMemoriaTemplateFileName(const QString& reference)
{
    if (!reference.startsWith(bundledPrefix())) {
        return QString();
    }
    const QString rest = reference.mid(bundledPrefix().size());
    if (rest.isEmpty() || hasSeparator(rest)) {
        return QString();
    }
    if (QFileInfo(rest).fileName() != rest || !isDocx(rest)) {
        return QString();
    }
    return rest;
}

QString AppConfig::resolveMemoriaTemplatePath(const QString& reference, const QString& shippedDir)
{
    const QDir shipped(shippedDir);
    const QString bundledName = bundledMemoriaTemplateFileName(reference);
    if (!bundledName.isEmpty()) {
        return shipped.absoluteFilePath(bundledName);
    }
    const QFileInfo ref(reference);
    if (!reference.isEmpty() && ref.exists()) {
        QStringList names = shipped.entryList({QStringLiteral("*.docx")},
                                              QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        const int own = names.indexOf(ref.fileName());
        if (own > 0) {
            names.move(own, 0);
        }
        for (const QString& name : names) {
            const QFileInfo candidate(shipped.absoluteFilePath(name));
            if (sameTemplateFile(candidate, ref)) {
                return candidate.absoluteFilePath();
            }
        }
        return ref.absoluteFilePath();
    }
    if (!reference.isEmpty() && ref.isAbsolute()) {
        const QFileInfo sameName(shipped.absoluteFilePath(ref.fileName()));
        if (sameName.exists()) {
            return sameName.absoluteFilePath();
        }
    }
    return reference;
}

} // namespace Corva
