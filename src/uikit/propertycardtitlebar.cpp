#include "uikit/propertycardtitlebar.h"

#include "uikit/menuiconpixmap.h"
#include "uikit/propertycardchrome.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corva {

namespace {

const char* const kCardStyleSheet = "QDialog { background: transparent; }";

QWidget* makeContent(QDialog* dialog)
{
    auto* content = new QWidget(dialog);
    content->setObjectName(QStringLiteral("cxContent"));
    content->setStyleSheet(QStringLiteral("#cxContent { background: transparent; }"));
    return content;
}

} // namespace

bool& settingsEmbedRequestFlag()
{
    thread_local bool flag = false;
    return flag;
}

QWidget* applyPropertyCardTitleBar(QDialog* dialog, const QString& title, QWidget* extra,
                                   const char* iconName)
{
    if (!dialog)
        return nullptr;
    bool& embed = settingsEmbedRequestFlag();
    if (embed) {
        embed = false;
        dialog->setWindowFlags(Qt::WindowFlags());
        dialog->setProperty("cvSettingsEmbedded", true);
        dialog->setStyleSheet(dialog->styleSheet() + QLatin1String(kCardStyleSheet));
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        if (extra) {
            auto* row = new QHBoxLayout;
            row->addStretch();
            row->addWidget(extra);
            layout->addLayout(row);
        }
        QWidget* content = makeContent(dialog);
        layout->addWidget(content, 1);
        return content;
    }

    dialog->setWindowFlag(Qt::FramelessWindowHint, true);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->installEventFilter(new PropertyCardChrome(dialog));
    dialog->setStyleSheet(dialog->styleSheet() + QLatin1String(kCardStyleSheet));

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* badge = new QLabel(dialog);
    badge->setFixedSize(34, 34);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: #E8F5E8; border-radius: 10px;"));
    badge->setPixmap(MenuIconDetail::menuIconPixmap(iconName, QColor(QStringLiteral("#1F8A43")), 17,
                                                    dialog->devicePixelRatioF()));
    header->addWidget(badge);
    auto* titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(QStringLiteral("cxCardTitle"));
    titleLabel->setStyleSheet(QStringLiteral(
        "color: #14281C; font-size: 14px; font-weight: 700; background: transparent;"));
    header->addWidget(titleLabel, 1);
    if (extra)
        header->addWidget(extra, 0, Qt::AlignVCenter);
    auto* close = new QPushButton(QStringLiteral("✕"), dialog);
    close->setObjectName(QStringLiteral("cxCardCloseButton"));
    close->setFixedSize(26, 26);
    close->setCursor(Qt::PointingHandCursor);
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    header->addWidget(close);
    layout->addLayout(header);
    QWidget* content = makeContent(dialog);
    layout->addWidget(content, 1);
    return content;
}

} // namespace Corva
