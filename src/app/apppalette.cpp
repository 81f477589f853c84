#include "app/apppalette.h"

#include <QColor>
#include <QToolTip>

namespace Corva {

QPalette applicationPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xE8, 0xF5, 0xE8));
    p.setColor(QPalette::WindowText, QColor(0x1B, 0x5E, 0x20));
    p.setColor(QPalette::Text, QColor(0x1B, 0x5E, 0x20));
    p.setColor(QPalette::BrightText, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::AlternateBase, QColor(0xF1, 0xF8, 0xE9));
    p.setColor(QPalette::Highlight, QColor(0x43, 0xA0, 0x47));
    p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::Button, QColor(0xA5, 0xD6, 0xA7));
    p.setColor(QPalette::ButtonText, QColor(0x1B, 0x5E, 0x20));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::ToolTipBase, QColor(0x1F, 0x24, 0x20));
        p.setColor(group, QPalette::ToolTipText, QColor(0xF7, 0xFF, 0xF7));
    }
    p.setColor(QPalette::Link, QColor(0x1B, 0x5E, 0x20));
    p.setColor(QPalette::PlaceholderText, QColor(0xBD, 0xBD, 0xBD));
    return p;
}

void applyTooltipPalette()
{
    QPalette p = QToolTip::palette();
    const QColor background(0x1F, 0x24, 0x20);
    const QColor text(0xF7, 0xFF, 0xF7);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::ToolTipBase, QPalette::Window, QPalette::Base}) {
            p.setColor(group, role, background);
        }
        for (QPalette::ColorRole role :
             {QPalette::ToolTipText, QPalette::WindowText, QPalette::Text}) {
            p.setColor(group, role, text);
        }
    }
    QToolTip::setPalette(p);
}

