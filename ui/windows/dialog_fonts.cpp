// Choice of the Chinese font for the dialogs.
#include "ui/windows/dialog_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace vorlath {

namespace {

QString chooseCjkSerifFamily() {
    // Serif (Song/Ming) faces first, in order of likeness to SimSun. Then WenQuanYi Zen
    // Hei Sharp: not a serif, but like SimSun it carries hand-tuned bitmaps for the small
    // sizes, so 12-pixel text keeps SimSun's 12-pixel line pitch and the forms' labels hold
    // their lines (the outline face needs 17 pixels a line at that size).
    static const QStringList kPreferred = {
        "SimSun",
        "宋体",
        "NSimSun",
        "Noto Serif CJK SC",
        "Source Han Serif SC",
        "AR PL UMing CN",
        "AR PL SungtiL GB",
        "WenQuanYi Zen Hei Sharp",
        "WenQuanYi Zen Hei",
    };
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : kPreferred) {
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!chinese.isEmpty()) return chinese.first();
    return QGuiApplication::font().family();
}

}  // namespace

QString cjkSerifFamily() {
    // The installed fonts do not change while the program runs.
    static const QString family = chooseCjkSerifFamily();
    return family;
}

QFont dialogFont(int pixelSize, bool bold) {
    QFont font(cjkSerifFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace vorlath