QString baseStyleSheet()
{
    // The combo list's selected-item rule is needed: rounded items stop Qt from painting the
    // selection background, which otherwise leaves white selected text on a white row.
    static const QString sheet = QStringLiteral(R"QSS(
QMenuBar { background-color: #43A047; color: white; padding: 2px; font-size: 10px; }
QMenuBar::item { background: transparent; padding: 3px 8px; border-radius: 3px; }
QMenuBar::item:selected { background-color: #388E3C; }
QToolBar { background-color: #66BB6A; border: 1px solid #43A047; spacing: 3px; padding: 2px; }
QToolBar QToolButton { background: transparent; color: white; border: 1px solid transparent; border-radius: 3px; padding: 2px 6px; font-size: 10px; font-weight: bold; }
QToolBar QToolButton:hover { background-color: rgba(255, 255, 255, 0.25); border: 1px solid rgba(255, 255, 255, 0.4); }
QToolBar QToolButton:checked { background-color: #1B5E20; color: white; }
QToolBar QToolButton:pressed { background-color: #388E3C; }
QDockWidget { titlebar-close-icon: none; font-weight: bold; }
QDockWidget::title { background-color: #43A047; color: white; padding: 6px; text-align: center; }
QTabWidget::pane { border: 1px solid #A5D6A7; background: #FAFAFA; }
QTabBar::tab { background: #A5D6A7; color: #1B5E20; border: 1px solid #B7CBB7; border-bottom: none; padding: 3px 8px; border-top-left-radius: 3px; border-top-right-radius: 3px; margin-right: 2px; }
QTabBar::tab:selected { background: #FAFAFA; font-weight: bold; }
QTabBar::tab:hover:!selected { background: #81C784; }
QGroupBox { border: 1px solid #B7CBB7; border-radius: 4px; margin-top: 5px; padding: 1px; background: #FAFAFA; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; padding: 0 4px; font-weight: bold; font-size: 8pt; color: #1B5E20; }
QPushButton { background-color: #f0f0f5; color: #1d1d1f; border: 1px solid #d2d2d7; border-radius: 6px; padding: 5px 14px; min-height: 16px; font-weight: 600; font-size: 9pt; }
QPushButton:hover { background-color: #e4e4e9; border-color: #c0c0c5; }
QPushButton:pressed { background-color: #d1d1d6; }
QPushButton:default { background-color: #1F8A43; color: white; border: 1px solid #1F8A43; }
QPushButton:default:hover { background-color: #25A350; border-color: #25A350; }
QPushButton:default:pressed { background-color: #176632; }
QPushButton:disabled { background-color: #f7f7f9; color: #a1a1a6; border-color: #e1e1e6; }
QPushButton:flat { background: transparent; border: none; color: #1F8A43; }
QLineEdit, QTextEdit, QPlainTextEdit { border: 1px solid #A5D6A7; border-radius: 3px; padding: 1px 4px; background: white; color: #1B5E20; selection-background-color: #81C784; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid #43A047; }
QSpinBox, QDoubleSpinBox { border: 1px solid #A5D6A7; border-radius: 4px; padding: 2px 4px; padding-right: 18px; background: white; color: #1B5E20; min-height: 18px; }
QSpinBox:focus, QDoubleSpinBox:focus { border: 2px solid #43A047; }
QSpinBox::up-button, QDoubleSpinBox::up-button { subcontrol-origin: border; subcontrol-position: top right; width: 16px; border: none; border-top-right-radius: 4px; background: #2E7D32; }
QSpinBox::up-button:hover, QDoubleSpinBox::up-button:hover { background: #388E3C; }
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow { image: url(:/icons/arrow_up.svg); width: 10px; height: 6px; }
QSpinBox::down-button, QDoubleSpinBox::down-button { subcontrol-origin: border; subcontrol-position: bottom right; width: 16px; border: none; border-bottom-right-radius: 4px; background: #2E7D32; }
QSpinBox::down-button:hover, QDoubleSpinBox::down-button:hover { background: #388E3C; }
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow { image: url(:/icons/arrow_down.svg); width: 10px; height: 6px; }
QComboBox { border: 1px solid #A5D6A7; border-radius: 4px; padding: 2px 4px; padding-right: 16px; background: white; color: #1B5E20; min-height: 18px; }
QComboBox:focus { border: 2px solid #43A047; }
QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right; width: 16px; border: none; border-top-right-radius: 4px; border-bottom-right-radius: 4px; background: #2E7D32; }
QComboBox::drop-down:hover { background: #388E3C; }
QComboBox::down-arrow { image: url(:/icons/arrow_down.svg); width: 10px; height: 6px; }
QComboBox QAbstractItemView { border: 1px solid #A5D6A7; border-radius: 4px; background: #FFFFFF; color: #1B5E20; selection-background-color: #43A047; selection-color: #FFFFFF; padding: 4px; outline: 0; }
QComboBox QAbstractItemView::item { padding: 4px 8px; border-radius: 3px; min-height: 20px; }
QComboBox QAbstractItemView::item:hover { background: #E8F5E8; color: #1B5E20; }
QComboBox QAbstractItemView::item:selected { background: #E8F5E8; color: #1B5E20; }
QMessageBox { background: #ffffff; }
QMessageBox QLabel { color: #1d1d1f; font-size: 10pt; }
QDialog { background: #ffffff; color: #1d1d1f; }
QWidget { color: #1B5E20; }
QLabel { color: #1B5E20; }
QCheckBox { color: #1B5E20; spacing: 6px; }
QRadioButton { color: #1B5E20; }
QCheckBox::indicator { width: 18px; height: 18px; border: none; image: url(:/icons/check_unchecked.svg); }
QCheckBox::indicator:hover { image: url(:/icons/check_hover.svg); }
QCheckBox::indicator:checked { image: url(:/icons/check_checked.svg); }
QCheckBox::indicator:checked:hover { image: url(:/icons/check_checked_hover.svg); }
QCheckBox::indicator:indeterminate { image: url(:/icons/check_indeterminate.svg); }
QCheckBox::indicator:indeterminate:hover { image: url(:/icons/check_indeterminate.svg); }
QRadioButton::indicator { width: 16px; height: 16px; border: 2px solid #A5D6A7; border-radius: 8px; background: white; }
QRadioButton::indicator:checked { background: #2E7D32; border-color: #2E7D32; }
QTableWidget, QTableView, QTreeWidget, QTreeView, QListWidget { border: 1px solid #A5D6A7; background: white; color: #1B5E20; alternate-background-color: #F1F8E9; gridline-color: #A5D6A7; selection-background-color: #81C784; selection-color: white; }
QTreeWidget::item, QTreeView::item, QListWidget::item, QTableWidget::item, QTableView::item { color: #1B5E20; }
QTreeWidget::item:selected, QTreeView::item:selected, QListWidget::item:selected, QTableWidget::item:selected, QTableView::item:selected { color: white; background-color: #43A047; }
QHeaderView::section { background-color: #66BB6A; color: white; padding: 2px; border: 1px solid #43A047; font-weight: bold; }
QScrollBar:vertical { width: 6px; background: transparent; }
QScrollBar::handle:vertical { background: #81C784; border-radius: 3px; min-height: 20px; }
QScrollBar:horizontal { height: 6px; background: transparent; }
QScrollBar::handle:horizontal { background: #81C784; border-radius: 3px; min-width: 20px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0px; width: 0px; }
QStatusBar { background-color: #2F4F2F; color: #90EE90; border-top: 1px solid #1B5E20; }
QStatusBar QLabel { color: #90EE90; }
QSlider::groove:horizontal { border: 1px solid #A5D6A7; height: 4px; background: #E8F5E8; border-radius: 2px; }
QSlider::handle:horizontal { background: #43A047; border: 1px solid #388E3C; width: 14px; margin: -5px 0; border-radius: 7px; }
QSlider::handle:horizontal:hover { background: #66BB6A; }
QProgressBar { border: 1px solid #A5D6A7; border-radius: 4px; text-align: center; background: #E8F5E8; }
QProgressBar::chunk { background-color: #43A047; border-radius: 3px; }
QToolTip { background: #1F2420; background-color: #1F2420; color: #F7FFF7; border: 1px solid #3A5540; padding: 8px 11px; border-radius: 5px; font-size: 11px; font-weight: 600; margin: 0px; }
QSplitter::handle { background-color: #A5D6A7; }
QSplitter::handle:hover { background-color: #81C784; }
)QSS");
    return sheet;
}

} // namespace Corva
